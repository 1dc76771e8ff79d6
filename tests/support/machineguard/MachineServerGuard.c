/* Preloaded into every test program: a connection to Firebird's default port, where the machine's
   own server may listen, is refused as if no server were there, and said on stderr. A test that
   reaches that port by mistake then fails on every machine alike, not only where no server runs. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <netinet/in.h>
#include <stdio.h>
#include <sys/socket.h>

enum { kMachineServerPort = 3050 };

static int IsMachineServerPort(const struct sockaddr* address, socklen_t length) {
    if (!address) return 0;
    if (address->sa_family == AF_INET && length >= (socklen_t)sizeof(struct sockaddr_in))
        return ntohs(((const struct sockaddr_in*)address)->sin_port) == kMachineServerPort;
    if (address->sa_family == AF_INET6 && length >= (socklen_t)sizeof(struct sockaddr_in6))
        return ntohs(((const struct sockaddr_in6*)address)->sin6_port) == kMachineServerPort;
    return 0;
}

int connect(int socket, const struct sockaddr* address, socklen_t length) {
    static int (*next)(int, const struct sockaddr*, socklen_t);
    if (IsMachineServerPort(address, length)) {
        fprintf(stderr,
                "machine server guard: a connection to port %d was refused; tests reach the test bed's "
                "server only\n",
                kMachineServerPort);
        errno = ECONNREFUSED;
        return -1;
    }
    if (!next) next = (int (*)(int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "connect");
    return next(socket, address, length);
}

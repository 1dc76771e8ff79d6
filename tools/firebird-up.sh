#!/usr/bin/env bash
# Makes sure a Firebird server listens on 127.0.0.1:3050 and that SYSDBA logs in
# with the default administrator password. Safe to run when it already does.
set -euo pipefail

PASSWORD=plumbtide
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
ISQL=$(command -v isql-fb || command -v isql)

listening() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

# The services manager answers remote logins; the security database refuses them.
login_works() {
  ISC_USER=SYSDBA ISC_PASSWORD=$PASSWORD fbsvcmgr localhost:service_mgr info_server_version >/dev/null 2>&1
}

stop_server() {
  pkill -x fbguard 2>/dev/null || true
  pkill -x firebird 2>/dev/null || true
  for _ in $(seq 50); do listening || return 0; sleep 0.2; done
  echo "firebird-up: the running server does not stop" >&2
  return 1
}

if listening && login_works; then
  exit 0
fi
listening && stop_server

# With the server down the security database is free for an embedded attachment.
echo "create or alter user SYSDBA password '$PASSWORD' using plugin Srp; commit;" |
  "$ISQL" -q -user SYSDBA "$SECURITY_DB"

/usr/sbin/fbguard -daemon -forever
for _ in $(seq 100); do
  if listening; then
    login_works && exit 0
  fi
  sleep 0.2
done
echo "firebird-up: the server did not come up on 127.0.0.1:3050 with the SYSDBA password" >&2
exit 1

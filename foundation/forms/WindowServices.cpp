#include "WindowServices.h"

#include <stdexcept>

THook<TWindowServices*>& WindowServicesHook() {
    static THook<TWindowServices*> hook;
    return hook;
}

TWindowServices& WindowServices() {
    TWindowServices* installed = WindowServicesHook().Current();
    if (!installed) throw std::logic_error("no main window is installed");
    return *installed;
}

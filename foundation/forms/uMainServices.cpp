/*
 * Keeps one main-services hook, built on first use, and hands out its current object, throwing
 * std::logic_error when it holds none.
 */
#include "uMainServices.h"

#include <stdexcept>

THook<TMainServices*>& MainServicesHook() {
    static THook<TMainServices*> hook;
    return hook;
}

TMainServices& MainServices() {
    // Read on every call, so whatever the hook holds now is returned.
    TMainServices* installed = MainServicesHook().Current();
    if (!installed) throw std::logic_error("no main window is installed");
    return *installed;
}

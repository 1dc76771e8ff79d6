/*
 * Holds the main window's services in one static hook for every caller.
 */
#include "WindowServices.h"

THook<TWindowServices*>& WindowServicesHook() {
    static THook<TWindowServices*> hook;
    return hook;
}

TWindowServices& WindowServices() {
    return *WindowServicesHook().Required("no main window is installed");
}

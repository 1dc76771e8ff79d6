/*
 * Holds the user-form maker in one static hook, reachable only once installed.
 */
#include "UserForms.h"

THook<const TUserFormMaker*>& UserFormMakerHook() {
    static THook<const TUserFormMaker*> hook;
    return hook;
}

const TUserFormMaker& UserFormMaker() {
    return *UserFormMakerHook().Required("no user form is installed");
}

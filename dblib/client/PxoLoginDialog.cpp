/*
 * Holds the single process-wide login dialog hook.
 */
#include "PxoLoginDialog.h"

// Built on its first call and shared by every later caller.
THook<TLoginDialog>& LoginDialogHook() {
    static THook<TLoginDialog> hook;
    return hook;
}

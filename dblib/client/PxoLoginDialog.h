// dblib/client/PxoLoginDialog.h — the login dialog that connections and services show when their
// login prompt is on: one process-wide hook, installed by the program and by tests.
#pragma once
#include <QString>
#include <functional>

#include "Scoped.h"

// What the dialog shows: its caption, and the label and text of what is logged in to (a
// database, or the server of a service).
struct TLoginTarget {
    QString Caption;
    QString NameLabel;
    QString Name;
};

// Lets the user edit the user name and password in place; false on Cancel.
using TLoginDialog = std::function<bool(const TLoginTarget& Target, QString& UserName, QString& Password)>;
// Installed with a TScopedHook; with none, a login is cancelled.
THook<TLoginDialog>& LoginDialogHook();

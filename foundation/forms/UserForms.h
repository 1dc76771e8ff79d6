// foundation/forms/UserForms.h — the form that manages the server's users, which the main window
// opens without knowing its class: the program installs its maker at start.
#pragma once
#include <functional>
#include <memory>

#include "Scoped.h"

class QDialog;
class QWidget;
class TfdmPxo;

// Makes the user form for the installed server's version (major × 1000000 + minor × 1000 +
// release) over the open database of dm.
using TUserFormMaker = std::function<std::unique_ptr<QDialog>(int serverVersion, TfdmPxo& dm, QWidget* parent)>;

// The program's maker while it runs; tests install their own.
THook<const TUserFormMaker*>& UserFormMakerHook();
const TUserFormMaker& UserFormMaker();  // std::logic_error while there is none

class ScopedUserFormMaker : public TScopedHook<const TUserFormMaker*> {
public:
    explicit ScopedUserFormMaker(const TUserFormMaker& installed) : TScopedHook(UserFormMakerHook(), &installed) {}
};

// foundation/forms/GrantForms.h — the privilege editor, which the role, procedure, trigger and view
// editors open for their object without knowing its class: the program installs its opener at start.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "Scoped.h"

class QWidget;
class TfdmPxo;

// Opens the privilege editor modally for one grantee, on the caller's data module: the kind's caption
// ("Papel", "Procedimento", "Gatilho", "Visão"), its name and the users listed by the caller. True
// when an all-objects grant or revoke succeeded while it was shown.
using TGrantsOpener = std::function<bool(TfdmPxo& dm, QWidget* parent, const QString& granteeKindCaption,
                                         const QString& grantee, const QStringList& users)>;

// The program's opener while it runs; tests install their own.
THook<const TGrantsOpener*>& GrantsOpenerHook();
// Runs the installed opener; std::logic_error while there is none.
bool OpenGrants(TfdmPxo& dm, QWidget* parent, const QString& granteeKindCaption, const QString& grantee,
                const QStringList& users = {});

class ScopedGrantsOpener : public TScopedHook<const TGrantsOpener*> {
public:
    explicit ScopedGrantsOpener(const TGrantsOpener& installed) : TScopedHook(GrantsOpenerHook(), &installed) {}
};

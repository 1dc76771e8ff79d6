/*
 * Keeps the single hook holding the privilege editor's opener, and OpenGrants forwards every
 * argument to whichever opener that hook requires.
 */
#include "GrantForms.h"

THook<const TGrantsOpener*>& GrantsOpenerHook() {
    static THook<const TGrantsOpener*> hook;
    return hook;
}

bool OpenGrants(TfdmPxo& dm, QWidget* parent, const QString& granteeKindCaption, const QString& grantee,
                const QStringList& users) {
    return (*GrantsOpenerHook().Required("no privilege editor is installed"))(dm, parent, granteeKindCaption, grantee,
                                                                              users);
}

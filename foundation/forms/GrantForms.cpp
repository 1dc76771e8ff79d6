#include "GrantForms.h"

THook<const TGrantsOpener*>& GrantsOpenerHook() {
    static THook<const TGrantsOpener*> hook;
    return hook;
}

bool OpenGrants(QWidget* parent, const QString& granteeKindCaption, const QString& grantee, const QStringList& users) {
    return (*GrantsOpenerHook().Required("no privilege editor is installed"))(parent, granteeKindCaption, grantee,
                                                                              users);
}

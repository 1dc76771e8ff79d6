/*
 * Holds the checks that the registration dialogs and the create-database dialog share, plus
 * filling the server list and choosing the client library. Each check that refuses tells the user
 * why through the prompter and moves the focus to the field before it returns false, so a caller
 * only has to stop.
 */
#include "RegistrationSteps.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "FirebirdInstall.h"
#include "Prompter.h"
#include "uConfigXML.h"
#include "uPasswordScramble.h"
#include "ztFuncs.h"

namespace RegistrationSteps {

bool CanStore(QLineEdit& alias, QLineEdit& password) {
    const QString name = alias.text().trimmed();
    if (!uConfigXML::IsValidAlias(name)) {
        prompter().message(uConfigXML::InvalidAliasMessage(name));
        alias.setFocus();
        return false;
    }
    // The alias is checked before the password, so when both are bad only the alias message is
    // shown and the focus lands on the alias.
    if (PasswordHasInvalidChars(password.text())) {
        prompter().message(InvalidPasswordMessage());
        password.setFocus();
        return false;
    }
    return true;
}

bool PortAccepted(QLineEdit& port) {
    if (uConfigXML::IsValidPort(port.text().trimmed())) return true;
    prompter().message(uConfigXML::InvalidPortMessage(port.text().trimmed()));
    port.setFocus();
    return false;
}

bool OverwriteConfirmed(const QString& rootFolder, const QString& section, QLineEdit& alias) {
    if (!uConfigXML::AliasExists(rootFolder, section, alias.text().trimmed())) return true;
    if (ConfirmDialog("O alias sugerido já está registrado. Sobrepor?", "Yes")) return true;
    alias.setFocus();
    return false;
}

void ListServers(const QString& rootFolder, QComboBox& combo) {
    // The blocker keeps the combo's change handlers quiet while it is filled, sorted and set, so
    // the caller decides when the server's data are read. An empty list leaves no item current
    // (-1).
    const QSignalBlocker blocker(&combo);
    uConfigXML::ListServersToCombo(rootFolder, combo);
    combo.model()->sort(0);
    combo.setCurrentIndex(combo.count() > 0 ? 0 : -1);
}

QString ConnectionLibrary(const QString& optional, const QString& byDefault, const QString& folder) {
    // Only an empty field falls through. With both fields empty, the library comes from the
    // Firebird folder.
    if (!optional.isEmpty()) return optional;
    if (!byDefault.isEmpty()) return byDefault;
    return GetClientLibPath(folder);
}

}  // namespace RegistrationSteps

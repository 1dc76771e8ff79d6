// main/registration/RegistrationSteps.h — what the server and database registration dialogs and the
// create-database dialog do alike before they connect or write a registration to "Config.xml".
#pragma once
#include <QString>

class QComboBox;
class QLineEdit;

namespace RegistrationSteps {

// The alias names an element of "Config.xml", and the password is kept there: false, after saying
// why and moving the focus to the field, when either cannot be stored.
bool CanStore(QLineEdit& alias, QLineEdit& password);
// The port can be stored and connected to: false, after saying why and moving the focus to it.
bool PortAccepted(QLineEdit& port);
// True when the alias is not yet registered in the section ("servers" or "databases"), or the user
// says to replace it; otherwise the focus goes to the alias.
bool OverwriteConfirmed(const QString& rootFolder, const QString& section, QLineEdit& alias);
// The registered servers, in order, with the first chosen; no change handler runs.
void ListServers(const QString& rootFolder, QComboBox& combo);
// The client library a registration connects with: the optional one, else the default one, else
// the one of the Firebird folder.
QString ConnectionLibrary(const QString& optional, const QString& byDefault, const QString& folder);

}  // namespace RegistrationSteps

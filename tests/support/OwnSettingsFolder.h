// tests/support/OwnSettingsFolder.h — Qt's own dialogs remember their state (the file dialog its
// columns and last folders) in the user's settings. A test program keeps them in a folder of its own
// for its run, so no run reads what another left, nor writes the user's.
#pragma once
#include <QTemporaryDir>

class TOwnSettingsFolder {
public:
    TOwnSettingsFolder() { qputenv("XDG_CONFIG_HOME", FFolder.path().toUtf8()); }

private:
    QTemporaryDir FFolder;
};

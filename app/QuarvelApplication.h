// app/QuarvelApplication.h — the application object: the program's name, language, font, style,
// formats and translated texts, the busy cursor, and the last guard of every event handler.
#pragma once
#include <QApplication>
#include <QByteArray>
#include <optional>

#include "BusyCursor.h"

// Qt reads the desktop's formats (the dates its file dialogs show, its calendar's names) from the
// environment once, while the application object is built. It is built under the program's
// language: the environment says so from before the application object until GiveBack, which
// puts the user's back for the C library and the tools the program starts.
class TQtLocaleEnvironment {
public:
    TQtLocaleEnvironment();
    void GiveBack();

private:
    std::optional<QByteArray> FAll;  // LC_ALL as the user set it; nothing when it was not set
};

// The locale base comes first: it is built before the application object and so before Qt reads
// the environment.
class TQuarvelApplication final : private TQtLocaleEnvironment, public QApplication {
public:
    TQuarvelApplication(int& argc, char** argv);

    // What a handler lets escape is shown as the class library's default handler shows it, and the
    // event counts as not handled: no exception crosses the event loop.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    TBusyCursor FBusyCursor;  // installed before the first widget
};

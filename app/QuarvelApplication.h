// app/QuarvelApplication.h — the application object: the program's name, font, formats and translated
// texts, the busy cursor, and the last guard of every event handler.
#pragma once
#include <QApplication>

#include "BusyCursor.h"

class TQuarvelApplication final : public QApplication {
public:
    TQuarvelApplication(int& argc, char** argv);

    // What a handler lets escape is shown as the class library's default handler shows it, and the
    // event counts as not handled: no exception crosses the event loop.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    TBusyCursor FBusyCursor;  // installed before the first widget
};

// app/main.cpp — the program's entry: the application, the data module and the main window, then the
// message loop until the main window closes.
#include <memory>

#include "Guarded.h"
#include "QuarvelApplication.h"
#include "RootFolder.h"
#include "Startup.h"

int main(int argc, char** argv) {
    TQuarvelApplication app(argc, argv);
    std::unique_ptr<TStartup> startup;
    try {
        startup = std::make_unique<TStartup>(ProgramRootFolder());
    } catch (...) {
        ShowCaughtException();  // the program cannot run without its main window
        return 1;
    }
    startup->MainWindow().showMaximized();
    return app.exec();
}

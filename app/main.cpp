// app/main.cpp — the program's entry: the application, the data module and the main window, then the
// message loop until the main window closes.
#include <memory>

#include <QCoreApplication>

#include "Guarded.h"
#include "QuarvelApplication.h"
#include "RootFolder.h"
#include "Startup.h"

namespace {

// What the build puts beside the program and the program reads from its root folder.
const QStringList kShippedFiles{"CharSet.txt", "Collation.txt", "CharSetCollations.txt", "Pxoleiame.txt",
                                "Pxolicenca.txt"};

}  // namespace

int main(int argc, char** argv) {
    TQuarvelApplication app(argc, argv);
    std::unique_ptr<TStartup> startup;
    try {
        const QString root = ProgramRootFolder();
        ProvideShippedFiles(QCoreApplication::applicationDirPath(), root, kShippedFiles);
        startup = std::make_unique<TStartup>(root);
    } catch (...) {
        ShowCaughtException();  // the program cannot run without its main window
        return 1;
    }
    startup->MainWindow().showMaximized();
    return app.exec();
}

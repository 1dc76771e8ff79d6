// The main window for quarvel-shots.
#include <QTemporaryDir>

#include "ShotRegistry.h"
#include "uMain.h"
#include "udmPxo.h"

namespace {

// A fresh root folder for the run; the data module goes with the window, as its Qt child.
std::unique_ptr<QWidget> MainWindow() {
    static QTemporaryDir root;
    auto* dm = new TfdmPxo(root.path());
    auto window = std::make_unique<TfMain>(*dm);
    dm->setParent(window.get());
    window->resize(1100, 600);  // as maximized on a small screen
    return window;
}

}  // namespace

void AddMainWindowShots(std::vector<TShot>& shots) {
    shots.push_back({"fMain", MainWindow, {}});
}

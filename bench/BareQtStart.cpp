// quarvel-bare-qt: the floor of the program's start on this machine, a Qt program linked with Qt
// alone that shows a main window as the program's has it (a menu bar, a tool bar and twelve tabs),
// prints "shown" once the window's first events have run, and ends. quarvel-bench starts it in turn
// with the program's start-up child and times both the same way.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <cstdio>

namespace {

constexpr int kTabs = 12;

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* menu = window.menuBar()->addMenu("Arquivo");
    QAction* leave = menu->addAction("Sair");
    QToolBar* tools = window.addToolBar("Ferramentas");
    tools->addAction(leave);
    auto* tabs = new QTabWidget(&window);
    for (int i = 0; i < kTabs; ++i) tabs->addTab(new QWidget(tabs), QString("Guia %1").arg(i + 1));
    window.setCentralWidget(tabs);
    window.showMaximized();
    QApplication::processEvents();
    std::printf("shown\n");
    std::fflush(stdout);
    return 0;
}

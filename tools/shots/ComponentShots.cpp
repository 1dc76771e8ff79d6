// The component set's windows for quarvel-shots.
#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ShotRegistry.h"
#include "bsCalculator.h"
#include "bsCalendar.h"
#include "bsComboBox.h"
#include "bsEditButton.h"
#include "bsMenu.h"

namespace {

// A small window holding one control, as a dialog would.
template <typename Control>
std::pair<std::unique_ptr<QWidget>, Control*> Hosted() {
    // The window returned owns everything: the layout is built on it, and addWidget reparents the
    // control to it. The raw Control pointer is therefore valid only as long as the returned
    // window lives.
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    auto* control = new Control;
    layout->addWidget(control);
    return {std::move(window), control};
}

// The date is fixed to 15 January 2025 before setUp runs, so every calendar shot shows the same
// month whatever the day it runs. setUp then applies its options to that month.
std::unique_ptr<QWidget> Calendar(const std::function<void(TbsCalendar&)>& setUp) {
    auto [window, calendar] = Hosted<TbsCalendar>();
    calendar->SetDate(QDate(2025, 1, 15));
    setUp(*calendar);
    calendar->setFocus();
    // A structured binding is not moved implicitly on return, and unique_ptr cannot be copied, so
    // the move is needed for this to compile.
    return std::move(window);
}

// A main window with menus drawn by the menu colouring; `open` shows its first menu open.
std::unique_ptr<QWidget> MenuWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->setCentralWidget(new QPlainTextEdit("select * from RDB$DATABASE"));
    // The first menu carries one item of each kind: one with an icon and a shortcut, a disabled
    // one, a checked checkable one, a submenu and separators. Each kind is then drawn in the shot.
    QMenu* banco = window->menuBar()->addMenu("&Banco de Dados");
    banco->addAction(window->style()->standardIcon(QStyle::SP_DialogOpenButton), "Conectar")
        ->setShortcut(QKeySequence("Ctrl+K"));
    banco->addAction("Desconectar")->setEnabled(false);
    banco->addSeparator();
    QAction* barra = banco->addAction("Barra de ferramentas");
    barra->setCheckable(true);
    barra->setChecked(true);
    QMenu* recentes = banco->addMenu("Recentes");
    recentes->addAction("/dados/vendas.fdb");
    banco->addAction("Backup...")->setShortcut(QKeySequence("F9"));
    banco->addSeparator();
    banco->addAction("Sair")->setShortcut(QKeySequence("Alt+F4"));
    window->menuBar()->addMenu("&Ferramentas")->addAction("Estatísticas");
    window->menuBar()->addMenu("A&juda")->addAction("Sobre");
    // TbsMenu is parented to the window, so it is destroyed with it. It is created after every
    // menu and action has been added.
    new TbsMenu(window.get());
    window->resize(420, 280);
    return window;
}

}  // namespace

// Each entry pairs a name with a function that builds the window and a function, possibly empty,
// that acts on the built window.
void AddComponentShots(std::vector<TShot>& shots) {
    shots.push_back({"bsEdit-caixas",
                     [] {
                         auto window = std::make_unique<QWidget>();
                         auto* layout = new QFormLayout(window.get());
                         auto* nome = new TbsEdit;
                         nome->SetCharCase(ecUpperCase);
                         nome->setText("Clientes");
                         auto* data = new TbsEditButton;
                         data->SetControlType(ctCalendar);
                         data->EditType = etDate;
                         data->setText("15/01/2025");
                         auto* valor = new TbsEditButton;
                         valor->SetControlType(ctCalculator);
                         valor->setText("1.234,50");
                         auto* arquivo = new TbsEditButton;
                         arquivo->DialogOption = doOpenDialog;
                         arquivo->setText("/home/usuario/Arquivos/Formato.xlsx");
                         auto* tipo = new TbsComboBox;
                         tipo->addItems({"CSV", "HTML", "Excel"});
                         layout->addRow("Nome:", nome);
                         layout->addRow("Data:", data);
                         layout->addRow("Valor:", valor);
                         layout->addRow("Arquivo:", arquivo);
                         layout->addRow("Formato:", tipo);
                         window->resize(360, 170);
                         return window;
                     },
                     [](QWidget& window) { window.findChildren<TbsEditButton*>().at(1)->setFocus(); }});
    shots.push_back({"bsMenu", MenuWindow, [](QWidget& window) {
                         // The static_cast holds because MenuWindow builds a QMainWindow.
                         auto* bar = static_cast<QMainWindow&>(window).menuBar();
                         QMenu* banco = bar->actions().first()->menu();
                         bar->setActiveAction(bar->actions().first());
                         // A menu's actions include its separators. That gives Conectar 0,
                         // Desconectar 1, separator 2, so index 3 is the checked "Barra de
                         // ferramentas", shown highlighted.
                         banco->setActiveAction(banco->actions().at(3));
                     }});
    shots.push_back({"bsCalendar", [] { return Calendar([](TbsCalendar&) {}); }, {}});
    shots.push_back({"bsCalendar-semanas-intervalo",
                     [] {
                         return Calendar([](TbsCalendar& c) {
                             // The flags are OR'd onto the current options, so the calendar's
                             // defaults stay on.
                             c.SetOptions(c.Options() | caShowWeekNum | caUseEllipticSelection);
                             c.SetMultiSelect(true);
                         });
                     },
                     [](QWidget& window) {
                         auto* c = window.findChild<TbsCalendar*>();
                         // sendEvent delivers each key press synchronously and does not take
                         // ownership of the event. The stack QKeyEvent is enough, and all nine
                         // presses are handled before the state function returns.
                         for (int i = 0; i < 9; ++i) {
                             QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
                             QApplication::sendEvent(c, &key);
                         }
                     }});
    shots.push_back({"bsCalendar-popup", [] { return Calendar([](TbsCalendar&) {}); },
                     [](QWidget& window) { window.findChild<TbsCalendar*>()->OpenPopup(); }});
    shots.push_back({"bsCalendar-dialogo",
                     [] {
                         auto window = std::make_unique<QWidget>();
                         auto* layout = new QFormLayout(window.get());
                         auto* edit = new QLineEdit("15/01/2025");
                         layout->addRow("Data inicial:", edit);
                         layout->addRow("Data final:", new QLineEdit);
                         // The calendar is a child of the edit and is hidden, so nothing of it
                         // shows until ShowPicker is called in the state function.
                         auto* calendar = new TbsCalendar(edit);
                         calendar->hide();
                         calendar->CustomParent = edit;
                         calendar->SetDate(QDate(2025, 1, 15));
                         window->resize(320, 120);
                         return window;
                     },
                     [](QWidget& window) { window.findChild<TbsCalendar*>()->ShowPicker(); }});
    shots.push_back({"bsCalculator",
                     [] {
                         auto window = std::make_unique<QWidget>();
                         auto* layout = new QFormLayout(window.get());
                         auto* edit = new QLineEdit("1234,5");
                         layout->addRow("Valor:", edit);
                         // Unlike the calendar shot, the calculator is parented to the edit
                         // without being hidden.
                         auto* calculator = new TbsCalculator(edit);
                         calculator->CustomParent = edit;
                         window->resize(240, 60);
                         return window;
                     },
                     [](QWidget& window) {
                         window.findChild<TbsCalculator*>()->Show();
                         // The form is looked up only after Show and must be a descendant of the
                         // window. Otherwise findChild returns null and the loop below
                         // dereferences it.
                         auto* form = window.findChild<TFbsCalculator*>();
                         // The buttons are clicked as a user would press them: one, two, the
                         // decimal separator, five.
                         for (QPushButton* button : {form->btn1, form->btn2, form->btnDecimal, form->btn5})
                             button->click();
                     }});
}

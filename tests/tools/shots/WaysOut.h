// tests/tools/shots/WaysOut.h — every way out of a window the picture tool shows, taken as a user
// takes it once the window holds work: a form of the program gets text typed into every box it lets
// the user type in and a tick in every check box, then is left by Esc, by its "Sair" and by its
// window's close (a form docked in the main window by the window's own closing step instead, which
// every way of the main window takes); the main window by its close. Each way either keeps the work
// where it is or asks first, and the keeping answer leaves the form open with everything as typed;
// the answer giving it up lets the form go. A form whose boxes hold the settings of a run or a view,
// or what it hands back however it is left, says so itself (TfFormPadrao::BoxesHold).
#pragma once
#include <QString>
#include <QStringList>

class QWidget;

struct TWaysOutRow {
    QString skipped;       // why the window is no row ("" for a row): read from the window itself
    QString signature;     // the forms and their boxes: windows alike in all but their looks share it
    int ways = 0;          // the ways taken
    QStringList failures;  // one line each: the form, the way, what went wrong
};

// Takes every way out of the window a shot shows, as it stands; menuShown: the shot showed a menu
// open (a picture of the menu, no row). A window whose signature alike holds already is not left
// again; its own is added.
TWaysOutRow TakeEveryWayOut(QWidget& window, bool menuShown, QStringList& alike);

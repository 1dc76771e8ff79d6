// editors/template/EditorFrame.h — the frame every editor form is built in: the form's layout
// without margins, the bold heading, the tool bar opened by "Sair", the parameter panel, the status
// bar of the database, the user and the last outcome, and the page control with its page "Lista".
// Each form puts its own controls into the parts, in the order it shows them.
#pragma once
#include <QString>

#include "FormBuilder.h"

class QAction;
class QLabel;
class QTabWidget;
class QToolBar;
class QVBoxLayout;
class QWidget;
class TbsStatusBar;
class TfdmPxo;

// How a form names and shows the frame's top.
struct TEditorFrameLook {
    TControlName toolBar{QStringLiteral("ToolBar")};
    bool toolCaptions = true;  // the items' hints beside their glyphs
    int headingIndent = 0;     // pixels before the heading's text
};

struct TEditorFrame {
    QVBoxLayout* Form{};  // the form's own layout: the parts go into it from top to bottom
    QLabel* StaticText{};
    QToolBar* ToolBar{};  // the form adds its own items after "Sair" and the separator
    QAction* btnSair{};
};

// The form's layout, its heading and its tool bar, in that order.
TEditorFrame EditorTop(QWidget& form, const QString& heading, const TEditorFrameLook& look = {});
// The parameter panel, added below what the frame holds; its layout is the form's.
QWidget* AddParameterPanel(TEditorFrame& frame, QWidget& form, const TControlName& name);
// The status bar "StatusBar": the database (220 pixels), the user (150), and the outcome of the
// last step on the tooltip colour, as wide as its text. The form adds it where it shows it.
TbsStatusBar* EditorStatusBar(QWidget& form);
// The open database's file and the user on the status bar's first two panels.
void ShowConnection(const TfdmPxo& dm, TbsStatusBar& bar);
// The page control "PageControl", added below what the frame holds, taking the height the form gains.
QTabWidget* AddPageControl(TEditorFrame& frame, QWidget& form);
// The page "Lista" (tabLista) of the page control, its layout with margins of that size around it.
QVBoxLayout* AddListPage(QTabWidget& pages, QWidget*& tabLista, int margin);

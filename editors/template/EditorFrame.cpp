/*
 * Builds the common parts of an editor form in a fixed order. EditorTop makes the form's vertical
 * layout without margins and returns it in a TEditorFrame, so it must run before AddParameterPanel
 * and AddPageControl, which append below whatever that layout already holds. The status bar is
 * made separately and placed by the form, and ShowConnection fills its first two panels from the
 * data module. AddListPage makes its page without a parent and hands it to the tab widget.
 */
#include "EditorFrame.h"

#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "bsStatusBar.h"
#include "udmPxo.h"

using K = TControlKind;

TEditorFrame EditorTop(QWidget& form, const QString& heading, const TEditorFrameLook& look) {
    TEditorFrame frame;
    frame.Form = new QVBoxLayout(&form);
    frame.Form->setContentsMargins(0, 0, 0, 0);
    frame.Form->setSpacing(0);

    frame.StaticText = Named<QLabel>(&form, {"StaticText", K::StaticText}, heading);
    QFont bold = frame.StaticText->font();
    bold.setBold(true);
    frame.StaticText->setFont(bold);
    frame.StaticText->setContentsMargins(look.headingIndent, 4, 0, 4);
    frame.Form->addWidget(frame.StaticText);

    frame.ToolBar = Named<QToolBar>(&form, look.toolBar);
    if (look.toolCaptions) frame.ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // "Sair" is always the first item, and the separator after it parts it from the items the form
    // adds.
    frame.btnSair = ToolAction(*frame.ToolBar, "btnSair", "Sair", QStyle::SP_DialogCloseButton);
    frame.ToolBar->addSeparator();
    frame.Form->addWidget(frame.ToolBar);
    return frame;
}

QWidget* AddParameterPanel(TEditorFrame& frame, QWidget& form, const TControlName& name) {
    auto* panel = Named<QWidget>(&form, name);
    frame.Form->addWidget(panel);
    return panel;
}

TbsStatusBar* EditorStatusBar(QWidget& form) {
    auto* bar = Named<TbsStatusBar>(&form, {"StatusBar"});
    bar->SetSizeGrip(false);
    // The panels are made in this order, so indexes 0, 1 and 2 are the database, the user and the
    // outcome, as ShowConnection and the lines below expect.
    for (int width : {220, 150, 50}) bar->Panels().Add()->SetWidth(width);
    bar->Panels()[2].SetColor(clInfoBk);
    bar->Panels()[2].SetAutoSize(true);  // 50 pixels would cut " Instrução rejeitada!"
    return bar;
}

void ShowConnection(const TfdmPxo& dm, TbsStatusBar& bar) {
    bar.Panels()[0].SetText(" Banco Corrente: " + QFileInfo(dm.PxoDatabase.DatabaseName()).fileName());
    bar.Panels()[1].SetText(QString::fromUtf8(" Usuário: ") + dm.CurrentUserName);
}

QTabWidget* AddPageControl(TEditorFrame& frame, QWidget& form) {
    auto* pages = Named<QTabWidget>(&form, {"PageControl", K::PageControl});
    // A stretch of 1 gives the page control all the height the layout gains, while the other parts
    // keep their own height.
    frame.Form->addWidget(pages, 1);
    return pages;
}

QVBoxLayout* AddListPage(QTabWidget& pages, QWidget*& tabLista, int margin) {
    // The page is made without a parent, and addTab below reparents it to the page control.
    tabLista = Named<QWidget>(nullptr, {"tabLista"});
    auto* list = new QVBoxLayout(tabLista);
    list->setContentsMargins(margin, margin, margin, margin);
    pages.addTab(tabLista, "Lista");
    return list;
}

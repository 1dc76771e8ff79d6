#include "TableFormFrame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "bsComboBox.h"
#include "udmPxo.h"

using K = TControlKind;

TTableFormFrame TableFormTop(QWidget& form, const QString& heading) {
    TTableFormFrame frame;
    frame.Form = new QVBoxLayout(&form);
    frame.Form->setContentsMargins(0, 0, 0, 0);
    frame.Form->setSpacing(0);

    frame.StaticText = Named<QLabel>(&form, {"StaticText", K::StaticText}, heading);
    QFont bold = frame.StaticText->font();
    bold.setBold(true);
    frame.StaticText->setFont(bold);
    frame.StaticText->setContentsMargins(0, 4, 0, 4);
    frame.Form->addWidget(frame.StaticText);

    frame.ToolBar = Named<QToolBar>(&form, {"ToolBar"});
    frame.ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    frame.btnSair = ToolAction(*frame.ToolBar, "btnSair", "Sair", QStyle::SP_DialogCloseButton);
    frame.ToolBar->addSeparator();
    frame.Form->addWidget(frame.ToolBar);
    return frame;
}

void AddTablePicker(QWidget& form, TTableFormFrame& frame, const QString& panelName, TbsComboBox*& cbTabelas,
                    QCheckBox*& chkAbrirTabelaSelecionada) {
    auto* panel = Named<QWidget>(&form, {panelName});
    auto* picker = new QHBoxLayout(panel);
    picker->setContentsMargins(6, 4, 6, 4);
    picker->addWidget(new QLabel("Tabelas", panel));
    cbTabelas = Named<TbsComboBox>(panel, {"cbTabelas"});
    cbTabelas->setEditable(false);  // only a table of the list is ever shown
    cbTabelas->setFixedWidth(230);
    cbTabelas->setToolTip("Tabelas");
    picker->addWidget(cbTabelas);
    chkAbrirTabelaSelecionada = Named<QCheckBox>(panel, {"chkAbrirTabelaSelecionada"}, "Abrir tabela selecionada");
    picker->addWidget(chkAbrirTabelaSelecionada);
    picker->addStretch(1);
    frame.Form->addWidget(panel);
}

void FillTablePicker(TbsComboBox& cbTabelas, const QString& kind) {
    TStringList tables;
    fdmPxo().GetTableNames(tables, kind);
    const QSignalBlocker blocker(&cbTabelas);
    cbTabelas.clear();
    cbTabelas.addItems(tables.Lines());
    cbTabelas.setCurrentIndex(cbTabelas.count() > 0 ? 0 : -1);
}

void AddPageControls(QWidget& form, TTableFormFrame& frame, const QString& caption, QTabWidget*& PageControl,
                     QWidget*& tabPropriedades, QTabWidget*& PageControlPropriedades) {
    PageControl = Named<QTabWidget>(&form, {"PageControl", K::PageControl});
    tabPropriedades = Named<QWidget>(nullptr, {"tabPropriedades"});
    auto* outer = new QVBoxLayout(tabPropriedades);
    outer->setContentsMargins(2, 2, 2, 2);
    PageControlPropriedades = Named<QTabWidget>(tabPropriedades, {"PageControlPropriedades", K::PageControl});
    outer->addWidget(PageControlPropriedades);
    PageControl->addTab(tabPropriedades, caption);
    frame.Form->addWidget(PageControl, 1);
}

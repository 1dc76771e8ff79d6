/*
 * Adds the table picker and the two nested page controls to an editor frame, and fills and
 * searches the picker. AddTablePicker and AddPageControls set the caller's member pointers through
 * reference parameters, so the controls exist once they return.
 */
#include "TableFormFrame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "PxoUtils.h"
#include "bsComboBox.h"
#include "udmPxo.h"

using K = TControlKind;

void AddTablePicker(QWidget& form, TEditorFrame& frame, const QString& panelName, TbsComboBox*& cbTabelas,
                    QCheckBox*& chkAbrirTabelaSelecionada) {
    QWidget* panel = AddParameterPanel(frame, form, {panelName});
    auto* picker = new QHBoxLayout(panel);
    // The fixed-width list and the stretch at the end keep the row's controls packed to the left.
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
}

void FillTablePicker(TfdmPxo& dm, TbsComboBox& cbTabelas, const QString& kind) {
    TStringList tables;
    dm.GetTableNames(tables, kind);
    // The blocker lasts to the end of the function, so clearing, refilling and choosing item 0
    // emit no change; an empty list is left at -1.
    const QSignalBlocker blocker(&cbTabelas);
    cbTabelas.clear();
    cbTabelas.addItems(tables.Lines());
    cbTabelas.setCurrentIndex(cbTabelas.count() > 0 ? 0 : -1);
}

int PickerIndex(const TbsComboBox& cbTabelas, const QString& table) {
    QStringList tables;
    // The item texts are copied out so IndexOfName decides the match.
    for (int i = 0; i < cbTabelas.count(); ++i) tables << cbTabelas.itemText(i);
    return static_cast<int>(IndexOfName(tables, table));
}

void AddPageControls(QWidget& form, TEditorFrame& frame, const QString& caption, QTabWidget*& PageControl,
                     QWidget*& tabPropriedades, QTabWidget*& PageControlPropriedades) {
    PageControl = AddPageControl(frame, form);
    // tabPropriedades has no parent until addTab puts it into PageControl.
    tabPropriedades = Named<QWidget>(nullptr, {"tabPropriedades"});
    auto* outer = new QVBoxLayout(tabPropriedades);
    outer->setContentsMargins(2, 2, 2, 2);
    PageControlPropriedades = Named<QTabWidget>(tabPropriedades, {"PageControlPropriedades", K::PageControl});
    outer->addWidget(PageControlPropriedades);
    PageControl->addTab(tabPropriedades, caption);
}

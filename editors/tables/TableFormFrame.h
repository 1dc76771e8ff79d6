// editors/tables/TableFormFrame.h — what the table editor and the system-table browser add to the
// editors' frame around their pages: the table picker and the outer page control whose one tab holds
// the property page control.
#pragma once
#include <QString>

#include "EditorFrame.h"

class QCheckBox;
class QTabWidget;
class QWidget;
class TbsComboBox;
class TfdmPxo;

// The picker panel (named panelName): "Tabelas", the list of tables, which takes no typing, and
// "Abrir tabela selecionada".
void AddTablePicker(QWidget& form, TEditorFrame& frame, const QString& panelName, TbsComboBox*& cbTabelas,
                    QCheckBox*& chkAbrirTabelaSelecionada);
// The picker refilled, without its change signal, with the data module's open database's user ("usr")
// or system ("sys") tables, the first one current.
void FillTablePicker(TfdmPxo& dm, TbsComboBox& cbTabelas, const QString& kind);
// The picker's item of exactly that table (SameName); -1 without one.
int PickerIndex(const TbsComboBox& cbTabelas, const QString& table);
// The outer page control, its tab tabPropriedades (captioned caption) holding PageControlPropriedades.
void AddPageControls(QWidget& form, TEditorFrame& frame, const QString& caption, QTabWidget*& PageControl,
                     QWidget*& tabPropriedades, QTabWidget*& PageControlPropriedades);

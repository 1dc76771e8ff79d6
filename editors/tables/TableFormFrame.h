// editors/tables/TableFormFrame.h — the frame the table editor and the system-table browser share
// around their pages: the bold heading, the tool bar opened by "Sair", the table picker and the outer
// page control whose one tab holds the property page control.
#pragma once
#include <QString>

class QAction;
class QCheckBox;
class QLabel;
class QTabWidget;
class QToolBar;
class QVBoxLayout;
class QWidget;
class TbsComboBox;

struct TTableFormFrame {
    QVBoxLayout* Form{};  // the form's own layout, without margins
    QLabel* StaticText{};
    QToolBar* ToolBar{};  // the caller adds its own actions after "Sair" and the separator
    QAction* btnSair{};
};

// The form's layout, heading and tool bar.
TTableFormFrame TableFormTop(QWidget& form, const QString& heading);
// The picker panel (named panelName): "Tabelas", the list of tables, which takes no typing, and
// "Abrir tabela selecionada".
void AddTablePicker(QWidget& form, TTableFormFrame& frame, const QString& panelName, TbsComboBox*& cbTabelas,
                    QCheckBox*& chkAbrirTabelaSelecionada);
// The picker refilled, without its change signal, with the open database's user ("usr") or system
// ("sys") tables, the first one current.
void FillTablePicker(TbsComboBox& cbTabelas, const QString& kind);
// The outer page control, its tab tabPropriedades (captioned caption) holding PageControlPropriedades.
void AddPageControls(QWidget& form, TTableFormFrame& frame, const QString& caption, QTabWidget*& PageControl,
                     QWidget*& tabPropriedades, QTabWidget*& PageControlPropriedades);

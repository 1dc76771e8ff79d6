// main/preferences/uPreferencias.h — the preferences dialog: the look of menus and tool bar, window
// memory, the update site, the fonts of each main-window tab and of the two families of SQL
// editors, read from Quarvel.cfg when shown and written back whole by "Salvar".
#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>

#include "uFormPadrao.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QsciScintilla;
class TfdmPxo;

class TfPreferencias final : public TfFormPadrao {
    Q_OBJECT
public:
    TfPreferencias(TfdmPxo& dm, QWidget* parent = nullptr);

    // What applies the saved file to the main window; run at the end of every "Salvar".
    std::function<void()> AjustaPreferencias;

    // One page of "Abas": its tab word in the file, the hidden sample holding the tab's look and
    // the preview showing its font.
    struct TTabPage {
        QString word;       // "Tabelas": the section is "Guia Tabelas"
        QString attribute;  // "Visualizacao", "Informacao" for "Bancos"
        QTextEdit* sample{};
        QTextEdit* preview{};
        QPushButton* btnFonte{};
        QPushButton* btnFundo{};
        QPushButton* btnDefault{};
    };
    // One family of SQL editors on the "Editores" page.
    struct TEditorFamily {
        QString section;       // "SQL Interativa", "Comandos"
        QTextEdit* sample{};   // "Cor de fundo": the family's look
        QTextEdit* preview{};  // "Fonte utilizada"
        QsciScintilla* code{};
        QCheckBox* chkSintaxe{};
        QPushButton* btnFundo{};
        QPushButton* btnFonte{};
    };

    void LePreferencias();
    void btnSalvarClick();
    void SalvaGuia(const QString& guia, const QString& atributo, const QTextEdit& sample);
    void SalvaEditor(const QString& section, const QString& atributo, const QTextEdit& sample);
    // Every key the dialog keeps, from the controls as they stand, through SalvaGrupo.
    void SalvaControles();
    // One key, or a styling group's keys, written together and only when the controls say otherwise
    // than when they were read: an untouched control leaves the file as it was, so an absent key
    // (the form's own look) never becomes a fixed one. While reading (FPasso) it only notes the
    // values; while comparing it writes nothing and notes only whether a group would be written.
    void SalvaGrupo(const QString& section, const QList<std::pair<QString, QString>>& values);

    void btnDefaultBarraMenusClick();
    void btnDefaultBarraFerramentasClick();
    void btnDefaultJanelasClick();
    void btnDefaultInternetClick();
    void btnDefaultGuiaClick(TTabPage& page);
    void btnDefaultEdicaoClick();
    void btnGuiaFonteClick(TTabPage& page);
    void btnEditorFundoClick(TEditorFamily& family);
    void btnEditorFonteClick(TEditorFamily& family);
    void chkSintaxeClick(TEditorFamily& family);
    void tvAbasChange();
    void PageControlChange();

    QTabWidget* PageControl{};
    QComboBox* edAspectoMenu{};
    QComboBox* edBordaInterna{};
    QComboBox* edBordaExterna{};
    QComboBox* edAspecto{};
    QCheckBox* chkSaveWindowsLength{};
    QCheckBox* chkSaveTreeViewsLength{};
    QCheckBox* chkOpenLastDatabase{};
    QLineEdit* edSiteDesenvolvedor{};
    QComboBox* edDesabilitarAcesso{};
    QPushButton* btnDefaultBarraMenus{};
    QPushButton* btnDefaultBarraFerramentas{};
    QPushButton* btnDefaultJanelas{};
    QPushButton* btnDefaultInternet{};
    QTreeWidget* tvAbas{};
    QStackedWidget* PageOperacoes{};
    std::array<TTabPage, 11> Tabs;
    std::array<TEditorFamily, 2> Editors;  // "SQL Interativa", then "Comandos"
    QPushButton* btnDefaultEdicao{};
    QPushButton* btnSalvar{};
    QPushButton* btnSair{};

protected:
    void FormShow() override;
    void FormActivate() override;
    // A change "Salvar" would write: "Sair", Esc and the close box ask before it is lost.
    bool HoldsTypedWork() override;
    QString DiscardQuestion() const override;

private:
    void buildLayout();
    QWidget* buildGerais();
    QWidget* buildAbas();
    QWidget* buildEditores();
    void bindEvents();

    TfdmPxo& FDm;
    enum class TPasso { Salvando, Lendo, Comparando };
    TPasso FPasso = TPasso::Salvando;
    bool FAlterado = false;          // the comparing pass met a group "Salvar" would write
    QHash<QString, QString> FLidos;  // "section\nkey" in lower case: the value the controls held
};

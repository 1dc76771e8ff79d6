// main/preferences/uPreferencias.h — the preferences dialog: the look of menus and tool bar, window
// memory, the update site, the fonts of each main-window tab and of the two families of SQL
// editors, read from Quarvel.cfg when shown; "Salvar" writes what the user set and what the dialog
// shows where the file says otherwise, and leaves every other key as the file holds it.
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
    // Every key the dialog keeps, from the controls as they stand, through SalvaChave.
    void SalvaControles();
    // How a control shows its key: as the file's text (the combos, the edits, a box's "1" or "0"),
    // or as a look converted from it (colours and fonts), where a system colour shows as the
    // colour it stands for and an absent key as the form's own look.
    enum class TMostra { Texto, Aspecto };
    // One key. "Salvar" writes it when the file does not hold what the control shows: a text key
    // whenever the file's text differs (an absent key the dialog shows as its default included),
    // a look key only when the user set it (a picker or "Valores padrões"), so a look left alone
    // keeps the file's text whatever the conversion made of it. Reading (FPasso) notes the file's
    // text and what the control shows; comparing writes nothing and notes whether the control
    // shows other than it did when read or last saved.
    void SalvaChave(const QString& section, const QString& key, const QString& value, TMostra mostra);
    // The keys of a styling group (" Fundo", " Fonte", …) the user has just set.
    void Escolhe(const QString& section, const QString& atributo, const QStringList& propriedades);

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
    bool FAlterado = false;  // the comparing pass met a key the user changed
    struct TChave {
        QString arquivo;   // the file's text, as read or last written
        QString mostrado;  // what the control showed when read or last saved
        bool escolhido = false;
    };
    QHash<QString, TChave> FChaves;  // by "section\nkey" in lower case
};

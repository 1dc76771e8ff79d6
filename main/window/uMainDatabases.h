// main/window/uMainDatabases.h — the "Bancos" tab of the main window: the registered databases
// grouped under their servers, opening one of them as the data module's one connection, the
// information pane, disconnecting and refreshing.
#pragma once
#include <QObject>
#include <QString>

class QCheckBox;
class QListWidget;
class QPushButton;
class QSplitter;
class QTextEdit;
class QToolButton;
class QWidget;
class TMainFrame;
class TfdmPxo;

class TMainDatabases final : public QObject {
    Q_OBJECT
public:
    // Builds the tab's controls into tab; frame and dm outlive the controller.
    TMainDatabases(TMainFrame& frame, TfdmPxo& dm, QWidget& tab);

    // Rebuilds the database list from "Config.xml"; with nothing registered the information pane
    // shows how to begin.
    void RecuperaBancos();
    // The last alias opened, as "Config.xml" held it when RecuperaBancos last read it.
    const QString& LastAlias() const { return FLastAlias; }
    // Fills the information pane from the open database, while its box is checked.
    void RecuperaDadosBanco();
    // Opens the selected alias (nothing for an empty list), closing the open database and every
    // other form first; a docked editor that keeps its pending work open stops it there. A failed
    // connect leaves no trace of the database closed before it.
    void ListDatabasesDblClick();
    // Resolves the selected alias into the data module's connection fields and connects; nothing
    // for a heading, no selection or an alias without a record.
    void ConectaBancoSelecionado();
    // Selects the data module's CurrentAlias and opens it.
    void AbreUltimoBanco();
    // Closes the open database; with AMsg it asks first. The docked editors are asked as for an
    // open.
    void DesconectaBanco(bool AMsg);
    // Settles what the shared transaction holds before its connection closes: the user commits,
    // rolls back or keeps the database open (false). True at once without pending changes, also
    // for a connection the server dropped.
    bool ConfirmClose();
    // Opens the selected alias, or the first one when none is selected.
    void btnConectarBancoClick();
    // Every way the open database is closed ends here (a disconnect, another's opening, a failed
    // open, the window's closing): the connection closed by force, the other forms closed, the
    // trees and panes emptied, status panels 2 and 3 emptied and the closing announced.
    void CloseDatabase();
    // The disconnect and refresh buttons, enabled exactly while a database is open.
    void ConnectionChanged(bool open);
    // A step met a connection the server no longer serves: when the open database's no longer
    // answers, the window shows it closed, as a disconnect leaves it, but keeps the docked editors
    // and what is typed in them.
    void CheckLostConnection();

    int ListWidth() const;
    void SetListWidth(int width);

    QWidget* pnlTvBancos{};
    QWidget* pnlActions{};
    QToolButton* btnConectarBanco{};
    QToolButton* btnDesconectarBanco{};
    QToolButton* btnRefresh{};
    QToolButton* btnGerenciarUsuarios{};
    QListWidget* ListDatabases{};
    QTextEdit* RichEditBancos{};
    QCheckBox* chkVisualizarInfoBanco{};
    QCheckBox* chkVisualizarDDLs{};
    QPushButton* btnImprimirInformacoes{};
    QPushButton* btnExtrairDDL{};

signals:
    // The database list gained or lost items.
    void ListChanged();
    // The information pane was filled again or emptied by its box.
    void InformationChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // Enter in the list opens

private:
    void buildLayout(QWidget& tab);
    void bindEvents();
    void btnRefreshClick();
    void chkVisualizarInfoBancoClick();
    void ConectaBanco(const QString& path);
    // The open's database work, under the busy cursor: the open database closed, the selected
    // alias connected, its facts and lists read. The alias tried.
    QString OpenSelected();
    void AddGuide(const QStringList& lines);

    TMainFrame& FFrame;
    TfdmPxo& FDm;
    QSplitter* FSplitter{};
    QString FLastAlias;
};

// main/console/uConsoleHistory.h — the SQL console's two histories: the visible list of the queries
// that ran (the sheet "Histórico", saved to and read from a file per database alias) and the script
// history in memory, stepped through with "Roteiro Anterior" and "Roteiro Posterior".
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;
class QsciScintilla;
class TfdmPxo;

class TConsoleHistory final : public QObject {
    Q_OBJECT
public:
    // Builds the visible history into page. The editors, the console's sheets and its script sheet
    // belong to the console, which outlives this.
    TConsoleHistory(TfdmPxo& dm, QWidget& page, QsciScintilla& query, QsciScintilla& script, QTabWidget& sheets,
                    QWidget& scriptSheet);

    // A query that ran: a new entry unless one holds the same statement, compared trimmed and
    // without letter case; its number is the count of entries with it.
    void RegistraConsulta(const QString& statement);
    // A script that ran, or a commit or rollback: appended to the script history, whose position
    // moves one on from the last step.
    void RegistraRoteiro(const QString& text);
    // The statements of the visible history, in list order.
    QStringList Consultas() const;
    int Indice() const { return FIndice; }

    void ListHistoricoDblClick();
    void btnClearHistoryClick();
    // Nothing for an empty list; the file is replaced whole, or kept when writing fails.
    void btnSaveHistoryClick();
    // Nothing without the file; otherwise the list becomes the file's statements, numbered from 1.
    void btnLoadHistoryClick();
    void btnDeleteItemHistoryClick();
    void btnInstrucaoAnteriorClick();
    void btnInstrucaoPosteriorClick();
    // Empties the script history and both editors, each once what it holds may go
    // (MayReplaceText); the visible history stays.
    void btnLimparHistoricoClick();

    QTreeWidget* ListHistorico{};
    QPushButton* btnClearHistory{};
    QPushButton* btnSaveHistory{};
    QPushButton* btnLoadHistory{};
    QPushButton* btnDeleteItemHistory{};

private:
    void buildLayout(QWidget& page);
    void bindEvents();
    void AddEntry(int number, const QString& statement);
    QString Statement(int row) const;
    // To the position: its script entry into the script editor, on the script sheet, once what the
    // editor holds may go (MayReplaceText); kept, the position stays.
    void StepTo(int index);
    QString HistoryPath() const;

    TfdmPxo& FDm;
    QsciScintilla& FQuery;
    QsciScintilla& FScript;
    QTabWidget& FSheets;
    QWidget& FScriptSheet;
    int FIndice = -1;
};

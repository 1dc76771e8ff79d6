// main/maintenance/ServerOperationForm.h — what the backup, restore, statistics and validation dialogs
// share: a registered server above its registered databases and the fields of the chosen one, the
// run's log page with its saving and printing, the bottom bar, the runs (one at a time, "Executar"
// and the first page disabled meanwhile, "Sair" stopping one at any stage), and the reading of a
// service's output while the dialog stays responsive.
#pragma once
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

#include "FailureCauses.h"
#include "uFormPadrao.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TLogView;
class TPxoControlAndQueryService;
class TfdmPxo;
enum class TControlKind;
enum class TProtocol;
struct TToolResult;
struct TxmlRegBanco;

// How a run failed: why, in the program's words, and what the server or the tool said.
struct TRunFailure {
    bool failed = false;
    TFailureCause cause = TFailureCause::Unknown;
    QString reason;        // the program's own sentence where no cause names it; "" for the cause's
    QStringList text;      // the server's or the tool's lines, shown below the sentence
    bool logged = false;   // those lines are in the log already (a tool's output)
    bool asked = false;    // the server or the tool was asked: not the program's own stop before that
    bool started = false;  // the service started or the tool ran: the files it writes may have changed
    bool stopped = false;  // the user stopped the run: said in the log, never as an error
    bool ended = false;    // it failed only by what it said (the service's output, the tool's own exit), no known cause
    QString Sentence() const { return reason.isEmpty() ? FailureCauses::Sentence(cause) : reason; }
    // A run the program refused or ended for a reason of its own, said in the sentence.
    static TRunFailure Refusal(const QString& sentence) {
        TRunFailure failure;
        failure.failed = true;
        failure.reason = sentence;
        return failure;
    }
};

class TfServerOperation : public TfFormPadrao {
    Q_OBJECT
public:
    ~TfServerOperation() override;

    bool Running();

protected:
    TfServerOperation(TfdmPxo& dm, QWidget* parent);

    // ---- the frame ----
    // The "[ Bancos Registrados ]" group of cbAliasServidor above ListAliases; on showing, the
    // server and the database the program has open are chosen, else the first of each.
    QGroupBox* BuildDatabaseList(QWidget* page);
    // The "Log" page after the pages there are, holding Memo.
    void BuildLogPage();
    // "Executar", "Salvar Log", "Imprimir Log" and "Sair" at the right of the bar; after the pages
    // and the log are built.
    void BuildButtonBar(QVBoxLayout& page, TControlKind kind);
    // The list, the pages, saving, printing and leaving; each dialog connects its own Executar and
    // "Restaurar padrões".
    void BindSharedEvents();

    void FormShow() override;
    // The record of the database chosen reached the shared fields; an empty record when the server has
    // no database.
    virtual void RecordLoaded(const TxmlRegBanco& ARecord) = 0;
    virtual void BeforeServerChange() {}
    // Executar on the first page only; saving and printing on the others once the log holds lines;
    // none of them during a run.
    virtual void PageControlChange();
    virtual QString LogWord() const = 0;  // the operation word of the log file's name

    // An empty trimmed database path: the message, the focus on the path; false.
    bool CheckDatabasePath();
    // Runs the step as the one run under way (RunningWork.h): the three buttons and the first page
    // off meanwhile, the log page shown before anything is asked of the server, and a click during a
    // run does nothing. A user name or password the server cannot take (Login) is refused first, by
    // a message naming the limit, and nothing runs. The log is brought to the screen whole afterwards.
    void Run(const std::function<void()>& AStep);
    // The user name and the password the run logs in with.
    struct TLogin {
        QString user, password;
    };
    virtual TLogin Login() const = 0;

    // ---- the log ----
    void ClearLog();
    // Adds the line; the window shows the log at most every few tens of milliseconds, and answers
    // the user meanwhile.
    void AddLog(const QString& ALine);
    const QStringList& LogLines() const;  // also the lines not yet shown
    void FlushLog() const;                // the lines added since the log was last shown go into it
    void ShowLogPage();
    // Saves the log by the operation log files' rule; with AReport names the file in a message.
    void SalvaLog(bool AReport);
    // The end of a run: the log shown to its last line and saved when "Salvar log" is on.
    void FinishLog();
    // A failed run: the server's lines not logged yet, the sentence, the notes and then the lines for
    // the log alone end the log, which is finished; the error box shows the sentence and the notes
    // above the server's or the tool's non-blank lines. A stopped run shows no box: the user asked.
    void EndFailedRun(const TRunFailure& AFailure, const QStringList& ANotes, const QStringList& ALogOnly);
    // A tool run that failed: the tool is missing from the folder (named), or it ended with an error
    // code; then its output's error lines (or all of it) are the text, logged already, and the cause
    // is what they tell. Not failed when the tool ran and ended with 0 and no error line. A tool the
    // user stopped is a stopped failure.
    static TRunFailure ToolFailure(const QString& ATool, const QString& AFolder, const TToolResult& AResult,
                                   const QStringList& AOutput);
    // What the server, the library or anything else raised during a run (the service, or what the run
    // reads from the database after it), with its cause; AStarted: the service or the tool had started.
    static TRunFailure ExceptionFailure(const std::exception& AError, bool AStarted);

    // ---- a run ----
    // Host, or host + "/" + port; "" without a host: this machine's engine opens the file itself.
    QString ServerText() const;
    // The server is this machine (no host, or a name of the loopback or of this host): the paths it
    // reads and writes are this machine's, which the dialog can look at.
    bool ServerIsThisMachine() const;
    // A database path as the server takes it: through the server's alias file when it names one.
    QString ResolvedPath(const QString& APath) const;
    // A failure of a run that started and whose cause nothing said, looked for in the files this
    // machine sees: a file to read, or the folder of one to write, missing or closed to this user.
    static void ExplainByFiles(TRunFailure& AFailure, const QStringList& ARead, const QStringList& AWritten);
    TProtocol ServiceProtocol() const;  // Local for "Local" in any case, else TCP
    // Attaches the service (its parameters set by the caller), starts it and hands every line of its
    // output to ALine as it arrives; always detached afterwards. AAttached runs between the attach
    // and the start. What the service or the library raised, with its cause; not failed when the
    // output was read to its end. A stop of the run ends the reading within a second; the service is
    // detached, and the work the server goes on with is ended through the attachment it holds on
    // the database of the dialog (a failure then notes that the server may finish it).
    TRunFailure ReadService(TPxoControlAndQueryService& AService, const std::function<void(const QString&)>& ALine,
                            const std::function<void()>& AAttached = {});
    // A database path as an attachment through the dialog's server names it ("host/port:path"; the
    // path alone for this machine's engine).
    QString AttachName(const QString& APath) const;
    // The client library of the registration, else the one of its Firebird folder, as its tools use.
    QString ClientLibrary() const;

    TfdmPxo& FDm;
    QString FRootFolder;
    QString FAlias;

    QTabWidget* PageControl{};
    QWidget* tsLog{};
    QComboBox* cbAliasServidor{};
    QListWidget* ListAliases{};
    // Created by each dialog's data group, filled from the record chosen.
    QLineEdit* edServidor{};
    QLineEdit* edPorta{};
    QComboBox* edProtocolo{};
    QLineEdit* edDirFB{};
    QLineEdit* edDefLibrary{};
    QLineEdit* edBancoDados{};
    QCheckBox* chkSalvarLog{};
    QPushButton* btnRestaurarPadroes{};
    TLogView* Memo{};
    QPushButton* btnExecutar{};
    QPushButton* btnSalvar{};
    QPushButton* btnImprimir{};
    QPushButton* btnSair{};

private:
    // The alias of the database the program has open; "" with none open.
    QString OpenAlias() const;
    void cbAliasServidorChange();
    void ListAliasesClick();
    void btnImprimirClick();
    // Ends the work of a stopped service on the dialog's database: the attachments that came from the local
    // port of the service's connection. False when none was found or ended.
    bool EndServiceWork(int APort);

    QElapsedTimer FShown;             // since the window last showed the log
    mutable QStringList FPendingLog;  // added, not yet shown
};

// main/maintenance/ServerInspectionForm.h — what the statistics and validation dialogs share: a registered
// server and one of its databases, the read-only data of that record, the options page, the log
// page with its file and its printout, the bottom bar, and the way a run's outcome reaches the log.
#pragma once
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>

#include "uFormPadrao.h"
#include "ztFirebird.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TPxoControlAndQueryService;
class TfdmPxo;
enum class TProtocol;
struct TxmlRegBanco;

class TfServerInspection : public TfFormPadrao {
    Q_OBJECT
public:
    ~TfServerInspection() override;

    // While a run is under way the dialog stays open: the run processes pending messages.
    void done(int result) override;

protected:
    TfServerInspection(TfdmPxo& dm, QWidget* parent);

    // The frame: the first page (its caption), the "Log" page and the bottom bar. The form adds its
    // options to gbOpcoes's layout FOpcoes, and may add pages after the log.
    void buildFrame(const QString& formName, const QString& caption, int helpContext, const QString& firstPage);
    void bindFrameEvents();

    void FormShow() override;
    void cbAliasServidorChange();
    void ListAliasesClick();
    // What the form keeps of the loaded record beyond the shared fields.
    virtual void RecordLoaded(const TxmlRegBanco& ARecord) { Q_UNUSED(ARecord); }
    virtual void BeforeServerChange() {}
    virtual void PageControlChange();
    virtual QString LogWord() const = 0;  // the operation word of the log file's name

    // Saves the log by the operation log files' rule; with AReport names the file in a message.
    void SalvaLog(bool AReport);
    void btnImprimirClick();

    // An empty trimmed database path: the message, the focus on the path; false.
    bool CheckDatabasePath();
    // Runs the step as the one run under way, with "Salvar Log" and "Imprimir Log" off meanwhile and
    // on afterwards when the log holds lines; a click during a run does nothing.
    void Run(const std::function<void()>& AStep);
    bool Running() const { return FRunning; }

    // ---- the log ----
    void ClearLog();
    // Adds the line and lets the window show it.
    void AddLog(const QString& ALine);
    QStringList LogLines() const;  // also the lines not yet shown
    void FlushLog() const;         // the lines added since the log was last shown go into it
    void ShowLogPage();

    // ---- a run ----
    // The server text: the server, with "/" + port when there is one; "" without a server.
    QString ServerText() const;
    TProtocol ServiceProtocol() const;  // TCP for exactly "TCP", else Local
    // Attaches the service (its parameters set by the caller), starts it and hands every line of its
    // output to ALine as it arrives; always detached afterwards. What the service or the library
    // raised, as its text; "" when the output was read to its end.
    QString ReadService(TPxoControlAndQueryService& AService, const std::function<void(const QString&)>& ALine);
    // Why a tool run failed, or "" when it succeeded: the tool is missing from the folder, or it
    // ended with an error code.
    static QString ToolFailure(const QString& ATool, const QString& AFolder, const TToolResult& AResult);
    // A failed run: the reason and the interruption line end the log; after the log file is saved
    // (when asked), the reason and the text shown are the message box's.
    void EndFailedRun(const QString& AReason, const QString& AInterrupted, const QStringList& AText);

    TfdmPxo& FDm;
    QString FRootFolder;
    QString FAlias;
    QString FUserName;
    QString FPassword;

    QTabWidget* PageControl{};
    QWidget* tsAcao{};
    QWidget* tsLog{};
    QGroupBox* gbBancos{};
    QComboBox* cbAliasServidor{};
    QListWidget* ListAliases{};
    QGroupBox* gbOrigem{};
    QFormLayout* FOrigem{};
    QLineEdit* edServidor{};
    QLineEdit* edPorta{};
    QLineEdit* edDirFB{};
    QLineEdit* edBancoDados{};
    QLineEdit* edDefLibrary{};
    QComboBox* edProtocolo{};
    QGroupBox* gbOpcoes{};
    QVBoxLayout* FOpcoes{};
    QCheckBox* chkSalvarLog{};
    QPushButton* btnRestaurarPadroes{};
    QPlainTextEdit* Memo{};
    QPushButton* btnExecutar{};
    QPushButton* btnSalvar{};
    QPushButton* btnImprimir{};
    QPushButton* btnSair{};

private:
    bool FRunning = false;
    QElapsedTimer FShown;             // since the window last showed the log
    mutable QStringList FPendingLog;  // added, not yet shown
};

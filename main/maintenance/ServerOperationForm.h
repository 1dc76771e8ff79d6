// main/maintenance/ServerOperationForm.h — what the backup and restore dialogs share: a registered
// server above its registered databases, the connection fields of the chosen database, its list of
// backup files, an options group, the run's log page with its saving and printing, and the write-back
// of the database record after a successful run.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "BackupRestoreOptions.h"
#include "uFormPadrao.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TPxoBackupRestoreService;
class TPxoDatabase;
class TStringList;
class TbsEdit;
class TbsEditButton;
class TbsGrid;
class TfdmPxo;
struct TToolResult;

// The texts one dialog differs by.
struct TServerOperationTexts {
    QString formName;     // "fBackupDAC"
    QString caption;      // "Backup"; also the first page's name and the log lines' first word
    int helpContext = 0;  // 50
    QString dataGroup;    // "[ Dados do Backup ]"
    QString filesLabel;   // "Arquivo(s) de Backup"
    QString pathLabel;    // "Banco de Dados"
    QString logWord;      // the log file's operation word, "backup"
};

class TfServerOperation : public TfFormPadrao {
    Q_OBJECT
public:
    bool Running() const { return FRunning; }
    // Ignored while a run is under way: its log's message processing lets a close through, and the
    // dialog must outlive the run.
    void done(int result) override;

protected:
    TfServerOperation(TfdmPxo& dm, const TServerOperationTexts& texts, QWidget* parent);

    void FormShow() override;
    void FormClose() override;

    // The option boxes go into gbOpcoes's layout, above "Restaurar padrões".
    QVBoxLayout& OptionsLayout() const { return *FOptionsLayout; }
    // A check box of the options group.
    QCheckBox* OptionBox(const QString& name, const QString& caption, bool checked);

    virtual void btnRestaurarPadroesClick() = 0;
    virtual void btnExecutarClick() = 0;

    // The files of the grid, up to the first row without a name.
    QList<TBackupFileRow> FileRows() const;
    void SetFileSize(int index, const QString& size);  // the index of FileRows

    // The steps of a run, around the part each dialog fills in. Both clear the log, add the start
    // line ("Versão do gbak: " first for a gbak run) and show the log page; the run ends with the
    // closing line and, when "Salvar log" is on, the log file; the record is written back only after
    // a successful run. A failure ends the log with its text and "<caption> interrompido (…)." and
    // is shown in an error box.
    // The service run: empty connection fields take their defaults, the service is set up from them
    // and by prepare (which may raise), attached, started and its lines logged as they come (the
    // dialog answers the user meanwhile; blank lines are left out).
    void RunService(TPxoBackupRestoreService& service, const std::function<void()>& prepare,
                    const QString& failureHint);
    // The gbak run: judged by gbak's exit status and its error lines.
    void RunGbak(const std::function<TToolResult(TStringList&)>& run, const QString& failureHint);
    // Turns the three buttons off and runs the step unless a run is under way.
    void GuardRun(const std::function<void()>& run);
    void PageControlChange();

    // Host, or host + "/" + port; "" without a host.
    QString ServerText() const;
    // The data module's connection when it is open on a database of the same file name (folders
    // ignored) as path; else nullptr.
    TPxoDatabase* OpenDatabaseNamed(const QString& path) const;

    TfdmPxo& FDm;
    QString FRootFolder;
    TServerOperationTexts FTexts;
    QString FAlias, FCharSet, FDialeto, FPapel;

    QTabWidget* PageControl{};
    QWidget* tsDados{};
    QWidget* tsLog{};
    QComboBox* cbAliasServidor{};
    QListWidget* ListAliases{};
    TbsEdit* edServidor{};
    TbsEdit* edPorta{};
    QComboBox* edProtocolo{};
    TbsEdit* edDirFB{};
    TbsEdit* edDefLibrary{};
    TbsEditButton* edBancoDados{};
    TbsGrid* grdFiles{};
    QToolButton* btnArquivo{};  // the name column's ellipsis: picks the current row's file
    TbsEdit* edUsuario{};
    TbsEdit* edSenha{};
    QCheckBox* chkVerbose{};
    QCheckBox* chkGbak{};
    QCheckBox* chkServiceManager{};
    QCheckBox* chkSalvarLog{};
    QPushButton* btnRestaurarPadroes{};
    QPlainTextEdit* Memo{};
    QPushButton* btnExecutar{};
    QPushButton* btnSalvar{};
    QPushButton* btnImprimir{};
    QPushButton* btnSair{};
    QGroupBox* gbDados{};

private:
    void buildLayout();
    void bindEvents();

    void cbAliasServidorChange();
    void ListAliasesClick();
    void edBancoDadosButtonClick();
    void grdFilesEditButtonClick();
    void btnSalvarClick();
    void btnImprimirClick();
    void SalvaLog(bool report);
    // The record of the loaded database takes the path, the credentials and the file list.
    void GravaArquivosBackup();

    void SetFileRows(const QList<TBackupFileRow>& rows);
    void AddLine(const QString& line);
    void StartLog(const QStringList& lines);
    // Adds the failure's text, the hint and "<caption> interrompido (…).", ends the run, then shows
    // shown (the text when empty) in an error box.
    void EndFailed(const QStringList& text, const QString& failureHint, const QString& shown);
    void EndRun(bool succeeded);
    QString Stamp() const;

    QVBoxLayout* FOptionsLayout{};
    bool FRunning = false;
};

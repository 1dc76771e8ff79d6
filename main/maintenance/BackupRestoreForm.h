// main/maintenance/BackupRestoreForm.h — the frame of the backup and restore dialogs on the
// server-operation base: the connection fields of the chosen database, its list of backup files, an
// options group, the gbak and service runs, and the write-back of the database record after a
// successful run.
#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

#include "BackupRestoreOptions.h"
#include "ServerOperationForm.h"

class QToolButton;
class TPxoBackupRestoreService;
class TPxoDatabase;
class TStringList;
class TbsEdit;
class TbsEditButton;
class TbsGrid;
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

class TfBackupRestore : public TfServerOperation {
    Q_OBJECT
protected:
    TfBackupRestore(TfdmPxo& dm, const TServerOperationTexts& texts, QWidget* parent);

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
    // Every row can be stored in the database's list and read back as it is: false, after saying
    // why, with the focus on the grid.
    bool FileRowsStorable();
    void SetFileSize(int index, const QString& size);  // the index of FileRows

    // The steps of a run, around the part each dialog fills in. Both clear the log, add the start
    // line ("Versão do gbak: " first for a gbak run) and show the log page; the run ends with the
    // closing line and, when "Salvar log" is on, the log file; the record is written back only after
    // a successful run. A failure ends the log with the server's or the tool's text, the sentence
    // of its cause, what became of the files the run writes (Outputs), the dialog's hint where it
    // applies and "<caption> interrompido (…).", and is shown in an error box.
    // The service run: empty connection fields take their defaults, the service is set up from them
    // and by prepare (which may raise), attached, started and its lines logged as they come (the
    // dialog answers the user meanwhile; blank lines are left out).
    void RunService(TPxoBackupRestoreService& service, const std::function<void()>& prepare);
    // The gbak run: judged by gbak's exit status and its error lines.
    void RunGbak(const std::function<TToolResult(TStringList&)>& run);

    // The files the run writes, as the server or gbak names them, and whether this machine sees
    // them under those names.
    struct TOutputs {
        QStringList paths;
        bool local = false;
        bool replaces = false;  // a file there already is written over, not refused
        bool database = false;  // a database, which an attachment may hold open
    };
    virtual TOutputs Outputs(bool serverWrites) const = 0;
    // Before a run, for each file of Outputs it would write over: where this machine can rename it,
    // the run writes a file under a temporary name beside it, which takes its place once the run
    // succeeded; a database is replaced only after asking, naming it, and never while an attachment
    // holds it; a file the run would destroy before writing anew (the server's, or one this process
    // may not rename) is asked for first, naming it. False when the user says No or the database is
    // in use: nothing runs.
    bool PlanOutputs(bool serverWrites);
    // The path the run writes for the output path (as Outputs names it): its temporary name when it
    // has one, else given (the path as the dialog passes it on).
    QString WrittenAs(const QString& path, const QString& given) const;
    // A run that came to its end judged by what it left: the run's own outcome by default.
    virtual TRunFailure EndState(const TRunFailure& run, bool serviceRoad);
    // The files the run reads, as Outputs.
    virtual TOutputs Inputs(bool serverWrites) const = 0;
    // The dialog's hint under a failure, "" where it does not apply.
    virtual QString FailureHint(const TRunFailure& failure, bool serviceRoad) const = 0;

    // The data module's connection when it is open on a database of the same file name (folders
    // ignored) as path; else nullptr.
    TPxoDatabase* OpenDatabaseNamed(const QString& path) const;

    void RecordLoaded(const TxmlRegBanco& ARecord) override;
    QString LogWord() const override { return FTexts.logWord; }
    TLogin Login() const override;

    TServerOperationTexts FTexts;
    QString FCharSet, FDialeto, FPapel;
    QString FBanco;  // the loaded record's database path

    QWidget* tsDados{};
    TbsGrid* grdFiles{};
    QToolButton* btnArquivo{};  // the name column's ellipsis: picks the current row's file
    TbsEdit* edUsuario{};
    TbsEdit* edSenha{};
    QCheckBox* chkVerbose{};
    QCheckBox* chkGbak{};
    QCheckBox* chkServiceManager{};
    QGroupBox* gbDados{};

private:
    void buildLayout();
    void bindEvents();

    void edBancoDadosButtonClick();
    void grdFilesEditButtonClick();
    // The record of the loaded database takes the credentials, the file list and, when the user says
    // so, the path of the run (RegisteredPath).
    void GravaArquivosBackup();
    // The record's path, or the path the run used when it differs and the user answers Yes to moving
    // the registration there.
    QString RegisteredPath() const;

    void SetFileRows(const QList<TBackupFileRow>& rows);
    void StartLog(const QStringList& lines);
    // Runs the step, which gives how it failed, and ends the run by it: a failure whose cause the
    // texts do not tell is looked for in the files, and a file the run left written in part is
    // removed when the run made it, else named as incomplete.
    // serviceRoad: the run goes through the service, not gbak; serverWrites: the server writes the
    // files (the service, or gbak through the services manager), not gbak on this machine.
    void RunAndEnd(bool serviceRoad, bool serverWrites, const std::function<TRunFailure()>& step);
    // The files written under temporary names take the places of the old ones: "" when they did,
    // else why not, and the notes name the new files where they stay.
    QString PutInPlace(bool database, QStringList& notes);
    // After a failed run: the temporary files go, and the old files are said to be as they were.
    QStringList DropTemporaries();
    void EndRun();
    QString Stamp() const;

    TbsEditButton* FBancoDados{};     // edBancoDados, with its button
    QMap<QString, QString> FWriteAs;  // an output replaced here, and the temporary name the run writes
    QVBoxLayout* FOptionsLayout{};
};

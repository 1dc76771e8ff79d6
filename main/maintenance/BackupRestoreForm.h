// main/maintenance/BackupRestoreForm.h — the frame of the backup and restore dialogs on the
// server-operation base: the connection fields of the chosen database, its list of backup files, an
// options group, the gbak and service runs, and the write-back of the database record after a
// successful run.
#pragma once
#include <QList>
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

    // The data module's connection when it is open on a database of the same file name (folders
    // ignored) as path; else nullptr.
    TPxoDatabase* OpenDatabaseNamed(const QString& path) const;

    void RecordLoaded(const TxmlRegBanco& ARecord) override;
    QString LogWord() const override { return FTexts.logWord; }

    TServerOperationTexts FTexts;
    QString FCharSet, FDialeto, FPapel;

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
    // The record of the loaded database takes the path, the credentials and the file list.
    void GravaArquivosBackup();

    void SetFileRows(const QList<TBackupFileRow>& rows);
    void StartLog(const QStringList& lines);
    // Adds the failure's text, the hint and "<caption> interrompido (…).", ends the run, then shows
    // shown (the text when empty) in an error box.
    void EndFailed(const QStringList& text, const QString& failureHint, const QString& shown);
    void EndRun();
    QString Stamp() const;

    TbsEditButton* FBancoDados{};  // edBancoDados, with its button
    QVBoxLayout* FOptionsLayout{};
};

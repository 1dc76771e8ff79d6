// foundation/datamodule/udmPxo.h — the shared data module: the open connection and its state, the library
// components every window uses, and the operations windows call instead of writing SQL themselves.
#pragma once
#include <QHash>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "DataModuleTexts.h"
#include "DataSource.h"
#include "ErrorText.h"
#include "PxoDatabase.h"
#include "PxoExtract.h"
#include "PxoExtractQuery.h"
#include "PxoMisc.h"
#include "PxoQuery.h"
#include "PxoSQL.h"
#include "PxoScript.h"
#include "PxoSecurityService.h"
#include "PxoStatisticalService.h"
#include "PxoTransaction.h"
#include "PxoValidationService.h"
#include "SQLHighlighter.h"
#include "Scoped.h"
#include "StringList.h"
#include "bsFileVersion.h"
#include "bsSQLParser.h"

class EPxoError;
class QListView;
class QPlainTextEdit;
class QTextEdit;
class QTreeView;
class QsciScintilla;

// Catalog object names are passed and compared as the catalog stores them (a mixed-case dialect-3
// name as it is), except in CheckForTable and CheckFieldNameTable, which ignore letter case.
class TfdmPxo final : public QObject {
    Q_OBJECT
public:
    // rootFolder: the program's root folder; the folder fields lie under it. Creating the module makes
    // the working folders and reads the program's version information; nothing connects and no
    // client library is loaded.
    explicit TfdmPxo(const QString& rootFolder, QObject* parent = nullptr);
    ~TfdmPxo() override;

    // ---- components, made in this order and freed in the reverse one ----
    TPxoDatabase PxoDatabase;
    // PxoDatabase's default; its default action is rollback, and it waits at most 10 s for a lock.
    TPxoTransaction PxoTransaction;
    TPxoExtract PxoExtract;
    TbsSQLParser bsSQLParser;
    TbsFileVersion bsFileVersion;
    TSQLHighlighter SynSQLSyn;
    TPxoSecurityService PxoSecurityService;  // every use sets its connection anew
    TPxoScript PxoScript;
    TPxoSQL PxoSQL;
    TPxoQuery PxoQuery;
    TDataSource dtsQuery;  // the SQL console's results
    TPxoValidationService PxoValidationService;
    TPxoStatisticalService PxoStatisticalService;
    TPxoMisc PxoMisc;
    TPxoDatabase PxoDatabaseServer;  // the statistics dialog's own connection
    TPxoTransaction PxoTransactionServer;

    // ---- the open database: written by the main window only ----
    QString CurrentAlias;
    QString CurrentHost;  // empty: the database is opened embedded, without a server
    QString CurrentDatabase;
    QString CurrentProtocol;
    QString CurrentPort;
    QString CurrentDirFB;
    QString CurrentUserName;
    QString CurrentPassword;
    QString CurrentCharSet;
    QString CurrentDialect;
    QString CurrentRole;
    QString CurrentAliasServidor;
    QString CurrentLibraryLocation;
    int CurrentServerVersionInt = 0;

    // ---- database facts, preferences, folders and the program's state ----
    bool GrantOK = false;
    QString DBFileName;
    QString DBSiteName;
    int DBSQLDialect = 0;
    int ODSMajorVersion = 0;
    int ODSMinorVersion = 0;
    int formLeft = 0;
    int formTop = 0;
    int formHeight = 0;
    int formWidth = 0;
    QString formSaveWindowsLength;
    QString formSaveTreeViewsLength;
    QString formOpenLastDatabase;
    QString sintaxeSQLInterativa;
    QString sintaxeSQLComandos;
    QString folderRootDirectory;  // each folder with its trailing "/"
    QString folderArquivos;
    QString folderDb;
    QString folderHelp;
    QString folderPerfis;
    QString folderRoteiros;
    QString folderTemp;
    QString folderWork;
    QString FileDescription;
    QString FileVersion;
    QString ProductVersion;
    QString ScriptInitialDir;
    int g_HelpContext = 0;
    QString g_HelpTitle;
    QString g_SiteDesenvolvedor;
    QString g_DesabilitarAcesso;
    TStringList tsHistorico;
    TStringList tsOperacoes;
    bool MetadadosTabelasAlterados = false;
    bool MetadadosVisoesAlterados = false;
    bool MetadadosProcedimentosAlterados = false;
    bool MetadadosGeradoresAlterados = false;
    bool MetadadosGatilhosAlterados = false;
    bool MetadadosExcecoesAlterados = false;
    bool MetadadosFuncoesAlterados = false;
    bool MetadadosDominiosAlterados = false;
    bool MetadadosPapeisAlterados = false;

    // ---- connection, transaction and scripts ----

    // Opens PxoDatabase on the database from the Current fields; an empty path does nothing. An open
    // connection is closed first by force. A dialect that is no number raises EConvertError; the
    // library's errors (client library, attachment) reach the caller, the connection left closed.
    void ConectaDatabase(const QString& ADatabase);
    // Start, commit or roll back PxoTransaction when the connection is open and the transaction is in
    // the opposite state; nothing otherwise. True.
    bool StartDatabase();
    bool CommitDatabase();
    bool RollbackDatabase();
    // True when PxoTransaction is active and holds changes not yet committed: rows or definitions,
    // counted afresh on each call by the server. A connection the server dropped holds nothing to
    // keep: false. This is what "the shared transaction holds work" means everywhere.
    bool AlteracoesPendentes();
    // The one way an operation commits or rolls back the shared transaction on the user's behalf (a
    // drop, a create, a script): when the transaction holds work already, which the operation did not
    // make, the user is asked first, and on No nothing runs and the result is false. Otherwise the
    // transaction is started, operation runs and it is committed; on any error, in the operation or
    // the commit, it is rolled back and the first error is raised again. reload (what shows the
    // objects afresh) runs last either way; its own error is passed over when the operation failed.
    // The console's own Commit and Rollback end the work typed there, at the user's word: they ask
    // nothing, and a commit that fails leaves that work as it was. The question names the operation
    // the user asked for (DataModuleTexts::PendingWorkQuestion): a script by default.
    bool RunInSharedTransaction(const std::function<void()>& operation, const std::function<void()>& reload = {},
                                const DataModuleTexts::TOperationNames& names = {});
    // Ends the shared transaction when it is active and holds no work, so that what opens next reads
    // what other attachments committed since; work pending there stays, with its transaction.
    void RenewIdleTransaction();
    // The value of a parameter line of PxoDatabase: everything after its first "=", trimmed.
    QString GetDBParams(const QString& AParam);
    // The first column of the first row as text, "" without a row: through a statement in
    // PxoTransaction, respectively a query in PxoDatabase's default transaction. Errors propagate.
    QString ComandoPxoSQL(const QString& ASQL);
    QString ExecutaQuery(const QString& ASQL);
    // A query for the caller, on PxoDatabase and PxoTransaction, or on another connection and its
    // default transaction.
    std::unique_ptr<TPxoQuery> InstanciaQuery();
    std::unique_ptr<TPxoQuery> InstanciaQuery(TPxoDatabase& ADatabase);
    // Runs the pieces of the query's lines (DataModuleTexts::ScriptPieces) one by one in
    // PxoTransaction, which the caller starts and ends (RunInSharedTransaction); the first piece that fails raises its
    // error and nothing after it runs. The caller's query only carries the text. True.
    bool ExecutaScript(TPxoQuery& AQuery);
    // The script reduced to its symbols and delimiters: strings and comments dropped.
    QString SQLParser(const QString& AScript);
    // A script runner for the caller on PxoDatabase, definitions in the caller's transaction.
    std::unique_ptr<TPxoScript> InstanciaPxoScript();
    // Runs a script with PxoScript; nothing without text or connection. True.
    bool ExecutaPxoScript(const QString& AScript);
    bool ExecutaPxoScript(const QStringList& AScript);
    // Shows a server error's Portuguese text in a plain message box.
    void DisplayError(const EPxoError& E);
    // A step met a connection the server no longer serves (the open database's, a tool's or a
    // service's): ConnectionLostMet follows from the event loop, once the step has ended, for the
    // window to see to its own connection. Every error box of a lost connection says it too.
    void NoteConnectionLost();
    // Runs a program with its arguments (a command line, no shell) and waits for its end, behind a
    // small waiting window when AWindow is set. True when it started and ended with exit code 0.
    bool MyCreateProcess(const QString& AFile, bool AWindow);
    // The gstat header report of a database into AStrList (replaced). The tool of ADirFB's
    // installation runs with the credentials in its environment (an empty user is SYSDBA, an empty
    // password the default administrator password). False, the list untouched, without the tool;
    // false, with the tool's output in the list, when it fails.
    bool GetDatabaseHeader(const QString& ADirFB, const QString& ABanco, const QString& AUser, const QString& APass,
                           TStringList& AStrList, bool AMsg);

    // ---- catalog lists ("clears" empties the list first, "appends" does not) ----

    // Appends. Without a connection the list is loaded from CharSet.txt (Collation.txt) in the root
    // folder, and client error 24 says there is nothing to read when that file is missing too.
    bool GetCharSet(TStringList& CharSet);
    bool GetCollate(TStringList& Collate);
    // Clears. Read in a read-only transaction of their own: the open connection, its datasets and
    // the user's uncommitted work stay as they are. A closed connection is opened.
    bool GetTableNames(TStringList& AStrList, const QString& AFlag);  // "usr" or "sys"
    bool GetRoleNames(TStringList& Role);                             // appends
    bool GetViewNames(TStringList& View);                             // clears; nothing when not connected
    bool GetProcedureNames(TStringList& Proc);                        // clears
    bool GetTriggerNames(TStringList& Trig);                          // clears
    // Appends "PUBLIC", then the users; true when the server has SEC$USERS.
    bool GetUserNames(TStringList& User);
    bool GetDomainNames(TStringList& AStrList);  // appends
    // Clear; true when the list is not empty. An empty table name lists every table's objects.
    bool GetSequenceNames(TStringList& AStrList);
    bool GetExceptionNames(TStringList& AStrList);
    bool GetFunctionNames(TStringList& AStrList);
    bool GetTriggersTable(const QString& ATable, TStringList& AStrList);
    bool GetUserIndicesTable(const QString& ATable, TStringList& AStrList);  // indices backing no constraint
    bool GetConstraintsCheckTable(const QString& ATable, TStringList& AStrList);
    bool GetForeignKeysTable(const QString& ATable, TStringList& AStrList);  // appends

    // ---- single facts ----

    // The roles granted to a user, each followed by ","; "" when not connected.
    QString GetRolesUser(const QString& AUser);
    // The database's default character set; "" when the connection is not open.
    QString GetCharSetName();
    QString GetCharSetName(TPxoDatabase& AConn);
    bool CheckForTable(const QString& ATable);  // false also on any error
    // Whether the catalog keeps packages (ODS 12, Firebird 3 on), whose routines the program leaves
    // out. The connection read its ODS when it attached: no round trip.
    bool HasPackages();
    bool CheckFieldNameTable(const QString& AField, const QString& ATable, TPxoDatabase* ADatabase = nullptr);
    // Whether RDB$FIELDS keeps a type's precision and scale (servers before them kept neither): one
    // plain read of its columns.
    bool HasPrecisionAndScale();
    // How the catalog keeps roles: no RDB$ROLES (servers before roles), or RDB$ROLES with or without
    // RDB$SYSTEM_FLAG. One indexed read, in the given transaction or the default one.
    enum class TRolesCatalog { NoTable, WithFlag, WithoutFlag };
    TRolesCatalog RolesCatalog(TPxoTransaction* tr = nullptr);
    bool IsTableArray(const QString& ATable, const QString& AFlag);
    bool GetFieldsTable(const QString& ATable, const QString& AFlag, TStringList& AStrList);  // clears
    QString GetFieldType(const QString& ATable, const QString& AField);                       // "VARYING", "INT64", ...
    int GetFieldTypeInt(const QString& ATable, const QString& AField);  // +1000 when computed; 0 unknown
    QString GetKeyFields(const QString& ATable, const QString& ASeparator);
    QString GetDDLView(const QString& AView);
    QString GetConstraintPK(const QString& ATable);
    QString GetIndexPK(const QString& ATable);
    QString GetConstraintFK(const QString& AIndex);  // the index a foreign-key index refers to
    // Referenced table + ";" + the foreign key's index, for the key over that column; "" without one.
    QString GetReferencedFK(const QString& ATable, const QString& AColumn);
    QString GetColumnFK(const QString& AIndex, const QString& AField);
    int GetPositionColumnFK(const QString& AIndex, const QString& AField);  // -1 when not a segment
    QString GetColumnPK(const QString& AIndex, int APosition);
    QString GetFlagUnique(const QString& AIndex, const QString& AColumn);
    QString GetFlagUniqueX(const QString& ATable, const QString& AColumn, const QString& AConstraintType);
    QString GetFieldsIndex(const QString& AIndex);  // the columns joined by ", "
    QString GetParentTableSingle(const QString& AIndex);
    QString GetParentTable(const QString& ATable, const QString& AIndex, const QString& AConstraint);
    // The first trigger of the table whose source calls gen_id; "" when not connected or none.
    QString CheckGenId(const QString& ATable);
    // The generator a trigger depends on; "" when not connected, without a name or none.
    QString GetLastGenId(const QString& ATrigger);

    // ---- database header, structure version and information ----

    // Also set ODSMajorVersion and ODSMinorVersion.
    QString GetDatabaseODS(const QString& ADirFB, const QString& ABanco, const QString& AUser, const QString& APass,
                           bool AMsg);
    QString GetMonitorODS(const QString& ADirFB, const QString& ABanco, const QString& AUser, const QString& APass,
                          bool AMsg);
    // Appends the header report of the open database; the gstat report where the server has no
    // monitoring tables.
    bool GetMonitorHeader(const QString& ADirFB, const QString& ABanco, TStringList& AStrList, bool AMsg);
    QString GetDatabaseInfo(const QString& ADirFB, const QString& ABanco);

    // ---- DDL texts ----

    // The extractor's DDL of one object, trimmed.
    QString GetDomainDDL(const QString& ADomain);
    QString GetTableDDL(const QString& ATable);
    QString GetViewDDL(const QString& AView);
    QString GetProcedureDDL(const QString& AProcedure);
    QString GetFunctionDDL(const QString& AFunction);
    QString GetSequenceDDL(const QString& ASequence);
    QString GetExceptionDDL(const QString& AException);
    QString GetRoleDDL(const QString& ARole);
    QString GetTriggerDDL(const QString& ATrigger);
    QString GetForeignKeyDDL(const QString& AConstraint);  // REFERENCES on a line of its own
    // The extractor's statement alone, without heading or descriptions; "" when there is no such
    // object (or the index is a key's, which comes with its key).
    QString GetIndiceSimpleDDL(const QString& AIndice);
    QString GetCheckConstraintSimpleDDL(const QString& AConstraint);
    QString GetForeignKeySimpleDDL(const QString& AConstraint);            // REFERENCES on a line of its own
    QString ExtractedDDL(TExtractObjectTypes kind, const QString& name);   // one object's
    QString DefinitionDDL(TExtractObjectTypes kind, const QString& name);  // PxoExtract.DefinitionLines

    // Runs a catalog select in PxoDatabase's default transaction (or in tr) and hands every row to row.
    void ForEachRow(const QString& sql, const std::function<void(TExtractRows&)>& row, TPxoTransaction* tr = nullptr);

    // ---- preferences file and control styling ----

    // Quarvel.cfg in the root folder: read and written one value a call, never cached.
    QString CfgFileName() const;
    // "" without opening the file when the section or the key is blank.
    QString LeArquivoCfg(const QString& ASection, const QString& AKey);
    // Nothing is written for a blank section or key. True; a failed write raises EIniFileException.
    bool SalvaArquivoCfg(const QString& ASection, const QString& AKey, const QString& aValue);
    // g_SiteDesenvolvedor without its first "http://" (the default address when none is stored) and
    // g_DesabilitarAcesso ("N" when none is stored), both written back to the file.
    void VerificaAcessoInternet();

    // The five keys of an attribute (attribute + " Fundo", " Cor", " Fonte", " Tamanho", " Estilo") in
    // section "Guia " + tab style one control: background and font colour only when its tag is 0;
    // font, size and style always; an empty value leaves its aspect unchanged, except the style,
    // which is rebuilt from the text. A colour or size that is no integer raises EConvertError
    // before anything changes.
    void AjustaListBox(const QString& guia, const QString& atributo, QListView& list);
    void AjustaTreeView(const QString& guia, const QString& atributo, QTreeView& tree);
    void AjustaSynEdit(const QString& guia, const QString& atributo, QsciScintilla& syn);
    // The stored font name + " " + the stored size. A memo takes its colours whatever its tag.
    QString AjustaRichEdit(const QString& guia, const QString& atributo, QTextEdit& rich);
    QString AjustaRichEdit(const QString& guia, const QString& atributo, QPlainTextEdit& rich);
    // The five keys of an attribute in the section named objeto, colours included; a control whose
    // tag is not 0 is left alone and gives "". A code editor's font is made plain, and the section's
    // "Sintaxe SQL" = "1" attaches the SQL highlighter SynSQLSyn, anything else detaches it.
    // The stored font name + " " + the stored size.
    QString AjustaObjeto(const QString& objeto, const QString& atributo, QTextEdit& obj);
    QString AjustaObjeto(const QString& objeto, const QString& atributo, QPlainTextEdit& obj);
    QString AjustaObjeto(const QString& objeto, const QString& atributo, QsciScintilla& obj);
    // The style text of the control's font: "None" and ";B", ";I", ";U", ";S".
    static QString GetEstilo(const QTextEdit& rich);
    static QString GetEstilo(const QPlainTextEdit& rich);
    // The control's font name + " " + its size in points.
    static QString AtualizaFonte(const QTextEdit& rich);
    // "Consulta", "Roteiro" or "" for the SQL text in the control (PreferenceTexts::OperationKind).
    static QString GetOperacao(const QTextEdit& Rich);
    static QString GetOperacao(const QPlainTextEdit& Rich);

signals:
    void ConnectionLostMet();

private:
    // The text an error box shows for an exception: a database error whose cause the program knows
    // in its words first, the server's text below, after the statement of a script that raised it; a
    // lost connection in the program's words alone (and noted); "" to keep the exception's own.
    QString DescribeError(const std::exception& e);

    // Creation: the folder fields and the working folders, then the version information.
    void DataModuleCreate();
    // Folders that cannot be made are passed over: what needs one reports it when it writes there.
    void PastasPadroes();
    void InformacoesSistema();

    // The column of every row, trimmed.
    QStringList ReadColumn(const QString& sql, const QString& column, TPxoTransaction* tr = nullptr);
    // Replaces or appends the list's lines; true when the list ends up not empty.
    static bool FillList(TStringList& list, const QStringList& lines, bool clear);
    QStringList IndexColumns(const QString& index);
    bool RunProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                    bool window, QByteArray* output);

    // The catalog lists' own read-only, read-committed transaction.
    TPxoTransaction FCatalogTransaction;
    // Every error box of the program while the module lives.
    std::unique_ptr<TScopedHook<TErrorDescriber>> FErrorDescriber;
};

// The program's data module, installed by main() for the program's life; tests install their own.
// The base form reads it, for what every form shares whatever it shows (the profile folder, the
// window placement preference, the help topic); the editors are handed the data module they work on.
THook<TfdmPxo*>& DataModuleHook();
TfdmPxo& fdmPxo();  // std::logic_error when none is installed

class ScopedDataModule : public TScopedHook<TfdmPxo*> {
public:
    explicit ScopedDataModule(TfdmPxo& installed) : TScopedHook(DataModuleHook(), &installed) {}
};

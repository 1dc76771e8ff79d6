/*
 * Helpers shared by the benchmarks: building and caching test databases through the loopback
 * server, opening SYSDBA connections, timing external tools, reading process memory, and printing
 * results as "name: value" lines. EnsureDatabase builds into a ".building" file and renames it
 * only once filled, so a file under the final name is complete. EnsureRowsDatabase and
 * EnsureLargeDatabase supply the fills. Timings are in milliseconds, and -1 marks a failure, which
 * Best skips.
 */
#include "BenchDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>
#include <cstdio>

#include "PxoSQL.h"
#include "Registrations.h"
#include "uConfigXML.h"

namespace bench {

QString DataFolder() {
    const QString folder = qEnvironmentVariableIsSet("QUARVEL_BENCH_DATA") ? qEnvironmentVariable("QUARVEL_BENCH_DATA")
                                                                           : QStringLiteral("/tmp/quarvel-bench");
    // Created on every call, so callers may write into the folder at once.
    QDir().mkpath(folder);
    return folder;
}

Connection::Connection(const QString& databaseName) {
    db.SetLibraryName(kClientLibrary);
    db.SetDatabaseName(databaseName);
    // Attachment parameters in name=value form, unlike the SQL-style clauses CreateDatabase
    // passes; lc_ctype UTF8 matches the databases' default character set.
    db.SetParams({"user_name=SYSDBA", "password=" + kPassword, "lc_ctype=UTF8"});
    tr.SetDefaultDatabase(&db);
    // Linked both ways, so queries given c.db and c.tr share the one transaction.
    db.SetDefaultTransaction(&tr);
    db.Open();
}

void CreateDatabase(TPxoDatabase& db, const QString& databaseName) {
    db.SetLibraryName(kClientLibrary);
    db.SetDatabaseName(databaseName);
    db.SetParams({"USER 'SYSDBA'", "PASSWORD '" + kPassword + "'", "PAGE_SIZE 8192", "DEFAULT CHARACTER SET UTF8"});
    db.CreateDatabase();
}

void ExecuteImmediate(TPxoDatabase& db, TPxoTransaction& tr, const QString& sql) {
    // execute immediate needs a live transaction handle, so the transaction is started here if it
    // is inactive.
    tr.CheckInTransaction();
    const QByteArray text = sql.toUtf8();
    // A length of 0 tells the client library that the text is null-terminated; 3 is the SQL
    // dialect.
    tr.Call(tr.Api().isc_dsql_execute_immediate(ThreadStatusVector(), db.HandleAddress(), tr.HandleAddress(), 0,
                                                text.constData(), 3, nullptr),
            true);
}

QString EnsureDatabase(const QString& fileName, const std::function<void(TPxoDatabase&, TPxoTransaction&)>& fill,
                       const QString& folder) {
    const QString path = folder + "/" + fileName;
    // An existing file is taken as complete without opening it, because only fully built files are
    // ever renamed to this name.
    if (QFileInfo::exists(path)) return path;
    const QString building = path + ".building";
    // Discards what an interrupted earlier build left, so CreateDatabase does not meet an existing
    // file.
    QFile::remove(building);
    TPxoDatabase db;
    CreateDatabase(db, "localhost:" + building);
    TPxoTransaction tr;
    tr.SetDefaultDatabase(&db);
    fill(db, tr);
    db.Close();
    // Renamed only after the fill committed and db closed, so the server no longer holds the file.
    QFile::rename(building, path);
    return path;
}

QString EnsureRowsDatabase(int rows) {
    // The row count is part of the name (rows-1000000.fdb, for example), so each size is built
    // once and reused.
    return EnsureDatabase(QString("rows-%1.fdb").arg(rows), [rows](TPxoDatabase& db, TPxoTransaction& tr) {
        ExecuteImmediate(db, tr,
                         "create table T (ID integer primary key, NAME varchar(40), AMOUNT numeric(18,2), "
                         "CREATED timestamp, NOTE varchar(100))");
        // The table is committed before the block below inserts into it.
        tr.Commit();
        ExecuteImmediate(db, tr,
                         QString("execute block as declare i integer = 0; begin "
                                 "while (i < %1) do begin "
                                 "insert into T values (:i, 'Nome ' || :i, :i * 1.25, "
                                 "dateadd(:i second to timestamp '2024-01-01 08:00:00'), "
                                 "'Observação número ' || :i || ' do registro de teste'); "
                                 "i = i + 1; end end")
                             .arg(rows));
        tr.Commit();
    });
}

QString EnsureLargeDatabase() {
    return EnsureDatabase(
        "large.fdb",
        [](TPxoDatabase& db, TPxoTransaction& tr) {
            // Commits after each statement, so no table's fill is held in one transaction with the
            // rest.
            const auto run = [&](const QString& sql) {
                ExecuteImmediate(db, tr, sql);
                tr.Commit();
            };
            // Filled one table at a time, keys and indices made afterwards, as a restore would.
            run("create table CLIENTES (ID integer not null primary key, NOME varchar(60), EMAIL varchar(80), "
                "CIDADE varchar(40), UF char(2), CRIADO timestamp)");
            run("create table PRODUTOS (ID integer not null primary key, DESCRICAO varchar(100), PRECO numeric(15,2), "
                "ESTOQUE integer)");
            run("create table PEDIDOS (ID integer not null primary key, CLIENTE integer not null, EMISSAO date, "
                "TOTAL numeric(18,2), SITUACAO char(1), OBS varchar(200))");
            run("create table ITENS (PEDIDO integer not null, SEQ smallint not null, PRODUTO integer not null, "
                "QTD integer, PRECO numeric(15,2), constraint PK_ITENS primary key (PEDIDO, SEQ))");
            run("create table NOTAS (ID integer not null primary key, PEDIDO integer, TEXTO blob sub_type text)");
            // Wraps a loop body in an execute block that repeats it rows times, with i counting
            // from 0; s is declared for bodies that need an inner counter.
            const auto fill = [&](int rows, const QString& body) {
                run(QString("execute block as declare i integer = 0; declare s integer; begin "
                            "while (i < %1) do begin %2 i = i + 1; end end")
                        .arg(rows)
                        .arg(body));
            };
            fill(100000,
                 "insert into CLIENTES values (:i, 'Cliente ' || :i || ' da Silva', 'cliente' || :i || "
                 "'@exemplo.com.br', 'Cidade ' || mod(:i, 5000), 'SP', dateadd(:i minute to timestamp '2020-01-01 "
                 "08:00'));");
            fill(10000,
                 "insert into PRODUTOS values (:i, 'Produto número ' || :i || ' de uso geral', mod(:i * 7919, 100000) "
                 "/ 100.0, mod(:i * 31, 1000));");
            // mod(:i * 7, 100000) keeps each order's customer within CLIENTES' ids 0–99,999, so
            // the foreign key added afterwards holds.
            fill(500000,
                 "insert into PEDIDOS values (:i, mod(:i * 7, 100000), dateadd(mod(:i, 1500) day to date "
                 "'2021-01-01'), mod(:i * 104729, 1000000) / 100.0, substring('ABCDE' from mod(:i, 5) + 1 for 1), "
                 "iif(mod(:i, 3) = 0, 'Entregar no período da manhã, pedido ' || :i, null));");
            // Three items per order (s = 0, 1, 2) give 1,500,000 rows. For example, order 1, item
            // 2 gets product mod(13 + 202, 10000) = 215, within PRODUTOS' ids 0–9,999.
            fill(500000,
                 "s = 0; while (s < 3) do begin insert into ITENS values (:i, :s, mod(:i * 13 + :s * 101, 10000), "
                 "mod(:i + :s, 9) + 1, mod(:i * 31 + :s, 50000) / 100.0); s = s + 1; end");
            fill(20000,
                 "insert into NOTAS values (:i, :i * 25, 'Nota fiscal ' || :i || ': ' || lpad('', 1500, "
                 "'Mercadoria conferida e entregue conforme o pedido. '));");
            run("alter table PEDIDOS add constraint FK_PEDIDOS_CLIENTE foreign key (CLIENTE) references CLIENTES (ID)");
            run("alter table ITENS add constraint FK_ITENS_PEDIDO foreign key (PEDIDO) references PEDIDOS (ID)");
            run("alter table ITENS add constraint FK_ITENS_PRODUTO foreign key (PRODUTO) references PRODUTOS (ID)");
            run("create index IX_PEDIDOS_EMISSAO on PEDIDOS (EMISSAO)");
            run("create index IX_CLIENTES_NOME on CLIENTES (NOME)");
        },
        CacheFolder("large"));
}

qint64 CountRows(Connection& c, const QString& table) {
    TPxoSQL q;
    q.SetDatabase(&c.db);
    q.SetTransaction(&c.tr);
    q.SetSQL("select count(*) from " + table);
    q.ExecQuery();
    // count(*) is read as a 64-bit integer.
    const qint64 n = q.Fields(0).AsInt64();
    q.Close();
    c.tr.Commit();
    return n;
}

double TimeIsql(const QString& database, const QString& script) {
    QTemporaryFile file(DataFolder() + "/script-XXXXXX.sql");
    if (!file.open()) return -1;
    file.write(script.toUtf8());
    file.close();
    // -q runs quietly, -ch sets the client character set and -i reads the script. The temporary
    // file lives until this function returns, after the tool has finished.
    return TimeTool("isql-fb", {"-q", "-ch", "UTF8", "-i", file.fileName(), database});
}

double TimeTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ISC_USER", "SYSDBA");
    env.insert("ISC_PASSWORD", kPassword);
    tool.setProcessEnvironment(env);
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    tool.start(program, arguments);
    // Waits with no time limit; a failure to start, a crash or a non-zero exit code all give -1.
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return -1;
    return Milliseconds(timer);
}

double Milliseconds(const QElapsedTimer& timer) {
    // Nanoseconds to milliseconds; for example, 2,500,000 ns gives 2.5 ms.
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double Best(int runs, const std::function<double()>& run) {
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        const double ms = run();
        // The first success replaces the initial -1; later ones only replace a higher figure.
        if (ms >= 0 && (best < 0 || ms < best)) best = ms;
    }
    return best;
}

qint64 ResidentBytes() {
    QFile status("/proc/self/statm");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    // The second field of statm counts resident pages, taken at 4096 bytes each; for example,
    // 25,000 pages give 102,400,000 bytes. The result is 0 when the file cannot be read.
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

void Print(const QString& name, double value, int decimals) {
    std::printf("%s: %s\n", name.toUtf8().constData(), QString::number(value, 'f', decimals).toUtf8().constData());
    std::fflush(stdout);
}

namespace {

// Made when missing and opened to the server's own user.
QString OpenFolder(const QString& folder) {
    QDir().mkpath(folder);
    // Grants every bit to owner, group and others, so a server process running as another user can
    // write there.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    return folder;
}

}  // namespace

QString CacheFolder(const QString& name) {
    return OpenFolder(QStringLiteral(QUARVEL_BENCH_CACHE_DIR) + "/" + name);
}

QString ServerFolder(const QString& name) {
    return OpenFolder(DataFolder() + "/" + name);
}

void RegisterDatabase(const QString& root, const QString& server, const QString& host, const QString& alias,
                      const QString& path) {
    // The server is registered only when its alias is missing, so further databases on the same
    // server add just their own entry.
    if (!uConfigXML::AliasExists(root, "servers", server))
        testbed::Register(root, testbed::InstalledServer(server, host, QString()));
    testbed::Register(root, testbed::Database(alias, server, path, kPassword));
}

}  // namespace bench

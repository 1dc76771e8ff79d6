// tests/editors/tables/EditorFixture.h — what the table editor's tests stand on: a fresh database
// made from the test's statements, opened by a data module installed as the program's (embedded or
// through the loopback server), an observer attachment of its own, a scripted prompter, the
// Brazilian format settings, and a stand-in for the main window.
#pragma once
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "FbFixture.h"
#include "FormatSettings.h"
#include "Prompter.h"
#include "PxoSQL.h"
#include "WindowServices.h"
#include "udmPxo.h"

enum class Engine { Embedded, Server };

inline void PrintTo(Engine engine, std::ostream* os) {
    *os << (engine == Engine::Embedded ? "embedded" : "server");
}

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Embedded ? "Embedded" : "Server";
}

// What the editor asked of the main window.
class RecordedWindowServices final : public TWindowServices {
public:
    void ReloadKind(TMetadataKind kind) override { reloaded << kind; }
    void ShowScript(const QString& script) override { scripts << script; }
    void SetStatusPanel(int, const QString&) override {}

    QList<TMetadataKind> reloaded;
    QStringList scripts;
};

class EditorDatabase : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        ASSERT_TRUE(FTemp.isValid());
        FormatSettings() = TFormatSettings::Brazilian();
        // The server's own user writes the database file there too.
        QFile::setPermissions(FTemp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                QFileDevice::ExeOther);
        FPath = FTemp.path() + "/editor.fdb";
        fbtest::CreateDatabaseFile(Name());
        FDm = std::make_unique<TfdmPxo>(FTemp.path());
        FInstalled = std::make_unique<ScopedDataModule>(*FDm);
        FDm->CurrentAlias = "MYDB";
        FDm->CurrentHost = Server() ? "localhost" : "";
        FDm->CurrentPort = "3050";
        FDm->CurrentUserName = "SYSDBA";
        FDm->CurrentPassword = fbtest::kServerPassword;
        FDm->CurrentCharSet = "UTF8";
        FDm->CurrentDialect = "3";
        FDm->CurrentLibraryLocation = fbtest::kClientLibrary;
        FDm->CurrentServerVersionInt = 3000000;
    }
    void TearDown() override {
        FObserver.reset();
        FInstalled.reset();
        FDm.reset();
    }

    bool Server() const { return GetParam() == Engine::Server; }
    QString Name() const { return Server() ? "localhost:" + FPath : FPath; }
    // Makes the test's objects and rows, each list committed, then opens the program's connection.
    void Build(const QStringList& schema, const QStringList& rows = {}) {
        fbtest::Attachment a = fbtest::Attach(Name(), Params());
        for (const QString& sql : schema) fbtest::ExecSQL(*a.tr, sql);
        a.tr->Commit();
        for (const QString& sql : rows) fbtest::ExecSQL(*a.tr, sql);
        if (a.tr->Active()) a.tr->Commit();
        a.db->Close();
        FDm->ConectaDatabase(FPath);
    }
    // Another attachment, as another program would look at the database.
    fbtest::Attachment& Observer() {
        if (!FObserver) FObserver = std::make_unique<fbtest::Attachment>(fbtest::Attach(Name(), Params()));
        return *FObserver;
    }
    // The first column of the first row as text, read by the observer in a transaction of its own
    // (which then ends): what another program sees committed.
    QString Observed(const QString& sql) {
        fbtest::Attachment& o = Observer();
        TPxoSQL q;
        q.SetDatabase(o.db.get());
        q.SetTransaction(o.tr.get());
        q.SetSQL(sql);
        q.ExecQuery();
        const QString value = q.Eof() ? QString("<none>") : q.Fields(0).IsNull() ? "<null>" : q.Fields(0).AsString();
        q.Close();
        o.tr->Commit();
        return value;
    }
    QStringList Params() const { return Server() ? fbtest::ServerParams() : fbtest::EmbeddedParams(); }

    QTemporaryDir FTemp;
    QString FPath;
    std::unique_ptr<TfdmPxo> FDm;
    std::unique_ptr<ScopedDataModule> FInstalled;
    std::unique_ptr<fbtest::Attachment> FObserver;
    ScriptedPrompter FPrompter;
    ScopedPrompter FPrompterInstalled{FPrompter};
    RecordedWindowServices FMain;
    ScopedWindowServices FMainInstalled{FMain};
};

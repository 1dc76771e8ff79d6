// tests/main/maintenance/LoginValuesTest.cpp — the backup and statistics dialogs log in with user
// names and passwords holding every kind of printable character, on each of their roads, against a
// server of the test program's own; values the server cannot take are refused before anything is
// sent (the server, which a user name over 31 bytes stops, still listens); a wrong login says so in
// Portuguese above the server's text.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "Clock.h"
#include "CreateDatabaseStatements.h"
#include "FailureCauses.h"
#include "LoginValueCases.h"
#include "MaintenanceFixture.h"
#include "uBackupDAC.h"
#include "uStatistical.h"

namespace {

enum class Dialog { Backup, Statistics };
struct TRoad {
    const char* name;
    Dialog dialog;
    Road road;  // the backup's; for statistics Service or Gbak (gstat)
};
const TRoad kLoginRoads[] = {
    {"backup through the service", Dialog::Backup, Road::Service},
    {"backup with gbak", Dialog::Backup, Road::Gbak},
    {"backup with gbak through the services manager", Dialog::Backup, Road::GbakService},
    {"statistics through the service", Dialog::Statistics, Road::Service},
    {"statistics with gstat", Dialog::Statistics, Road::Gbak},
};

}  // namespace

class LoginValues : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        if (HasFailure()) return;
        ASSERT_TRUE(FFiles.isValid());
        fbtest::OpenToTheServer(FFiles.path());
        ASSERT_EQ(FServer.Error(), "");
        CreateLoginUsers(FServer);
        TxmlRegServidor server = testbed::InstalledServer("Privado", "127.0.0.1", fbtest::kServerPassword);
        server.Porta = QString::number(FServer.Port());
        ASSERT_TRUE(testbed::Register(Root(), server));
    }

    // A database the user owns, made with the user's own login, registered for it.
    QString RegisterOwnDatabase(const QString& alias, const QString& user, const QString& password) {
        const QString path = FFiles.filePath(alias + ".fdb");
        TPxoDatabase db;
        db.SetLibraryName(fbtest::kClientLibrary);
        db.SetDatabaseName(FServer.Host() + ":" + path);
        db.SetParams(CreateDatabaseStatements::CreateParams(user, password, 8192, "UTF8", "UNICODE", 3000000));
        db.CreateDatabase();
        db.Close();
        TxmlRegBanco record = testbed::Database(alias, "Privado", path, password);
        record.Usuario = user;
        record.Backup = FFiles.filePath(alias + ".fbk") + "|";
        EXPECT_TRUE(testbed::Register(Root(), record));
        return path;
    }

    std::unique_ptr<TfServerOperation> Open(const TRoad& road, const QString& alias) {
        std::unique_ptr<TfServerOperation> form;
        if (road.dialog == Dialog::Backup)
            form = std::make_unique<TfBackupDAC>(FDm);
        else
            form = std::make_unique<TfStatistical>(FDm);
        Show(*form);
        Choose(*form, "cbAliasServidor", "Privado");
        if (!alias.isEmpty()) ClickAlias(*form, alias);
        if (road.dialog == Dialog::Backup)
            TakeRoad(*form, road.road);
        else
            Check(*form, "chkGstat", road.road != Road::Service);
        return form;
    }

    // Pastes the text into the edit, as a user may paste what cannot be typed.
    void Paste(QWidget& form, const QString& edit, const QString& text) {
        auto* field = Find<QLineEdit>(form, edit);
        field->setFocus();
        field->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }

    PrivateServer& FServer = PrivateServer::Instance();
    QTemporaryDir FFiles;  // the private server's databases and backups
};

TEST_F(LoginValues, EveryPrintableCharacterLogsInOnEveryRoad) {
    const ScopedClock clock(kWhen);
    for (int i = 0; i < LoginUsers().size(); ++i) {
        const TLoginUser& user = LoginUsers()[i];
        SCOPED_TRACE(user.what);
        const QString alias = QString("Usuario%1").arg(i);
        ASSERT_NO_THROW(RegisterOwnDatabase(alias, user.typed, user.password));
        for (const TRoad& road : kLoginRoads) {
            SCOPED_TRACE(road.name);
            const auto form = Open(road, alias);
            Click(*form, "btnExecutar");
            EXPECT_EQ(Shown(), QStringList());
            const QString last = LastLine(*form);
            EXPECT_TRUE(last.startsWith("Backup concluído") || last.startsWith("Estatísticas concluídas"))
                << Log(*form).join('\n').toStdString();
        }
    }
    EXPECT_TRUE(FServer.Listening());
}

// What the server cannot take is refused by a message naming the limit, and nothing runs; a wrong
// password says so in Portuguese, the server's text below.
TEST_F(LoginValues, WhatTheServerCannotTakeIsRefusedFirstAndAWrongLoginSaysSo) {
    const ScopedClock clock(kWhen);
    const TLoginUser& owner = LoginUsers().first();
    RegisterOwnDatabase("Dono", owner.typed, owner.password);
    for (const TRoad& road : kLoginRoads) {
        SCOPED_TRACE(road.name);
        for (const TLoginRefusal& refusal : LoginRefusals()) {
            SCOPED_TRACE(refusal.what);
            const auto form = Open(road, "Dono");
            Paste(*form, "edUsuario", refusal.user);
            Paste(*form, "edSenha", refusal.password);
            ASSERT_EQ(Find<QLineEdit>(*form, "edUsuario")->text(), refusal.user);
            ASSERT_EQ(Find<QLineEdit>(*form, "edSenha")->text(), refusal.password);
            Click(*form, "btnExecutar");
            ExpectShownOnce(Prompter::Custom, refusal.says);
            EXPECT_EQ(Log(*form), QStringList());
        }
        const auto form = Open(road, "Dono");
        Type(*form, "edSenha", owner.password + "x");
        Click(*form, "btnExecutar");
        ASSERT_EQ(FPrompter.messages.size(), 1u) << Shown().join(" | ").toStdString();
        const QString box = FPrompter.messages[0].text;
        EXPECT_TRUE(box.startsWith(FailureCauses::Sentence(TFailureCause::WrongLogin) + "\n\n")) << box.toStdString();
        EXPECT_TRUE(box.contains("user name and password are not defined")) << box.toStdString();
        Shown();
    }
    EXPECT_TRUE(FServer.Listening());
}

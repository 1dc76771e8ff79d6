// The user forms, both back ends, on a server of the test program's own: a second Firebird server
// process on a free loopback port, whose configuration keeps its users in a security database made
// for this program, never the machine's. What the forms write is read back from that server: the
// users, their names, the passwords that authenticate, and the privileges left in the open database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

#include "FbFixture.h"
#include "FirebirdInstall.h"
#include "FormFixture.h"
#include "PrivateServer.h"
#include "Pxo.h"
#include "PxoExtractQuery.h"
#include "PxoUtils.h"
#include "bsEdit.h"
#include "uGerenciaUsuarios.h"
#include "uGerenciaUsuariosIsql.h"
#include "udmPxo.h"
#include "ztFirebirdAPI.h"

namespace {

const QString kAdminPassword = fbtest::kServerPassword;

enum class BackEnd { Service, Isql };

void PrintTo(BackEnd backEnd, std::ostream* os) {
    *os << (backEnd == BackEnd::Service ? "service" : "isql");
}

}  // namespace

class GerenciaUsuarios : public FormFixture, public ::testing::WithParamInterface<BackEnd> {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        const PrivateServer& server = PrivateServer::Instance();
        ASSERT_EQ(server.Error(), "");
        FixtureDatabase("usuarios.fdb", {"GrantsFixture.sql"});
        FDatabaseName = "127.0.0.1/" + QString::number(server.Port()) + ":" + FDatabasePath;
        FDm.CurrentAlias = "MYDB";
        FDm.CurrentHost = "127.0.0.1";
        FDm.CurrentPort = QString::number(server.Port());
        FDm.CurrentProtocol = "TCP";
        FDm.CurrentDatabase = FDatabasePath;
        FDm.CurrentUserName = "SYSDBA";
        FDm.CurrentPassword = kAdminPassword;
        FDm.CurrentCharSet = "UTF8";
        FDm.CurrentDialect = "3";
        FDm.CurrentLibraryLocation = fbtest::kClientLibrary;
        FDm.ConectaDatabase(FDatabasePath);
        ASSERT_TRUE(FDm.PxoDatabase.Connected());
        // Every case begins with the administrator alone.
        QStringList drops;
        for (const QString& user : Users())
            if (user != "SYSDBA") drops << "drop user \"" + QString(user).replace("\"", "\"\"") + "\"";
        Exec(drops);
    }

    std::unique_ptr<TfGerenciaUsuarios> MakeForm() {
        if (GetParam() == BackEnd::Service) return std::make_unique<TfGerenciaUsuarios>(FDm);
        return std::make_unique<TfGerenciaUsuariosIsql>(FDm);
    }

    // Statements on the open database, committed.
    void Exec(const QStringList& statements) {
        if (statements.isEmpty()) return;
        FDm.RunInSharedTransaction([&] {
            const std::unique_ptr<TPxoQuery> query = FDm.InstanciaQuery();
            for (const QString& statement : statements) {
                query->SetSQL({statement});
                FDm.ExecutaScript(*query);
            }
        });
    }
    QList<QStringList> Rows(const QString& sql) {
        FDm.RenewIdleTransaction();
        QList<QStringList> rows;
        FDm.ForEachRow(sql, [&](TExtractRows& row) {
            auto& query = static_cast<TExtractQuery&>(row);
            QStringList values;
            for (int i = 0; i < query.ColumnCount(); ++i) values << query.AsString(i);
            rows << values;
        });
        return rows;
    }
    QStringList Users() {
        QStringList users;
        for (const QStringList& row : Rows("select sec$user_name from sec$users order by 1")) users << row[0];
        return users;
    }
    // First, middle and last name as the server keeps them.
    QStringList NamesOf(const QString& user) {
        const QList<QStringList> rows =
            Rows("select sec$first_name, sec$middle_name, sec$last_name from sec$users where sec$user_name = " +
                 QuotedLiteral(user));
        return rows.value(0, {"<no user>"});
    }
    int PrivilegesOf(const QString& user) {
        return Rows("select count(*) from rdb$user_privileges where rdb$user = " + QuotedLiteral(user))[0][0].toInt();
    }
    bool Authenticates(const QString& user, const QString& password) {
        try {
            return TestClientAttach(fbtest::kClientLibrary, FDatabaseName, user, password);
        } catch (const EPxoError&) {
            return false;
        }
    }

    QListWidget& List(const QWidget& form) { return *Find<QListWidget>(form, "ListBox"); }
    // A listed user's exact name; the list shows it written as a statement writes it.
    static QString UserOf(const QListWidgetItem& item) {
        const QString name = item.data(Qt::UserRole).toString();
        EXPECT_EQ(item.text(), QuoteIdentifierIfNeeded(3, name));
        return name;
    }
    QStringList Listed(const QWidget& form) {
        QStringList items;
        for (int i = 0; i < List(form).count(); ++i) items << UserOf(*List(form).item(i));
        return items;
    }
    QString Selected(const QWidget& form) {
        const QListWidgetItem* item = List(form).currentItem();
        return item ? UserOf(*item) : QString();
    }
    // Clicks the listed user as a user does.
    void ClickUser(const QWidget& form, const QString& user) {
        QListWidgetItem* found = nullptr;
        for (int i = 0; i < List(form).count(); ++i)
            if (UserOf(*List(form).item(i)) == user) found = List(form).item(i);
        ASSERT_TRUE(found) << user.toStdString();
        List(form).scrollToItem(found);
        QTest::mouseClick(List(form).viewport(), Qt::LeftButton, {}, List(form).visualItemRect(found).center());
    }
    QString Text(const QWidget& form, const char* edit) { return Find<QLineEdit>(form, edit)->text(); }
    // The user the name box names: it shows the name written as a statement writes it.
    QString TypedUser(const QWidget& form) {
        const QString shown = Text(form, "edUsuario");
        const QString name = ReadTypedName(3, shown).name;
        EXPECT_EQ(shown, name.isEmpty() ? name : QuoteIdentifierIfNeeded(3, name));
        return name;
    }
    bool Enabled(const QWidget& form, const char* control) { return Find<QWidget>(form, control)->isEnabled(); }

    QString FDatabaseName;
};

INSTANTIATE_TEST_SUITE_P(BackEnds, GerenciaUsuarios, ::testing::Values(BackEnd::Service, BackEnd::Isql),
                         [](const auto& info) { return info.param == BackEnd::Service ? "Service" : "Isql"; });

TEST_P(GerenciaUsuarios, ListsTheUsersAndShowsOneWithItsRoles) {
    Exec({"create user BETO password 'pw'",
          "create user ANA password 'pw' firstname 'Ana' middlename 'M' lastname 'D''Ávila'", "grant R_VENDAS to ANA",
          "grant \"Meu Papel\" to ANA", "grant R_VENDAS to BETO"});
    const auto form = MakeForm();
    Show(*form);
    EXPECT_EQ(Listed(*form), QStringList({"ANA", "BETO", "SYSDBA"}));
    EXPECT_EQ(Selected(*form), "ANA");
    EXPECT_EQ(TypedUser(*form), "ANA");
    EXPECT_EQ(Text(*form, "edPrimeiroNome"), "Ana");
    EXPECT_EQ(Text(*form, "edNomeMeio"), "M");
    EXPECT_EQ(Text(*form, "edUltimoNome"), "D'Ávila");
    QStringList roles = Find<QPlainTextEdit>(*form, "MemoPapeis")->toPlainText().split('\n');
    roles.sort();
    EXPECT_EQ(roles, QStringList({"Meu Papel", "R_VENDAS"}));
    EXPECT_TRUE(Enabled(*form, "btnExcluir"));
    EXPECT_TRUE(Enabled(*form, "btnGrants"));
    EXPECT_FALSE(Enabled(*form, "edUsuario"));

    ClickUser(*form, "SYSDBA");
    EXPECT_EQ(TypedUser(*form), "SYSDBA");
    EXPECT_EQ(Find<QPlainTextEdit>(*form, "MemoPapeis")->toPlainText(), "");
    EXPECT_FALSE(Enabled(*form, "btnExcluir"));
    EXPECT_TRUE(FPrompter.messages.empty()) << Shown().join(" | ").toStdString();
}

// New users are added with their names sent as single blanks when left empty; names and passwords
// holding quotes reach the server as typed.
TEST_P(GerenciaUsuarios, AddsANewUser) {
    const struct {
        QString typed, stored, password, firstName;
    } cases[] = {
        {"novo", "NOVO", "pw", ""},
        {"d'avila", "D'AVILA", "o'k \"x\"", "Ana'"},
    };
    const auto form = MakeForm();
    Show(*form);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        Click(*form, "btnNovo");
        EXPECT_TRUE(Enabled(*form, "edUsuario"));
        EXPECT_FALSE(Enabled(*form, "ListBox"));
        Type(*form, "edUsuario", c.typed);
        Type(*form, "edSenha", c.password);
        Type(*form, "edPrimeiroNome", c.firstName);
        Click(*form, "btnSalvar");
        EXPECT_TRUE(FPrompter.messages.empty()) << Shown().join(" | ").toStdString();
        EXPECT_TRUE(Users().contains(c.stored));
        EXPECT_EQ(NamesOf(c.stored), QStringList({c.firstName.isEmpty() ? " " : c.firstName, " ", " "}));
        EXPECT_EQ(Selected(*form), c.stored);
        EXPECT_EQ(TypedUser(*form), c.stored);
        EXPECT_EQ(Text(*form, "edNomeMeio"), " ");
        EXPECT_FALSE(Enabled(*form, "edUsuario"));
        EXPECT_TRUE(Enabled(*form, "ListBox"));
        EXPECT_TRUE(Enabled(*form, "btnExcluir"));
        EXPECT_TRUE(Authenticates(c.stored, c.password));
        EXPECT_FALSE(Authenticates(c.stored, c.password + "x"));
    }
}

// "Novo" always adds: the name of the user shown before is refused by the server, and that user
// keeps its names and password.
TEST_P(GerenciaUsuarios, NewWithTheShownUsersNameLeavesThatUserAlone) {
    Exec({"create user ANA password 'old' firstname 'Ana'"});
    const auto form = MakeForm();
    Show(*form);
    ASSERT_EQ(TypedUser(*form), "ANA");
    Click(*form, "btnNovo");
    Type(*form, "edUsuario", "ANA");
    Type(*form, "edSenha", "new");
    Type(*form, "edPrimeiroNome", "Outra");
    Click(*form, "btnSalvar");
    // Said in the program's words before anything is sent, not by the server's unique key.
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("O usuário ANA já existe."));
    EXPECT_EQ(NamesOf("ANA"), QStringList({"Ana", "", ""}));
    EXPECT_TRUE(Authenticates("ANA", "old"));
    EXPECT_FALSE(Authenticates("ANA", "new"));
    // Still a new user being typed: it can be corrected.
    EXPECT_TRUE(Enabled(*form, "edUsuario"));
    EXPECT_FALSE(Enabled(*form, "ListBox"));
}

// A listed user saved with an empty password changes its names only; a typed password replaces the
// old one.
TEST_P(GerenciaUsuarios, ChangesNamesAndPassword) {
    Exec({"create user ANA password 'old' firstname 'Ana' middlename 'M' lastname 'Silva'"});
    const auto form = MakeForm();
    Show(*form);
    Type(*form, "edPrimeiroNome", "Maria'");
    Type(*form, "edUltimoNome", "");
    Click(*form, "btnSalvar");
    EXPECT_TRUE(FPrompter.messages.empty()) << Shown().join(" | ").toStdString();
    EXPECT_EQ(NamesOf("ANA"), QStringList({"Maria'", "M", " "}));
    EXPECT_TRUE(Authenticates("ANA", "old"));
    EXPECT_EQ(Selected(*form), "ANA");

    Type(*form, "edSenha", "n'ova");
    EXPECT_TRUE(Enabled(*form, "btnSalvar"));
    Click(*form, "btnSalvar");
    EXPECT_TRUE(FPrompter.messages.empty()) << Shown().join(" | ").toStdString();
    EXPECT_TRUE(Authenticates("ANA", "n'ova"));
    EXPECT_FALSE(Authenticates("ANA", "old"));
    EXPECT_EQ(Users(), QStringList({"ANA", "SYSDBA"}));
}

// Text beyond ASCII round-trips exactly, whatever the open database's character set: the names and
// the password as typed reach the server (read back from SEC$USERS and by logging in), the user
// shows them again, and saving it unchanged keeps them.
TEST_P(GerenciaUsuarios, NamesAndPasswordsBeyondAsciiRoundTrip) {
    const QString password = QString::fromUtf8("sênha 'ç'");
    const QStringList names = {QString::fromUtf8("João"), QString::fromUtf8("Conceição"), QString::fromUtf8("D'Ávila")};
    const auto form = MakeForm();
    Show(*form);
    for (const char* charSet : {"UTF8", "NONE"}) {
        SCOPED_TRACE(charSet);
        FDm.CurrentCharSet = charSet;
        const QString user = QString("U_") + charSet;
        Click(*form, "btnNovo");
        Type(*form, "edUsuario", user);
        Type(*form, "edSenha", password);
        Type(*form, "edPrimeiroNome", names[0]);
        Type(*form, "edNomeMeio", names[1]);
        Type(*form, "edUltimoNome", names[2]);
        Click(*form, "btnSalvar");
        EXPECT_TRUE(FPrompter.messages.empty()) << Shown().join(" | ").toStdString();
        EXPECT_EQ(NamesOf(user), names);
        EXPECT_TRUE(Authenticates(user, password));

        ClickUser(*form, "SYSDBA");
        ClickUser(*form, user);
        EXPECT_EQ(QStringList({Text(*form, "edPrimeiroNome"), Text(*form, "edNomeMeio"), Text(*form, "edUltimoNome")}),
                  names);
        Click(*form, "btnSalvar");
        EXPECT_TRUE(FPrompter.messages.empty()) << Shown().join(" | ").toStdString();
        EXPECT_EQ(NamesOf(user), names);
        EXPECT_TRUE(Authenticates(user, password));
    }
}

// Deleting a user takes away every privilege it holds in the open database; another user's stay.
TEST_P(GerenciaUsuarios, DeletesAUserWithItsPrivileges) {
    Exec({"create user U1 password 'pw'", "create user BETO password 'pw'"});
    Exec({"grant select, insert, update, delete, references on CLIENTES to U1", "grant select on \"Pedidos'X\" to U1",
          "grant select on V_CLIENTES to U1", "grant execute on procedure P_CALC to U1",
          "grant execute on procedure \"Calc'X\" to U1", "grant R_VENDAS to U1", "grant \"Meu Papel\" to U1",
          "grant select on CLIENTES to BETO", "grant R_VENDAS to BETO"});
    ASSERT_EQ(PrivilegesOf("U1"), 11);
    const auto form = MakeForm();
    Show(*form);
    ClickUser(*form, "U1");
    ASSERT_EQ(TypedUser(*form), "U1");
    FPrompter.answers = {Prompter::Yes};
    Click(*form, "btnExcluir");
    ExpectShownOnce(Prompter::Confirmation, "Excluir o usuário U1?");
    EXPECT_EQ(Users(), QStringList({"BETO", "SYSDBA"}));
    EXPECT_EQ(PrivilegesOf("U1"), 0);
    EXPECT_EQ(PrivilegesOf("BETO"), 2);
    EXPECT_FALSE(Authenticates("U1", "pw"));
    EXPECT_EQ(Listed(*form), QStringList({"BETO", "SYSDBA"}));
    EXPECT_EQ(TypedUser(*form), "BETO");

    // SYSDBA: Excluir is disabled when it is selected, and after a save it refuses.
    ClickUser(*form, "SYSDBA");
    EXPECT_FALSE(Enabled(*form, "btnExcluir"));
    Click(*form, "btnSalvar");
    EXPECT_TRUE(FPrompter.messages.empty()) << Shown().join(" | ").toStdString();
    EXPECT_TRUE(Authenticates("SYSDBA", kAdminPassword));
    Click(*form, "btnExcluir");
    ExpectShownOnce(Prompter::Custom, "O usuário SYSDBA não pode ser eliminado!");
    EXPECT_TRUE(Users().contains("SYSDBA"));
}

// A password the user could not log in with afterwards (over the 255 bytes a login carries, or
// holding NUL), or one of blanks only, is refused before anything is sent, for a new user and for a
// listed one, SYSDBA too; so is a new user's name over the 31 bytes the server keeps.
TEST_P(GerenciaUsuarios, PasswordsNoLoginCouldUseAreRefusedFirst) {
    const QString limit = QString::fromUtf8(": o servidor aceita até 255 bytes (em UTF-8).");
    const struct {
        const char* name;
        bool isNew;
        QString user, password, says;
        const char* focus = "edSenha";  // where the user corrects it
    } cases[] = {
        {"a new user, blanks only", true, "NOVO", "   ", QString::fromUtf8("Informe a senha do novo usuário.")},
        {"a new user, too long", true, "NOVO", QString(256, 'p'), QString::fromUtf8("A senha tem 256 bytes") + limit},
        {"a new user, NUL", true, "NOVO", QString("p") + QChar(0) + "w",
         QString::fromUtf8("A senha não pode conter o caractere nulo.")},
        // The name box refuses it first, as every name box does.
        {"a new user's name too long", true, QString(32, 'N'), "pw",
         QString::fromUtf8("passa de 31 bytes, o maior nome que o servidor aceita."), "edUsuario"},
        {"SYSDBA, blanks only", false, "SYSDBA", "  ",
         QString::fromUtf8("A senha não pode ser formada só de espaços.")},
        {"SYSDBA, too long", false, "SYSDBA", QString(128, QChar(0xE9)),
         QString::fromUtf8("A senha tem 256 bytes") + limit},
        {"SYSDBA, NUL", false, "SYSDBA", QString(QChar(0)),
         QString::fromUtf8("A senha não pode conter o caractere nulo.")},
    };
    const auto form = MakeForm();
    Show(*form);
    const auto paste = [&](const char* edit, const QString& text) {
        auto* field = Find<QLineEdit>(*form, edit);
        field->setFocus();
        field->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(field->text(), text) << edit;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.isNew) {
            Click(*form, "btnNovo");
            paste("edUsuario", c.user);
        } else {
            ClickUser(*form, "SYSDBA");
        }
        paste("edSenha", c.password);
        Click(*form, "btnSalvar");
        ExpectShownOnce(Prompter::Custom, c.says);
        EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(*form, c.focus));
        EXPECT_EQ(Users(), QStringList{"SYSDBA"});
        EXPECT_TRUE(Authenticates("SYSDBA", kAdminPassword));
        // The refused password is given up, so the next case starts from the user as saved.
        Click(*form, "btnCancelar");
    }
}

// A first, middle or last name the server cannot keep (over 32 bytes in UTF-8, or holding NUL) is
// refused before anything is sent, naming it, with the focus on it: no user is created, a listed user
// keeps its names. 32 bytes, accents included, are kept whole.
TEST_P(GerenciaUsuarios, NamesTheServerCannotKeepAreRefusedFirst) {
    Exec({"create user ANA password 'pw' firstname 'Ana'"});
    const QString longest(16, QChar(0xC9));
    const QString limit = QString::fromUtf8(": o servidor aceita até 32 bytes (em UTF-8).");
    const struct {
        const char* name;
        const char* field;
        QString value, says;
    } cases[] = {
        {"a first name of 33", "edPrimeiroNome", QString(33, 'a'),
         QString::fromUtf8("O primeiro nome tem 33 bytes") + limit},
        {"a middle name with NUL", "edNomeMeio", QString("a") + QChar(0) + "b",
         QString::fromUtf8("O nome do meio contém um caractere nulo, que o servidor não aceita.")},
        {"a last name of 17 accents", "edUltimoNome", QString(17, QChar(0xC9)),
         QString::fromUtf8("O último nome tem 34 bytes") + limit},
    };
    const auto form = MakeForm();
    Show(*form);
    for (const bool isNew : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(isNew ? "new, " : "listed, ") + c.name);
            if (isNew) {
                Click(*form, "btnNovo");
                Type(*form, "edUsuario", "NOVO");
                Type(*form, "edSenha", "pw");
            } else {
                ClickUser(*form, "ANA");
            }
            auto* field = Find<QLineEdit>(*form, c.field);
            field->setText(c.value);
            Click(*form, "btnSalvar");
            ExpectShownOnce(Prompter::Custom, c.says);
            EXPECT_EQ(QApplication::focusWidget(), field);
            EXPECT_EQ(Users(), QStringList({"ANA", "SYSDBA"}));
            EXPECT_EQ(NamesOf("ANA"), QStringList({"Ana", "", ""}));
            // The refused names stay typed, the user's work: "Cancelar" gives them up.
            Click(*form, "btnCancelar");
        }
    }
    Click(*form, "btnNovo");
    Type(*form, "edUsuario", "NOVO");
    Type(*form, "edSenha", "pw");
    Find<QLineEdit>(*form, "edPrimeiroNome")->setText(longest);
    Click(*form, "btnSalvar");
    EXPECT_TRUE(FPrompter.messages.empty()) << Shown().join(" | ").toStdString();
    EXPECT_EQ(NamesOf("NOVO"), QStringList({longest, " ", " "}));
}

// A run the server refuses (a wrong administrator password) is shown as an error, and nothing is
// taken for done.
TEST_P(GerenciaUsuarios, ARefusedChangeIsShownAsAnError) {
    Exec({"create user U1 password 'pw'"});
    const auto form = MakeForm();
    Show(*form);
    FDm.CurrentPassword = "wrong";
    Click(*form, "btnNovo");
    Type(*form, "edUsuario", "NOVO");
    Type(*form, "edSenha", "pw");
    Click(*form, "btnSalvar");
    ExpectShownOnce(Prompter::Error, "");
    EXPECT_TRUE(Enabled(*form, "edUsuario"));
    FDm.CurrentPassword = kAdminPassword;
    EXPECT_EQ(Users(), QStringList({"SYSDBA", "U1"}));

    Click(*form, "btnCancelar");
    ClickUser(*form, "U1");
    FDm.CurrentPassword = "wrong";
    FPrompter.answers = {Prompter::Yes};
    Click(*form, "btnExcluir");
    ASSERT_EQ(FPrompter.messages.size(), 2u) << Shown().join(" | ").toStdString();
    EXPECT_EQ(FPrompter.messages[1].kind, Prompter::Error);
    FPrompter.messages.clear();
    FDm.CurrentPassword = kAdminPassword;
    EXPECT_EQ(Users(), QStringList({"SYSDBA", "U1"}));
}

// "Grants" opens the privilege editor for the user shown, the listed users beside it; the user's
// roles are read again afterwards, also when the editor failed.
TEST_P(GerenciaUsuarios, GrantsOpensThePrivilegeEditorForTheUser) {
    Exec({"create user ANA password 'pw'", "create user BETO password 'pw'"});
    const auto form = MakeForm();
    QWidget* parent = nullptr;
    QString kind, grantee;
    QStringList users;
    form->FOpenGrants = [&](TfdmPxo&, QWidget* p, const QString& k, const QString& g, const QStringList& u) -> bool {
        parent = p;
        kind = k;
        grantee = g;
        users = u;
        Exec({"grant R_VENDAS to " + g});
        throw std::runtime_error("editor failed");
    };
    Show(*form);
    ClickUser(*form, "BETO");
    Click(*form, "btnGrants");
    ExpectShownOnce(Prompter::Error, "editor failed");
    EXPECT_EQ(parent, form.get());
    EXPECT_EQ(kind, "Usuário");
    EXPECT_EQ(grantee, "BETO");
    EXPECT_EQ(users, QStringList({"ANA", "BETO", "SYSDBA"}));
    EXPECT_EQ(Find<QPlainTextEdit>(*form, "MemoPapeis")->toPlainText(), "R_VENDAS");
}

// User names are exact, as a statement reads them: a name typed between double quotes is that name,
// its case, blanks and quotes kept, never one holding the quotes; unquoted it is upper case. Each is
// listed, shown and deleted as itself, its twins left alone; a name the box cannot make is refused
// before anything is sent.
TEST_P(GerenciaUsuarios, UserNamesAreExact) {
    const QString longest = "u_" + QString(14, QChar(0xE7)) + "x";  // 31 bytes, the longest name taken
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {"u_low", "U_LOW"},
        {"\"u_low\"", "u_low"},
        {"\" u_low\"", " u_low"},
        {"\"a\"\"b\"", "a\"b"},
        {QString::fromUtf8("\"joão\""), QString::fromUtf8("joão")},
        {QString::fromUtf8("\"JOÃO\""), QString::fromUtf8("JOÃO")},
        {QString::fromUtf8("\"Вася Пупкин\""), QString::fromUtf8("Вася Пупкин")},
        {"comment", "COMMENT"},
        {"\"ORDER\"", "ORDER"},
        {"\"" + longest + "\"", longest},
    };
    const auto form = MakeForm();
    Show(*form);
    QStringList made = {"SYSDBA"};
    QList<QString> listed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The security service keeps names in capitals, without blanks, quotes or accents: any other is
        // refused, never made under another name.
        static const QRegularExpression serviceName(QStringLiteral("^[A-Z0-9_$]+$"));
        const bool makes = GetParam() == BackEnd::Isql || serviceName.match(c.stored).hasMatch();
        Click(*form, "btnNovo");
        Type(*form, "edUsuario", c.typed);
        Type(*form, "edSenha", "pw");
        Click(*form, "btnSalvar");
        if (!makes) {
            ExpectShownOnce(Prompter::Custom, QString::fromUtf8("não pode ser criado com esse nome"));
            Click(*form, "btnCancelar");
            continue;
        }
        EXPECT_TRUE(FPrompter.messages.empty()) << Shown().join(" | ").toStdString();
        made << c.stored;
        listed << c.stored;
        EXPECT_EQ(Selected(*form), c.stored);
        EXPECT_EQ(TypedUser(*form), c.stored);
        EXPECT_TRUE(Authenticates(c.stored, "pw"));
    }
    made.sort();
    EXPECT_EQ(Users(), made);

    // Refused with the reason before anything is sent.
    Click(*form, "btnNovo");
    Type(*form, "edUsuario", "\"u_sem_fim");
    Type(*form, "edSenha", "pw");
    Click(*form, "btnSalvar");
    ExpectShownOnce(Prompter::Custom, QString::fromUtf8("as aspas duplas não se fecham"));
    EXPECT_EQ(Users(), made);
    Click(*form, "btnCancelar");

    // Each deleted as itself, named as it is written.
    for (const QString& user : listed) {
        SCOPED_TRACE(user.toStdString());
        ClickUser(*form, user);
        EXPECT_EQ(TypedUser(*form), user);
        FPrompter.answers = {Prompter::Yes};
        Click(*form, "btnExcluir");
        ExpectShownOnce(Prompter::Confirmation,
                        QString::fromUtf8("Excluir o usuário ") + QuoteIdentifierIfNeeded(3, user) + "?");
        made.removeOne(user);
        EXPECT_EQ(Users(), made);
    }
}

// A new user typed in and not saved is the user's work: "Sair", Esc and the window's close ask
// first, naming the user; "Não" keeps the form with every box as typed, "Sim" closes it and adds
// nothing.
TEST_P(GerenciaUsuarios, ANewUserTypedIsAskedAboutOnEveryWayOut) {
    const struct {
        const char* name;
        std::function<void(QWidget&)> take;
    } ways[] = {
        {"Sair", [this](QWidget& f) { Click(f, "btnSair"); }},
        {"Esc", [this](QWidget& f) { QTest::keyClick(Find<QWidget>(f, "edPrimeiroNome"), Qt::Key_Escape); }},
        {"the close box",
         [](QWidget& f) {
             QCloseEvent close;
             QApplication::sendEvent(f.windowHandle(), &close);
         }},
    };
    for (const auto& way : ways) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (keep ? ", kept" : ", given up"));
            const auto form = MakeForm();
            Show(*form);
            Click(*form, "btnNovo");
            Type(*form, "edUsuario", "novo");
            Type(*form, "edSenha", "pw");
            Type(*form, "edPrimeiroNome", "Nova");
            Shown();
            FPrompter.answers = {keep ? Prompter::No : Prompter::Yes};
            way.take(*form);
            QApplication::processEvents();
            EXPECT_EQ(Shown(), QStringList{QString::fromUtf8("Descartar o novo usuário NOVO?")});
            EXPECT_EQ(form->isVisible(), keep);
            if (keep) {
                EXPECT_EQ(Text(*form, "edUsuario"), "NOVO");
                EXPECT_EQ(Text(*form, "edSenha"), "pw");
                EXPECT_EQ(Text(*form, "edPrimeiroNome"), "Nova");
                EXPECT_TRUE(Enabled(*form, "edUsuario"));
            }
            EXPECT_FALSE(Users().contains("NOVO"));
        }
    }
}

// A listed user's names changed and not saved are asked about before another user or "Novo" puts
// other values in the boxes, "Não" keeping the user and the names typed; the privilege editor opened
// meanwhile leaves them too, the roles read again beside them.
TEST_P(GerenciaUsuarios, ChangedNamesAreAskedAboutBeforeAnotherUserIsShown) {
    Exec({"create user ANA password 'pw' firstname 'Ana'", "create user BETO password 'pw' firstname 'Beto'"});
    const auto form = MakeForm();
    form->FOpenGrants = [this](TfdmPxo&, QWidget*, const QString&, const QString& user, const QStringList&) {
        Exec({"grant R_VENDAS to " + user});
        return true;
    };
    Show(*form);
    ASSERT_EQ(Selected(*form), "ANA");
    Type(*form, "edPrimeiroNome", "Outra");
    const QString question = QString::fromUtf8("Descartar as alterações não salvas do usuário ANA?");

    FPrompter.answers = {Prompter::No};
    ClickUser(*form, "BETO");
    EXPECT_EQ(Shown(), QStringList{question});
    FPrompter.answers = {Prompter::No};
    Click(*form, "btnNovo");
    EXPECT_EQ(Shown(), QStringList{question});
    EXPECT_EQ(Selected(*form), "ANA");
    EXPECT_EQ(TypedUser(*form), "ANA");
    EXPECT_EQ(Text(*form, "edPrimeiroNome"), "Outra");

    Click(*form, "btnGrants");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(Text(*form, "edPrimeiroNome"), "Outra");
    EXPECT_EQ(Find<QPlainTextEdit>(*form, "MemoPapeis")->toPlainText(), "R_VENDAS");

    FPrompter.answers = {Prompter::Yes};
    ClickUser(*form, "BETO");
    EXPECT_EQ(Shown(), QStringList{question});
    EXPECT_EQ(TypedUser(*form), "BETO");
    EXPECT_EQ(Text(*form, "edPrimeiroNome"), "Beto");
    EXPECT_EQ(NamesOf("ANA").value(0), "Ana");
}

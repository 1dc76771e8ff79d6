// editors/security/uGerenciaUsuarios.h — the users of the server that holds the open database: list,
// add, change names and password, delete together with the user's privileges in the open database,
// and open the privilege editor for one. This form writes them through the services manager (servers
// below 3.0); TfGerenciaUsuariosIsql shares its layout and buttons and writes them through isql.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "GrantForms.h"
#include "uFormPadrao.h"

class QGroupBox;
class QListWidgetItem;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TbsEdit;
class TfdmPxo;

class TfGerenciaUsuarios : public TfFormPadrao {
    Q_OBJECT
public:
    TfGerenciaUsuarios(TfdmPxo& dm, QWidget* parent = nullptr);
    ~TfGerenciaUsuarios() override;

    // Opens the privilege editor modally for one grantee ("Usuário" and the user's name), the listed
    // users offered beside it; false when it failed. The privilege editor unless a test replaces it.
    TGrantsOpener FOpenGrants;

protected:
    void FormShow() override;
    // A new user typed in and not saved, or a listed user's names or password changed and not saved.
    bool HoldsTypedWork() override;
    QString DiscardQuestion() const override;

    // What differs by back end.
    virtual void ListUsers();
    virtual void ListBoxClick();
    virtual void SaveUser();
    virtual void ExcluiUsuario();
    // The list item (the user's exact name) that a save selects: exactly UsuarioCorrente.
    bool IsSavedUser(const QString& item) const;
    // Why the back end cannot make a user of exactly this name; "" when it can. The security service
    // keeps a name in capitals without blanks, quotes or accents: any other is refused here rather
    // than made under another name.
    virtual QString UserNameProblem(const QString& name) const;

    // The roles of the user in the open database into MemoPapeis, one a line.
    void FillRoles();
    void AdjustDeleteButton();
    // The listed names, exactly, in the list's order.
    QStringList ListedUsers() const;
    // Lists a user: the name written as a statement writes it, the exact name kept with it.
    void AddListedUser(const QString& name);
    // The exact name of a list item.
    static QString ListedUser(const QListWidgetItem& item);
    // The boxes emptied: no user is shown.
    void ClearUserFields();
    // The user the boxes show as the server keeps it, just read: what differs from it later is typed.
    void NoteShownUser(const QString& name, const QString& first, const QString& middle, const QString& last);
    // Shows the exact name, written as a statement writes it, without the user's change event, then
    // adjusts the buttons to it.
    void SetUserName(const QString& name);
    // The user the name box names, as a statement reads a name: unquoted in upper case, exactly what
    // is between double quotes ("" while it makes none).
    QString TypedUser() const;
    // The same for a step that writes: false, after saying why, when it is empty or makes no name.
    bool ReadUser(QString& name);

    TfdmPxo& FDm;
    QString UsuarioCorrente;  // the user last loaded or saved, exactly
    QString FOperacao;        // "Novo", "Existente" or empty
    QStringList FShownUser;   // the name, first, middle and last names the server gave; empty for none

    QGroupBox* grpUsuarios{};
    QListWidget* ListBox{};
    QGroupBox* grpUsuario{};
    TbsEdit* edUsuario{};
    TbsEdit* edSenha{};
    TbsEdit* edPrimeiroNome{};
    TbsEdit* edNomeMeio{};
    TbsEdit* edUltimoNome{};
    QPlainTextEdit* MemoPapeis{};
    QPushButton* btnNovo{};
    QPushButton* btnExcluir{};
    QPushButton* btnCancelar{};
    QPushButton* btnSalvar{};
    QPushButton* btnGrants{};
    QPushButton* btnSair{};

private:
    void buildLayout();
    void bindEvents();

    // A click on a listed user: what the boxes hold is asked about first, and kept, the list back on
    // the user shown, at the keeping answer.
    void ListBoxChosen();
    void btnNovoClick();
    void btnExcluirClick();
    void btnCancelarClick();
    void btnSalvarClick();
    // The typed password may be set (and a new user's name sent): false after saying why not, with
    // the focus on the password.
    bool PasswordAccepted();
    // The three names may be sent as typed: false after saying why not, with the focus on the name.
    bool NamesAccepted();
    void btnGrantsClick();
    void edUsuarioChange();
    // Revokes every privilege the user holds in the open database, in the shared transaction.
    void RevokeUserPrivileges(const QString& user);
    // The data module's security service made ready for the open database's server.
    void PrepareService();
};

// The user form for the server version (major × 1000000 + minor × 1000 + release): this one
// below 3.0, the isql one from 3.0 on.
std::unique_ptr<TfGerenciaUsuarios> MakeGerenciaUsuarios(int serverVersion, TfdmPxo& dm, QWidget* parent);

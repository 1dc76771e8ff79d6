// editors/security/uGrants.h — the privilege editor: one grantee's rights on each table, view,
// procedure and role, rewritten one object at a time, and everything granted or revoked on all
// tables, views or procedures at once. Modal; callers open it with ShowGrants.
#pragma once
#include <QString>
#include <QStringList>

#include "GrantStatements.h"
#include "uFormPadrao.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TbsStatusBar;
class TfdmPxo;

class TfGrants final : public TfFormPadrao {
    Q_OBJECT
public:
    // Grants and revokes on the data module's open database.
    explicit TfGrants(TfdmPxo& dm, QWidget* parent = nullptr);

    // What the caller writes before showing the form: the grantee's kind (a caption of the kind box),
    // its exact name (shown, written as a statement writes it, once the grantee list is filled), and
    // the users a user form lists. The grantee box and the object boxes show names so, and what is
    // typed into the grantee box between double quotes is that exact name.
    void SetGranteeKind(const QString& caption);
    void SetNomeObjeto(const QString& name);
    QStringList pubListBox;

    // ---- the grantee ----
    QComboBox* cbObjeto{};
    QComboBox* cbTipoObjeto{};
    QPushButton* btnSair{};

    // ---- one object's rights, a page per kind of object ----
    QTabWidget* PageMetadados{};
    QComboBox* cbTabelas{};
    QCheckBox *chkSelect{}, *chkSelectWithGrantOption{}, *chkInsert{}, *chkInsertWithGrantOption{};
    QCheckBox *chkUpdate{}, *chkUpdateWithGrantOption{}, *chkDelete{}, *chkDeleteWithGrantOption{};
    QCheckBox *chkReferences{}, *chkReferencesWithGrantOption{};
    QRadioButton *radMarcarTabelas{}, *radDesmarcarTabelas{};
    QPushButton* btnConfirmarTabela{};
    QComboBox* cbVisoes{};
    QCheckBox *chkSelect2{}, *chkSelectWithGrantOption2{}, *chkInsert2{}, *chkInsertWithGrantOption2{};
    QCheckBox *chkUpdate2{}, *chkUpdateWithGrantOption2{}, *chkDelete2{}, *chkDeleteWithGrantOption2{};
    QCheckBox *chkReferences2{}, *chkReferencesWithGrantOption2{};
    QRadioButton *radMarcarVisoes{}, *radDesmarcarVisoes{};
    QPushButton* btnConfirmarVisao{};
    QComboBox* cbProcedimentos{};
    QCheckBox *chkExecute{}, *chkExecuteWithGrantOption{};
    QPushButton* btnConfirmarProcedimento{};
    QComboBox* cbPapeis{};
    QCheckBox *chkMember{}, *chkMemberWithAdminOption{};
    QPushButton* btnConfirmarPapel{};

    // Panel 0 the database's file name, 1 the connected user, 2 the object last chosen.
    TbsStatusBar* StatusBar{};

    // ---- everything on all objects of a kind ----
    QRadioButton *chkGrantAllTabelas{}, *chkRevokeAllTabelas{};
    QCheckBox* chkTablesWithGrantOption{};
    QPushButton* btnConfirmarTabelas{};
    QRadioButton *chkGrantAllVisoes{}, *chkRevokeAllVisoes{};
    QCheckBox* chkViewsWithGrantOption{};
    QPushButton* btnConfirmarVisoes{};
    QRadioButton *chkGrantAllProcedimentos{}, *chkRevokeAllProcedimentos{};
    QCheckBox* chkProceduresWithGrantOption{};
    QPushButton* btnConfirmarProcedimentos{};

    void cbTipoObjetoChange();
    void cbObjetoChange();
    void cbTabelasChange();
    void cbVisoesChange();
    void cbProcedimentosChange();
    void cbPapeisChange();
    void btnConfirmarTabelaClick();
    void btnConfirmarVisaoClick();
    void btnConfirmarProcedimentoClick();
    void btnConfirmarPapelClick();
    void radMarcarTabelasClick();
    void radDesmarcarTabelasClick();
    void radMarcarVisoesClick();
    void radDesmarcarVisoesClick();
    void btnConfirmarTabelasClick();
    void btnConfirmarVisoesClick();
    void btnConfirmarProcedimentosClick();

protected:
    void FormShow() override;
    // Entering an object box reads its object's rights again, as choosing an object does, unless the
    // page holds ticks not yet confirmed.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Ticks not confirmed on any page: what closing the form would lose.
    bool HoldsTypedWork() override;
    QString DiscardQuestion() const override;

private:
    // The four pages of one object's rights.
    enum class TPage { Tables, Views, Procedures, Roles };
    static constexpr TPage kPages[] = {TPage::Tables, TPage::Views, TPage::Procedures, TPage::Roles};
    // What a page's boxes showed when its object's rights were read from the server or confirmed
    // there: ticks that differ since are the user's, not yet confirmed.
    struct TShownRights {
        QString object;  // exactly; "" while the page shows no object's rights
        QList<GrantStatements::TPrivilegeBox> rights;
    };

    // One table or view page: its box and its five pairs in the order of TRelationPrivilege.
    struct TRelationPage {
        QComboBox* objects{};
        std::array<QCheckBox*, 5> privileges{};
        std::array<QCheckBox*, 5> options{};
        QRadioButton* markAll{};
        QRadioButton* unmarkAll{};
    };
    // One group of the lower panel.
    struct TAllGroup {
        QRadioButton* grant{};
        QRadioButton* revoke{};
        QCheckBox* option{};
    };

    void buildLayout();
    QWidget* BuildRelationPage(const QString& suffix, TRelationPage& page, QPushButton*& confirm,
                               const QString& objectBox, const QString& markAll, const QString& unmarkAll);
    QWidget* BuildPairPage(const QString& objectBox, QComboBox*& objects, QCheckBox*& privilege,
                           const QString& privilegeName, const QString& privilegeText, QCheckBox*& option,
                           const QString& optionName, const QString& optionText, const QString& confirmName,
                           QPushButton*& confirm);
    QGroupBox* BuildAllGroup(const QString& title, const QString& grantName, const QString& grantText,
                             const QString& revokeName, const QString& revokeText, const QString& optionName,
                             const QString& confirmName, const QString& confirmText, TAllGroup& group,
                             QPushButton*& confirm);
    void bindEvents();

    void FillGrantees();
    // The grantee the box names (ReadTypedName): no name while what it holds makes none.
    GrantStatements::TGrantee Grantee() const;
    // The same for a step that writes: false, after saying why, when the box makes no name.
    bool ReadGrantee(GrantStatements::TGrantee& grantee);
    void FillObjectBoxes();
    // The grantee (its kind or its name) changed: the four pages read again, after asking about the
    // ticks not confirmed; at the keeping answer the boxes show the grantee before, and false.
    bool GranteeChanged();
    void LoadRights();  // the four pages
    void LoadTableRights();
    void LoadViewRights();
    void LoadProcedureRights();
    void LoadRoleRights();
    QList<GrantStatements::TPrivilegeRow> ReadRights(const QString& object);
    void LoadRelationRights(TPage shown, const TRelationPage& page);
    // A page of one privilege and its option (procedures, roles): its object's rights into the two boxes.
    void LoadPairRights(TPage page,
                        GrantStatements::TPrivilegeBox (*rights)(const QList<GrantStatements::TPrivilegeRow>&),
                        QCheckBox& privilege, QCheckBox& option);
    void ObjectBoxChange(QComboBox& box, void (TfGrants::*load)());
    // The user chose another object in a page's box: its rights read, after asking about the page's
    // ticks not confirmed; at the keeping answer the box shows the object before.
    void ObjectChosen(TPage page, void (TfGrants::*change)());
    QComboBox& Box(TPage page) const;
    QList<GrantStatements::TPrivilegeBox> Boxes(TPage page) const;
    // The page's boxes noted as what the server holds for its object.
    void NoteShown(TPage page);
    bool Unconfirmed(TPage page) const;
    QList<TPage> UnconfirmedPages() const;
    // "Descartar os privilégios não confirmados na tabela T e no papel R?"
    QString UnconfirmedQuestion(const QList<TPage>& pages) const;
    // At the user's word when pages hold ticks not confirmed.
    bool MayDropUnconfirmed(const QList<TPage>& pages);
    void SetTableBoxes(bool checked);
    void SetViewBoxes(bool checked);
    static void SetRelationBoxes(const TRelationPage& page, bool checked);
    static GrantStatements::TRelationRights RelationBoxes(const TRelationPage& page);
    void ConfirmRelation(const TRelationPage& page, TPage shown);
    void MarkAll(const TRelationPage& page, bool checked);
    // The one-object run: the shared transaction, committed; "Instrução executada." True when it ran.
    bool RunOneObject(const QString& script);
    void AllGroupClick(const TAllGroup& group, bool grant);
    void GrantAllTables();
    void GrantAllViews();
    void GrantAllProcedures();
    // Everything on all objects of the box, then that box's first object re-read and the group's
    // radios cleared, also after a failure.
    void GrantAll(GrantStatements::TAllObjects what, QComboBox& box, const TAllGroup& group, bool autoCommit,
                  void (TfGrants::*change)());
    int Dialect() const;

    TfdmPxo& FDm;
    QString FNomeObjeto;  // the grantee's name until the grantee list shows it
    TRelationPage FTables;
    TRelationPage FViews;
    TAllGroup FAllTables;
    TAllGroup FAllViews;
    TAllGroup FAllProcedures;
    TShownRights FShown[4];
    QString FGranteeShown;       // the grantee box's text the pages were read for
    int FGranteeKindShown = -1;  // and its kind
};

// Opens the privilege editor modally for one grantee: the kind's caption ("Usuário", "Papel",
// "Visão", "Procedimento", "Gatilho"), its name and, from the user forms, the users listed there.
// True when an all-objects grant or revoke succeeded while it was shown (the data module's GrantOK).
bool ShowGrants(TfdmPxo& dm, QWidget* parent, const QString& granteeKindCaption, const QString& grantee,
                const QStringList& users);

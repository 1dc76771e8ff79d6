// main/registration/RegistrationForm.h — the frame the server and the database registration dialogs
// share: the list of registered aliases, the button bar and its events, the browsing and new modes,
// and the steps of deleting and saving that are alike in both.
#pragma once
#include <QString>

#include "uFormPadrao.h"

class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

class TfRegistrationForm : public TfFormPadrao {
    Q_OBJECT
protected:
    // rootFolder: the program's root folder, where "Config.xml" is.
    TfRegistrationForm(const QString& rootFolder, QWidget* parent);

    static inline const QString kNovo = QStringLiteral("Novo");
    static inline const QString kConfirma = QStringLiteral("Confirma a operação?");

    // The body row of the page, with the list of registered aliases at its left under the title;
    // the dialog adds its data at the right.
    QHBoxLayout* BuildAliasList(QVBoxLayout& page, const QString& title);
    // Below the body: "Novo", "Excluir", "Cancelar", "Salvar", "Testar Conexão", and "Sair" apart.
    void BuildButtonBar(QVBoxLayout& page);
    // The buttons and the list to their handlers, each guarded; "Sair" closes the dialog as Esc does.
    void BindFrameEvents();

    virtual void ListAliasesClick() = 0;
    // Whether a click in the list puts that registration over the boxes (and the typed work there
    // is then asked about first): by default always.
    virtual bool ListAliasesLoads() const { return true; }
    virtual void btnNovoClick() = 0;
    virtual void btnExcluirClick() = 0;
    virtual void btnCancelarClick() = 0;
    virtual void btnSalvarClick() = 0;
    virtual void btnTestarClick() = 0;

    void SelectListItem(int row);  // no click handler runs
    // A click or a key in the list: what the boxes hold is asked about first (QueryClose) when the
    // registration chosen would replace it, and kept, the list back on the one shown, at the
    // keeping answer.
    void ListAliasesChosen();
    // Browsing: "Novo" and "Excluir" on; while a new one is entered: both off.
    void SetNewMode(bool isNew);
    // Asks to go on, then gives the alias the field holds: empty when the user declines, or, after
    // saying so, when there is none to delete.
    QString AliasToDelete(const QLineEdit& field);
    // After a deletion: the first registration left, if any, is shown.
    void ShowFirstAlias();
    // After saving: browsing again, on the saved alias, or on the one shown before when the list
    // does not hold it.
    void ShowSavedAlias(const QString& alias);

    // What the boxes show once a registration, a new one's defaults or the one saved is shown
    // (NoteBoxValues): anything changed since is what the user typed and has not saved, which "Sair",
    // Esc and the close box ask about.
    bool HoldsTypedWork() override { return BoxValuesChanged(); }

    QString FRootFolder;
    QString FOperacao;  // kNovo while a new one is entered
    int FIndexAlias = 0;

    QListWidget* ListAliases{};
    QPushButton* btnNovo{};
    QPushButton* btnExcluir{};
    QPushButton* btnCancelar{};
    QPushButton* btnSalvar{};
    QPushButton* btnTestar{};
    QPushButton* btnSair{};
};

// main/registration/uRegistraBanco.h — registering, changing and deleting the databases of each
// registered server in "Config.xml", and testing a connection to one.
#pragma once
#include <QString>

#include "RegistrationForm.h"
#include "uConfigXML.h"

class QComboBox;
class QGroupBox;
class TbsComboBox;
class TbsEdit;
class TbsEditButton;
class TfdmPxo;

// The opener shows it modally, then rebuilds its database list and selects the database that was
// open: the dialog changes nothing but "Config.xml" of the data module's root folder ("lastalias"
// there following a registration it deletes or renames) and, when it renames the open database's
// registration, the data module's CurrentAlias.
class TfRegistraBanco final : public TfRegistrationForm {
    Q_OBJECT
public:
    // dm: the data module of the open database, which outlives the dialog; "Config.xml" and
    // "CharSet.txt" are in its root folder, the client's temporary files in its database folder.
    explicit TfRegistraBanco(TfdmPxo& dm, QWidget* parent = nullptr);

protected:
    void FormShow() override;
    QString DiscardQuestion() const override {
        return QString::fromUtf8("Descartar as alterações não salvas do banco de dados?");
    }

private:
    void buildLayout();
    void bindEvents();

    void ValoresPadraoBanco();
    void ListAliasesClick() override;
    // In the new mode a click does not load the database clicked.
    bool ListAliasesLoads() const override { return FOperacao != kNovo; }
    // Another server picked or typed in: while browsing it shows another registration, so what the
    // boxes hold is asked about first, and kept, the server shown coming back, at the keeping answer.
    void cbAliasServidorChosen();
    void cbAliasServidorChange();
    void btnNovoClick() override;
    void btnCancelarClick() override;
    void edBancoExit();
    void btnExcluirClick() override;
    void btnSalvarClick() override;
    void btnTestarClick() override;
    void TestConnection();

    // The record the fields hold, Senha as typed; the server's fields as shown. No backup files:
    // a saved registration starts the backup dialogs' list again.
    TxmlRegBanco ReadControls() const;
    // Every field but the server combo and the optional library.
    void WriteControls(const TxmlRegBanco& b);
    void FillList(const QString& serverAlias);
    // The registration written under `to` was `from`'s: `from` goes, and the last alias and the
    // open database's alias follow it.
    void Renomeia(const QString& from, const QString& to);

    TfdmPxo& FDm;
    QString FAliasCarregado;    // the registration the boxes were loaded from; saved under another
                                // alias, it is renamed
    QString FServidorMostrado;  // the server whose data and databases are shown
    QGroupBox* gbServidor{};
    QComboBox* cbAliasServidor{};
    TbsEdit* edServidor{};
    TbsEdit* edProtocolo{};
    TbsEdit* edPorta{};
    TbsEdit* edDirFB{};
    TbsEdit* edDefLibrary{};
    TbsEdit* edOpcLibrary{};
    QGroupBox* gbBanco{};
    TbsEditButton* edBanco{};
    TbsEdit* edAlias{};
    TbsComboBox* edCharSet{};
    QComboBox* edDialeto{};
    TbsEdit* edUsuario{};
    TbsEdit* edSenha{};
    TbsEdit* edPapel{};
};

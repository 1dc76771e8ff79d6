// main/registration/uRegistraServidor.h — registering, changing and deleting the servers of
// "Config.xml", and testing a connection through a server's client library.
#pragma once
#include <QString>

#include "RegistrationForm.h"
#include "uConfigXML.h"

class QGroupBox;
class TbsComboBox;
class TbsEdit;
class TbsEditButton;

// The opener shows it modally; the dialog changes nothing but "Config.xml" of the root folder, so
// an opener showing the registrations reads them again afterwards.
class TfRegistraServidor final : public TfRegistrationForm {
    Q_OBJECT
public:
    // rootFolder: the program's root folder, where "Config.xml" is.
    explicit TfRegistraServidor(const QString& rootFolder, QWidget* parent = nullptr);

protected:
    void FormShow() override;
    QString DiscardQuestion() const override {
        return QString::fromUtf8("Descartar as alterações não salvas do servidor?");
    }

private:
    void buildLayout();
    void bindEvents();

    void ValoresPadraoServidor();
    void ListAliasesClick() override;
    void btnNovoClick() override;
    void btnCancelarClick() override;
    void btnExcluirClick() override;
    void btnSalvarClick() override;
    void btnTestarClick() override;
    void TestaConexao();
    void edDirFBButtonClick();
    void edDirFBExit();

    // The record the fields hold, Senha as typed.
    TxmlRegServidor ReadControls() const;
    void WriteControls(const TxmlRegServidor& s);
    void FillList();
    // The checks saving and testing share: a server the dialog can connect to, and optional
    // files that exist. Shows the first failure and moves the focus there.
    bool CheckConnectionFields(const QString& noConnectionMessage);

    QGroupBox* gbDados{};
    TbsEdit* edAliasServidor{};
    TbsEdit* edServidor{};
    TbsComboBox* edProtocolo{};
    TbsEdit* edPorta{};
    TbsEditButton* edDirFB{};
    TbsEdit* edUsuario{};
    TbsEdit* edSenha{};
    QGroupBox* gbPadrao{};
    TbsEdit* edDefLibrary{};
    TbsEdit* edDefDatabase{};
    QGroupBox* gbOpcional{};
    TbsEditButton* edOpcLibrary{};
    TbsEditButton* edOpcDatabase{};
};

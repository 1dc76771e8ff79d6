// main/registration/uRegistraServidor.h — registering, changing and deleting the servers of
// "Config.xml", and testing a connection through a server's client library.
#pragma once
#include <QString>

#include "uConfigXML.h"
#include "uFormPadrao.h"

class QGroupBox;
class QListWidget;
class QPushButton;
class TbsComboBox;
class TbsEdit;
class TbsEditButton;

// The opener shows it modally; the dialog changes nothing but "Config.xml" of the root folder, so
// an opener showing the registrations reads them again afterwards.
class TfRegistraServidor final : public TfFormPadrao {
    Q_OBJECT
public:
    // rootFolder: the program's root folder, where "Config.xml" is.
    explicit TfRegistraServidor(const QString& rootFolder, QWidget* parent = nullptr);

protected:
    void FormShow() override;

private:
    void buildLayout();
    void bindEvents();

    void ValoresPadraoServidor();
    void ListAliasesClick();
    void btnNovoClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnSalvarClick();
    void btnTestarClick();
    void TestaConexao();
    void edDirFBButtonClick();
    void edDirFBExit();

    // The record the fields hold, Senha as typed.
    TxmlRegServidor ReadControls() const;
    void WriteControls(const TxmlRegServidor& s);
    void FillList();
    void SelectListItem(int row);  // no click handler runs
    // Browsing: "Novo" and "Excluir" on; a new server: both off.
    void SetNewMode(bool isNew);
    // The checks saving and testing share: a server the dialog can connect to, and optional
    // files that exist. Shows the first failure and moves the focus there.
    bool CheckConnectionFields(const QString& noConnectionMessage);

    QString FRootFolder;
    QString FOperacao;  // "Novo" while a new server is entered
    int FIndexAlias = 0;

    QListWidget* ListAliases{};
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
    QPushButton* btnNovo{};
    QPushButton* btnExcluir{};
    QPushButton* btnCancelar{};
    QPushButton* btnSalvar{};
    QPushButton* btnTestar{};
    QPushButton* btnSair{};
};

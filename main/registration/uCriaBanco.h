// main/registration/uCriaBanco.h — creating a database on a registered server (or with this
// machine's engine, for a server without a host) and registering it in "Config.xml".
#pragma once
#include <QString>
#include <memory>

#include "uFormPadrao.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class TbsComboBox;
class TbsEdit;
class TbsEditButton;
class TfdmPxo;

// The opener shows it modally, then rebuilds its database list and selects the database that was
// open. The creation runs on a data module of the dialog's own: the program's connection, and any
// work not yet committed on it, are never touched.
class TfCriaBanco final : public TfFormPadrao {
    Q_OBJECT
public:
    // rootFolder: the program's root folder, where "Config.xml", "CharSet.txt" and "Collation.txt" are.
    explicit TfCriaBanco(const QString& rootFolder, QWidget* parent = nullptr);
    ~TfCriaBanco() override;

protected:
    void FormShow() override;
    // What the boxes show once the dialog is filled, and after each database created: anything
    // changed since is a database still to be created, which "Sair", Esc and the close box ask about.
    bool HoldsTypedWork() override { return BoxValuesChanged(); }
    QString DiscardQuestion() const override { return QString::fromUtf8("Descartar os dados do novo banco de dados?"); }

private:
    void buildLayout();
    void bindEvents();

    void cbAliasServidorChange();
    void edCharSetChange();
    void edBancoButtonClick();
    void edBancoExit();
    void edDirFBButtonClick();
    void btnCriarClick();
    // Makes the collation the character set's default in the new database, when the server has
    // both; run in the dialog's shared transaction, which its caller ends.
    void DefineCollationPadrao(const QString& charSet, const QString& collation);

    QString FRootFolder;
    std::unique_ptr<TfdmPxo> FDm;  // the dialog's own connection
    int FServerVersionInt = 0;

    QGroupBox* gbServidor{};
    QComboBox* cbAliasServidor{};
    TbsEdit* edServidor{};
    TbsEdit* edProtocolo{};
    TbsEdit* edPorta{};
    TbsEdit* edDefLibrary{};
    TbsEdit* edOpcLibrary{};
    TbsEditButton* edDirFB{};
    QGroupBox* gbBanco{};
    TbsEditButton* edBanco{};
    TbsEdit* edAlias{};
    TbsComboBox* edCharSet{};
    TbsComboBox* edCollate{};
    QComboBox* edPagina{};
    QComboBox* edDialeto{};
    TbsEdit* edUsuario{};
    TbsEdit* edSenha{};
    QPushButton* btnCriar{};
    QPushButton* btnSair{};
};

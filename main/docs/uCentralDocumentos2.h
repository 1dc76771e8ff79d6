// main/docs/uCentralDocumentos2.h — the document centre: lists the work folder's files, picks some
// as attachments and sends them by e-mail through one of the accounts kept in "emails.ini" (without
// passwords), which its third page edits.
#pragma once
#include <QString>

#include "uFormPadrao.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class TfdmPxo;

class TfCentralDocumentos2 final : public TfFormPadrao {
    Q_OBJECT
public:
    TfCentralDocumentos2(TfdmPxo& dm, QWidget* parent = nullptr);

    QString EmailsFileName() const;
    void CarregaContas();
    void CarregaConta(const QString& alias);
    bool ExisteConta(const QString& alias) const;
    void FiltraDocumentos(const QString& word);
    static QString AssuntoPadrao();

    void btnEnviarEmailClick();
    void btnIncluirEmailClick();
    // The account typed can be written to "emails.ini" and read back as typed: false after saying
    // why, with the focus on the field.
    bool AccountStorable();
    void btnLimparConfiguracoesClick();
    void btnLimparMensagemClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void ListEmailsDblClick();
    void cbAliasesChange();
    void chkMostrarSenhaClick();
    void btnSelecionarClick();
    void btnMoveSelecionadoClick();
    void btnMoveTodosClick();
    void ListDocsFiltradosDblClick();
    void EnviaParaLixeira();
    void PageControlChange(int index);

    QTabWidget* PageControl{};
    QListWidget* ListDocsFiltrados{};
    QComboBox* cbFiltros{};
    QToolButton* btnAtualizar{};
    QToolButton* btnLixeira{};
    QToolButton* btnSelecionar{};
    QPushButton* btnMoveSelecionado{};
    QPushButton* btnMoveTodos{};
    QPushButton* btnLimpaTodos{};
    QPushButton* btnLimpaSelecionado{};
    QListWidget* ListDocsSelecionados{};

    QLineEdit* edAssunto{};
    QLineEdit* edEmailDestino{};
    QLineEdit* edCopiaPara{};
    QComboBox* cbAliases{};
    QLineEdit* edEmailOrigem{};
    QLineEdit* edSenha{};
    QCheckBox* chkMostrarSenha{};
    QCheckBox* chkExibirEmail{};
    QRadioButton* rbAlta{};
    QRadioButton* rbNormal{};
    QRadioButton* rbBaixa{};
    QTextEdit* RichMensagem{};
    QPushButton* btnEnviarEmail{};
    QPushButton* btnLimparMensagem{};
    QLabel* pnlLogMensagem{};

    QLineEdit* edServidorSMTP{};
    QLineEdit* edEmail{};
    QLineEdit* edPorta{};
    QLineEdit* edAlias{};
    QRadioButton* rbAutenticacaoSim{};
    QRadioButton* rbAutenticacaoNao{};
    QButtonGroup* rgTLS{};
    QPushButton* btnLimparConfiguracoes{};
    QPushButton* btnIncluirEmail{};
    QTreeWidget* ListEmails{};
    QPushButton* btnSalvar{};
    QPushButton* btnCancelar{};
    QPushButton* btnEditar{};

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // An e-mail written and not sent, an account typed and not listed, or a list of accounts not saved.
    bool HoldsTypedWork() override;
    QString DiscardQuestion() const override;

private:
    void buildLayout();
    void bindEvents();
    QWidget* buildDocumentos();
    QWidget* buildMensagem();
    QWidget* buildEmails();
    void Progresso(const QString& text);
    // What an e-mail sent now would carry: recipients, copies, subject, text and attachments.
    QStringList Message() const;
    // The accounts the list holds, a row of their columns each.
    QList<QStringList> ListedAccounts() const;
    bool MessageUnsent() const;
    bool AccountsUnsaved() const;

    TfdmPxo& FDm;
    QString prvAlias, prvServidorSMTP, prvEmail, prvPorta, prvAutenticacao, prvTLS;
    QStringList FMessageSent;           // the e-mail last sent, or the empty one the form starts with
    QList<QStringList> FAccountsSaved;  // the accounts as "emails.ini" holds them
};

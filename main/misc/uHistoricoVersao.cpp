/*
 * Shows the program's release notes in the shared text viewer and prints them. The notes are fixed
 * HTML built into the code. FormShow moves the cursor to the newest release so reading starts
 * there, "Imprimir" prints the box and "Sair" accepts the dialog.
 */
#include "uHistoricoVersao.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

#include "FormBuilder.h"
#include "TextViewerLayout.h"
#include "ztFuncs.h"

namespace {

// Newest release first; each release a header line, its numbered items, and an empty line.
const char* const kReleaseNotes = R"(<p><b>Histórico de Versões do Quarvel</b></p>
<p><b>Versão 1.0.0.0 - Release 1 &gt;&gt; 13/12/2026</b><br>
1) Registro de servidores e bancos de dados, criação de bancos, abertura embarcada ou por servidor.<br>
2) Listas de objetos com DDL: tabelas, visões, procedimentos, sequências, gatilhos, exceções, funções, domínios e papéis.<br>
3) Editor de tabelas com edição de dados, páginas de colunas, índices, restrições, gatilhos, privilégios e DDL.<br>
4) Editores de sequências, exceções, domínios, papéis, funções externas, procedimentos, gatilhos e visões.<br>
5) Console SQL com histórico por banco, roteiros, plano e exportação para CSV, HTML e planilha.<br>
6) Sete temas de cores e ajuda pela tecla F1.</p>
<p><b>Versão 0.9.0.0 &gt;&gt; 01/11/2026</b><br>
1) Biblioteca de acesso ao Firebird: conexões, transações, consultas, scripts e extração de DDL.<br>
2) Gerenciador de serviços: cópia de segurança, restauração, estatísticas, validação e usuários.</p>
)";

}  // namespace

TfHistoricoVersao::TfHistoricoVersao(QWidget* parent) : TfFormPadrao(parent) {
    buildLayout();
    bindEvents();
}

// ---- 1. layout ----

void TfHistoricoVersao::buildLayout() {
    setObjectName("fHistoricoVersao");
    setWindowTitle(QString::fromUtf8("Histórico de Versões"));
    HelpContext = 84;
    // The shared builder sets the frame and the 700 by 480 size and returns the box and both
    // buttons, which are kept as members.
    const TTextViewerLayout viewer = BuildTextViewer(*this, "richHistorico", 700, 480);
    richHistorico = viewer.Text;
    btnImprimir = viewer.btnImprimir;
    btnSair = viewer.btnSair;
    // Each <p> becomes one document block, while <br> breaks stay inside their block. Block 0 is
    // therefore the title and block 1 the newest release, which is what FormShow relies on.
    richHistorico->setHtml(QString::fromUtf8(kReleaseNotes));
}

// ---- 2. events ----

void TfHistoricoVersao::bindEvents() {
    ConnectGuarded(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    // Closes the dialog as accepted.
    ConnectGuarded(btnSair, &QPushButton::clicked, this, [this] { accept(); });
}

// ---- 3. handlers ----

void TfHistoricoVersao::FormShow() {
    TfFormPadrao::FormShow();
    // The newest release's header, on the second line, is where reading starts.
    QTextCursor cursor(richHistorico->document()->findBlockByNumber(1));
    richHistorico->setTextCursor(cursor);
    richHistorico->ensureCursorVisible();
}

void TfHistoricoVersao::btnImprimirClick() {
    // The print title matches the window caption.
    PrintRichEditLines(*richHistorico, QString::fromUtf8("Histórico de Versões"));
}

#include "uSobre.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "VersionInfo.h"

using K = TControlKind;

namespace {

// Each credit becomes its own label, and the leading spaces indent it under its heading.
const char* const kCredits[] = {
    "    - C++20 e Qt 6",
    "    - Firebird (biblioteca cliente fbclient)",
    "    - QScintilla",
    "    - libxlsxwriter, minizip e libcurl",
};

// The box's body: a gradient drawn from the form's own colour, so its labels read in every theme.
class TGradientPanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The colour is read from the palette on every paint, so a theme change is picked up at the
    // next repaint. The top edge is 12% lighter than the window colour and fades to the plain
    // colour at the bottom.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor base = palette().color(QPalette::Window);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, base.lighter(112));
        gradient.setColorAt(1, base);
        painter.fillRect(rect(), gradient);
    }
};

}  // namespace

QString VersionLine(const QString& fileVersion, const QString& releaseDate, const QString& productVersion) {
    return QString::fromUtf8("Versão ") + fileVersion + " - " + releaseDate + " - Release " +
           productVersion.section('.', 0, 0);
}

TfSobre::TfSobre(QWidget* parent) : TfFormPadrao(parent) {
    buildLayout();
    bindEvents();
}

// ---- 1. layout ----

void TfSobre::buildLayout() {
    setObjectName("fSobre");
    setWindowTitle("Sobre o " + VersionInfo::ProductName());
    SetTag(this, -2);
    HelpContext = 80;
    // These flags give a dialog with only a close button, with no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    auto* form = new QVBoxLayout(this);
    // With no margins or spacing, the top band and the gradient body run edge to edge.
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);

    pnlTop = Named<QWidget>(this, {"pnlTop", K::Panel});
    pnlTop->setFixedHeight(56);
    auto* top = new QHBoxLayout(pnlTop);
    lblProduto = Named<QLabel>(pnlTop, {"lblProduto"}, VersionInfo::ProductName());
    QFont title = lblProduto->font();
    // The title is eight points above the label's default size, in bold.
    title.setPointSize(title.pointSize() + 8);
    title.setBold(true);
    lblProduto->setFont(title);
    top->addWidget(lblProduto);
    form->addWidget(pnlTop);

    // The panel is created directly rather than through Named, so its object name is set by hand.
    auto* body = new TGradientPanel(this);
    body->setObjectName("pnlCorpo");
    auto* lines = new QVBoxLayout(body);
    lines->setContentsMargins(16, 12, 16, 12);
    lbVersao = Named<QLabel>(body, {"lbVersao"});
    lbVersao->setText(VersionLine(VersionInfo::Value("FileVersion"), VersionInfo::Value("ReleaseDate"),
                                  VersionInfo::Value("ProductVersion")));
    lbAutor = Named<QLabel>(body, {"lbAutor"}, VersionInfo::Value("LegalCopyright"));
    lbLocal = Named<QLabel>(body, {"lbLocal"}, VersionInfo::Value("Comments"));
    for (QLabel* label : {lbVersao, lbAutor, lbLocal}) lines->addWidget(label);
    lines->addSpacing(10);
    lines->addWidget(
        new QLabel(QString::fromUtf8("Produto destinado ao gerenciamento de bases de dados Firebird."), body));
    lines->addSpacing(6);
    lines->addWidget(new QLabel(QString::fromUtf8("Elementos básicos utilizados na construção do produto:"), body));
    for (const char* credit : kCredits) lines->addWidget(new QLabel(QString::fromUtf8(credit), body));
    lines->addSpacing(10);
    // The navy bold heading sets the disclaimer apart from the body labels.
    auto* nota = Named<QLabel>(body, {"lblNota"}, "Nota");
    QFont bold = nota->font();
    bold.setBold(true);
    nota->setFont(bold);
    nota->setStyleSheet("color: navy");
    lines->addWidget(nota);
    lines->addWidget(new QLabel(
        QString::fromUtf8("O autor utiliza diuturnamente esse produto. Contudo, utilize-o por sua conta e risco."),
        body));
    lines->addStretch(1);
    form->addWidget(body, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 6, 8, 8);
    bottom->addStretch(1);
    btnFechar = Named<QPushButton>(this, {"btnFechar"}, "Fechar");
    // Being the default button, "Fechar" also takes the Enter key.
    btnFechar->setDefault(true);
    bottom->addWidget(btnFechar);
    form->addLayout(bottom);
    // Fixed only after every widget is in place so that the size hint covers them all. expandedTo
    // keeps the width at least 480 and leaves the hinted height.
    setFixedSize(sizeHint().expandedTo(QSize(480, 0)));
}

// ---- 2. events ----

void TfSobre::bindEvents() {
    // Closing through accept ends the dialog as accepted.
    ConnectGuarded(btnFechar, &QPushButton::clicked, this, [this] { accept(); });
}

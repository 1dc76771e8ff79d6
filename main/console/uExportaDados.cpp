/*
 * Builds the export dialog, wires its buttons and turns what the user picks into the public fields
 * the opener reads afterwards. The constructor lays out the controls, connects each button through
 * ConnectGuarded, then runs FormCreate, so the dialog opens with CSV checked, ";" as separator and
 * the CSV default file. Clicking a format puts that format's default file, under FArquivosFolder,
 * into the file box. "Exportar" copies the controls into Formato, Separador, Arquivo and
 * AbrirArquivo, calls OnExportar when one is set, then closes. "Cancelar" empties those fields
 * before closing, so an empty Formato means nothing is to be exported.
 */
#include "uExportaDados.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "FormBuilder.h"
#include "bsEditButton.h"

using K = TControlKind;

TfExportaDados::TfExportaDados(const QString& arquivosFolder, QWidget* parent)
    : TfFormPadrao(parent), FArquivosFolder(arquivosFolder) {
    SetBoxesHold(TBoxesHold::Settings);  // the file and format of the next export
    buildLayout();
    bindEvents();
    FormCreate();
}

// ---- 1. layout ----

void TfExportaDados::buildLayout() {
    setObjectName("fExportaDados");
    setWindowTitle("Exportar Dados");
    HelpContext = 90;

    auto* page = new QVBoxLayout(this);
    auto* group = Named<QGroupBox>(this, {"gbOpcoes", K::RzGroupBox}, QString::fromUtf8("[ Opções de Exportação ]"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("Formato", group), 0, 0);
    auto* formats = new QHBoxLayout;
    // Creates a named radio button inside the group, stores it in the member passed by reference
    // and appends it to the format row. All three share the group as parent, and Qt radio buttons
    // are exclusive among siblings by default, so checking one unchecks the others.
    const auto radio = [&](QRadioButton*& member, const QString& name, const QString& caption) {
        member = Named<QRadioButton>(group, {name, K::RzRadioButton}, caption);
        formats->addWidget(member);
    };
    radio(chkCSV, "chkCSV", "CSV ");
    radio(chkHTML, "chkHTML", "HTML");
    radio(chkExcel, "chkExcel", "Excel");
    formats->addStretch(1);
    grid->addLayout(formats, 0, 1);
    grid->addWidget(new QLabel("Separador (CSV)", group), 1, 0);
    edSeparador = Named<TbsEdit>(group, {"edSeparador"});
    QFont bold = edSeparador->font();
    bold.setBold(true);
    edSeparador->setFont(bold);
    edSeparador->setFixedWidth(60);
    grid->addWidget(edSeparador, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("Arquivo", group), 2, 0);
    edArquivo = Named<TbsEditButton>(group, {"edArquivo"});
    edArquivo->SetControlType(ctLookup);
    edArquivo->DialogOption = doSaveDialog;
    edArquivo->setMinimumWidth(380);
    grid->addWidget(edArquivo, 2, 1);
    chkAbrirArquivo = Named<QCheckBox>(group, {"chkAbrirArquivo", K::RzCheckBox},
                                       QString::fromUtf8("Abrir arquivo após a exportação"));
    grid->addWidget(chkAbrirArquivo, 3, 1);
    page->addWidget(group);

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    btnExportar = Named<QPushButton>(this, {"btnExportar", K::RzButton}, "Exportar");
    btnCancelar = Named<QPushButton>(this, {"btnCancelar", K::RzButton}, "Cancelar");
    // With autoDefault off, neither button becomes the default that Enter presses when it takes
    // focus in a dialog.
    for (QPushButton* b : {btnExportar, btnCancelar}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    page->addLayout(bar);
    // A dialog border: the size its controls take.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

// ---- 2. events ----

void TfExportaDados::bindEvents() {
    // The handler's member pointer is captured by value, so each connection keeps its own handler
    // after this helper returns. Only user clicks emit clicked; setChecked does not.
    const auto on = [this](QAbstractButton* button, void (TfExportaDados::*handler)()) {
        ConnectGuarded(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    on(chkCSV, &TfExportaDados::chkCSVClick);
    on(chkHTML, &TfExportaDados::chkHTMLClick);
    on(chkExcel, &TfExportaDados::chkExcelClick);
    on(btnExportar, &TfExportaDados::btnExportarClick);
    on(btnCancelar, &TfExportaDados::btnCancelarClick);
}

// ---- 3. handlers ----

void TfExportaDados::FormCreate() {
    chkCSV->setChecked(true);
    Formato.clear();
    Separador.clear();
    Arquivo.clear();
    AbrirArquivo = false;
    edSeparador->setText(";");
    // setChecked above emits no clicked signal, so the CSV handler is called directly to put the
    // default CSV file in place.
    chkCSVClick();
}

// Resets the separator as well as the file, so a separator typed earlier is lost when CSV is
// clicked again; the HTML and Excel handlers leave it alone. The folder and the file name are
// simply joined, with no separator added between them.
void TfExportaDados::chkCSVClick() {
    edSeparador->setText(";");
    edArquivo->setText(FArquivosFolder + "Formato.csv");
}

void TfExportaDados::chkHTMLClick() {
    edArquivo->setText(FArquivosFolder + "Formato.html");
}

void TfExportaDados::chkExcelClick() {
    edArquivo->setText(FArquivosFolder + "Formato.xlsx");
}

void TfExportaDados::btnExportarClick() {
    // When neither CSV nor HTML is checked the format falls through to "Excel".
    Formato = chkCSV->isChecked() ? "CSV" : chkHTML->isChecked() ? "HTML" : "Excel";
    Separador = edSeparador->text();
    Arquivo = edArquivo->text();
    AbrirArquivo = chkAbrirArquivo->isChecked();
    // The fields are filled before the callback runs so that it can read them. If OnExportar
    // throws, close() below is never reached, and the dialog stays open with both its fields and
    // its controls as they were.
    if (OnExportar) OnExportar();
    close();
}

void TfExportaDados::btnCancelarClick() {
    // Emptying the fields is what tells the opener that the dialog was cancelled rather than
    // confirmed.
    Formato.clear();
    Separador.clear();
    Arquivo.clear();
    AbrirArquivo = false;
    close();
}

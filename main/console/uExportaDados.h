// main/console/uExportaDados.h — the dialog that asks how to export the console's result: the
// format, the CSV separator, the file and whether to open it afterwards.
#pragma once
#include <QString>
#include <functional>

#include "uFormPadrao.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class TbsEdit;
class TbsEditButton;

class TfExportaDados final : public TfFormPadrao {
    Q_OBJECT
public:
    // arquivosFolder: the program's "Arquivos/" folder, where the default files go.
    explicit TfExportaDados(const QString& arquivosFolder, QWidget* parent = nullptr);

    // What the user chose; Formato ("CSV", "HTML", "Excel") stays empty unless "Exportar" closed
    // the dialog, so only these fields tell the opener whether to export.
    QString Formato;
    QString Separador;
    QString Arquivo;
    bool AbrirArquivo = false;
    // Runs the export "Exportar" asked for, the fields above filled, before the dialog closes: when
    // it raises, its error is shown and the dialog stays open with what was typed.
    std::function<void()> OnExportar;

    QRadioButton* chkCSV{};
    QRadioButton* chkHTML{};
    QRadioButton* chkExcel{};
    TbsEdit* edSeparador{};
    TbsEditButton* edArquivo{};
    QCheckBox* chkAbrirArquivo{};
    QPushButton* btnExportar{};
    QPushButton* btnCancelar{};

private:
    void buildLayout();
    void bindEvents();
    void FormCreate();
    // A change of format puts that format's default file in place of what was typed.
    void chkCSVClick();
    void chkHTMLClick();
    void chkExcelClick();
    void btnExportarClick();
    void btnCancelarClick();

    QString FArquivosFolder;
};

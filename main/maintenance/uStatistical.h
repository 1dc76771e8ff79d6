// main/maintenance/uStatistical.h — the page statistics of a registered database, read through the
// services manager or gstat, shown as the raw log and as tables of tables and indices.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "DatabaseCheckForm.h"
#include "PxoStatisticalService.h"
#include "StatisticsAnalysis.h"
#include "TableCountReader.h"

class QTableView;
class TPxoSQL;
class TStatisticsIndexModel;
class TStatisticsTableModel;

// The opener shows it modally. Record counts the log does not give are read beside the run by a
// statistics run of their own (TTableCountReader), and for a table it did not count on the data
// module's second connection, open only while an analysis needs it: the program's own connection is
// never touched.
class TfStatistical final : public TfDatabaseCheck {
    Q_OBJECT
public:
    TfStatistical(TfdmPxo& dm, QWidget* parent = nullptr);
    ~TfStatistical() override;

    // The gstat switches for the boxes, in the order the boxes are read; the version switch only for
    // a server above 1.0. Blank-separated, as typed on a command line.
    static QString GstatSwitches(bool AHeader, bool AData, bool AIndex, bool ASystem, bool AVersions,
                                 int AServerVersion);
    // The service's options for the same boxes: the header pages only when no other box is on; the
    // data pages with their record versions, whose counts are the tables' record counts.
    static TStatOptions ServiceOptions(bool AHeader, bool AData, bool AIndex, bool ASystem);

protected:
    void RecordLoaded(const TxmlRegBanco& ARecord) override;
    void BeforeServerChange() override;
    void PageControlChange() override;
    QString LogWord() const override { return QStringLiteral("estatisticas"); }

private:
    void buildLayout();
    QWidget* buildTablePage(QWidget* page, QTableView* grid, const QString& caption, QLineEdit*& search,
                            QCheckBox*& partial, const QString& searchName, const QString& partialName);
    void bindEvents();

    void btnRestaurarPadroesClick();
    void btnExecutarClick();
    void EstatisticaServico();
    void EstatisticaGstat();
    // The end of a run whose output was read whole: the analysis, then the closing line; a failure of
    // the analysis (the record counts it reads from a server that died meanwhile) ends the run as
    // failed, its one outcome.
    void ConcluiEstatistica();
    // The analysis of the lines into the grids; the second connection is closed afterwards.
    void AnalisaEstatistica(const QStringList& ALines);
    // The database as the server is asked for it (host/port:path, or the path alone), and the
    // second connection's parameters.
    QString ServerDatabaseName() const;
    QStringList ServerParams() const;
    void ConectaServidor();
    // Starts counting every table beside the run, when the run can list tables: attaching
    // meanwhile, and waited for before the statistics start.
    void IniciaContagem();
    void AguardaContagem() const;
    // The table's records: as counted beside the run, one by one for a table not among them (or
    // when counting them all failed).
    qint64 ContaRegistros(const QString& ATableName);
    void FechaServidor();
    void cdsTabelasAfterScroll();
    // Enter in a search edit: the first table whose name holds (or is) the text, else the first.
    void Search(QTableView& AGrid, const QString& AText, bool APartial);
    void edTableIndicesSearchKeyPress();
    void edTableSearchKeyPress();

    QString FPapel;
    QString FCharSet;
    TStatisticsRows FRows;
    std::unique_ptr<TTableCountReader> FContagens;
    TPxoSQL* PxoQuery{};
    TStatisticsTableModel* cdsTabelas{};
    TStatisticsIndexModel* cdsIndicesF{};
    TStatisticsIndexModel* cdsAllIndices{};

    QLineEdit* edUsuario{};
    QLineEdit* edSenha{};
    QCheckBox* chkHeaderPages{};
    QCheckBox* chkDataPages{};
    QCheckBox* chkIndexPages{};
    QCheckBox* chkSystemRelations{};
    QCheckBox* chkRecordVersions{};
    QCheckBox* chkGstat{};
    QWidget* tsTabelasIndices{};
    QWidget* tsIndices{};
    QTableView* grdTabelas{};
    QTableView* grdIndicesF{};
    QTableView* grdAllIndices{};
    QLineEdit* edTableIndicesSearch{};
    QCheckBox* chkTableIndiceArgumentoParcial{};
    QLineEdit* edTableSearch{};
    QCheckBox* chkTableArgumentoParcial{};
};

// main/maintenance/StatisticsModels.h — the statistics dialog's grids read the analysed rows through
// these read-only table models; an index grid draws its depth column in the depth colours.
#pragma once
#include <QAbstractTableModel>
#include <QList>

#include "StatisticsAnalysis.h"

class TStatisticsTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(const QList<TStatisticsTableRow>& ARows);
    const QList<TStatisticsTableRow>& Rows() const { return FRows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<TStatisticsTableRow> FRows;
};

class TStatisticsIndexModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(const QList<TStatisticsIndexRow>& ARows);
    const QList<TStatisticsIndexRow>& Rows() const { return FRows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The depth column's cells carry the depth colours in the foreground and background roles.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<TStatisticsIndexRow> FRows;
};

// The column of a field in the grids' order; -1 for none.
int TableColumnOf(const char* AField);
int IndexColumnOf(const char* AField);

// dblib/statement/PxoMisc.h — one-value questions answered by one generated select.
#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "PxoValues.h"

class TPxoDatabase;
class TPxoTransaction;
class TPxoSQL;
class TPxoXSQLVAR;

// Every reading builds "SELECT expression FROM table [WHERE filter]" and returns the first
// column of the first row; an empty result (or a null aggregate) gives the zero value.
class TPxoMisc : public QObject {
    Q_OBJECT
public:
    explicit TPxoMisc(QObject* AOwner = nullptr);
    ~TPxoMisc() override;

    TPxoDatabase* Database() const { return FDatabase; }
    void SetDatabase(TPxoDatabase* Value);  // also takes its default transaction when none is set
    TPxoTransaction* Transaction() const { return FTransaction; }
    void SetTransaction(TPxoTransaction* Value);  // also takes its default database when none is set

    Currency AsCurrency(const QString& FieldName, const QString& TableName, const QString& Filter = {});
    TDateTime AsDate(const QString& FieldName, const QString& TableName, const QString& Filter = {});
    TDateTime AsDateTime(const QString& FieldName, const QString& TableName, const QString& Filter = {});
    TDateTime AsTime(const QString& FieldName, const QString& TableName, const QString& Filter = {});
    double AsFloat(const QString& FieldName, const QString& TableName, const QString& Filter = {});
    qint64 AsInt64(const QString& FieldName, const QString& TableName, const QString& Filter = {});
    int AsInteger(const QString& FieldName, const QString& TableName, const QString& Filter = {});
    QString AsString(const QString& FieldName, const QString& TableName, const QString& Filter = {});

    Currency AvgAsCurrency(const QString& F, const QString& T, const QString& W = {}) {
        return AsCurrency(Agg("AVG", F), T, W);
    }
    double AvgAsFloat(const QString& F, const QString& T, const QString& W = {}) {
        return AsFloat(Agg("AVG", F), T, W);
    }
    qint64 AvgAsInt64(const QString& F, const QString& T, const QString& W = {}) {
        return AsInt64(Agg("AVG", F), T, W);
    }
    int AvgAsInteger(const QString& F, const QString& T, const QString& W = {}) {
        return AsInteger(Agg("AVG", F), T, W);
    }

    Currency MaxAsCurrency(const QString& F, const QString& T, const QString& W = {}) {
        return AsCurrency(Agg("MAX", F), T, W);
    }
    TDateTime MaxAsDate(const QString& F, const QString& T, const QString& W = {}) {
        return AsDate(Agg("MAX", F), T, W);
    }
    TDateTime MaxAsDateTime(const QString& F, const QString& T, const QString& W = {}) {
        return AsDateTime(Agg("MAX", F), T, W);
    }
    double MaxAsFloat(const QString& F, const QString& T, const QString& W = {}) {
        return AsFloat(Agg("MAX", F), T, W);
    }
    qint64 MaxAsInt64(const QString& F, const QString& T, const QString& W = {}) {
        return AsInt64(Agg("MAX", F), T, W);
    }
    int MaxAsInteger(const QString& F, const QString& T, const QString& W = {}) {
        return AsInteger(Agg("MAX", F), T, W);
    }
    QString MaxAsString(const QString& F, const QString& T, const QString& W = {}) {
        return AsString(Agg("MAX", F), T, W);
    }
    TDateTime MaxAsTime(const QString& F, const QString& T, const QString& W = {}) {
        return AsTime(Agg("MAX", F), T, W);
    }

    Currency MinAsCurrency(const QString& F, const QString& T, const QString& W = {}) {
        return AsCurrency(Agg("MIN", F), T, W);
    }
    TDateTime MinAsDate(const QString& F, const QString& T, const QString& W = {}) {
        return AsDate(Agg("MIN", F), T, W);
    }
    TDateTime MinAsDateTime(const QString& F, const QString& T, const QString& W = {}) {
        return AsDateTime(Agg("MIN", F), T, W);
    }
    double MinAsFloat(const QString& F, const QString& T, const QString& W = {}) {
        return AsFloat(Agg("MIN", F), T, W);
    }
    qint64 MinAsInt64(const QString& F, const QString& T, const QString& W = {}) {
        return AsInt64(Agg("MIN", F), T, W);
    }
    int MinAsInteger(const QString& F, const QString& T, const QString& W = {}) {
        return AsInteger(Agg("MIN", F), T, W);
    }
    QString MinAsString(const QString& F, const QString& T, const QString& W = {}) {
        return AsString(Agg("MIN", F), T, W);
    }
    TDateTime MinAsTime(const QString& F, const QString& T, const QString& W = {}) {
        return AsTime(Agg("MIN", F), T, W);
    }

    Currency SumAsCurrency(const QString& F, const QString& T, const QString& W = {}) {
        return AsCurrency(Agg("SUM", F), T, W);
    }
    double SumAsFloat(const QString& F, const QString& T, const QString& W = {}) {
        return AsFloat(Agg("SUM", F), T, W);
    }
    qint64 SumAsInt64(const QString& F, const QString& T, const QString& W = {}) {
        return AsInt64(Agg("SUM", F), T, W);
    }
    int SumAsInteger(const QString& F, const QString& T, const QString& W = {}) {
        return AsInteger(Agg("SUM", F), T, W);
    }

    // COUNT(*) when FieldName is empty.
    int Count(const QString& FieldName, const QString& TableName, const QString& Filter = {});

    // The generator's value after adding Increment (0 reads it unchanged), whole.
    qint64 GetGenerator(const QString& GenName, qint64 Increment);
    void SetGenerator(const QString& GenName, qint64 Value);
    // Runs one statement; the rows it affected, -1 for kinds other than insert, update and delete.
    int Execute(const QString& SQL);

    TDateTime Date() { return AsDate("CURRENT_DATE", "RDB$DATABASE"); }
    TDateTime DateTime() { return AsDateTime("CURRENT_TIMESTAMP", "RDB$DATABASE"); }
    TDateTime Time() { return AsTime("CURRENT_TIME", "RDB$DATABASE"); }
    QString UserName() { return AsString("CURRENT_USER", "RDB$DATABASE"); }

    // The text of the last select sent.
    QString LastSQL() const;

private:
    static QString Agg(const char* function, const QString& field) { return QString(function) + "(" + field + ")"; }
    // Client errors 24 and 25 without a database or transaction; else the statement takes the text.
    void BindStatement(const QString& text);
    // Runs the select and hands its first column to read; false when no row came.
    bool Select(const QString& expression, const QString& TableName, const QString& Filter,
                const std::function<void(TPxoXSQLVAR&)>& read);
    // The first column through one typed reading; the zero value without a row.
    template <typename T>
    T Read(const QString& expression, const QString& TableName, const QString& Filter,
           T (TPxoXSQLVAR::*reader)() const);
    int Dialect() const;  // the connection's, 3 without one

    QPointer<TPxoDatabase> FDatabase;
    std::unique_ptr<TPxoSQL> FSQL;
    QPointer<TPxoTransaction> FTransaction;
};

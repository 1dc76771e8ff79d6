// foundation/datamodule/SQLHighlighter.h — the SQL colouring the code editors share: Firebird's keywords
// in the hot-light colour, numbers and string literals in red.
#pragma once
#include <Qsci/qscilexersql.h>

#include <QByteArray>

class TSQLHighlighter final : public QsciLexerSQL {
    Q_OBJECT
public:
    explicit TSQLHighlighter(QObject* parent = nullptr);

    // Set 1: the server's reserved words and the other words of its SQL, lower case.
    const char* keywords(int set) const override;

private:
    mutable QByteArray FKeywords;  // set 1, made at its first use
};

// foundation/datamodule/SQLHighlighter.cpp
#include "SQLHighlighter.h"

#include <QStringList>

#include "Colors.h"
#include "PxoUtils.h"

namespace {

// Words of Firebird's SQL and PSQL that are not reserved, so generated SQL need not quote them.
const char kOtherKeywords[] =
    "action active after always asc ascending autonomous before block break cascade coalesce comment committed "
    "computed conditional containing continue database descending desc do domain entry_point exception exit "
    "first generated generator granted identity iif inactive input_type isolation key last leave length level "
    "list lock module_name names next nullif nulls option output_type page page_size pages password preserve "
    "privileges restart restrict retain returning role segment sequence shadow skip snapshot source starting "
    "sub_type suspend temporary term transaction type uncommitted wait work write";

}  // namespace

TSQLHighlighter::TSQLHighlighter(QObject* parent) : QsciLexerSQL(parent) {
    const QColor hotLight = ColorToQColor(clHotLight);
    const QColor red = ColorToQColor(clRed);
    setColor(hotLight, Keyword);
    setColor(red, Number);
    setColor(red, SingleQuotedString);
}

const char* TSQLHighlighter::keywords(int set) const {
    if (set != 1) return nullptr;
    // Made when an editor first colours text: the data module is built at every start, an editor
    // not always.
    if (FKeywords.isEmpty()) {
        QStringList words = QString::fromLatin1(kOtherKeywords).split(' ');
        for (const QString& word : ReservedWords()) words << word.toLower();
        words.sort();
        FKeywords = words.join(' ').toLatin1();
    }
    return FKeywords.constData();
}

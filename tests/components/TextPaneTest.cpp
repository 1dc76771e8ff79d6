// A text pane lays out whatever text it shows in its own font, as a text edit does, whenever the font
// was set: before its text, after it, between a clear and new text.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>

#include "TextPane.h"

namespace {

using TStep = std::function<void(QTextEdit&)>;

const QFont kCode("DejaVu Sans Mono", 10);
const QFont kLarge("DejaVu Serif", 16);

TStep Font(const QFont& font) {
    return [font](QTextEdit& pane) { pane.setFont(font); };
}
TStep Append(const QString& text) {
    return [text](QTextEdit& pane) { pane.append(text); };
}
TStep Plain(const QString& text) {
    return [text](QTextEdit& pane) { pane.setPlainText(text); };
}
TStep Html(const QString& text) {
    return [text](QTextEdit& pane) { pane.setHtml(text); };
}
TStep Clear() {
    return [](QTextEdit& pane) { pane.clear(); };
}

struct TFontCase {
    const char* name;
    std::vector<TStep> steps;
    QFont shown;  // the font of the text at the end
};

// The height of the first line the control lays out.
qreal FirstLineHeight(QTextEdit& pane) {
    QTextDocument& document = *pane.document();
    const QTextBlock block = document.firstBlock();
    document.documentLayout()->blockBoundingRect(block);  // laid out now
    return block.layout()->lineCount() > 0 ? block.layout()->lineAt(0).height() : -1;
}

}  // namespace

TEST(TextPane, ShowsItsTextInItsFontWheneverTheFontWasSet) {
    const TFontCase cases[] = {
        {"font, then text", {Font(kCode), Append("Banco de Dados:")}, kCode},
        {"text, then font", {Append("Banco de Dados:"), Font(kCode)}, kCode},
        {"font, then the whole text", {Font(kCode), Plain("Banco de Dados:\nServidor:")}, kCode},
        {"font, text, clear, another font, text",
         {Font(kCode), Append("a"), Clear(), Font(kLarge), Append("b")},
         kLarge},
        {"two fonts, then rich text", {Font(kCode), Font(kLarge), Html("<p>Banco</p>")}, kLarge},
        {"another font over the text", {Font(kCode), Append("a"), Font(kLarge)}, kLarge},
        {"an empty line, then text", {Font(kLarge), Clear(), Append(""), Append("a")}, kLarge},
    };
    for (const TFontCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTextPane pane;
        QTextEdit edit;
        for (QTextEdit* control : {static_cast<QTextEdit*>(&pane), &edit}) {
            control->setReadOnly(true);
            control->resize(400, 200);
            control->show();
            for (const TStep& step : c.steps) step(*control);
        }
        EXPECT_EQ(pane.font(), c.shown);
        EXPECT_EQ(pane.document()->defaultFont(), pane.font());
        EXPECT_EQ(FirstLineHeight(pane), FirstLineHeight(edit));
        EXPECT_NE(FirstLineHeight(pane), -1);
    }
}

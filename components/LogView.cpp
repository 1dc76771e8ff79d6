/*
 * A read-only, scrollable log view that paints only the rows in sight from a list of strings. The
 * vertical scroll bar counts whole lines and the horizontal one counts pixels. PlaceAt maps a
 * viewport point through both to a line and character place; the mouse and keyboard handlers set
 * the anchor and cursor from it, and paintEvent draws the band between them. Tabs are expanded to
 * stops of kTabStop columns wherever a column is measured. Column positions assume every character
 * is as wide as "M", as in a fixed-pitch font.
 */
#include "LogView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "EditMenu.h"

namespace {

constexpr int kTabStop = 8;  // columns, as the tools that write these logs expect
constexpr int kMargin = 3;   // pixels left of the first column

int CharColumns(QChar AChar, qsizetype AColumn) {
    // A tab reaches the next multiple of kTabStop: at column 5 it spans 3 columns, at column 8 a
    // full 8. Any other character spans one.
    return AChar == u'\t' ? kTabStop - static_cast<int>(AColumn % kTabStop) : 1;
}

// The column where the character at AIndex starts, tabs expanded.
qsizetype ColumnOf(QStringView ALine, qsizetype AIndex) {
    qsizetype column = 0;
    for (qsizetype i = 0; i < AIndex && i < ALine.size(); ++i) column += CharColumns(ALine[i], column);
    return column;
}

// The character boundary nearest to a column.
qsizetype CharAtColumn(QStringView ALine, double AColumn) {
    qsizetype column = 0;
    for (qsizetype i = 0; i < ALine.size(); ++i) {
        const int width = CharColumns(ALine[i], column);
        // A point before a character's midpoint goes before that character: in "ab", column 1.4
        // falls short of 1.5, the middle of "b", so the boundary is index 1.
        if (AColumn < column + width / 2.0) return i;
        column += width;
    }
    return ALine.size();
}

QString Expanded(QStringView ALine) {
    if (!ALine.contains(u'\t')) return ALine.toString();
    QString text;
    text.reserve(ALine.size() + kTabStop);
    for (const QChar c : ALine) {
        if (c == u'\t')
            text.append(QString(CharColumns(c, text.size()), u' '));
        else
            text.append(c);
    }
    return text;
}

bool InWord(QChar AChar) {
    return AChar.isLetterOrNumber() || AChar == u'_';
}

}  // namespace

TLogView::TLogView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(1);
    UpdateScrollBars();
}

void TLogView::AppendLines(const QStringList& ALines) {
    if (ALines.isEmpty()) return;
    QScrollBar* bar = verticalScrollBar();
    // Taken before appending, since the new range raises the maximum and the test would then fail.
    const bool following = bar->value() == bar->maximum();
    FLines += ALines;
    // The widest line only grows here; Clear is the one place it resets.
    for (const QString& line : ALines) FWidest = qMax(FWidest, ColumnOf(line, line.size()));
    UpdateScrollBars();
    if (following) bar->setValue(bar->maximum());
    viewport()->update();
}

void TLogView::Clear() {
    FLines.clear();
    FWidest = 0;
    // The selection is cleared too, so no place points into a removed line.
    FAnchor = FCursor = {};
    UpdateScrollBars();
    viewport()->update();
}

QString TLogView::SelectedText() const {
    if (!HasSelection()) return {};
    const TPlace from = qMin(FAnchor, FCursor);
    const TPlace to = qMax(FAnchor, FCursor);
    if (from.Line == to.Line) return FLines[from.Line].mid(from.Char, to.Char - from.Char);
    QStringList parts{FLines[from.Line].mid(from.Char)};
    for (qsizetype line = from.Line + 1; line < to.Line; ++line) parts << FLines[line];
    parts << FLines[to.Line].left(to.Char);
    // Lines are joined with "\n" whatever the log's own line ends were. A selection ending at
    // column 0 of a line adds an empty last part, giving a trailing line break.
    return parts.join(u'\n');
}

void TLogView::SelectAll() {
    if (FLines.isEmpty()) return;
    FAnchor = {};
    FCursor = {FLines.size() - 1, FLines.last().size()};
    viewport()->update();
}

void TLogView::CopySelection() const {
    if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

void TLogView::ScrollToEnd() {
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    horizontalScrollBar()->setValue(0);
}

int TLogView::LineHeight() const {
    return qMax(1, fontMetrics().lineSpacing());
}

int TLogView::CharWidth() const {
    return qMax(1, fontMetrics().horizontalAdvance(u'M'));
}

int TLogView::VisibleLines() const {
    return qMax(1, viewport()->height() / LineHeight());
}

void TLogView::UpdateScrollBars() {
    const int visible = VisibleLines();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setPageStep(visible);
    // Example: 100 lines with 20 in sight allow values 0 to 80, so the last line can sit at the
    // bottom but no further.
    vertical->setRange(0, static_cast<int>(qMax<qsizetype>(0, FLines.size() - visible)));
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    horizontal->setSingleStep(CharWidth());
    horizontal->setPageStep(width);
    const qsizetype content = FWidest * CharWidth() + 2 * kMargin;
    // The range is the content width in pixels less the viewport's width, clamped to an int for
    // very wide lines.
    horizontal->setRange(0, static_cast<int>(qMin<qsizetype>(INT_MAX, qMax<qsizetype>(0, content - width))));
}

TLogView::TPlace TLogView::PlaceAt(const QPoint& APoint) const {
    if (FLines.isEmpty()) return {};
    const qsizetype line = verticalScrollBar()->value() + qFloor(APoint.y() / double(LineHeight()));
    // Rows above the first line map to the text's start and rows below the last line to its end,
    // so a drag outside the text still selects to an edge.
    if (line < 0) return {0, 0};
    if (line >= FLines.size()) return {FLines.size() - 1, FLines.last().size()};
    // The margin is removed and the horizontal scroll added before dividing, giving a fractional
    // column for CharAtColumn to round.
    const double column = (APoint.x() + horizontalScrollBar()->value() - kMargin) / double(CharWidth());
    return {line, CharAtColumn(FLines[line], column)};
}

void TLogView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette& colours = palette();
    const int height = LineHeight();
    const int width = CharWidth();
    const int ascent = fontMetrics().ascent();
    const int left = kMargin - horizontalScrollBar()->value();
    const qsizetype first = verticalScrollBar()->value();
    // Two extra rows cover a partly shown line at the bottom and the remainder of the integer
    // division.
    const qsizetype last = qMin(FLines.size(), first + viewport()->height() / height + 2);
    const TPlace from = qMin(FAnchor, FCursor);
    const TPlace to = qMax(FAnchor, FCursor);
    for (qsizetype line = first; line < last; ++line) {
        const QString& text = FLines[line];
        const QString shown = Expanded(text);
        const int top = static_cast<int>(line - first) * height;
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(left, top + ascent, shown);
        if (!HasSelection() || line < from.Line || line > to.Line) continue;
        const qsizetype start = line == from.Line ? ColumnOf(text, from.Char) : 0;
        // A selection going on past the line's end shows one column for its line break.
        const qsizetype end = line == to.Line ? ColumnOf(text, to.Char) : ColumnOf(text, text.size()) + 1;
        if (end <= start) continue;
        // Selected rows are drawn twice: first normally, then in highlight colours clipped to the
        // band, so the text keeps its glyphs while changing colour mid-line.
        const QRect band(left + static_cast<int>(start) * width, top, static_cast<int>(end - start) * width, height);
        painter.fillRect(band, colours.brush(QPalette::Highlight));
        painter.save();
        painter.setClipRect(band);
        painter.setPen(colours.color(QPalette::HighlightedText));
        painter.drawText(left, top + ascent, shown);
        painter.restore();
    }
}

void TLogView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TLogView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) UpdateScrollBars();
}

void TLogView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    FCursor = PlaceAt(event->position().toPoint());
    // Shift keeps the old anchor, and so extends the selection to the click.
    if (!(event->modifiers() & Qt::ShiftModifier)) FAnchor = FCursor;
    viewport()->update();
}

void TLogView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint point = event->position().toPoint();
    // Dragging past an edge brings the next line or columns into sight.
    if (point.y() < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (point.y() > viewport()->height()) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (point.x() < 0) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (point.x() > viewport()->width()) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The place is taken after scrolling, so the cursor follows the newly shown text.
    FCursor = PlaceAt(point);
    viewport()->update();
}

void TLogView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || FLines.isEmpty()) return;
    const TPlace place = PlaceAt(event->position().toPoint());
    const QString& text = FLines[place.Line];
    qsizetype start = place.Char;
    qsizetype end = place.Char;
    while (start > 0 && InWord(text[start - 1])) --start;
    while (end < text.size() && InWord(text[end])) ++end;
    FAnchor = {place.Line, start};
    FCursor = {place.Line, end};
    viewport()->update();
}

void TLogView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) return CopySelection();
    if (event->matches(QKeySequence::SelectAll)) return SelectAll();
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Home:
            if (control) vertical->setValue(0);
            // Home always goes to the first column; with Control it also goes to the first line.
            horizontal->setValue(0);
            return;
        case Qt::Key_End:
            if (control)
                vertical->setValue(vertical->maximum());
            else
                horizontal->setValue(horizontal->maximum());
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);  // arrows and pages scroll
    }
}

void TLogView::contextMenuEvent(QContextMenuEvent* event) {
    PopupEditMenu(*this, event->globalPos(),
                  {{TEditAction::Copy, HasSelection(), [this] { CopySelection(); }},
                   {TEditAction::SelectAll, !FLines.isEmpty(), [this] { SelectAll(); }}});
}

// Painting reads the scroll bar values directly, so a full repaint replaces the default pixel
// scroll.
void TLogView::scrollContentsBy(int, int) {
    viewport()->update();
}

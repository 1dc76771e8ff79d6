// components/LogView.h — a read-only view of a log that grows by whole lines. It paints only the
// lines in sight, so taking a line costs a list append where a text document lays out each line it
// receives: a statistics run of tens of thousands of lines is shown as fast as it comes.
#pragma once
#include <QAbstractScrollArea>
#include <QStringList>

class TLogView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TLogView(QWidget* parent = nullptr);

    const QStringList& Lines() const { return FLines; }
    // Lines without line breaks. A view showing its last line keeps showing the last one.
    void AppendLines(const QStringList& ALines);
    void Clear();

    QString SelectedText() const;
    void SelectAll();
    void CopySelection() const;  // to the clipboard; nothing without a selection
    void ScrollToEnd();          // the last line at the bottom, from its first column

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // A place between two characters: the line and the character index within it.
    struct TPlace {
        qsizetype Line = 0;
        qsizetype Char = 0;
        auto operator<=>(const TPlace&) const = default;
    };

    int LineHeight() const;
    int CharWidth() const;
    int VisibleLines() const;
    void UpdateScrollBars();
    TPlace PlaceAt(const QPoint& APoint) const;  // a viewport point, clamped to the text
    bool HasSelection() const { return FAnchor != FCursor; }

    QStringList FLines;
    qsizetype FWidest = 0;  // the widest line's columns, tabs expanded
    TPlace FAnchor;         // the selection runs between the anchor and the cursor
    TPlace FCursor;
};

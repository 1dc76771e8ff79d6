// components/bsToolBar.h — a tool bar with an outer and an inner edge, each lowered, raised or none,
// and a flat look in which a button shows its frame only while pointed at. A disabled button's
// caption stays readable on whatever colour the bar takes.
#pragma once
#include <QToolBar>

enum class TToolBarEdge { None, Lowered, Raised };

class TbsToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit TbsToolBar(QWidget* parent = nullptr);

    TToolBarEdge BorderInner() const { return FBorderInner; }
    void SetBorderInner(TToolBarEdge value);
    TToolBarEdge BorderOuter() const { return FBorderOuter; }
    void SetBorderOuter(TToolBarEdge value);
    // Every button takes the look, also one added later.
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void actionEvent(QActionEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void EdgesChanged();  // each edge takes one pixel of the bar's margin
    void ApplyFlat();
    // Disabled text in the tone halfway between the bar's text and its colour: greyed out, yet
    // never the light grey that vanishes on a coloured bar.
    void KeepDisabledTextReadable();

    TToolBarEdge FBorderInner = TToolBarEdge::None;
    TToolBarEdge FBorderOuter = TToolBarEdge::None;
    bool FFlat = true;
};

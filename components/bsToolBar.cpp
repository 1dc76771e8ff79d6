/*
 * Draws an optional outer and inner one-pixel shaded edge around a QToolBar, reserves one margin
 * pixel for each, and keeps every tool button's auto-raise in step with the flat setting,
 * including buttons added later. Each setter returns early on an unchanged value, then recomputes
 * margins or re-applies the flat look. The disabled text colour is set at construction and again
 * on every palette change.
 */
#include "bsToolBar.h"

#include <qdrawutil.h>
#include <QActionEvent>
#include <QPainter>
#include <QToolButton>

TbsToolBar::TbsToolBar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    // No palette change has arrived yet, so the disabled colours are set here once.
    KeepDisabledTextReadable();
}

void TbsToolBar::SetBorderInner(TToolBarEdge value) {
    if (value == FBorderInner) return;
    FBorderInner = value;
    EdgesChanged();
}

void TbsToolBar::SetBorderOuter(TToolBarEdge value) {
    if (value == FBorderOuter) return;
    FBorderOuter = value;
    EdgesChanged();
}

void TbsToolBar::SetFlat(bool value) {
    if (value == FFlat) return;
    FFlat = value;
    ApplyFlat();
}

void TbsToolBar::EdgesChanged() {
    // Each edge that is not None adds one pixel: both set gives a 2-pixel margin on every side,
    // one gives 1, none gives 0.
    const int width = (FBorderOuter != TToolBarEdge::None) + (FBorderInner != TToolBarEdge::None);
    setContentsMargins(width, width, width, width);
    update();
}

void TbsToolBar::ApplyFlat() {
    for (QAction* action : actions())
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action))) button->setAutoRaise(FFlat);
}

void TbsToolBar::paintEvent(QPaintEvent* event) {
    QToolBar::paintEvent(event);
    QPainter painter(this);
    QRect edge = rect();
    // The outer edge is drawn on the bar's rectangle and the inner one pixel inside it; with the
    // outer edge None, the inner takes the outer rectangle.
    for (const TToolBarEdge e : {FBorderOuter, FBorderInner}) {
        if (e == TToolBarEdge::None) continue;
        qDrawShadeRect(&painter, edge, palette(), e == TToolBarEdge::Lowered, 1);
        edge.adjust(1, 1, -1, -1);
    }
}

void TbsToolBar::actionEvent(QActionEvent* event) {
    QToolBar::actionEvent(event);
    // The base class has made the action's button by now, so widgetForAction finds it; widgets
    // that are not tool buttons are left alone.
    if (event->type() == QEvent::ActionAdded)
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(event->action()))) button->setAutoRaise(FFlat);
}

void TbsToolBar::changeEvent(QEvent* event) {
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) KeepDisabledTextReadable();
}

void TbsToolBar::KeepDisabledTextReadable() {
    QPalette colours = palette();
    const QColor text = colours.color(QPalette::Active, QPalette::ButtonText);
    const QColor back = colours.color(QPalette::Active, QPalette::Button);
    // Each channel is the integer mean: black text on a (240,240,240) face gives (120,120,120).
    const QColor between((text.red() + back.red()) / 2, (text.green() + back.green()) / 2,
                         (text.blue() + back.blue()) / 2);
    bool changed = false;
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText}) {
        if (colours.color(QPalette::Disabled, role) == between) continue;
        colours.setColor(QPalette::Disabled, role, between);
        changed = true;
    }
    if (changed) setPalette(colours);  // the change comes back here and finds nothing to do
}

/*
 * Implements a status bar whose panels live in a list the bar owns, while the bar lays them out,
 * paints them and hit-tests them. A panel setter either repaints its own part (Refresh) or asks
 * the bar to recompute every width and part rectangle (Relayout). UpdatePanels writes the fitted
 * and shared widths back into the panels, moves embedded controls and repaints. FParts, one
 * rectangle per laid-out panel, drives painting, hints, mouse hit tests and control placement. It
 * must be rebuilt after any change to panels, images, font, size or grip.
 */
#include "bsStatusBar.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QSizeGrip>
#include <QToolTip>
#include <stdexcept>

// ---- TStatusPanelPro

int TStatusPanelPro::Index() const {
    // Searches by identity; a panel no longer in its bar's list gives -1.
    for (int i = 0; i < FBar->FPanels.Count(); ++i)
        if (FBar->FPanels.Items(i) == this) return i;
    return -1;
}

void TStatusPanelPro::Refresh() {
    FBar->RefreshPanel(Index());
}

void TStatusPanelPro::Relayout() {
    FBar->UpdatePanels();
}

void TStatusPanelPro::RelayoutIfAutoWidth() {
    // Only an auto-width panel's width depends on text, font, image and indent, so only it needs a
    // full relayout; any other panel just repaints its part.
    if (FAutoWidth)
        Relayout();
    else
        Refresh();
}

void TStatusPanelPro::SetAlignment(TAlignment value) {
    FAlignment = value;
    Refresh();
}

void TStatusPanelPro::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    if (value) {
        FAutoWidth = false;
        Relayout();
        return;
    }
    // When AutoSize goes off, FWidth still holds the last shared width that UpdatePanels wrote
    // back, now clamped to MinWidth..MaxWidth; a share of 120 with MaxWidth 100 becomes 100, and
    // MaxWidth wins if MinWidth exceeds it.
    const int clamped = std::min(std::max(FWidth, FMinWidth), FMaxWidth);
    if (clamped == FWidth) return;
    FWidth = clamped;
    Relayout();
}

void TStatusPanelPro::SetAutoWidth(bool value) {
    if (value == FAutoWidth) return;
    FAutoWidth = value;
    // Turning AutoWidth off keeps the last fitted width, so nothing moves.
    if (!value) return;
    FAutoSize = false;
    Relayout();
}

void TStatusPanelPro::SetBevel(TStatusPanelBevel value) {
    FBevel = value;
    Refresh();
}

TColor TStatusPanelPro::Color() const {
    return FParentColor ? FBar->Color() : FColor;
}

void TStatusPanelPro::SetColor(TColor value) {
    FColor = value;
    FParentColor = false;
    Refresh();
}

void TStatusPanelPro::SetParentColor(bool value) {
    // Copies the bar's colour before inheritance stops, so the panel looks unchanged until a
    // colour is set.
    if (!value) FColor = FBar->Color();
    FParentColor = value;
    Refresh();
}

void TStatusPanelPro::SetControl(QWidget* value) {
    if (value == FControl) return;
    FControl = value;
    if (!value) return;
    // Any other panel holding the same widget drops it first, so a control belongs to at most one
    // panel; setting null above only forgets the widget and leaves it as a visible child of the
    // bar.
    FBar->ReleaseControl(value, this);
    value->setParent(FBar);
    value->show();
    FBar->PlaceControls();
}

QFont TStatusPanelPro::Font() const {
    return FParentFont ? FBar->font() : FFont;
}

void TStatusPanelPro::SetFont(const QFont& value) {
    FFont = value;
    FParentFont = false;
    RelayoutIfAutoWidth();
}

void TStatusPanelPro::SetParentFont(bool value) {
    if (!value) FFont = FBar->font();
    FParentFont = value;
    RelayoutIfAutoWidth();
}

void TStatusPanelPro::SetImageIndex(int value) {
    FImageIndex = value;
    RelayoutIfAutoWidth();
}

void TStatusPanelPro::SetIndent(int value) {
    FIndent = value;
    RelayoutIfAutoWidth();
}

void TStatusPanelPro::SetMaxWidth(int value) {
    if (value == FMaxWidth) return;
    FMaxWidth = value;
    // A fixed panel wider than the new limit shrinks to it, and an auto-width panel is refitted
    // because ComputePanelWidths clamps it; an AutoSize share ignores the limits, so that panel is
    // left alone.
    if (!FAutoSize && FWidth > value) {
        FWidth = value;
        Relayout();
    } else if (FAutoWidth) {
        Relayout();
    }
}

void TStatusPanelPro::SetMinWidth(int value) {
    if (value == FMinWidth) return;
    FMinWidth = value;
    // The same rule as SetMaxWidth, for the lower limit.
    if (!FAutoSize && FWidth < value) {
        FWidth = value;
        Relayout();
    } else if (FAutoWidth) {
        Relayout();
    }
}

void TStatusPanelPro::SetStyle(TStatusPanelStyle value) {
    FStyle = value;
    Refresh();
}

void TStatusPanelPro::SetText(const QString& value) {
    if (value == FText) return;
    FText = value;
    RelayoutIfAutoWidth();
}

void TStatusPanelPro::SetWidth(int value) {
    // Auto panels get their width from the layout, so a manual width is dropped; otherwise it is
    // clamped, e.g. MinWidth 20, MaxWidth 100 and 150 give 100.
    if (FAutoSize || FAutoWidth) return;
    if (value < FMinWidth)
        value = FMinWidth;
    else if (value > FMaxWidth)
        value = FMaxWidth;
    if (value == FWidth) return;
    FWidth = value;
    Relayout();
}

// ---- TStatusPanelsPro

TStatusPanelPro* TStatusPanelsPro::Add() {
    FItems.push_back(std::make_unique<TStatusPanelPro>(FBar));
    // Relayouts at once so the new panel gets a part.
    FBar->UpdatePanels();
    return FItems.back().get();
}

TStatusPanelPro* TStatusPanelsPro::Items(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range(QString::fromUtf8("Índice de lista fora dos limites (%1)").arg(index).toStdString());
    return FItems[index].get();
}

void TStatusPanelsPro::Delete(int index) {
    TStatusPanelPro* panel = Items(index);
    // A press recorded in FMousePanel would otherwise call into the deleted panel on release.
    if (FBar->FMousePanel == panel) FBar->FMousePanel = nullptr;
    FItems.erase(FItems.begin() + index);
    FBar->UpdatePanels();
}

void TStatusPanelsPro::Clear() {
    FBar->FMousePanel = nullptr;
    FItems.clear();
    FBar->UpdatePanels();
}

// ---- TbsStatusBar

TbsStatusBar::TbsStatusBar(QWidget* parent) : QWidget(parent), FGrip(new QSizeGrip(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The height is fixed, and the tooltip font matches UseSystemFont's default; the grip stays
    // hidden until a show or resize checks whether the window can be resized.
    setFixedHeight(19);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFont(QToolTip::font());
    FGrip->hide();
    UpdatePanels();
}

TbsStatusBar::~TbsStatusBar() = default;

void TbsStatusBar::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    update();
}

void TbsStatusBar::SetImages(const QList<QPixmap>& value) {
    FImages = value;
    for (int i = 0; i < FPanels.Count(); ++i)
        if (FPanels.Items(i)->AutoWidth() && FPanels.Items(i)->ImageIndex() >= 0) return UpdatePanels();
    update();
}

int TbsStatusBar::ImageWidth() const {
    // Every image is taken to be as wide as the first; an empty list gives 0, so no panel reserves
    // image room.
    return FImages.isEmpty() ? 0 : FImages.first().deviceIndependentSize().toSize().width();
}

void TbsStatusBar::SetSimplePanel(bool value) {
    if (value == FSimplePanel) return;
    FSimplePanel = value;
    UpdatePanels();
}

void TbsStatusBar::SetSimpleText(const QString& value) {
    if (value == FSimpleText) return;
    FSimpleText = value;
    if (FSimplePanel) update();
}

void TbsStatusBar::SetSizeGrip(bool value) {
    if (value == FSizeGrip) return;
    FSizeGrip = value;
    UpdateSizeGrip();
    UpdatePanels();
}

void TbsStatusBar::SetUseSystemFont(bool value) {
    FUseSystemFont = value;
    if (value) setFont(QToolTip::font());
}

void TbsStatusBar::UpdatePanels() {
    // Only the first kMaxParts panels get a part; the rest keep their widths and have no
    // rectangle.
    const int n = std::min(FPanels.Count(), kMaxParts);
    QList<TPanelWidth> inputs;
    for (int i = 0; i < n; ++i) {
        const TStatusPanelPro* p = FPanels.Items(i);
        const bool image = p->FImageIndex >= 0 && p->FImageIndex < FImages.size();
        inputs << TPanelWidth{p->FAutoSize, p->FAutoWidth,
                              p->FWidth,    p->FMinWidth,
                              p->FMaxWidth, p->FAutoWidth ? QFontMetrics(p->Font()).horizontalAdvance(p->FText) : 0,
                              p->FIndent,   image ? ImageWidth() : 0};
    }
    const QList<int> widths = ComputePanelWidths(inputs, width(), FSizeGrip);
    for (int i = 0; i < n; ++i)
        if (inputs[i].AutoSize || inputs[i].AutoWidth) FPanels.Items(i)->FWidth = widths[i];
    // With no panels PartEdges gives only the closing edge, so FParts holds one rectangle over the
    // whole bar, which PanelRect never hands out; the last part always runs to the bar's right
    // end, whatever its panel's width.
    FParts = FSimplePanel ? QList<QRect>{rect()} : PartRects(PartEdges(widths), size());
    PlaceControls();
    update();
}

void TbsStatusBar::RefreshPanel(int index) {
    const QRect part = PanelRect(index);
    if (!part.isEmpty()) update(part);
}

QRect TbsStatusBar::PanelRect(int index) const {
    // In simple mode no panel owns a part, so hints, clicks and menus fall back to the bar and
    // controls get no room.
    if (FSimplePanel || FPanels.Count() == 0 || index < 0 || index >= FParts.size()) return {};
    return FParts.at(index);
}

TStatusPanelPro* TbsStatusBar::PanelAt(const QPoint& point) const {
    for (int i = 0; i < FPanels.Count(); ++i)
        if (PanelRect(i).contains(point)) return FPanels.Items(i);
    return nullptr;
}

void TbsStatusBar::PlaceControls() {
    for (int i = 0; i < FPanels.Count(); ++i) {
        QWidget* control = FPanels.Items(i)->Control();
        if (!control) continue;
        const QRect part = PanelRect(i);
        // A panel without a part gets a zero-size rectangle; the others sit 1 px inside their
        // bevel.
        control->setGeometry(part.isEmpty() ? QRect() : part.adjusted(1, 1, -1, -1));
    }
}

void TbsStatusBar::ReleaseControl(QWidget* control, const TStatusPanelPro* keeper) {
    for (int i = FPanels.Count() - 1; i >= 0; --i) {
        TStatusPanelPro* panel = FPanels.Items(i);
        if (panel != keeper && panel->FControl == control) panel->FControl = nullptr;
    }
}

void TbsStatusBar::UpdateSizeGrip() {
    // The grip shows only where the window can be resized; the room for it is kept regardless.
    const QWidget* host = window();
    // A bar that is its own window never shows the grip, and neither does one whose window has
    // equal minimum and maximum sizes.
    const bool resizable = host != this && host->minimumSize() != host->maximumSize();
    FGrip->setVisible(FSizeGrip && resizable);
    FGrip->setGeometry(width() - kSizeGripRoom, height() - kSizeGripRoom, kSizeGripRoom, kSizeGripRoom);
}

void TbsStatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Widths depend on width(), so parts are rebuilt before the grip moves to the new corner.
    UpdatePanels();
    UpdateSizeGrip();
}

void TbsStatusBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdateSizeGrip();
}

void TbsStatusBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Fitted widths are measured with the font, so a font change relayouts.
    if (event->type() == QEvent::FontChange) UpdatePanels();
}

void TbsStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(FColor));
    // An empty bar draws one lowered bevel and nothing more; a simple bar also writes SimpleText
    // and keeps the grip's room free on the right even when SizeGrip is off.
    if (FSimplePanel || FPanels.Count() == 0) {
        PaintBevel(painter, rect(), pbLowered);
        if (!FSimplePanel) return;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(3, 0, -kSizeGripRoom, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FSimpleText);
        return;
    }
    for (int i = 0; i < FParts.size(); ++i) {
        // Here FParts has one entry per laid-out panel, so Items(i) stays in range.
        TStatusPanelPro* panel = FPanels.Items(i);
        PaintBevel(painter, FParts[i], panel->Bevel());
        QRect item = FParts[i].adjusted(1, 1, -1, -1);
        // The last item gives up the grip's room so its content never lies under the grip.
        if (FSizeGrip && i == FParts.size() - 1) item.setWidth(std::max(0, item.width() - kSizeGripRoom));
        painter.save();
        // Clipping keeps each panel's drawing inside its own item.
        painter.setClipRect(item);
        painter.setFont(font());
        PaintPanel(painter, panel, item);
        painter.restore();
    }
}

void TbsStatusBar::PaintBevel(QPainter& painter, const QRect& part, TStatusPanelBevel bevel) const {
    if (bevel == pbNone || part.isEmpty()) return;
    const QColor shadow = ColorToQColor(clBtnShadow);
    const QColor light = ColorToQColor(clBtnHighlight);
    painter.setPen(bevel == pbLowered ? shadow : light);
    // Lowered puts shadow on the top and left and light on the bottom and right; raised swaps the
    // two.
    painter.drawPolyline(QPolygon({part.bottomLeft(), part.topLeft(), part.topRight()}));
    painter.setPen(bevel == pbLowered ? light : shadow);
    painter.drawPolyline(QPolygon({part.bottomLeft(), part.bottomRight(), part.topRight()}));
}

void TbsStatusBar::PaintPanel(QPainter& painter, TStatusPanelPro* panel, const QRect& rect) {
    // An owner-draw panel with no OnDrawPanel handler falls back to the normal drawing.
    if (panel->Style() == psOwnerDraw && OnDrawPanel) {
        OnDrawPanel(this, panel, painter, rect);
        return;
    }
    const bool image = panel->ImageIndex() >= 0 && panel->ImageIndex() < FImages.size();
    const int imageWidth = image ? ImageWidth() : 0;
    const QFontMetrics metrics(panel->Font());
    const TPanelContent at = PanelContentLayout(panel->Alignment(), rect, panel->Indent(), imageWidth,
                                                metrics.horizontalAdvance(panel->Text()));
    painter.fillRect(rect, ColorToQColor(panel->Color()));
    if (image) {
        const QPixmap& picture = FImages.at(panel->ImageIndex());
        const int height = picture.deviceIndependentSize().toSize().height();
        painter.drawPixmap(at.ImageX, rect.top() + (rect.height() - height) / 2, picture);
    }
    if (panel->Text().isEmpty()) return;
    painter.setFont(panel->Font());
    painter.setPen(palette().color(QPalette::WindowText));
    const int y = rect.top() + (rect.height() - metrics.height()) / 2;
    // The text rectangle is one pixel wider than the text and does not clip, while the painter's
    // clip to the item still cuts long text.
    painter.drawText(QRect(at.TextX, y, metrics.horizontalAdvance(panel->Text()) + 1, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, panel->Text());
}

bool TbsStatusBar::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const TStatusPanelPro* panel = PanelAt(help->pos());
    // The panel's own hint comes first, then the bar's tool tip.
    const QString hint = panel && !panel->Hint().isEmpty() ? panel->Hint() : toolTip();
    if (hint.isEmpty()) {
        QToolTip::hideText();
        // With no hint any shown tip is hidden; the event still counts as handled.
        event->ignore();
    } else {
        // Passing the part rectangle makes the tip close once the pointer leaves that part.
        QToolTip::showText(help->globalPos(), hint, this, panel ? PanelRect(panel->Index()) : rect());
    }
    return true;
}

void TbsStatusBar::mousePressEvent(QMouseEvent* event) {
    FMousePanel = PanelAt(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void TbsStatusBar::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // Only a left-button release inside the bar counts; the panel is the one under the press, so a
    // press on one part and a release on another fires the first.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    if (FMousePanel && FMousePanel->OnClick)
        FMousePanel->OnClick(FMousePanel);
    else
        emit clicked();
}

void TbsStatusBar::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click hit-tests again and fires for any button.
    FMousePanel = PanelAt(event->position().toPoint());
    QWidget::mouseDoubleClickEvent(event);
    if (FMousePanel && FMousePanel->OnDblClick)
        FMousePanel->OnDblClick(FMousePanel);
    else
        emit doubleClicked();
}

void TbsStatusBar::contextMenuEvent(QContextMenuEvent* event) {
    const TStatusPanelPro* panel = PanelAt(event->pos());
    if (panel && panel->PopupMenu())
        panel->PopupMenu()->popup(event->globalPos());
    else
        QWidget::contextMenuEvent(event);
}

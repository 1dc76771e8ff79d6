/*
 * Gathers the shots and renders each one as a single picture. RenderShot builds and shows the
 * window through ShowShot, then Picture draws every visible top-level window onto one
 * desktop-coloured image, then HideOthers hides the extras. The shot's window itself is owned by
 * RenderShot and destroyed as it returns.
 */
#include "ShotRegistry.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

namespace {

constexpr QPoint kWindowPlace(24, 24);
const QColor kDesktop(0x5B, 0x6E, 0x7F);

// Windows in the order they stack: the shot's own, then dialogs, then pop-ups on top.
int StackRank(const QWidget* w, const QWidget* root) {
    if (w == root) return 0;
    return w->windowType() == Qt::Popup ? 2 : 1;
}

}  // namespace

const std::vector<TShot>& Shots() {
    // The list is built once, on the first call; the order of the Add calls below is the order of
    // Shots().
    static const std::vector<TShot> shots = [] {
        std::vector<TShot> all;
        AddComponentShots(all);
        AddFormShots(all);
        AddMainWindowShots(all);
        AddConsoleShots(all);
        AddRegistrationShots(all);
        AddEditorShots(all);
        AddToolShots(all);
        AddUserShots(all);
        AddMaintenanceShots(all);
        AddPickerShots(all);
        return all;
    }();
    return shots;
}

std::unique_ptr<QWidget> ShowShot(const TShot& shot) {
    std::unique_ptr<QWidget> window = shot.build();
    window->move(kWindowPlace);
    window->show();
    window->activateWindow();
    // Handles the events queued by showing before afterShow acts, and again after it, so the
    // window is drawn in its final state.
    QApplication::processEvents();
    if (shot.afterShow) shot.afterShow(*window);
    QApplication::processEvents();
    return window;
}

QImage Picture(const QWidget& window, const TInspect& inspect) {
    std::vector<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown.push_back(w);
    // A stable sort keeps Qt's own order among windows of the same rank.
    std::stable_sort(shown.begin(), shown.end(),
                     [&](const QWidget* a, const QWidget* b) { return StackRank(a, &window) < StackRank(b, &window); });
    QRect bounds;
    for (const QWidget* w : shown) bounds |= w->geometry();
    // Leaves a desktop margin of kWindowPlace on every side: a 400x300 window at (24,24) gives
    // bounds (0,0) to 448x348, so it is drawn back at (24,24).
    bounds.adjust(-kWindowPlace.x(), -kWindowPlace.y(), kWindowPlace.x(), kWindowPlace.y());

    QImage image(bounds.size(), QImage::Format_RGB32);
    image.fill(kDesktop);
    QPainter painter(&image);
    for (QWidget* w : shown) painter.drawPixmap(w->geometry().topLeft() - bounds.topLeft(), w->grab());
    painter.end();
    if (inspect) inspect(shown);
    return image;
}

void HideOthers(const QWidget& window) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible()) w->hide();
}

QImage RenderShot(const TShot& shot, const TInspect& inspect) {
    const std::unique_ptr<QWidget> window = ShowShot(shot);
    QImage image = Picture(*window, inspect);
    HideOthers(*window);
    return image;
}

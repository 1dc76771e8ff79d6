// tools/shots/ShotRegistry.h — the windows quarvel-shots renders: each shot is a name and a
// function that builds the window in the state to show. Each area of the program adds its shots in
// a function of its own, called from Shots().
#pragma once
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

struct TShot {
    QString name;  // the PNG file's name, without ".png"
    // Builds the window and everything it owns; it is shown before the picture is taken, and
    // `afterShow` (when set) then brings it into the state to show (opens a menu, a picker).
    std::function<std::unique_ptr<QWidget>()> build;
    std::function<void(QWidget& window)> afterShow;
};

// Every registered shot, in the order the areas add them.
const std::vector<TShot>& Shots();

// The main window under a theme (a key of the theme menu), on a fresh start or with the database
// "Vendas" opened embedded at its start, filled with an object of every kind when asked.
std::unique_ptr<QWidget> MainWindow(const QString& theme, bool open, bool objects = false);

// The areas' registrations.
void AddComponentShots(std::vector<TShot>& shots);
void AddConsoleShots(std::vector<TShot>& shots);
void AddFormShots(std::vector<TShot>& shots);
void AddMainWindowShots(std::vector<TShot>& shots);
void AddMaintenanceShots(std::vector<TShot>& shots);
void AddPickerShots(std::vector<TShot>& shots);
void AddRegistrationShots(std::vector<TShot>& shots);
void AddEditorShots(std::vector<TShot>& shots);
void AddToolShots(std::vector<TShot>& shots);
void AddUserShots(std::vector<TShot>& shots);

using TInspect = std::function<void(const std::vector<QWidget*>& shown)>;

// Builds the shot's window, shows it at its place and brings it into the state to show.
std::unique_ptr<QWidget> ShowShot(const TShot& shot);
// Draws every window shown (the shot's window, then its dialogs and pop-ups) at their places on one
// picture, as they would stand on a screen. Those windows are given to inspect, when set, while they
// are still shown.
QImage Picture(const QWidget& window, const TInspect& inspect = {});
// Hides the windows shown beside the shot's own, so none of them lingers into the next shot.
void HideOthers(const QWidget& window);
// ShowShot, Picture, HideOthers.
QImage RenderShot(const TShot& shot, const TInspect& inspect = {});

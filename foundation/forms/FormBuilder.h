// foundation/forms/FormBuilder.h — what a form's layout and event code is written with, so that its
// buildLayout reads as a list of controls: named controls with their kind, tag and hint, the SQL code
// editor, tool buttons, and events connected so that what their step raises is shown in an error
// box instead of crossing the event loop.
#pragma once
#include <QFont>
#include <QObject>
#include <QString>
#include <QStyle>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <utility>

#include "Colors.h"
#include "ControlKind.h"
#include "Guarded.h"

class QAction;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QToolBar;
class QToolButton;
class QWidget;
class QsciScintilla;
class TDataSource;
class TbsDBNavigator;
class TbzDBGrid;
class TfFormPadrao;
class TfdmPxo;

// What the layout code says of one control: its objectName, and the kind, tag and hint that the
// themes and the field checks read.
struct TControlName {
    TControlName(const QString& name, TControlKind kind = TControlKind::None, int tag = 0, const QString& hint = {})
        : name(name), kind(kind), tag(tag), hint(hint) {}
    QString name;
    TControlKind kind;
    int tag;
    QString hint;
};

// A new W under parent, named and marked; the constructor's own arguments come first, as Qt's
// widgets take them: Named<QCheckBox>(bar, {"chkCommit", K::RzCheckBox}, "Commit").
template <typename W, typename... Args>
W* Named(QWidget* parent, const TControlName& control, Args&&... args) {
    auto* widget = new W(std::forward<Args>(args)..., parent);
    widget->setObjectName(control.name);
    SetControl(widget, control.kind, control.tag, control.hint);
    return widget;
}

namespace FormRows {
QLabel* PlainLabel(QGridLayout& grid, const QString& text);
QHBoxLayout* AddRow(QGridLayout& grid, QLabel* label, std::initializer_list<QWidget*> widgets, int columnSpan = 1);
}  // namespace FormRows

// A row of a grid of fields, below the rows it holds: the label in column 0 and the widgets in
// column 1. One widget fills the column; several stand side by side with what is left of the width
// at their right, a label among them starting a field of its own a little apart from the one
// before. The label is a plain one on the grid's widget, or one the form made and named. Gives the
// layout of several widgets (null for one), for what the form adds to the row.
template <typename... W>
QHBoxLayout* Row(QGridLayout& grid, const QString& label, W*... widgets) {
    return FormRows::AddRow(grid, FormRows::PlainLabel(grid, label), {static_cast<QWidget*>(widgets)...});
}
template <typename... W>
QHBoxLayout* Row(QGridLayout& grid, QLabel* label, W*... widgets) {
    return FormRows::AddRow(grid, label, {static_cast<QWidget*>(widgets)...});
}
// The same row on a grid whose other rows place widgets past column 1: its widgets reach the grid's
// right edge. A plain Row keeps to column 1, so that what a form places in the columns beside it
// stays clear of it.
template <typename... W>
QHBoxLayout* WideRow(QGridLayout& grid, const QString& label, W*... widgets) {
    return FormRows::AddRow(grid, FormRows::PlainLabel(grid, label), {static_cast<QWidget*>(widgets)...}, -1);
}

// The SQL code editor: the data module's SQL highlighter, line numbers and the code
// editors' monospaced font. The read-only one shows text to read and copy, never to type.
QsciScintilla* SqlEditor(QWidget* parent, const QString& name, TfdmPxo& dm);
QsciScintilla* ReadOnlySqlEditor(QWidget* parent, const QString& name, TfdmPxo& dm);

// The tint of every other row of a list grid.
constexpr TColor kZebraColor = 16775416;

// A list grid: alternate rows tinted and rows 17 pixels high, as every list of objects and rows shows.
TbzDBGrid* ListGrid(QWidget* parent, const QString& name);

// A navigator over an editor's list: first, prior, next and last only, with their hints.
TbsDBNavigator* ListNavigator(QWidget* parent, const QString& name, TDataSource& list);

// The grid's stored layout under the key. Under a key seen for the first time the columns take the
// widths their fields declare, whatever they showed before, and that becomes its stored layout.
void RestoreGridLayout(TfFormPadrao& form, TbzDBGrid& grid, const QString& key);
// Runs save whenever the user changed the grid's columns: a resize or move on its titles, or the
// column chooser.
void WatchGridLayout(TbzDBGrid& grid, std::function<void()> save);

// The font of code and DDL shown as plain text (the SQL editors keep their own); -1 keeps the
// application's size.
QFont CodeFont(int pointSize = -1);

// A flat tool button with the style's glyph; its hint is both its tool tip and its "hint".
QToolButton* ToolButton(QWidget* parent, const QString& name, const QString& hint, QStyle::StandardPixmap glyph,
                        int glyphSize = 22);

// An item of a tool bar with the style's glyph, its hint as its text and tool tip.
QAction* ToolAction(QToolBar& bar, const QString& name, const QString& hint, QStyle::StandardPixmap glyph);

// Runs the step under Guarded with the busy cursor shown while it runs: an error it raises is shown
// once the cursor is back. False when the step raised.
bool GuardedBusy(const std::function<void()>& step);

namespace FormEvents {
// The step called with the signal's arguments, or with fewer of them as a slot may be, inside run.
template <typename Step>
auto Wrapped(Step step, bool (*run)(const std::function<void()>&)) {
    return [ step = std::move(step),
             run ]<typename... A>(const A&... args) requires std::invocable<const Step&, const A&...> {
        run([&] { step(args...); });
    };
}
}  // namespace FormEvents

// Connects an event to its step, run under Guarded; the connection ends with context.
template <typename Sender, typename Signal, typename Step>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, const QObject* context, Step step) {
    return QObject::connect(sender, signal, context, FormEvents::Wrapped(std::move(step), &Guarded));
}

// The same for a step that reaches the database: it shows the busy cursor until it ends.
template <typename Sender, typename Signal, typename Step>
QMetaObject::Connection ConnectBusy(Sender* sender, Signal signal, const QObject* context, Step step) {
    return QObject::connect(sender, signal, context, FormEvents::Wrapped(std::move(step), &GuardedBusy));
}

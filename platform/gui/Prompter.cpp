/*
 * The convenience calls (confirm, message, warning and the rest) all funnel into ask(kind, ...),
 * which titles and shortens the text before calling the virtual ask(Message). prompter() returns a
 * prompter installed on PrompterHook, else one static QtPrompter, and checks the hook on each
 * call. QtPrompter shows Qt message boxes and pickers, modal over the active window. Its Build*
 * helpers return them unshown so tests can inspect them. ScriptedPrompter records every message,
 * picker and print job and answers from queues.
 */
#include "Prompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPrinter>
#include <QTextDocument>
#include <QTreeView>
#include <stdexcept>

#include "VersionInfo.h"

// Buttons are cast straight between Prompter::Button and QMessageBox::StandardButton in
// BuildMessageBox and QtPrompter::ask; this check stops the build if any of the eleven values
// stops matching.
static_assert(int(Prompter::Ok) == int(QMessageBox::Ok) && int(Prompter::Yes) == int(QMessageBox::Yes) &&
              int(Prompter::YesToAll) == int(QMessageBox::YesToAll) && int(Prompter::No) == int(QMessageBox::No) &&
              int(Prompter::NoToAll) == int(QMessageBox::NoToAll) && int(Prompter::Abort) == int(QMessageBox::Abort) &&
              int(Prompter::Retry) == int(QMessageBox::Retry) && int(Prompter::Ignore) == int(QMessageBox::Ignore) &&
              int(Prompter::Close) == int(QMessageBox::Close) && int(Prompter::Cancel) == int(QMessageBox::Cancel) &&
              int(Prompter::Help) == int(QMessageBox::Help));

namespace {

// Null when no window of the program is active; the dialogs are then built without a parent.
QWidget* DialogParent() {
    return QApplication::activeWindow();
}

// Window managers write a window's title beside their buttons (the box's icon, minimise, maximise,
// close), in a bold face of their own: a box as narrow as a short text ("Banco criado!") left no
// room there, and its title "Quarvel" came out as "…". A box is at least as wide as its whole title
// and those buttons, with a margin for the manager's own face.
int TitleRoom(const QMessageBox& box, const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // Icon, minimise, maximise and close, plus two more of the same width as margin, each as wide
    // as the style's title-bar height: a title 60 pixels wide with a height of 20 needs 60 + 6 ×
    // 20 = 180 pixels.
    constexpr int kTitleBarButtons = 4;
    constexpr int kMarginButtons = 2;
    return QFontMetrics(font).horizontalAdvance(title) +
           (kTitleBarButtons + kMarginButtons) * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
}

// A box shows a value the user typed, or a file or a server held, within reason: a line longer than
// this is cut after its first characters with "…", and a text of more lines keeps its first ones.
constexpr qsizetype kLongestLine = 300;
constexpr qsizetype kMostLines = 40;

QString Shortened(const QString& text) {
    QStringList lines = text.split(u'\n');
    const bool cutLines = lines.size() > kMostLines;
    if (cutLines) lines.resize(kMostLines);
    for (QString& line : lines) {
        if (line.size() <= kLongestLine) continue;
        qsizetype keep = kLongestLine;
        // If unit 300 is the first half of a surrogate pair, the cut moves back to 299 so the pair
        // is dropped whole.
        if (line.at(keep - 1).isHighSurrogate()) --keep;  // never half a character
        line = line.left(keep) + QString::fromUtf8("…");
    }
    // Added after the trim, so the marker line is never one of the 40 kept.
    if (cutLines) lines << QString::fromUtf8("…");
    return lines.join(u'\n');
}

}  // namespace

// ---- Prompter ----

QString Prompter::TitleOf(Kind kind) {
    switch (kind) {
        case Warning:
            return "Aviso";
        case Error:
            return "Erro";
        case Information:
            return QString::fromUtf8("Informação");
        case Confirmation:
            return QString::fromUtf8("Confirmação");
        // Custom breaks out of the switch, so it takes the product name below.
        case Custom:
            break;
    }
    return VersionInfo::ProductName();
}

// Only this path shortens the text; a Message passed straight to the virtual ask is shown as
// given.
Prompter::Button Prompter::ask(Kind kind, const QString& text, Buttons buttons, Button defaultButton) {
    return ask(Message{kind, TitleOf(kind), Shortened(text), buttons, defaultButton});
}

bool Prompter::confirm(const QString& text, Button defaultButton) {
    // Any answer but Yes, including the Cancel of a box closed without a button, counts as false.
    return ask(Confirmation, text, Yes | No, defaultButton) == Yes;
}

void Prompter::message(const QString& text) {
    // Custom shows the product name as its title and, through the icon table, no icon.
    ask(Custom, text, Ok);
}
void Prompter::information(const QString& text) {
    ask(Information, text, Ok);
}
void Prompter::warning(const QString& text) {
    ask(Warning, text, Ok);
}
void Prompter::error(const QString& text) {
    ask(Error, text, Ok);
}

THook<Prompter*>& PrompterHook() {
    static THook<Prompter*> hook;
    return hook;
}

Prompter& prompter() {
    // Built on first use and kept to program exit; a prompter installed on the hook takes
    // precedence over it while it is installed.
    static QtPrompter qtPrompter;
    Prompter* installed = PrompterHook().Current();
    return installed ? *installed : qtPrompter;
}

// ---- QtPrompter ----

std::unique_ptr<QMessageBox> QtPrompter::BuildMessageBox(const Message& message, QWidget* parent) {
    // Indexed by Kind in its declared order (Warning, Error, Information, Confirmation, Custom),
    // so a change to Kind's order needs the same change here.
    static const QMessageBox::Icon kIcons[] = {QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Information,
                                               QMessageBox::Question, QMessageBox::NoIcon};
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(kIcons[message.kind]);
    box->setWindowTitle(message.title);
    box->setTextFormat(Qt::PlainText);
    box->setText(message.text);
    // The flag bits pass through unchanged because the values match QMessageBox's.
    box->setStandardButtons(QMessageBox::StandardButtons(message.buttons.toInt()));
    if (message.defaultButton != NoButton)
        box->setDefaultButton(static_cast<QMessageBox::StandardButton>(message.defaultButton));
    // The box takes its width from its layout's least width when shown: a spacer across the grid
    // gives it the title's room.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(TitleRoom(*box, message.title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

Prompter::Button QtPrompter::ask(const Message& message) {
    const auto box = BuildMessageBox(message, DialogParent());
    box->exec();
    const auto pressed = box->standardButton(box->clickedButton());
    // When no standard button was clicked, standardButton gives NoButton, which is returned as
    // Cancel.
    return pressed == QMessageBox::NoButton ? Cancel : static_cast<Button>(pressed);
}

std::unique_ptr<QFileDialog> QtPrompter::BuildFilePicker(const Picker& picker, const QString& defaultSuffix,
                                                         QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, picker.title, picker.path, picker.filter);
    switch (picker.kind) {
        case Picker::Open:
            // Only one file that already exists can be accepted.
            dialog->setFileMode(QFileDialog::ExistingFile);
            break;
        case Picker::Save:
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            // The suffix is used only by the save picker; open and folder pickers ignore it.
            dialog->setDefaultSuffix(defaultSuffix);
            break;
        case Picker::Folder:
            dialog->setFileMode(QFileDialog::Directory);
            dialog->setOption(QFileDialog::ShowDirsOnly);
            break;
    }
    // Qt sizes the list's columns for English titles and dates; each folder it lists sizes them to
    // the Portuguese titles and to what it shows, and the user may still drag them.
    auto* list = dialog->findChild<QTreeView*>("treeView");
    auto* files = dialog->findChild<QFileSystemModel*>();
    // When the list or the model is not found, nothing is connected and the columns keep Qt's
    // widths.
    if (list && files)
        QObject::connect(files, &QFileSystemModel::directoryLoaded, list,
                         [list] { list->header()->resizeSections(QHeaderView::ResizeToContents); });
    return dialog;
}

std::unique_ptr<QFontDialog> QtPrompter::BuildFontPicker(const QFont& initial, QWidget* parent) {
    return std::make_unique<QFontDialog>(initial, parent);
}

std::unique_ptr<QColorDialog> QtPrompter::BuildColorPicker(const QColor& initial, QWidget* parent) {
    return std::make_unique<QColorDialog>(initial, parent);
}

namespace {

// The path the picker was accepted with; "" when cancelled.
QString Picked(QFileDialog& dialog) {
    // An accepted picker with no selection also gives "", so the caller cannot tell it from a
    // cancel.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

QString QtPrompter::openFileName(const QString& title, const QString& folder, const QString& filter) {
    return Picked(*BuildFilePicker({Picker::Open, title, folder, filter}, {}, DialogParent()));
}

QString QtPrompter::saveFileName(const QString& title, const QString& fileName, const QString& filter,
                                 const QString& defaultSuffix) {
    return Picked(*BuildFilePicker({Picker::Save, title, fileName, filter}, defaultSuffix, DialogParent()));
}

QString QtPrompter::folderName(const QString& title, const QString& folder) {
    return Picked(*BuildFilePicker({Picker::Folder, title, folder, {}}, {}, DialogParent()));
}

bool QtPrompter::print(const QString& jobName, const QTextDocument& document) {
    QPrinter printer(QPrinter::HighResolution);
    // Anything but native output would not reach a printer queue, so it is refused along with an
    // invalid printer.
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat) return false;  // no default printer
    printer.setDocName(jobName);
    document.print(&printer);
    // Success is read from the printer's state after the job, since QTextDocument::print returns
    // nothing.
    return printer.printerState() != QPrinter::Error;
}

std::optional<QFont> QtPrompter::chooseFont(const QFont& initial) {
    const auto dialog = BuildFontPicker(initial, DialogParent());
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    return dialog->selectedFont();
}

std::optional<QColor> QtPrompter::chooseColor(const QColor& initial) {
    const auto dialog = BuildColorPicker(initial, DialogParent());
    // An accepted picker whose colour is invalid is treated as a cancel.
    if (dialog->exec() != QDialog::Accepted || !dialog->selectedColor().isValid()) return std::nullopt;
    return dialog->selectedColor();
}

// ---- ScriptedPrompter ----

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const Message& m : messages) out.append(m.text);
    return out;
}

Prompter::Button ScriptedPrompter::ask(const Message& message) {
    // Recorded first, so the message is kept even when no answer fits and the call throws.
    messages.push_back(message);
    Button answer = NoButton;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    } else if (message.defaultButton != NoButton) {
        answer = message.defaultButton;
    } else if (qPopulationCount(message.buttons.toInt()) == 1) {
        answer = static_cast<Button>(message.buttons.toInt());
    }
    // A queued answer that is not one of the box's buttons also throws, so answering No to an Ok
    // box is caught.
    if (answer == NoButton || !message.buttons.testFlag(answer))
        throw std::logic_error("ScriptedPrompter: no fitting answer for \"" + message.text.toStdString() + "\"");
    return answer;
}

QString ScriptedPrompter::nextPickerAnswer() {
    // An empty queue gives "", which callers read as a cancel.
    if (pickerAnswers.empty()) return {};
    QString answer = pickerAnswers.front();
    pickerAnswers.pop_front();
    return answer;
}

QString ScriptedPrompter::openFileName(const QString& title, const QString& folder, const QString& filter) {
    pickers.push_back({Picker::Open, title, folder, filter});
    return nextPickerAnswer();
}

QString ScriptedPrompter::saveFileName(const QString& title, const QString& fileName, const QString& filter,
                                       const QString&) {
    pickers.push_back({Picker::Save, title, fileName, filter});
    return nextPickerAnswer();
}

QString ScriptedPrompter::folderName(const QString& title, const QString& folder) {
    pickers.push_back({Picker::Folder, title, folder, {}});
    return nextPickerAnswer();
}

bool ScriptedPrompter::print(const QString& jobName, const QTextDocument& document) {
    // Only the plain text is kept, so tests compare words, not formatting.
    printJobs.push_back({jobName, document.toPlainText()});
    // The same fixed outcome for every job until a test changes it.
    return printSucceeds;
}

namespace {
template <class T>
std::optional<T> NextAnswer(std::deque<T>& answers) {
    if (answers.empty()) return std::nullopt;
    T answer = answers.front();
    answers.pop_front();
    return answer;
}
}  // namespace

std::optional<QFont> ScriptedPrompter::chooseFont(const QFont&) {
    // The initial font is ignored: the answer comes only from the queue.
    return NextAnswer(fontAnswers);
}

std::optional<QColor> ScriptedPrompter::chooseColor(const QColor&) {
    return NextAnswer(colorAnswers);
}

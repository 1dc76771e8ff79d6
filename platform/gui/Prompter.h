// platform/gui/Prompter.h — every modal question, message, file or folder picker and print job
// goes through one prompter, so forms can be driven and checked without a person at the screen.
#pragma once
#include <QColor>
#include <QFlags>
#include <QFont>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "Scoped.h"

class QColorDialog;
class QFileDialog;
class QFontDialog;
class QMessageBox;
class QTextDocument;
class QWidget;

class Prompter {
public:
    // The kinds of message box; each has its title ("Aviso", "Erro", "Informação", "Confirmação";
    // a plain message shows the program's name).
    enum Kind { Warning, Error, Information, Confirmation, Custom };
    // The values of QMessageBox's standard buttons.
    enum Button {
        NoButton = 0,
        Ok = 0x400,
        Yes = 0x4000,
        YesToAll = 0x8000,
        No = 0x10000,
        NoToAll = 0x20000,
        Abort = 0x40000,
        Retry = 0x80000,
        Ignore = 0x100000,
        Close = 0x200000,
        Cancel = 0x400000,
        Help = 0x1000000,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    // A file or folder picker: what it picks, under its title, from the folder or file name offered.
    struct Picker {
        enum Kind { Open, Save, Folder } kind;
        QString title;
        QString path;  // the folder or file name offered
        QString filter;
    };

    struct Message {
        Kind kind = Information;
        QString title;
        QString text;  // plain text: never read as markup
        Buttons buttons = Ok;
        Button defaultButton = NoButton;  // the focused button; NoButton lets the box choose
    };

    virtual ~Prompter() = default;

    // The button pressed; Cancel when the box was closed without one.
    virtual Button ask(const Message& message) = 0;
    // The chosen path, or "" when the user cancelled. Filters are Qt's: "Roteiros (*.txt);;Todos (*)".
    virtual QString openFileName(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& fileName, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    virtual QString folderName(const QString& title, const QString& folder) = 0;
    // Prints the document on the default printer as a job of that name; false when there is no
    // printer or printing failed.
    virtual bool print(const QString& jobName, const QTextDocument& document) = 0;
    // The font or colour chosen in the picker that starts from initial; nothing when cancelled.
    virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;

    // A box of the kind with its own title. A long value in the text is cut: a line beyond 300
    // characters and the lines beyond 40, each with "…".
    Button ask(Kind kind, const QString& text, Buttons buttons, Button defaultButton = NoButton);
    // Yes and No; true for Yes.
    bool confirm(const QString& text, Button defaultButton = Yes);
    void message(const QString& text);  // a plain box with OK
    void information(const QString& text);
    void warning(const QString& text);
    void error(const QString& text);

    static QString TitleOf(Kind kind);
};
Q_DECLARE_OPERATORS_FOR_FLAGS(Prompter::Buttons)

// The prompter in use: the Qt one unless a test installed another.
Prompter& prompter();
THook<Prompter*>& PrompterHook();

// Installs a prompter for its lifetime and puts the previous one back.
class ScopedPrompter : public TScopedHook<Prompter*> {
public:
    explicit ScopedPrompter(Prompter& installed) : TScopedHook(PrompterHook(), &installed) {}
};

// Message boxes, file dialogs and the default printer, modal over the active window.
class QtPrompter final : public Prompter {
public:
    using Prompter::ask;
    Button ask(const Message& message) override;
    QString openFileName(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& fileName, const QString& filter,
                         const QString& defaultSuffix) override;
    QString folderName(const QString& title, const QString& folder) override;
    bool print(const QString& jobName, const QTextDocument& document) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;

    // The box that ask() shows, built but not shown.
    static std::unique_ptr<QMessageBox> BuildMessageBox(const Message& message, QWidget* parent = nullptr);
    // The pickers the methods above show, built but not shown; a save picker adds the suffix to a
    // name typed without one.
    static std::unique_ptr<QFileDialog> BuildFilePicker(const Picker& picker, const QString& defaultSuffix = {},
                                                        QWidget* parent = nullptr);
    static std::unique_ptr<QFontDialog> BuildFontPicker(const QFont& initial, QWidget* parent = nullptr);
    static std::unique_ptr<QColorDialog> BuildColorPicker(const QColor& initial, QWidget* parent = nullptr);
};

// For tests: answers from queues and records everything shown.
class ScriptedPrompter final : public Prompter {
public:
    struct PrintJob {
        QString name;
        QString text;  // the document as plain text
    };

    // A question takes the next answer; with none queued, its default button, or its only
    // button. Anything else is a fault of the test and raises std::logic_error.
    std::deque<Button> answers;
    std::deque<QString> pickerAnswers;  // with none queued, the picker is cancelled ("")
    std::deque<QFont> fontAnswers;      // with none queued, the font picker is cancelled
    std::deque<QColor> colorAnswers;    // with none queued, the colour picker is cancelled
    bool printSucceeds = true;

    std::vector<Message> messages;
    std::vector<Picker> pickers;
    std::vector<PrintJob> printJobs;

    QStringList texts() const;  // the texts of the messages, in order

    using Prompter::ask;
    Button ask(const Message& message) override;
    QString openFileName(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& fileName, const QString& filter,
                         const QString& defaultSuffix) override;
    QString folderName(const QString& title, const QString& folder) override;
    bool print(const QString& jobName, const QTextDocument& document) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;

private:
    QString nextPickerAnswer();
};

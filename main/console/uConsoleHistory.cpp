/*
 * Keeps two histories for the console. The first is a list of distinct queries in the history tab,
 * saved to and loaded from a file for each alias. The second is the data module's pair of lists of
 * script runs, which the previous and next buttons step through. Queries are compared ignoring
 * case outside quotes and the style of line ends, so a statement already listed adds no row. A
 * double-clicked row or a stepped-to script goes into its editor only when MayReplaceText allows
 * it.
 */
#include "uConsoleHistory.h"

#include <Qsci/qsciscintilla.h>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ConsoleFiles.h"
#include "FormBuilder.h"
#include "FormatSettings.h"
#include "PxoSQLScanner.h"
#include "uConsole.h"
#include "udmPxo.h"
#include "ztFuncs.h"

namespace {

const QString kRoteiro = QStringLiteral("Roteiro");

// A statement read back from the file ends its lines with CR LF whatever they ended with as it
// ran: line ends do not tell two statements apart. Letter case does not either, where the server
// reads none: inside quotes it does ("PAI" and "pai" are two tables, 'A' and 'a' two values).
QString Comparable(const QString& statement) {
    const QString text = TrimBlanks(statement);
    QString comparable;
    comparable.reserve(text.size());
    TPxoSQLScanner scanner;
    for (qsizetype i = 0; i < text.size();) {
        // Whether the piece starts in code is read before the scanner moves past it.
        const bool code = scanner.InCode();
        // Step gets the next character as lookahead and returns how many characters it consumed;
        // the loop copies and advances by that count.
        const int step = scanner.Step(text[i], i + 1 < text.size() ? text[i + 1] : QChar());
        const QString piece = text.mid(i, step);
        // A piece is lowered only when it is code both before and after the step: Select * From
        // "PAI" becomes select * from "PAI", with the quoted name untouched.
        comparable += code && scanner.InCode() ? piece.toLower() : piece;
        i += step;
    }
    // CR LF is replaced before a lone CR, so one CR LF becomes one LF rather than two, and all
    // three line-end styles compare equal.
    return comparable.replace("\r\n", "\n").replace('\r', '\n');
}

}  // namespace

TConsoleHistory::TConsoleHistory(TfdmPxo& dm, QWidget& page, QsciScintilla& query, QsciScintilla& script,
                                 QTabWidget& sheets, QWidget& scriptSheet)
    : QObject(&page), FDm(dm), FQuery(query), FScript(script), FSheets(sheets), FScriptSheet(scriptSheet) {
    buildLayout(page);
    bindEvents();
}

void TConsoleHistory::buildLayout(QWidget& page) {
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    ListHistorico = Named<QTreeWidget>(&page, {"ListHistorico", TControlKind::RzListView});
    ListHistorico->setColumnCount(2);
    ListHistorico->setHeaderLabels({"#", QString::fromUtf8("Instrução")});
    ListHistorico->setRootIsDecorated(false);
    ListHistorico->setUniformRowHeights(true);
    ListHistorico->setSelectionMode(QAbstractItemView::SingleSelection);
    ListHistorico->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListHistorico->header()->setStretchLastSection(true);
    ListHistorico->setColumnWidth(0, 50);
    layout->addWidget(ListHistorico, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 0, 2, 2);
    const auto button = [&](QPushButton*& member, const QString& name, const QString& caption) {
        member = Named<QPushButton>(&page, {name, TControlKind::RzButton}, caption);
        member->setFixedWidth(120);
        bar->addWidget(member);
    };
    button(btnClearHistory, "btnClearHistory", QString::fromUtf8("Limpar histórico"));
    button(btnSaveHistory, "btnSaveHistory", QString::fromUtf8("Salvar histórico"));
    button(btnLoadHistory, "btnLoadHistory", QString::fromUtf8("Recuperar histórico"));
    button(btnDeleteItemHistory, "btnDeleteItemHistory", "Eliminar item");
    bar->addStretch(1);
    layout->addLayout(bar);
}

void TConsoleHistory::bindEvents() {
    ConnectGuarded(ListHistorico, &QTreeWidget::itemDoubleClicked, this, [this] { ListHistoricoDblClick(); });
    ConnectGuarded(btnClearHistory, &QPushButton::clicked, this, [this] { btnClearHistoryClick(); });
    ConnectGuarded(btnSaveHistory, &QPushButton::clicked, this, [this] { btnSaveHistoryClick(); });
    ConnectGuarded(btnLoadHistory, &QPushButton::clicked, this, [this] { btnLoadHistoryClick(); });
    ConnectGuarded(btnDeleteItemHistory, &QPushButton::clicked, this, [this] { btnDeleteItemHistoryClick(); });
}

// The row shows the statement on one line; the entry keeps it as it ran.
void TConsoleHistory::AddEntry(int number, const QString& statement) {
    QString shown = statement;
    // CR LF is replaced before a lone CR or LF, so a, CR LF, b shows as "a b" with one space
    // rather than two.
    shown.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
    auto* item = new QTreeWidgetItem(ListHistorico, {QString::number(number), shown});
    // The original text, line ends included, is kept in the item's user data, and Statement reads
    // it back from there.
    item->setData(1, Qt::UserRole, statement);
    item->setToolTip(1, statement);
}

QString TConsoleHistory::Statement(int row) const {
    return ListHistorico->topLevelItem(row)->data(1, Qt::UserRole).toString();
}

void TConsoleHistory::RegistraConsulta(const QString& statement) {
    const QString wanted = Comparable(statement);
    for (int i = 0; i < ListHistorico->topLevelItemCount(); ++i)
        if (Comparable(Statement(i)) == wanted) return;
    // The new row is numbered after the rows present: with three rows it shows 4.
    AddEntry(ListHistorico->topLevelItemCount() + 1, statement);
}

QStringList TConsoleHistory::Consultas() const {
    QStringList statements;
    for (int i = 0; i < ListHistorico->topLevelItemCount(); ++i) statements << Statement(i);
    return statements;
}

void TConsoleHistory::ListHistoricoDblClick() {
    for (int i = 0; i < ListHistorico->topLevelItemCount(); ++i) {
        if (!ListHistorico->topLevelItem(i)->isSelected()) continue;
        if (MayReplaceText(FQuery)) PlaceText(FQuery, Statement(i));
        return;
    }
}

void TConsoleHistory::btnClearHistoryClick() {
    ListHistorico->clear();
}

QString TConsoleHistory::HistoryPath() const {
    return ConsoleFiles::HistoryPath(FDm.folderRoteiros, FDm.CurrentAlias);
}

void TConsoleHistory::btnSaveHistoryClick() {
    // An empty list is not saved, so an existing history file is never overwritten with nothing.
    if (ListHistorico->topLevelItemCount() == 0) return;
    ConsoleFiles::SaveHistory(HistoryPath(), Consultas());
}

void TConsoleHistory::btnLoadHistoryClick() {
    const QString path = HistoryPath();
    // When the current alias has no file, the list stays as it is.
    if (!QFileInfo::exists(path)) return;
    const QStringList statements = ConsoleFiles::LoadHistory(path);
    ListHistorico->clear();
    // Loaded rows are added directly, not through RegistraConsulta, so duplicates in the file stay
    // and the numbers restart at 1 in file order.
    for (qsizetype i = 0; i < statements.size(); ++i) AddEntry(static_cast<int>(i) + 1, statements[i]);
}

void TConsoleHistory::btnDeleteItemHistoryClick() {
    DeleteSelectedItems(*ListHistorico);
}

void TConsoleHistory::RegistraRoteiro(const QString& text) {
    FDm.tsHistorico.Add(text);
    FDm.tsOperacoes.Add(kRoteiro);
    ++FIndice;
}

void TConsoleHistory::btnInstrucaoAnteriorClick() {
    // The position never goes below 0: with an empty history it becomes 0 and nothing is shown.
    StepTo(std::max(FIndice - 1, 0));
}

void TConsoleHistory::btnInstrucaoPosteriorClick() {
    // The position is capped at the last entry: with three entries at position 2 it steps to 2
    // again and shows that entry once more. With no entries it becomes -1.
    StepTo(std::min(FIndice + 1, FDm.tsHistorico.Count() - 1));
}

void TConsoleHistory::StepTo(int index) {
    // An entry is shown only when the index lies inside both lists and its operation is a script;
    // any other index just moves the position.
    const bool shows = FDm.tsHistorico.Count() > 0 && index >= 0 && index < FDm.tsOperacoes.Count() &&
                       FDm.tsOperacoes[index] == kRoteiro;
    // A script typed and not run stays, and the position with it, unless the user gives it up.
    if (shows && !MayReplaceText(FScript)) return;
    FIndice = index;
    if (!shows) return;
    FSheets.setCurrentWidget(&FScriptSheet);
    PlaceText(FScript, FDm.tsHistorico.Strings(FIndice));
}

void TConsoleHistory::btnLimparHistoricoClick() {
    FDm.tsHistorico.Clear();
    FDm.tsOperacoes.Clear();
    // The position is set to -1 so that the next RegistraRoteiro moves it to 0, the first entry.
    FIndice = -1;
    // The lists are already cleared when each editor asks its own question, so declining for one
    // editor keeps its text and still clears the other.
    for (QsciScintilla* editor : {&FQuery, &FScript})
        if (MayReplaceText(*editor)) editor->clear();
}

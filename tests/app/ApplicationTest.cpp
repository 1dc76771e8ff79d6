// The application object: its name, font, translated texts and busy cursor, and the guard that keeps
// a handler's exception inside the event loop.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <stdexcept>

#include "AppTestMain.h"
#include "Hourglass.h"
#include "ProgramStyle.h"
#include "Prompter.h"
#include "Pxo.h"
#include "QtPrinters.h"

TEST(Application, NameFontTextsAndBusyCursor) {
    EXPECT_EQ(QCoreApplication::applicationName(), "Quarvel");
    const QFont font = QApplication::font();
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_EQ(font.styleHint(), QFont::SansSerif);
    const QString family = QFontInfo(font).family();
    EXPECT_FALSE(family.contains("Serif") || family.contains("Mono")) << family.toStdString();
    EXPECT_EQ(QPushButton().font().pointSize(), 9);                           // widgets take it
    EXPECT_NE(qobject_cast<TProgramStyle*>(QApplication::style()), nullptr);  // rows hold their accents
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8("&Sim"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Procurar em:");  // Qt's own catalogue
    {
        THourglass busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// On an English desktop Qt's own windows take the program's language: the prompter's file picker
// names a folder's kind and writes its date as the program does, and Qt's dates and numbers are Brazilian; the tools
// the program starts still get the desktop's locale.
TEST(Application, QtSpeaksTheProgramsLanguageWhateverTheDesktops) {
    EXPECT_EQ(QLocale().name(), "pt_BR");
    const QDateTime morning(QDate(2025, 1, 20), QTime(9, 30));
    EXPECT_EQ(QLocale::system().toString(morning, QLocale::ShortFormat), "20/01/2025 09:30");
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), "1.234,5");
    EXPECT_EQ(qgetenv("LC_ALL"), kDesktopLocale);

    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir("Roteiros"));
    const auto dialog = QtPrompter::BuildFilePicker({Prompter::Picker::Open, "Abrir Roteiro", root.path(), "*.sql"});
    auto* files = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    QSignalSpy listed(files, &QFileSystemModel::directoryLoaded);  // the listing is read by a thread
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->resize(640, 400);
    dialog->show();
    ASSERT_TRUE(listed.wait());
    const QModelIndex folder = files->index(root.path() + "/Roteiros");
    EXPECT_EQ(files->index(folder.row(), 2, folder.parent()).data().toString(), "Pasta");
    const QDateTime changed = QFileInfo(root.path() + "/Roteiros").lastModified();
    const QString date = files->index(folder.row(), 3, folder.parent()).data().toString();
    EXPECT_EQ(date, changed.toString("dd/MM/yyyy HH:mm"));
    // Its list's columns show the Portuguese titles, kinds and dates whole, not cut to the widths Qt
    // gives them for English ones, on a dialog of a usual size.
    const auto* list = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(list, nullptr);
    const int textMargins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    for (const int column : {2, 3}) {
        const QString shown = files->index(folder.row(), column, folder.parent()).data().toString();
        EXPECT_GE(list->header()->sectionSize(column), list->header()->sectionSizeHint(column)) << column;
        EXPECT_GE(list->header()->sectionSize(column), list->fontMetrics().horizontalAdvance(shown) + textMargins)
            << shown.toStdString();
    }
}

// A click, a queued call and a timer whose handlers raise: each text is shown once, as an error box,
// and the program goes on with the next event.
TEST(Application, AnExceptionLeavingAHandlerIsShownAndGoesNoFurther) {
    ScriptedPrompter scripted;
    ScopedPrompter installed(scripted);
    QPushButton button("Executar");
    button.resize(120, 30);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (++clicks == 1) throw EPxoFirebirdError(-204, 335544580, "Table unknown\nT_MISSING");
    });

    QTest::mouseClick(&button, Qt::LeftButton);
    QMetaObject::invokeMethod(
        &button, [] { throw std::runtime_error("Falha na leitura"); }, Qt::QueuedConnection);
    QTimer::singleShot(0, &button, [] { throw 42; });
    bool later = false;
    QMetaObject::invokeMethod(
        &button, [&] { later = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QTest::mouseClick(&button, Qt::LeftButton);

    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(later);
    EXPECT_EQ(scripted.texts(), QStringList({"Table unknown\nT_MISSING", "Falha na leitura", "Erro desconhecido."}));
    for (const auto& message : scripted.messages) EXPECT_EQ(message.kind, Prompter::Error);
}

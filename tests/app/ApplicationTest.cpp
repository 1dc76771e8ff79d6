// The application object: its name, font, translated texts and busy cursor, and the guard that keeps
// a handler's exception inside the event loop.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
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
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    auto* files = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    const QModelIndex folder = files->index(root.path() + "/Roteiros");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !files->index(folder.row(), 3, folder.parent()).data().isNull(); }));
    EXPECT_EQ(files->index(folder.row(), 2, folder.parent()).data().toString(), "Pasta");
    const QDateTime changed = QFileInfo(root.path() + "/Roteiros").lastModified();
    EXPECT_EQ(files->index(folder.row(), 3, folder.parent()).data().toString(), changed.toString("dd/MM/yyyy HH:mm"));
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

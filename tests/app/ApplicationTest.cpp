// The application object: its name, font, translated texts and busy cursor, and the guard that keeps
// a handler's exception inside the event loop.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "Hourglass.h"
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
    EXPECT_EQ(QPushButton().font().pointSize(), 9);  // widgets take it
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8("&Sim"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Procurar em:");  // Qt's own catalogue
    {
        THourglass busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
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

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <stdexcept>

#include "BusyCursor.h"
#include "Hourglass.h"

namespace {

Qt::CursorShape OverrideShape() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BlankCursor;  // blank: no override at all
}

}  // namespace

TEST(BusyCursor, OnlyOursAndOnlyOnTheGuiThread) {
    InstallBusyCursor();
    {
        THourglass outer;
        EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
        {
            THourglass inner;  // already busy: nothing stacked
        }
        EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(OverrideShape(), Qt::BlankCursor);
    EXPECT_THROW(
        {
            THourglass failing;
            throw std::runtime_error("falhou");
        },
        std::runtime_error);
    EXPECT_EQ(OverrideShape(), Qt::BlankCursor);  // given back on the way out

    QGuiApplication::setOverrideCursor(Qt::IBeamCursor);  // somebody else's: left alone
    {
        THourglass busy;
        EXPECT_EQ(OverrideShape(), Qt::IBeamCursor);
    }
    EXPECT_EQ(OverrideShape(), Qt::IBeamCursor);
    QGuiApplication::restoreOverrideCursor();

    Qt::CursorShape seen = Qt::ArrowCursor;
    QThread* worker = QThread::create([&seen] {
        THourglass busy;
        seen = OverrideShape();
    });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_EQ(seen, Qt::BlankCursor);
    SetHourglassHandler({});
}

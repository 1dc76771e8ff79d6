/*
 * Checks the busy cursor: while a TBusyCursor is alive, a THourglass sets a wait override cursor
 * on the GUI thread and takes it back when its scope ends, including when an exception ends it.
 * Nested hourglasses leave a single override, an override set by other code is left as it is, and
 * a worker thread gets none. An operation's end goes to the handler that saw its beginning.
 * OverrideShape reads the current override for each check.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <memory>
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
    TBusyCursor installed;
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
    // seen starts as an arrow, so the check fails if the thread never wrote to it.
    QThread* worker = QThread::create([&seen] {
        THourglass busy;
        seen = OverrideShape();
    });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_EQ(seen, Qt::BlankCursor);
}

TEST(BusyCursor, OnlyWhileInstalled) {
    {
        TBusyCursor installed;
        THourglass busy;
        EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(OverrideShape(), Qt::BlankCursor);
    THourglass afterwards;
    EXPECT_EQ(OverrideShape(), Qt::BlankCursor);
}

TEST(BusyCursor, AnOperationEndsWithTheHandlerThatBeganIt) {
    int begun = 0, ended = 0;
    const THourglassHandler counting{[&] { return ++begun > 0; }, [&] { ++ended; }};
    auto first = std::make_unique<TScopedHook<THourglassHandler>>(HourglassHook(), counting);
    {
        THourglass operation;
        // This one is made after the operation began and destroyed before the operation ends. The
        // ending must therefore not go to this newer handler, and both counts stay at 1.
        TBusyCursor installedMeanwhile;
    }
    first.reset();
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(OverrideShape(), Qt::BlankCursor);
}

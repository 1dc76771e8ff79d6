// tests/editors/tables/EditorFixture.h — what the table editor's tests stand on: the form fixture with
// a fresh database made from the test's statements and opened by the data module (embedded or
// through the loopback server), and a stand-in for the main window.
#pragma once
#include <gtest/gtest.h>

#include "FormFixture.h"
#include "RecordedWindowServices.h"

class EditorDatabase : public FormFixture, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        FThroughServer = Server();
        FixtureDatabase("editor.fdb");
    }

    bool Server() const { return GetParam() == Engine::Server; }
    // Makes the test's objects and rows, each list committed, then opens the program's connection.
    void Build(const QStringList& schema, const QStringList& rows = {}) {
        ExecElsewhere(schema);
        ExecElsewhere(rows);
        Connect();
    }

    RecordedWindowServices FMain;
    ScopedWindowServices FMainInstalled{FMain};
};

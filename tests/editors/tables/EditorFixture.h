// tests/editors/tables/EditorFixture.h — what the table editor's tests stand on: the form fixture with
// a fresh database made from the test's statements and opened by the data module (embedded or
// through the loopback server), and a stand-in for the main window.
#pragma once
#include <gtest/gtest.h>

#include "FormFixture.h"
#include "WindowServices.h"

// What the editor asked of the main window.
class RecordedWindowServices final : public TWindowServices {
public:
    void ReloadKind(TMetadataKind kind) override { reloaded << kind; }
    void ShowScript(const QString& script) override { scripts << script; }
    void SetStatusPanel(int, const QString&) override {}

    QList<TMetadataKind> reloaded;
    QStringList scripts;
};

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

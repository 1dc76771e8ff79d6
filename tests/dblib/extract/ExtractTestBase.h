// tests/dblib/extract/ExtractTestBase.h — a fresh database for DDL extraction tests: objects made with DDL,
// extracted with a TPxoExtract on the connection's default transaction, compared as script text.
#pragma once
#include <gtest/gtest.h>

#include <QStringList>

#include "FbFixture.h"
#include "PxoExtract.h"

class ExtractTestBase : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        FDatabase->Open();
        FExtract = std::make_unique<TPxoExtract>();
        FExtract->SetDatabase(FDatabase.get());
    }
    void TearDown() override {
        FExtract.reset();
        FbDatabaseTest::TearDown();
    }
    // Runs and commits each statement in turn (rows need their table committed first).
    void Run(const QStringList& statements) {
        for (const QString& sql : statements) {
            fbtest::ExecSQL(*FTransaction, sql);
            FTransaction->Commit();
        }
    }
    // A second dialect-3 database whose default character set is NONE, the setting the described
    // texts assume; statements run and committed one by one.
    fbtest::Attachment NoneDatabase(const QStringList& statements) {
        const QString path = PathOf("none.fdb");
        fbtest::CreateDatabaseFile(path, 3, "NONE");
        fbtest::Attachment none = fbtest::Attach(path, fbtest::EmbeddedParams("SYSDBA", "NONE"));
        for (const QString& sql : statements) {
            fbtest::ExecSQL(*none.tr, sql);
            none.tr->Commit();
        }
        return none;
    }
    // The script the extraction writes.
    QString Extract(TExtractObjectTypes kind, const QString& name = QString(), TExtractTypes extras = {}) {
        FExtract->ExtractObject(kind, name, extras);
        return FExtract->Items().Text();
    }
    // The script of these entries: each followed by CR LF.
    static QString Script(const QStringList& entries) {
        QString text;
        for (const QString& e : entries) text += e + "\r\n";
        return text;
    }

    std::unique_ptr<TPxoExtract> FExtract;
};

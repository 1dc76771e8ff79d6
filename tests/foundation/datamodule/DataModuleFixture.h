// tests/foundation/datamodule/DataModuleFixture.h — a data module connected from its Current fields to a
// fresh database with an object of every kind, embedded or through the loopback server, and installed
// as the program's data module for the test.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "FbFixture.h"
#include "FormFixture.h"
#include "udmPxo.h"

class DataModuleTest : public EngineDataModuleTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ConnectCopy("fixture.fdb", Scripts())); }
    void TearDown() override {
        FInstalled.reset();
        FDm.reset();
    }
    // The fixture scripts the database is made of.
    virtual QStringList Scripts() const { return fbtest::kObjectsScripts; }
    // Runs and commits a statement on the data module's connection.
    void Exec(const QString& sql) {
        fbtest::ExecSQL(FDm->PxoTransaction, sql);
        FDm->PxoTransaction.Commit();
    }
    qint64 Integer(const QString& sql) { return fbtest::QueryInteger(FDm->PxoTransaction, sql); }
};

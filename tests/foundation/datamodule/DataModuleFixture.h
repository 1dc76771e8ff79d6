// tests/foundation/datamodule/DataModuleFixture.h — a data module connected from its Current fields to a
// fresh database with an object of every kind, embedded or through the loopback server, and installed
// as the program's data module for the test.
#pragma once
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "FbFixture.h"
#include "FormFixture.h"
#include "udmPxo.h"

class DataModuleTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        ASSERT_TRUE(FTemp.isValid());
        FPath = FTemp.path() + "/fixture.fdb";
        ASSERT_NO_FATAL_FAILURE(fbtest::CopyScriptedDatabase(Scripts(), FPath));
        FDm = std::make_unique<TfdmPxo>(FTemp.path());
        FInstalled = std::make_unique<ScopedDataModule>(*FDm);
        FillCurrentFields(*FDm, GetParam() == Engine::Server);
        FDm->ConectaDatabase(FPath);
    }
    void TearDown() override {
        FInstalled.reset();
        FDm.reset();
    }
    // The fixture scripts the database is made of.
    virtual QStringList Scripts() const { return fbtest::kObjectsScripts; }
    bool Server() const { return GetParam() == Engine::Server; }
    // Runs and commits a statement on the data module's connection.
    void Exec(const QString& sql) {
        fbtest::ExecSQL(FDm->PxoTransaction, sql);
        FDm->PxoTransaction.Commit();
    }
    qint64 Integer(const QString& sql) { return fbtest::QueryInteger(FDm->PxoTransaction, sql); }

    QTemporaryDir FTemp;
    QString FPath;
    std::unique_ptr<TfdmPxo> FDm;
    std::unique_ptr<ScopedDataModule> FInstalled;
};

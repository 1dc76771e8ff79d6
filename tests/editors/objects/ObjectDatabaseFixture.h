// tests/editors/objects/ObjectDatabaseFixture.h — a data module installed as the program's, connected
// embedded or through the loopback server to a fresh copy of the object editors' fixture database,
// with a create, a drop and a read as the editors run them.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "FbFixture.h"
#include "FormFixture.h"
#include "FormatSettings.h"
#include "Pxo.h"
#include "udmPxo.h"

class ObjectStatementsDatabase : public EngineDataModuleTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ConnectCopy("objects.fdb", {"ObjectEditorsFixture.sql"})); }

    // A create as the editors run it: a script runner in the shared transaction, the whole text one
    // entry whose SET TERM lines the runner follows.
    void Create(const QString& sql) {
        FDm->RunInSharedTransaction([&] {
            const std::unique_ptr<TPxoScript> script = FDm->InstanciaPxoScript();
            script->SetScript({sql});
            script->ExecuteScript();
        });
    }
    // A drop as the editors run it: the data module's statement splitter.
    void Drop(const QString& sql) {
        FDm->RunInSharedTransaction([&] {
            const std::unique_ptr<TPxoQuery> query = FDm->InstanciaQuery();
            query->SetSQL({sql});
            FDm->ExecutaScript(*query);
        });
    }
    // The column of every row, trimmed.
    QStringList Column(const QString& sql, const QString& column) {
        QStringList values;
        FDm->ForEachRow(sql, [&](TExtractRows& row) { values << row.Trimmed(column); });
        return values;
    }
};

// A trigger type read by its rule: every code the rule gives is read back to the same code through its
// parts and through its words, and every other code of the range is refused. What the server stores
// for each declaration is walked by the catalog codes' matrix.
#include <gtest/gtest.h>

#include <QSet>

#include "PxoTriggerType.h"
#include "QtPrinters.h"

TEST(TriggerType, EveryCodeBelowTheFlagsIsATableTriggersOrRefused) {
    QSet<qint64> accepted;
    for (qint64 code = -1; code < 2 * kDdlTriggerFlag; ++code) {
        const std::optional<TPxoTriggerType> type = DecodeTriggerType(code);
        if (!type) {
            EXPECT_EQ(TriggerTypeText(code), QString::number(code));
            continue;
        }
        EXPECT_EQ(EncodeTriggerType(*type), code);
        EXPECT_EQ(TriggerTypeOfText(TriggerTypeText(code)), code) << TriggerTypeText(code).toStdString();
        if (code < kDatabaseTriggerFlag) accepted << code;
    }
    // Each moment with each order of one to three different events, and nothing else.
    const QList<qint64> table = TableTriggerTypes();
    EXPECT_EQ(table.size(), 2 * (3 + 6 + 6));
    EXPECT_EQ(QSet<qint64>(table.begin(), table.end()), accepted);
    for (const qint64 code : DatabaseTriggerTypes()) EXPECT_TRUE(DecodeTriggerType(code)) << code;
}

TEST(TriggerType, WordsOfStoredCodes) {
    const struct {
        qint64 code;
        const char* words;
    } cases[] = {
        {1, "BEFORE INSERT"},
        {13, "BEFORE DELETE OR INSERT"},  // the order declared is kept in the slots
        {25, "BEFORE INSERT OR DELETE"},
        {53, "BEFORE DELETE OR UPDATE OR INSERT"},
        {108, "AFTER UPDATE OR INSERT OR DELETE"},
        {8192, "ON CONNECT"},
        {8196, "ON TRANSACTION ROLLBACK"},
        {16386, "BEFORE CREATE TABLE"},
        {68719493122, "BEFORE CREATE TABLE OR DROP USER"},
        {Q_INT64_C(9223372036854767614), "BEFORE ANY DDL STATEMENT"},
        {Q_INT64_C(9223372036854767615), "AFTER ANY DDL STATEMENT"},
        // Codes the server does not store, as their numbers.
        {0, "0"},
        {127, "127"},                                    // a fourth slot
        {8197, "8197"},                                  // no sixth database event
        {kDdlTriggerFlag | (qint64(1) << 13), "24576"},  // bits no DDL event has
        {kDdlTriggerFlag | (qint64(1) << 15), "49152"},
        {kDdlTriggerFlag | (qint64(1) << 48), "281474976727040"},
        {kDdlTriggerFlag, "16384"},  // no event at all
    };
    for (const auto& c : cases) EXPECT_EQ(TriggerTypeText(c.code), c.words) << c.code;
}

TEST(TriggerType, WordsReadBack) {
    const struct {
        const char* words;
        std::optional<qint64> code;
    } cases[] = {
        {" before  delete or insert ", 13},
        {"AFTER DROP MAPPING OR CREATE TABLE", kDdlTriggerFlag | 1 | (qint64(1) << 1) | (qint64(1) << 47)},
        {"after any ddl statement", Q_INT64_C(9223372036854767615)},
        {"on connect", 8192},
        {"BEFORE INSERT OR INSERT", std::nullopt},
        {"BEFORE INSERT OR CREATE TABLE", std::nullopt},
        {"BEFORE CREATE TABLE OR INSERT", std::nullopt},
        {"BEFORE", std::nullopt},
        {"DURING INSERT", std::nullopt},
        {"ON RECONNECT", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TriggerTypeOfText(c.words), c.code) << c.words;
}

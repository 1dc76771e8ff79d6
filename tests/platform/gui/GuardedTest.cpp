/*
 * Guarded runs a step and returns true when it finishes; when it throws, it returns false and
 * shows an error with the exception's message, or a generic text for a value that is not a
 * std::exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Guarded.h"
#include "Prompter.h"

TEST(Guarded, ShowsWhatTheStepRaises) {
    ScriptedPrompter scripted;
    ScopedPrompter installed(scripted);
    int runs = 0;
    EXPECT_TRUE(Guarded([&] { ++runs; }));
    EXPECT_FALSE(Guarded([] { throw std::runtime_error("Falhou a operação"); }));
    EXPECT_FALSE(Guarded([] { throw 42; }));
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(scripted.messages.size(), 2u);
    EXPECT_EQ(scripted.messages[0].kind, Prompter::Error);
    EXPECT_EQ(scripted.messages[0].text, QString::fromUtf8("Falhou a operação"));
    EXPECT_EQ(scripted.messages[1].text, QString::fromUtf8("Erro desconhecido."));
}

// tests/foundation/forms/FormFixture.h — what a base-form test stands on: a temporary root folder,
// a data module on it installed as the program's, a scripted prompter,
// and the theme key put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "Prompter.h"
#include "udmPxo.h"
#include "uzTheme.h"

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        ASSERT_TRUE(QDir(Perfis()).exists());  // the data module made it
    }
    void TearDown() override { ActiveThemeName() = FThemeBefore; }

    QString Perfis() const { return FDm.folderPerfis; }

    QTemporaryDir FRoot;
    TfdmPxo FDm{FRoot.path()};
    ScopedDataModule FInstalled{FDm};
    ScriptedPrompter FPrompter;
    ScopedPrompter FPrompterInstalled{FPrompter};
    QString FThemeBefore = ActiveThemeName();
};

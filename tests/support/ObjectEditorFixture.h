// tests/support/ObjectEditorFixture.h — what the object editors' tests stand on: the form
// fixture on a copy of the object editors' database opened by the data module, a stand-in for the
// main window, the program's privilege editor, and helpers that dock an editor and read its list.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <functional>
#include <memory>

#include "EditorModePrinter.h"
#include "FormFixture.h"
#include "GrantForms.h"
#include "RecordedWindowServices.h"
#include "bsDBNavigator.h"
#include "bsEdit.h"
#include "bzDBGrid.h"
#include "uGrants.h"
#include "uObjectEditorForm.h"

class ObjectEditorFixture : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        FixtureDatabase("objects.fdb", {"ObjectEditorsFixture.sql"});
        Connect();
    }
    void TearDown() override {
        FEditor.reset();
        FormFixture::TearDown();
    }

    // Makes the editor, asks it for the object and docks it, as the main window does.
    TObjectEditorForm& Open(const std::function<TObjectEditorForm*(TfdmPxo&)>& make, const QString& object = {}) {
        TObjectEditorForm* editor = make(FDm);
        editor->pubMetadado = object;
        FEditor.reset(editor);
        Dock(*editor);
        return *editor;
    }
    TObjectEditorForm& Editor() { return *FEditor; }

    // The list's current object, and every object of the list in its order, read as the grid reads
    // them: the cursor does not move.
    QString Current() { return Editor().PxoQuery.Fields()[0]->AsString().trimmed(); }
    QStringList Listed() {
        TPxoQuery& list = Editor().PxoQuery;
        QStringList names;
        if (!list.Active()) return names;
        while (list.ViewCanFetchMore()) list.ViewFetchMore(100);
        for (int row = 0; row < list.ViewRowCount(); ++row) {
            list.SetViewRow(row);
            names << list.Fields()[0]->AsString().trimmed();
        }
        list.SetViewRow(-1);
        return names;
    }
    // The name box's text without the blanks a catalog name is padded with.
    QString Name() { return Find<TbsEdit>(Editor(), "edNome")->text().trimmed(); }
    bool Enabled(const QString& name) {
        if (auto* action = Editor().findChild<QAction*>(name)) return action->isEnabled();
        return Find(Editor(), name)->isEnabled();
    }
    // Moves the list to the row as the navigator does.
    void GoTo(const QString& name) {
        TPxoQuery& list = Editor().PxoQuery;
        for (list.First(); !list.Eof(); list.Next())
            if (list.Fields()[0]->AsString().trimmed() == name) return;
        FAIL() << "not listed: " << name.toStdString();
    }

    RecordedWindowServices FMain;
    ScopedWindowServices FMainInstalled{FMain};
    // The privilege editor the program opens from the editors.
    const TGrantsOpener FGrants = ShowGrants;
    ScopedGrantsOpener FGrantsInstalled{FGrants};

private:
    std::unique_ptr<TObjectEditorForm> FEditor;
};

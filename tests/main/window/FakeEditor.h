// tests/main/window/FakeEditor.h — an object editor as the main window drives it, recording what it
// is asked, and its maker registered for a kind while a test needs it.
#pragma once
#include <QPointer>
#include <QStringList>

#include "EditorRegistry.h"
#include "uFormPadrao.h"

class TFakeEditor final : public TfFormPadrao, public TObjectEditor {
public:
    explicit TFakeEditor(const QString& name) { setObjectName(name); }
    TfFormPadrao& Form() override { return *this; }
    void Refresh() override { refreshed << pubMetadado; }
    void RecuperaDados() override { ++requeried; }

    QStringList shown;      // pubMetadado at each show
    QStringList refreshed;  // pubMetadado at each refresh
    int requeried = 0;

protected:
    void FormShow() override {
        TfFormPadrao::FormShow();
        shown << pubMetadado;
    }
};

// The kind's editors are fake ones named as given while this lives; each one made is kept.
class ScopedFakeEditors {
public:
    ScopedFakeEditors(TMetadataKind kind, const QString& name) : FKind(kind) {
        EditorRegistry().Register(kind, [this, name](TfdmPxo&) -> TObjectEditor* {
            auto* editor = new TFakeEditor(name);
            made << editor;
            return editor;
        });
    }
    ~ScopedFakeEditors() { EditorRegistry().Register(FKind, {}); }
    ScopedFakeEditors(const ScopedFakeEditors&) = delete;
    ScopedFakeEditors& operator=(const ScopedFakeEditors&) = delete;

    QList<QPointer<TFakeEditor>> made;

private:
    TMetadataKind FKind;
};

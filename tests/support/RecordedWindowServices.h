// tests/support/RecordedWindowServices.h — a stand-in for the main window that records what an editor
// asked of it.
#pragma once
#include <QList>
#include <QStringList>

#include "WindowServices.h"

class RecordedWindowServices final : public TWindowServices {
public:
    void ReloadKind(TMetadataKind kind) override { reloaded << kind; }
    void ShowScript(const QString& script) override { scripts << script; }
    void SetStatusPanel(int, const QString&) override {}

    QList<TMetadataKind> reloaded;
    QStringList scripts;
};

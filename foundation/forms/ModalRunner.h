// foundation/forms/ModalRunner.h — how a window shows a dialog modally: with the dialog's own loop,
// unless a runner is installed (tests drive the dialog instead, never entering a loop).
#pragma once
#include <functional>

#include "Scoped.h"

class QDialog;

using TModalRunner = std::function<void(QDialog&)>;
THook<TModalRunner>& ModalRunnerHook();
class ScopedModalRunner : public TScopedHook<TModalRunner> {
public:
    explicit ScopedModalRunner(TModalRunner runner) : TScopedHook(ModalRunnerHook(), std::move(runner)) {}
};

// Shows the dialog modally, or hands it to the installed runner.
void ShowModal(QDialog& dialog);

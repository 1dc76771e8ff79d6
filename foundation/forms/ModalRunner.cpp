/*
 * Keeps the single modal-runner hook; ShowModal hands the dialog to an installed runner, else runs
 * its exec loop.
 */
#include "ModalRunner.h"

#include <QDialog>

THook<TModalRunner>& ModalRunnerHook() {
    static THook<TModalRunner> hook;
    return hook;
}

void ShowModal(QDialog& dialog) {
    if (const TModalRunner runner = ModalRunnerHook().Current())
        runner(dialog);
    else
        dialog.exec();
}

/*
 * Runs a step inside a catch-all and returns false when it throws. The exception is rethrown
 * inside the catch so its text, or a generic Portuguese line, goes to the prompter's error box.
 */
#include "Guarded.h"

#include <QString>
#include <exception>

#include "ErrorText.h"
#include "Prompter.h"

bool Guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (...) {
        ShowCaughtException();
    }
    return false;
}

void ShowCaughtException() {
    try {
        throw;
    } catch (const std::exception& e) {
        prompter().error(ErrorText(e));
    } catch (...) {
        prompter().error(QString::fromUtf8("Erro desconhecido."));
    }
}

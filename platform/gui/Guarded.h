// platform/gui/Guarded.h — runs one step of an event handler so that no exception crosses the Qt
// event loop: what the step raises is shown in an error box through the prompter, as the class
// library's default handler shows it.
#pragma once
#include <functional>

// False when the step raised.
bool Guarded(const std::function<void()>& step);
// Shows the exception being handled; only inside a catch block.
void ShowCaughtException();

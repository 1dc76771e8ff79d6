// platform/gui/ErrorText.h — the text an error box shows for an exception: its own, unless a layer
// above knows to say it better (the data module, of a connection the server no longer serves).
#pragma once
#include <QString>
#include <exception>
#include <functional>

#include "Scoped.h"

QString ErrorText(const std::exception& e);

// A text of its own for the exception, or "" to keep the exception's.
using TErrorDescriber = std::function<QString(const std::exception&)>;
THook<TErrorDescriber>& ErrorDescriberHook();

// dblib/dataset/Hourglass.h — the busy cursor of long operations (open, prepare, execute, fetch all,
// post, delete, refresh). The library has no screen: the program installs what shows it.
#pragma once
#include <functional>

#include "Scoped.h"

// Begin returns whether it showed the busy cursor; only then End runs.
struct THourglassHandler {
    std::function<bool()> Begin;
    std::function<void()> End;
};
// Installed with a TScopedHook for as long as the program shows the cursor; none by default.
THook<THourglassHandler>& HourglassHook();

// Shows the busy cursor for its lifetime, also when the operation throws.
class THourglass {
public:
    THourglass();
    ~THourglass();
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;

private:
    THourglassHandler FHandler;  // the one that began it ends it, whatever is installed meanwhile
    bool FShown = false;
};

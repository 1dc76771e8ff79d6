// dblib/dataset/Hourglass.h — the busy cursor of long operations (open, prepare, execute, fetch all,
// post, delete, refresh). The library has no screen: the program installs what shows it.
#pragma once
#include <functional>

// Begin returns whether it showed the busy cursor; only then End runs.
struct THourglassHandler {
    std::function<bool()> Begin;
    std::function<void()> End;
};
void SetHourglassHandler(THourglassHandler handler);

// Shows the busy cursor for its lifetime, also when the operation throws.
class THourglass {
public:
    THourglass();
    ~THourglass();
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;

private:
    bool FShown = false;
};

// components/BusyCursor.h — the database library's busy cursor on screen.
#pragma once
#include "Hourglass.h"

// While it lives, long database operations show the wait cursor: only on the GUI thread and only
// when no other cursor override is set, and it is taken back only while it is still the one they set.
class TBusyCursor : public TScopedHook<THourglassHandler> {
public:
    TBusyCursor();
};

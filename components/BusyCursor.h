// components/BusyCursor.h — the database library's busy cursor on screen.
#pragma once

// Long database operations show the wait cursor: only on the GUI thread and only when no other
// cursor override is set, and it is taken back only while it is still the one they set.
void InstallBusyCursor();

// tests/app/AppTestMain.h — the desktop the program's tests run on.
#pragma once

// The locale the environment gives every category when the application object is built.
inline constexpr const char* kDesktopLocale = "en_US.UTF-8";

// dblib/client/PxoConst.h — the library's numbered message texts.
#pragma once
#include <QString>

constexpr int PxoMessageCount = 117;

// The text of a library error code (0..116); "" outside the table.
QString PxoMessageText(int code);

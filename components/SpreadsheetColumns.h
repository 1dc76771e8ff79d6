// components/SpreadsheetColumns.h — spreadsheet column letters and numbers ("A" is 1, "ZZ" 702).
#pragma once
#include <QString>
#include <QtGlobal>

// "A" to "ZZ" for 1 to 702; "" outside that range.
QString Get_LetterCol(quint16 ACol);
// Upper-cased and trimmed: one letter gives 1 to 26, two give (first × 26 + second); characters
// after the second are ignored, and an empty text gives 0.
quint16 Get_NumberCol(const QString& ACol);

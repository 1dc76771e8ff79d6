// platform/core/ConversionErrors.h — the texts of the conversion errors, in the program's language,
// so every conversion of the program reports a text it cannot read in the same words.
#pragma once
#include <QString>

enum class TConversionKind { Integer, Float, Boolean, Date, Time, DateTime };

// The text quoted, then what it is not: "'abc' não é um valor inteiro válido".
QString ConversionErrorText(TConversionKind kind, const QString& text);

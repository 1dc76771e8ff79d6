#include "ConversionErrors.h"

namespace {

// What a text that fails is not, in the order of TConversionKind.
const char* const kNotA[] = {"um valor inteiro válido",  "um valor de ponto flutuante válido",
                             "um valor booleano válido", "uma data válida",
                             "uma hora válida",          "uma data e hora válida"};

}  // namespace

QString ConversionErrorText(TConversionKind kind, const QString& text) {
    return "'" + text + QString::fromUtf8("' não é ") + QString::fromUtf8(kNotA[static_cast<int>(kind)]);
}

// tests/support/EditorModePrinter.h — an object editor's mode in test failure messages, by its marker.
#pragma once
#include <ostream>

#include "uObjectEditorForm.h"

inline void PrintTo(TOperacao mode, std::ostream* os) {
    *os << '"' << OperacaoText(mode).toStdString() << '"';
}

/*
 * Asks the current describer first and falls back to the exception's what() as UTF-8.
 */
#include "ErrorText.h"

QString ErrorText(const std::exception& e) {
    if (const TErrorDescriber describer = ErrorDescriberHook().Current())
        if (QString text = describer(e); !text.isEmpty()) return text;
    return QString::fromUtf8(e.what());
}

THook<TErrorDescriber>& ErrorDescriberHook() {
    static THook<TErrorDescriber> hook;
    return hook;
}

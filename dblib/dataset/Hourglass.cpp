#include "Hourglass.h"

namespace {

THourglassHandler& Handler() {
    static THourglassHandler handler;
    return handler;
}

}  // namespace

void SetHourglassHandler(THourglassHandler handler) {
    Handler() = std::move(handler);
}

THourglass::THourglass() {
    if (Handler().Begin) FShown = Handler().Begin();
}

THourglass::~THourglass() {
    if (FShown && Handler().End) Handler().End();
}

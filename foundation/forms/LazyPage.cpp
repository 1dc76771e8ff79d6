#include "LazyPage.h"

#include <utility>

TLazyPage::TLazyPage(QWidget* parent, std::function<void()> build) : QWidget(parent), FBuild(std::move(build)) {}

void TLazyPage::Build() {
    // Taken first: what the builder asks of the page finds it built.
    if (const std::function<void()> build = std::exchange(FBuild, nullptr)) build();
}

void TLazyPage::setVisible(bool visible) {
    // Built while still hidden: its controls show with it, laid out and sized in the same show.
    if (visible) Build();
    QWidget::setVisible(visible);
}

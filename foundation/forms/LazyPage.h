// foundation/forms/LazyPage.h — a page of a tabbed window whose controls are built the first time
// it is shown (or asked for), so the window does not pay at its start for pages the user may
// never open. A page with more to it derives from it.
#pragma once
#include <QWidget>
#include <functional>

class TLazyPage : public QWidget {
public:
    // build fills the page; it runs once, before the page first shows, while it is still hidden.
    TLazyPage(QWidget* parent, std::function<void()> build);

    // Builds the page now when it is not built yet.
    void Build();
    bool Built() const { return !FBuild; }

    void setVisible(bool visible) override;

private:
    std::function<void()> FBuild;
};

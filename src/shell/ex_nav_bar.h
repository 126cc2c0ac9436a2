#pragma once
// The main screen's navigation bar: tells its pop delegate when the back button pops an item,
// before the item is popped.

#include "ui_navigation_bar.h"

class ExNavBar;

class ExNavBarDelegate {
public:
    virtual void exNavBarPopNavigationItem(ExNavBar *bar) = 0;

protected:
    ~ExNavBarDelegate() = default;
};

class ExNavBar : public UINavigationBar {
    Q_OBJECT
public:
    using UINavigationBar::UINavigationBar;

    void setPopDelegate(ExNavBarDelegate *delegate) { _popDelegate = delegate; }
    void popNavigationItem() override;

private:
    ExNavBarDelegate *_popDelegate = nullptr;
};

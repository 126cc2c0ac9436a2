/*
 * Lets an optional delegate run before the base class's own pop.
 */
#include "ex_nav_bar.h"

void ExNavBar::popNavigationItem() {
    if (_popDelegate) _popDelegate->exNavBarPopNavigationItem(this);
    UINavigationBar::popNavigationItem();
}

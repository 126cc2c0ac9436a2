/*
 * Builds a table sized once from its owner's frame and connects it before adding it to the owner.
 */
#include "browser_table.h"

UITable *MakeBrowserTable(UIView *owner, UITableDataSource *dataSource, UITableDelegate *delegate) {
    const CGSize size = owner->frame().size;
    // The origin is zero because a subview's frame is relative to its owner.
    auto *table = new UITable(CGRectMake(0.0f, 0.0f, size.width, size.height));
    table->addTableColumn(std::make_unique<UITableColumn>(QStringLiteral("FileName"),
                                                          QStringLiteral("filename"), size.width));
    table->setSeparatorStyle(1);
    table->setDelegate(delegate);
    table->setDataSource(dataSource);
    owner->addSubview(table);
    return table;
}

#pragma once
// The one-column table that the folder list and the page list are built on.

#include "ui_table.h"

// Creates the table filling `owner`'s frame, and keeping it filled as `owner` is resized, with the
// column "FileName" ("filename") and thin separators, with the given data source and delegate, and
// adds it as `owner`'s subview.
UITable *MakeBrowserTable(UIView *owner, UITableDataSource *dataSource, UITableDelegate *delegate);

/*
 * Builds a one-column table over its owner's whole frame and attaches an event filter that passes
 * the owner's later resizes on to the table.
 */
#include "browser_table.h"

#include <QEvent>

namespace {

// Keeps the table filling its owner as the owner is resized with the screen.
class FillOwner : public QObject {
public:
    // The table is the parent, so Qt deletes the filter along with it and no caller has to keep
    // the pointer.
    FillOwner(UIView *owner, UITable *table) : QObject(table), m_owner(owner), m_table(table) {
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_owner && event->type() == QEvent::Resize) {
            m_table->setFrame(
                CGRectMake(0.0f, 0.0f, float(m_owner->width()), float(m_owner->height())));
        }
        // Returning false lets the event carry on to the owner, whose own resize handling still
        // runs.
        return false;
    }

private:
    UIView *m_owner;
    UITable *m_table;
};

}  // namespace

UITable *MakeBrowserTable(UIView *owner, UITableDataSource *dataSource, UITableDelegate *delegate) {
    const CGSize size = owner->frame().size;
    auto *table = new UITable(CGRectMake(0.0f, 0.0f, size.width, size.height));
    table->addTableColumn(std::make_unique<UITableColumn>(QStringLiteral("FileName"),
                                                          QStringLiteral("filename"), size.width));
    table->setSeparatorStyle(1);
    table->setDelegate(delegate);
    table->setDataSource(dataSource);
    owner->addSubview(table);
    new FillOwner(owner, table);
    return table;
}

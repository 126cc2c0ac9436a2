// The grouped preferences table: cells asked for when shown, rows counted through the groups,
// selection, focus for text rows, scrolling by drag and wheel.
#include "ui_preferences_table.h"

#include <QLineEdit>
#include <QTest>
#include <vector>

#include "ui_preferences_text_table_cell.h"

namespace {

// Two groups of text rows, 48 points high; the cells exist only once `makeCells` ran.
class Source : public UIPreferencesTableDataSource, public UIPreferencesTableDelegate {
public:
    // The 5 + 6 pointers start as null, so a table that asks before makeCells() gets null for each
    // row. They are indexed by group, then row.
    std::vector<std::vector<UIPreferencesTextTableCell *>> groups{
        std::vector<UIPreferencesTextTableCell *>(5), std::vector<UIPreferencesTextTableCell *>(6)};
    QList<int> selections;
    // Goes up with each request, including those answered with null.
    int cellRequests = 0;
    // When set, the delegate turns off the highlight of a row as soon as it is told of the
    // selection.
    bool unselect = false;

    void makeCells(QWidget *owner) {
        for (size_t g = 0; g < groups.size(); ++g) {
            for (size_t r = 0; r < groups[g].size(); ++r) {
                // The owner widget becomes the parent and deletes the cell; the pointers in groups
                // do not own it.
                auto *cell = new UIPreferencesTextTableCell(CGRectMake(0, 0, 320, 48), owner);
                // Starts hidden, so a cell is seen only if the table shows it.
                cell->hide();
                cell->setTitle(QString("row %1.%2").arg(g).arg(r));
                groups[g][r] = cell;
            }
        }
    }
    int numberOfGroupsInPreferencesTable(UIPreferencesTable *) override {
        return int(groups.size());
    }
    int preferencesTableNumberOfRowsInGroup(UIPreferencesTable *, int group) override {
        return int(groups[group].size());
    }
    QString preferencesTableTitleForGroup(UIPreferencesTable *, int group) override {
        // An empty title means that the table keeps no room for a title above the group.
        return group == 0 ? QString("First") : QString();
    }
    UIPreferencesTableCell *preferencesTableCellForRowInGroup(UIPreferencesTable *, int row,
                                                              int group) override {
        ++cellRequests;
        return groups[group][row];
    }
    float preferencesTableHeightForRowInGroupWithProposedHeight(UIPreferencesTable *, int, int,
                                                                float) override {
        return 48.0f;
    }
    void tableRowSelected(UIPreferencesTable *table) override {
        // The row is read back from the table, so the table must have updated its selection before
        // it calls the delegate.
        selections << table->selectedRow();
        if (unselect) table->cellAtRowColumn(table->selectedRow(), 0)->setSelected(false);
    }
};

// Test events are sent to the window, so points in a widget must first be turned into window
// coordinates.
QPoint inWindow(QWidget *widget, QPoint point) {
    return widget->mapTo(widget->window(), point);
}

}  // namespace

class UIPreferencesTableTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(320, 480);
        m_source = std::make_unique<Source>();
        // Starts 48 below the top of the window and fills the rest: 48 + 432 = 480.
        m_table = new UIPreferencesTable(CGRectMake(0, 48, 320, 432), m_window.get());
        m_table->setDataSource(m_source.get());
        m_table->setDelegate(m_source.get());
        m_table->reloadData();  // before the cells exist, as a screen under construction does
        // Has to come before show(), since being shown is what makes the table ask for its cells
        // again.
        m_source->makeCells(m_window.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() {
        // The window goes first and takes the table and cells with it, while the data source and
        // delegate they refer to still exist. Left to the destructor, members would go in reverse
        // order, the source first.
        m_window.reset();
        m_source.reset();
    }

    void cellsAreAskedForWhenShown() {
        QVERIFY(m_source->cellRequests > 0);
        QCOMPARE(m_table->numberOfRows(), 11);
        for (int row = 0; row < 11; ++row) {
            UIPreferencesTableCell *cell = m_table->cellAtRowColumn(row, 0);
            // Rows below the edge count as visible too: 11 rows of 48 take 528 points, more than
            // the table's 432, but isVisible() ignores clipping.
            QVERIFY(cell && cell->isVisible());
            QCOMPARE(m_table->rectOfRow(row).height(), 48);
        }
    }

    void rowsAreCountedThroughTheGroups_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::newRow("first of group 0") << 0 << "row 0.0";
        QTest::newRow("last of group 0") << 4 << "row 0.4";
        // Rows are numbered straight through the groups: the 5 rows of group 0 are 0 to 4, so row
        // 5 is the first of group 1.
        QTest::newRow("first of group 1") << 5 << "row 1.0";
        QTest::newRow("last of group 1") << 10 << "row 1.5";
    }
    void rowsAreCountedThroughTheGroups() {
        QFETCH(int, row);
        QFETCH(QString, title);
        QCOMPARE(m_table->cellAtRowColumn(row, 0)->title(), title);
    }

    void outsideCellsAreNone_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // selectedRow() gives -1 when nothing is selected, so its result can be passed on
        // unchecked and yields null.
        QTest::newRow("no selection") << -1 << 0;
        QTest::newRow("past the end") << 11 << 0;
        QTest::newRow("second column") << 0 << 1;
    }
    void outsideCellsAreNone() {
        QFETCH(int, row);
        QFETCH(int, column);
        QCOMPARE(m_table->cellAtRowColumn(row, column), nullptr);
    }

    void groupTitleTakesRoomAboveItsRows() {
        const QRect first = m_table->rectOfRow(0);
        QCOMPARE(first.top(),
                 UIPreferencesTable::kTopMargin + UIPreferencesTable::kGroupTitleHeight);
        // The second group has no title: only the gap lies between the groups.
        QCOMPARE(m_table->rectOfRow(5).top() - m_table->rectOfRow(4).bottom() - 1,
                 UIPreferencesTable::kGroupGap);
    }

    void tapSelectsAndReports() {
        QCOMPARE(m_table->selectedRow(), -1);
        tapRow(2);
        QCOMPARE(m_source->selections, QList<int>{2});
        QCOMPARE(m_table->selectedRow(), 2);
        QVERIFY(m_table->cellAtRowColumn(2, 0)->isSelected());
    }

    void delegateCanClearTheHighlight() {
        m_source->unselect = true;
        tapRow(1);
        // Clearing the highlight does not clear the selection: the table still names row 1
        // although no cell is lit.
        QCOMPARE(m_table->selectedRow(), 1);
        for (int row = 0; row < 11; ++row) QVERIFY(!m_table->cellAtRowColumn(row, 0)->isSelected());
    }

    void touchedTextRowTakesTheFocusAndTypingEditsIt() {
        // The cast holds because Source makes cells of this one type only.
        auto *cell = static_cast<UIPreferencesTextTableCell *>(m_table->cellAtRowColumn(1, 0));
        cell->setValue("60");
        tapRow(1);  // on the title, left of the field
        QTRY_VERIFY(cell->textField()->hasFocus());
        // With the old text selected, the first key replaces "60" instead of adding to it.
        cell->textField()->selectAll();
        // A QByteArray is looped over without the closing zero that a plain char array would
        // include. The keys go to the window, which passes them to the widget with the focus.
        for (char c : QByteArray("75abc")) QTest::keyClick(m_window->windowHandle(), c);
        QCOMPARE(cell->value(), QString("75abc"));
    }

    void rowWithoutValueTakesNoFocus() {
        // This row never had setValue() called on it, unlike the row in the focus test, and so
        // must not take the focus.
        tapRow(3);
        QVERIFY(!m_table->cellAtRowColumn(3, 0)->hasFocus());
        QCOMPARE(m_source->groups[0][3]->value(), QString());
    }

    void dragScrollsWithoutSelecting() {
        const QPoint start = inWindow(m_table, m_table->rectOfRow(6).center() - QPoint(80, 0));
        QWindow *window = m_window->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        QTest::mouseMove(window, start - QPoint(0, 20));
        QTest::mouseMove(window, start - QPoint(0, 100));
        QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(0, 100));
        // The whole way from the press counts, 100 points, with nothing taken off for the movement
        // needed to recognise a drag.
        QCOMPARE(m_table->offset(), 100.0f);
        QVERIFY(m_source->selections.isEmpty());
        QVERIFY(!m_table->cellAtRowColumn(6, 0)->isSelected());
    }

    // The settings screen turns the highlight of a touched row off; a drag that starts on that
    // same row later must not light it again.
    void dragFromTheSelectedRowLeavesItUnlit() {
        m_source->unselect = true;
        tapRow(2);
        QCOMPARE(m_table->selectedRow(), 2);
        const QPoint start = inWindow(m_table, m_table->rectOfRow(2).center() - QPoint(80, 0));
        QWindow *window = m_window->windowHandle();
        // The last argument waits 500 ms before pressing, which separates this press from the tap
        // on the same row just before.
        QTest::mousePress(window, Qt::LeftButton, {}, start, 500);
        QVERIFY(m_table->cellAtRowColumn(2, 0)->isSelected());  // lit while pressed
        // The table is at its top, so pulling down has no rows to bring in, yet the touch must
        // still count as a drag and not as a tap.
        QTest::mouseMove(window, start + QPoint(0, 20));
        QTest::mouseMove(window, start + QPoint(0, 60));
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, 60));
        // Each row is checked because the drag ends elsewhere: 60 below the centre of a 48-point
        // row is 36 past its lower edge, over row 3 if the rows stay put.
        for (int row = 0; row < 11; ++row) QVERIFY(!m_table->cellAtRowColumn(row, 0)->isSelected());
    }

    void wheelScrollsWithinTheRows() {
        const QPoint at(160, 200);
        // At 48 points a notch this asks for 1920 points, far beyond the content, so the offset
        // must stop at its end.
        for (int i = 0; i < 40; ++i) wheel(at, -120);
        const float end = m_table->offset();
        QVERIFY(end > 0.0f);
        // rectOfRow() follows the scrolling. At the end, one group gap remains between the last
        // row and the table's lower edge.
        QCOMPARE(m_table->rectOfRow(10).bottom() + 1 + UIPreferencesTable::kGroupGap,
                 m_table->height());
        wheel(at, 120);
        // One notch back moves exactly 48 points, so the surplus notches before it were dropped
        // and not saved up.
        QCOMPARE(m_table->offset(), end - 48.0f);
        for (int i = 0; i < 40; ++i) wheel(at, 120);
        QCOMPARE(m_table->offset(), 0.0f);
    }

    void cellsKeepTheirOwnWidth() {
        // Only the table grows to 400; the cells keep the 320 they were made with.
        m_table->setFrame(CGRectMake(0, 48, 400, 432));
        QCOMPARE(m_table->cellAtRowColumn(0, 0)->width(), 320);
    }

    void reloadAsksAgainAndForgetsTheSelection() {
        tapRow(2);
        const int before = m_source->cellRequests;
        m_table->reloadData();
        // A reload asks exactly once for each of the 11 rows.
        QCOMPARE(m_source->cellRequests, before + 11);
        QCOMPARE(m_table->selectedRow(), -1);
    }

private:
    void tapRow(int row) {
        const QRect r = m_table->rectOfRow(row);
        // Clicks near the left edge, on the title and not on the text field. The row has to be
        // within the visible part, since the click goes to whatever lies under the point.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                          inWindow(m_table, QPoint(40, r.center().y())));
    }
    void wheel(QPoint at, int angle) {
        // The pixel delta is left empty, so only the angle tells how far to scroll; 120 is one
        // notch, positive towards the top.
        QWheelEvent event(at, m_table->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Delivered directly and handled before the call returns, so the offset can be read at
        // once.
        QApplication::sendEvent(m_table, &event);
    }

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<Source> m_source;
    UIPreferencesTable *m_table = nullptr;
};

QTEST_MAIN(UIPreferencesTableTest)
#include "ui_preferences_table_test.moc"

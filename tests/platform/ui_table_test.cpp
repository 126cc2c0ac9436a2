// The table: cells made lazily for the rows on screen, row heights, selection by a touch that
// does not scroll, scrolling by drag with a glide and a spring back at the ends.
#include "ui_table.h"

#include <QTest>
#include <functional>

#include "ui_table_cell.h"
#include "ui_window.h"

namespace {

// Data source and delegate in one object, logging which rows were asked for and which were
// selected.
class Rows : public UITableDataSource, public UITableDelegate {
public:
    int count = 0;
    // When empty, the row height falls back to the data source's default, which the tests take to
    // be 44 points.
    std::function<float(int)> height;
    QList<int> cellsMade;
    QList<int> selections;

    int numberOfRowsInTable(UITable *) override { return count; }
    UITableCell *tableCellForRowColumn(UITable *, int row, UITableColumn *column) override {
        // Logged before the column is checked, so the list counts requests, including any answered
        // with null.
        cellsMade << row;
        if (!column || column->identifier() != "filename") return nullptr;
        return new UITableCell;
    }
    float tableHeightForRow(UITable *table, int row) override {
        return height ? height(row) : UITableDataSource::tableHeightForRow(table, row);
    }
    // Reads the row back from the table, so the table must have set its selection before it calls
    // the delegate.
    void tableRowSelected(UITable *table) override { selections << table->selectedRow(); }
};

// Presses, moves and releases through the window, as real input arrives.
class Finger {
public:
    // The native handle exists once the window has been shown, so make a Finger after build().
    explicit Finger(UITable *table) : m_table(table), m_window(table->window()->windowHandle()) {}
    void down(QPoint at) { QTest::mousePress(m_window, Qt::LeftButton, {}, map(at)); }
    void move(QPoint to) { QTest::mouseMove(m_window, map(to)); }
    void up(QPoint at) { QTest::mouseRelease(m_window, Qt::LeftButton, {}, map(at)); }
    // A quick drag in small steps, released without a pause.
    void drag(QPoint from, QPoint to, int steps = 8) {
        down(from);
        // Multiplying before dividing keeps rounding from adding up, and the last step lands
        // exactly on `to`. From y = 400 to 100 in 8 steps, the second step is at 325 and the
        // fourth at 250.
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * i / steps);
        up(to);
    }

private:
    QPoint map(QPoint p) const { return m_table->mapTo(m_table->window(), p); }
    UITable *m_table;
    QWindow *m_window;
};

}  // namespace

class UITableTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UIWindow> window;
    UITable *table = nullptr;
    Rows rows;

    void build(int count, std::function<float(int)> height = {}) {
        // Clears the logs of an earlier test in place; the table is given the address of this same
        // object.
        rows = Rows();
        rows.count = count;
        rows.height = std::move(height);
        window = std::make_unique<UIWindow>();
        auto *content = new UIView(CGRectMake(0, 0, 320, 460));
        table = new UITable(CGRectMake(0, 0, 320, 440));
        // The identifier must match the one Rows checks, or no cell would be made.
        table->addTableColumn(std::make_unique<UITableColumn>("FileName", "filename", 320));
        // This style accounts for the one-point line that makes a cell one point shorter than its
        // row.
        table->setSeparatorStyle(1);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        content->addSubview(table);
        window->setContentView(content);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Comes last, when the source is set and the table is on screen. A test may then count the
        // cells requested from here on.
        table->reloadData();
    }

    // Row 2 of 44-point rows gives y = 2 * 44 + 22 = 110. Tests use it while the offset is still
    // 0, when places in the list and in the table agree.
    QPoint centreOfRow(int row) const { return table->rectOfRow(row).center().toPoint(); }

private slots:
    void cleanup() { window.reset(); }

    void makesCellsOnlyForRowsOnScreen() {
        build(1000);
        QCOMPARE(table->numberOfRows(), 1000);
        // 440 points of 44-point rows: rows 0 to 9.
        QCOMPARE(rows.cellsMade.size(), 10);
        QCOMPARE(rows.cellsMade.last(), 9);
        // A jump of 500 rows, far beyond one screen, so the cells of the first rows must be
        // dropped rather than kept near.
        table->setOffset(44.0f * 500);
        QVERIFY(table->visibleCellForRow(500));
        QVERIFY(!table->visibleCellForRow(0));
        QVERIFY(table->cellCount() <= 12);
    }

    void keepsCellsNearTheScreenAndDropsFarOnes() {
        build(1000);
        // Scrolls by half a row at a time to the top of row 300, so cells pile up if they are not
        // dropped on the way.
        for (float offset = 0; offset <= 44.0f * 300; offset += 22.0f) table->setOffset(offset);
        // Visible rows and at most one screen either side.
        QVERIFY(table->cellCount() <= 3 * 10 + 3);
        QVERIFY(table->visibleCellForRow(300));
        // Row 250 ends at 251 * 44 = 11044, well over a screen of 440 above the offset of 13200.
        QVERIFY(!table->visibleCellForRow(250));
    }

    void rowHeightsComeFromTheDataSource() {
        // Heights of 30, 40 and 50 put the rows' tops at 0, 30 and 70.
        build(3, [](int row) { return 30.0f + 10.0f * row; });
        QCOMPARE(table->rectOfRow(0), QRectF(0, 0, 320, 30));
        QCOMPARE(table->rectOfRow(2), QRectF(0, 70, 320, 50));
        // The cell leaves a one-point line below it.
        QCOMPARE(table->visibleCellForRow(1)->frame(), CGRectMake(0, 30, 320, 39));
    }

    void offsetStaysInsideTheRows_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<float>("wanted");
        QTest::addColumn<float>("expected");
        QTest::newRow("above the first row") << 100 << -50.0f << 0.0f;
        QTest::newRow("inside") << 100 << 1000.0f << 1000.0f;
        QTest::newRow("past the last row") << 100 << 1e6f << 4400.0f - 440.0f;
        // Three rows take 132 of the 440 points, so there is nowhere to scroll and the offset
        // stays 0.
        QTest::newRow("fewer rows than the screen holds") << 3 << 100.0f << 0.0f;
    }
    void offsetStaysInsideTheRows() {
        QFETCH(int, count);
        QFETCH(float, wanted);
        QFETCH(float, expected);
        build(count);
        table->setOffset(wanted);
        QCOMPARE(table->offset(), expected);
    }

    void touchedRowHighlightsAndIsReportedOnRelease() {
        build(20);
        Finger finger(table);
        finger.down(centreOfRow(2));
        QVERIFY(table->visibleCellForRow(2)->isSelected());
        QVERIFY(rows.selections.isEmpty());
        finger.up(centreOfRow(2));
        QCOMPARE(rows.selections, QList<int>{2});
        QCOMPARE(table->selectedRow(), 2);
        // The highlight goes at release although the row remains the selected one.
        QVERIFY(!table->visibleCellForRow(2)->isSelected());
    }

    void dragThatScrollsIsNotASelection() {
        build(100);
        Finger finger(table);
        // The centre of row 5 is at y = 242, which leaves room for the 120 points of upward
        // movement.
        const QPoint start = centreOfRow(5);
        finger.down(start);
        finger.move(start - QPoint(0, 40));
        QVERIFY(!table->visibleCellForRow(5)->isSelected());
        finger.move(start - QPoint(0, 120));
        QTest::qWait(150);  // the finger rests, so the release does not glide
        finger.up(start - QPoint(0, 120));
        QVERIFY(rows.selections.isEmpty());
        QCOMPARE(table->selectedRow(), -1);
        // The list follows the finger from where it began to scroll: 40 points up.
        QCOMPARE(table->offset(), 80.0f);
        QVERIFY(!table->isGliding());
    }

    void quickFlickGlidesOnAndStops() {
        build(1000);
        Finger finger(table);
        finger.drag(QPoint(160, 400), QPoint(160, 100));
        // Read before events are handled again, so any further travel comes from the glide.
        const float released = table->offset();
        QVERIFY(table->isGliding());
        QTRY_VERIFY_WITH_TIMEOUT(!table->isGliding(), 10000);
        QVERIFY(table->offset() > released);
        QVERIFY(rows.selections.isEmpty());
    }

    void touchDuringAGlideStopsItWithoutSelecting() {
        build(1000);
        Finger finger(table);
        finger.drag(QPoint(160, 400), QPoint(160, 100));
        QVERIFY(table->isGliding());
        finger.down(QPoint(160, 200));
        QVERIFY(!table->isGliding());
        // Press and release at one point would be a tap on a row, but here the touch was spent on
        // stopping the glide.
        finger.up(QPoint(160, 200));
        QVERIFY(rows.selections.isEmpty());
    }

    void pullPastTheTopSpringsBack() {
        build(100);
        Finger finger(table);
        finger.down(QPoint(160, 50));
        for (int y = 60; y <= 250; y += 10) finger.move(QPoint(160, y));
        // A drag may pull the offset below 0, unlike setOffset, which holds it at 0. The finger
        // travels 200 points down, and the bound of 50 leaves open how much the table resists.
        QVERIFY(table->offset() < -50.0f);
        finger.up(QPoint(160, 250));
        QTRY_COMPARE(table->offset(), 0.0f);
        QVERIFY(!table->isGliding());
    }

    void reloadClearsTheSelection() {
        build(20);
        Finger finger(table);
        finger.down(centreOfRow(1));
        finger.up(centreOfRow(1));
        QCOMPARE(table->selectedRow(), 1);
        table->reloadData();
        QCOMPARE(table->selectedRow(), -1);
    }

    void wheelScrolls() {
        build(100);
        // One notch of a mouse wheel towards the user: the pixel delta is empty, so the table must
        // go by the angle of -120. The event is sent straight to the table, not through the
        // window.
        QWheelEvent wheel(QPointF(160, 200), table->mapToGlobal(QPointF(160, 200)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(table, &wheel);
        QVERIFY(table->offset() > 0.0f);
    }
};

QTEST_MAIN(UITableTest)
#include "ui_table_test.moc"

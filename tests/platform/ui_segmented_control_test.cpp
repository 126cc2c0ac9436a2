// The segmented control: segments in insertion order, selection by code and by touch, and the
// delegate told only of a touched change.
#include "ui_segmented_control.h"

#include <QTest>

namespace {

// Drives a five-segment control through its methods and through mouse clicks on a shown window,
// and compares the selected index with what a recording delegate heard. Every test gets a new
// window and control from init, while the recorder lives on in the test object and is emptied by
// cleanup. Selecting by code must leave the record empty; a click adds an entry only when it
// changes the selection.
struct Recorder : UISegmentedControlDelegate {
    QList<int> segments;
    void segmentedControlSelectedSegmentChanged(UISegmentedControl *, int segment) override {
        segments << segment;
    }
};

}  // namespace

class UISegmentedControlTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(320, 60);
        // The window is the parent and so owns the control; resetting m_window in cleanup deletes
        // both.
        m_control = new UISegmentedControl(CGRectMake(20, 3, 280, 55), m_window.get());
        const char *titles[] = {"G", "1", "2", "3", "4"};
        for (int i = 0; i < 5; ++i) m_control->insertSegmentWithTitleAnimated(i, titles[i], false);
        m_control->setDelegate(&m_recorder);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() {
        m_window.reset();
        m_recorder.segments.clear();
    }

    void segmentsInInsertionOrder() {
        QCOMPARE(m_control->numberOfSegments(), 5);
        QCOMPARE(m_control->titleForSegment(0), QString("G"));
        QCOMPARE(m_control->titleForSegment(4), QString("4"));
        // 280 points shared by five segments make 56 each.
        QCOMPARE(m_control->segmentRect(0).width(), 56);
    }

    void insertionBeforeTheSelectionKeepsIt() {
        m_control->selectSegment(2);
        m_control->insertSegmentWithTitleAnimated(0, "x", false);
        // The new segment takes index 0, so the selected "2" moves from index 2 to 3 and the
        // selection has to move with it.
        QCOMPARE(m_control->selectedSegment(), 3);
    }

    void selectingByCodeTellsNobody_data() {
        QTest::addColumn<int>("segment");
        QTest::addColumn<int>("selected");
        QTest::newRow("G") << 0 << 0;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("past the end selects none") << 7 << -1;
        QTest::newRow("negative selects none") << -1 << -1;
    }
    void selectingByCodeTellsNobody() {
        QFETCH(int, segment);
        QFETCH(int, selected);
        m_control->selectSegment(segment);
        QCOMPARE(m_control->selectedSegment(), selected);
        QVERIFY(m_recorder.segments.isEmpty());
    }

    void touchSelectsAndTells() {
        m_control->selectSegment(0);
        touchSegment(3);
        QCOMPARE(m_control->selectedSegment(), 3);
        QCOMPARE(m_recorder.segments, QList<int>{3});
        touchSegment(3);  // already selected: no change to tell
        QCOMPARE(m_recorder.segments, QList<int>{3});
    }

private:
    void touchSegment(int segment) {
        // segmentRect is in the control's own coordinates, but the click goes to the native
        // window, so the centre must be mapped first.
        const QPoint at =
            m_control->mapTo(m_window.get(), m_control->segmentRect(segment).center());
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, at);
    }

    std::unique_ptr<QWidget> m_window;
    UISegmentedControl *m_control = nullptr;
    Recorder m_recorder;
};

QTEST_MAIN(UISegmentedControlTest)
#include "ui_segmented_control_test.moc"

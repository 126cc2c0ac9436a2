// The alert sheet: button numbers, modality, placement, keys and its own deletion.
#include "ui_alert_sheet.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Delegate that logs button numbers in the order they arrive, so a press that is reported twice
// shows up as a second entry.
struct Recorder : UIAlertSheetDelegate {
    QList<int> buttons;
    // While true, the sheet is dismissed from inside its own click callback. Tests that need it
    // still up after a click, or that dismiss it themselves, set this to false.
    bool dismissOnClick = true;
    void alertSheetButtonClicked(UIAlertSheet *sheet, int button) override {
        buttons << button;
        if (dismissOnClick) sheet->dismiss();
    }
};

// The point is in the window's coordinates and goes to the QWindow, not to a widget. Whatever lies
// on top there receives the click, which is how the tests notice a cover that lets input through.
void clickAt(QWidget *window, QPoint point) {
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
}

// A real click, routed by the window to whatever lies under the widget's centre.
void clickOn(QWidget *widget) {
    clickAt(widget->window(), widget->mapTo(widget->window(), widget->rect().center()));
}

// Relies on the sheet naming its buttons "button1", "button2" and so on. An unknown number gives
// null, which the callers do not check for.
QAbstractButton *sheetButton(UIAlertSheet *sheet, int number) {
    return sheet->findChild<QAbstractButton *>(QString("button%1").arg(number));
}

}  // namespace

class UIAlertSheetTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The window is exposed before a test presents
    // anything, since clicks are sent through its native handle.
    void init() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(320, 480);
        m_below = new QPushButton("below", m_window.get());
        m_below->setGeometry(0, 300, 320, 100);  // under where the sheet rests
        m_beside = new QPushButton("beside", m_window.get());
        m_beside->setGeometry(0, 20, 320, 100);  // above the sheet, under the dimming
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The frame ends at 240 + 240 = 480, the window's bottom edge. The sheet is not presented
        // yet, so a test that never presents it has to dismiss it.
        m_sheet = new UIAlertSheet(CGRectMake(0, 240, 320, 240));
        m_sheet->setTitle("Action");
        m_sheet->setBodyText("Select action");
        m_sheet->setDelegate(&m_recorder);
    }
    void cleanup() {
        // Deletes both buttons with the window, and a sheet that is still presented in it. The
        // recorder is then emptied in place, which also turns dismissOnClick back on.
        m_window.reset();
        m_recorder = Recorder();
    }

    // A long path as a title, elided at its start, keeps the book's own name whole.
    void titleElidedAtItsStartKeepsItsEnd() {
        // Four repeats make a path of 95 characters, far too long for a sheet 320 points wide, so
        // some of it must be elided.
        const QString path =
            "~/Comics/" + QString("A long series name/").repeated(4) + "Vol 12.zip";
        m_sheet->setTitleElideMode(Qt::ElideLeft);
        m_sheet->setTitle(path);
        m_sheet->addButtonWithTitle("Cancel");
        m_sheet->presentSheetFromAboveView(m_window.get());
        // U+2026 is the single ellipsis character, not three dots.
        QVERIFY(m_sheet->shownTitle().startsWith(QChar(0x2026)));
        QVERIFY(m_sheet->shownTitle().endsWith("/Vol 12.zip"));
        m_sheet->dismiss();
    }

    void buttonsAreNumberedFromOne() {
        QCOMPARE(m_sheet->addButtonWithTitle("Start with saved position"), 1);
        QCOMPARE(m_sheet->addButtonWithTitle("Start new book"), 2);
        QCOMPARE(m_sheet->addButtonWithTitle("Page List"), 3);
        QCOMPARE(m_sheet->addButtonWithTitle("Cancel"), 4);
        QCOMPARE(m_sheet->numberOfButtons(), 4);
        m_sheet->dismiss();
    }

    // A row added after the buttons is numbered after them but stands above them: the buttons
    // keep the places and the looks they have without it.
    void aRowStandsAboveTheButtonsItFollows() {
        // Neither sheet is presented while their buttons are compared. The second is 44 points
        // taller, the room for one row, and starts 44 points higher (196 instead of 240), so both
        // end at 480.
        auto *plain = new UIAlertSheet(CGRectMake(0, 240, 320, 240));
        for (const char *title : {"Start", "Page List", "Cancel"}) plain->addButtonWithTitle(title);
        plain->resize(320, 240);
        auto *withRow = new UIAlertSheet(CGRectMake(0, 196, 320, 284));
        for (const char *title : {"Start", "Page List", "Cancel"})
            withRow->addButtonWithTitle(title);
        QCOMPARE(withRow->addRowWithTitle("Reading right to left"), 4);
        withRow->resize(320, 284);
        const QRect row = sheetButton(withRow, 4)->geometry();
        for (int n = 1; n <= 3; ++n) {
            // Button positions count from the sheet's own top. The extra 44 points are at the top,
            // so a button at y in the plain sheet is expected at y + 44 here, and the shift takes
            // that off again.
            QCOMPARE(sheetButton(withRow, n)->geometry().translated(0, -44),
                     sheetButton(plain, n)->geometry());
            QVERIFY(row.bottom() < sheetButton(withRow, n)->geometry().top());
        }
        QCOMPARE(row.height(), sheetButton(withRow, 1)->height());
        withRow->setDelegate(&m_recorder);
        withRow->presentSheetFromAboveView(m_below);
        QTRY_COMPARE(withRow->frame(), CGRectMake(0, 196, 320, 284));
        clickOn(sheetButton(withRow, 4));
        QCOMPARE(m_recorder.buttons, QList<int>{4});
        // These two were never presented; the sheet with the row was already dismissed by the
        // recorder on the click.
        plain->dismiss();
        m_sheet->dismiss();
    }

    void clickedButtonReportsItsNumber_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("first") << 1;
        QTest::newRow("middle") << 2;
        QTest::newRow("last") << 3;
    }
    void clickedButtonReportsItsNumber() {
        QFETCH(int, number);
        addThreeButtons();
        m_sheet->presentSheetFromAboveView(m_below);
        waitUntilRisen();
        clickOn(sheetButton(m_sheet, number));
        QCOMPARE(m_recorder.buttons, QList<int>{number});
    }

    void restsAtTheBottomInWindowPoints() {
        addThreeButtons();
        m_sheet->presentSheetFromAboveView(m_below);
        QTRY_COMPARE(m_sheet->frame(), CGRectMake(0, 240, 320, 240));
        // Checks the widget's real place in the window as well as the frame the sheet reports,
        // since the two could disagree.
        QCOMPARE(m_sheet->mapTo(m_window.get(), QPoint(0, 0)), QPoint(0, 240));
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(m_sheet->rect().contains(sheetButton(m_sheet, n)->geometry()));
            QVERIFY(sheetButton(m_sheet, n)->height() >= 30);
        }
    }

    void nothingBelowTakesInputWhileUp() {
        addThreeButtons();
        QSignalSpy below(m_below, &QPushButton::clicked);
        QSignalSpy beside(m_beside, &QPushButton::clicked);
        m_sheet->presentSheetFromAboveView(m_below);
        waitUntilRisen();
        // y = 60 is inside the "beside" button (20 to 119) and above the sheet's top at 240, so
        // the click meets the dimming that covers the button.
        clickAt(m_window.get(), {160, 60});
        // A focused QPushButton is clicked by Space, so the key would be counted by the spy if it
        // got through.
        m_beside->setFocus();  // keys do not reach a focused view below either
        QTest::keyClick(m_window->windowHandle(), Qt::Key_Space);
        QCOMPARE(beside.count(), 0);
        QCOMPARE(below.count(), 0);
        // Neither the click on the dimming nor the key may count as a choice in the sheet.
        QVERIFY(m_recorder.buttons.isEmpty());
    }

    void inputReachesBelowOnceDismissed() {
        addThreeButtons();
        QSignalSpy beside(m_beside, &QPushButton::clicked);
        // Turns null when the sheet is deleted, whereas m_sheet would be left dangling.
        QPointer<UIAlertSheet> sheet = m_sheet;
        m_sheet->presentSheetFromAboveView(m_below);
        waitUntilRisen();
        clickOn(sheetButton(m_sheet, 3));
        // Sent without waiting for the sheet's deletion: the dismissal itself must open the way to
        // the button below. The deletion is awaited afterwards, and the dimming must be gone with
        // it.
        clickAt(m_window.get(), {160, 60});
        QCOMPARE(beside.count(), 1);
        QTRY_VERIFY(sheet.isNull());
        QVERIFY(!m_window->findChild<QWidget *>("alertSheetShade"));
    }

    void animatedDismissalDeletesTheSheet() {
        addThreeButtons();
        m_recorder.dismissOnClick = false;
        QPointer<UIAlertSheet> sheet = m_sheet;
        m_sheet->presentSheetFromAboveView(m_below);
        waitUntilRisen();
        m_sheet->dismissAnimated(true);
        QTRY_VERIFY(sheet.isNull());
    }

    // Tests that end without presenting their sheet depend on this to free it.
    void unpresentedSheetIsDeletedByDismiss() {
        QPointer<UIAlertSheet> sheet = m_sheet;
        m_sheet->dismiss();
        QTRY_VERIFY(sheet.isNull());
    }

    void pressesAfterDismissalAreIgnored() {
        addThreeButtons();
        // Keeps the sheet up after the first click, so that the animated dismissal below is the
        // one under way when the second press comes.
        m_recorder.dismissOnClick = false;
        m_sheet->presentSheetFromAboveView(m_below);
        waitUntilRisen();
        QAbstractButton *second = sheetButton(m_sheet, 2);
        clickOn(second);
        m_sheet->dismissAnimated(true);
        // click() acts on the button directly, past the window's routing, so the sheet itself has
        // to ignore the press. A reported one would make the list {2, 2}.
        second->click();  // a late press while the sheet is still leaving
        QCOMPARE(m_recorder.buttons, QList<int>{2});
    }

    // With the three buttons of addThreeButtons, Escape stands for the last, "Cancel" (3), and
    // Return for the first (1).
    void keysPressTheFirstOrLastButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("number");
        QTest::newRow("Escape closes") << int(Qt::Key_Escape) << 3;
        QTest::newRow("Return confirms") << int(Qt::Key_Return) << 1;
    }
    void keysPressTheFirstOrLastButton() {
        QFETCH(int, key);
        QFETCH(int, number);
        addThreeButtons();
        m_sheet->presentSheetFromAboveView(m_below);
        waitUntilRisen();
        // No focus is set beforehand, so the presented sheet must have arranged to receive keys by
        // itself.
        QTest::keyClick(m_window->windowHandle(), Qt::Key(key));
        QCOMPARE(m_recorder.buttons, QList<int>{number});
    }

    void withoutDelegateAButtonDismisses() {
        addThreeButtons();
        m_sheet->setDelegate(nullptr);
        QPointer<UIAlertSheet> sheet = m_sheet;
        m_sheet->presentSheetFromAboveView(m_below);
        waitUntilRisen();
        clickOn(sheetButton(m_sheet, 1));
        QTRY_VERIFY(sheet.isNull());
    }

    void popupIsCentredWithItsFramesSize() {
        // The sheet from init() has the wrong frame for a popup; it is dismissed because replacing
        // the pointer would not delete it.
        m_sheet->dismiss();
        m_sheet = new UIAlertSheet(CGRectMake(0, 120, 320, 340));
        m_sheet->setDelegate(&m_recorder);
        m_sheet->addButtonWithTitle("OK");
        m_sheet->setBodyText(QString("line\n").repeated(200));
        // No view is given, so the sheet has to find the window by itself.
        m_sheet->popupAlertAnimated(false);
        QCOMPARE(m_sheet->window(), m_window.get());
        // The frame's y of 120 is not kept: the popup is centred at (480 - 340) / 2 = 70. Without
        // animation it is in place at once, so nothing is awaited.
        QCOMPARE(m_sheet->frame(), CGRectMake(0, 70, 320, 340));
        auto *body = m_sheet->findChild<QAbstractScrollArea *>("alertSheetBody");
        QVERIFY(body->geometry().bottom() < sheetButton(m_sheet, 1)->geometry().top());
        QVERIFY(body->verticalScrollBar()->maximum() > 0);  // the long text scrolls
        clickOn(sheetButton(m_sheet, 1));
        QCOMPARE(m_recorder.buttons, QList<int>{1});
    }

    void dimmingFollowsTheWindowsSize() {
        m_sheet->dismiss();
        m_sheet = new UIAlertSheet(CGRectMake(0, 120, 320, 340));
        m_sheet->addButtonWithTitle("OK");
        m_sheet->popupAlertAnimated(false, m_below);
        m_window->resize(400, 600);
        QTRY_COMPARE(m_sheet->parentWidget()->geometry(), QRect(0, 0, 400, 600));
        // Centred anew with its size kept: x = (400 - 320) / 2 = 40 and y = (600 - 340) / 2 = 130.
        QCOMPARE(m_sheet->frame(), CGRectMake(40, 130, 320, 340));
        m_sheet->dismiss();
    }

    void sheetStaysAcrossTheBottomOfAResizedWindow() {
        addThreeButtons();
        m_sheet->presentSheetFromAboveView(m_below);
        waitUntilRisen();
        m_window->resize(768, 600);
        // The width follows the window and the height stays, so the top moves to 600 - 240 = 360.
        QTRY_COMPARE(m_sheet->frame(), CGRectMake(0, 360, 768, 240));
    }

    void nothingBelowShowsThrough_data() {
        QTest::addColumn<bool>("popup");
        QTest::newRow("sheet") << false;
        QTest::newRow("help_popup") << true;
    }
    void nothingBelowShowsThrough() {
        QFETCH(bool, popup);
        addThreeButtons();
        m_sheet->setBodyText("Select action");
        if (popup) {
            m_sheet->popupAlertAnimated(false, m_below);
        } else {
            m_sheet->presentSheetFromAboveView(m_below);
            waitUntilRisen();
        }
        // The same sheet over two backgrounds: each of its pixels is the same over both.
        const QRect inside = m_sheet->geometry().adjusted(12, 4, -12, -4);
        QImage over[2];
        // Without this the window might not paint its palette colour, and both pictures would
        // match even through a translucent sheet.
        m_window->setAutoFillBackground(true);
        for (int i = 0; i < 2; ++i) {
            QPalette palette = m_window->palette();
            palette.setColor(QPalette::Window, i == 0 ? Qt::red : Qt::blue);
            m_window->setPalette(palette);
            // The sheet's geometry counts from its parent, the dimming, which fills the window
            // from (0, 0), so it serves as window coordinates here. The inset leaves out the
            // sheet's edges.
            over[i] = m_window->grab(inside).toImage();
        }
        QCOMPARE(over[0], over[1]);
        m_sheet->dismiss();
    }

private:
    // Tests count on this order: 1 is the long title, 3 is "Cancel".
    void addThreeButtons() {
        for (const char *title : {"Start with saved position last", "Settings", "Cancel"}) {
            m_sheet->addButtonWithTitle(title);
        }
    }
    // The sheet slides up, and a click sent earlier would miss its buttons. The frame awaited is
    // that of a 320 by 480 window, so call this before any resize.
    void waitUntilRisen() { QTRY_COMPARE(m_sheet->frame(), CGRectMake(0, 240, 320, 240)); }

    std::unique_ptr<QWidget> m_window;
    QPushButton *m_below = nullptr;
    QPushButton *m_beside = nullptr;
    // Not owned here: the sheet deletes itself after dismissal, so tests that outlive it watch it
    // through a QPointer.
    UIAlertSheet *m_sheet = nullptr;
    Recorder m_recorder;
};

QTEST_MAIN(UIAlertSheetTest)
#include "ui_alert_sheet_test.moc"

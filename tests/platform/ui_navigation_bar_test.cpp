// The navigation bar: button numbers reported to the delegate, the back button and its pop.
#include "ui_navigation_bar.h"

#include <QAbstractButton>
#include <QTest>

namespace {

// Keeps the numbers in the order of the clicks, so a test can tell a missing report from a doubled
// one.
struct Recorder : UINavigationBarDelegate {
    QList<int> buttons;
    void navigationBarButtonClicked(UINavigationBar *, int button) override { buttons << button; }
};

// A bar whose pop is seen before the inherited one runs, as an application's bar does.
class RecordingBar : public UINavigationBar {
public:
    using UINavigationBar::UINavigationBar;
    // Gains one title per pop, which shows both that the override ran and what was on top at that
    // moment.
    QStringList topsSeenBeforePop;
    void popNavigationItem() override {
        // Has to be read before the inherited call, which takes this item off the stack. topItem()
        // is used unchecked because init() pushes a root item.
        topsSeenBeforePop << topItem()->title();
        UINavigationBar::popNavigationItem();
    }
};

// Searches the bar's children by object name and gives null when none matches; the callers use the
// result unchecked, so these names must stay in step with the bar.
QAbstractButton *button(QWidget *bar, const char *name) {
    return bar->findChild<QAbstractButton *>(name);
}

// A real click, routed by the window to whatever lies under the point.
void clickOn(QWidget *widget) {
    // The click goes to the native window, which exists only once the window has been shown. A
    // button covered by another widget would not receive it.
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(window, widget->rect().center()));
}

}  // namespace

class UINavigationBarTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(320, 480);
        // The window is the parent and owns the bar, so the raw pointer is valid only from here to
        // cleanup().
        m_bar = new RecordingBar(CGRectMake(0, 0, 320, 48), m_window.get());
        m_bar->setDelegate(&m_recorder);
        m_bar->pushNavigationItem(new UINavigationItem("Root"));
        m_window->show();
        // Clicks are routed through the window, so it has to be on screen before a test begins.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() {
        m_window.reset();
        // The recorder is a member that outlives the bars, so clicks from one test would otherwise
        // show up in the next.
        m_recorder.buttons.clear();
    }

    void sideButtonsReportTheirNumber_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("number");
        // The numbers run from right to left: the left button is 1 and the right one 0.
        QTest::newRow("left is 1") << QByteArray("leftButton") << 1;
        QTest::newRow("right is 0") << QByteArray("rightButton") << 0;
    }
    void sideButtonsReportTheirNumber() {
        QFETCH(QByteArray, name);
        QFETCH(int, number);
        // The arguments are the left title and style, then the right title and style.
        m_bar->showLeftButtonWithStyleRightButtonWithStyle("help", 0, "done", 3);
        clickOn(button(m_bar, name));
        QCOMPARE(m_recorder.buttons, QList<int>{number});
    }

    // The title uses the whole room between the buttons shown: centred on the bar while it fits
    // there, moved aside as soon as it does not, still whole, and elided only beyond the room.
    void titleTakesTheRoomBetweenTheButtons() {
        // A bar with the main screen's one "Action" button and `title` as its only item.
        auto barTitled = [this](const QString &title) {
            // The bar has the window as parent but is owned by the returned pointer. Deleting it
            // first detaches it from the window, so nothing is deleted twice.
            auto bar = std::make_unique<UINavigationBar>(CGRectMake(0, 0, 320, 48), m_window.get());
            bar->showLeftButtonWithStyleRightButtonWithStyle(QString(), 2, "Action", 0);
            bar->pushNavigationItem(new UINavigationItem(title));
            bar->show();
            return bar;
        };
        // Only the number is kept; the bar itself is gone at the end of this statement. Each later
        // call likewise measures a fresh bar.
        const int actionLeft = button(barTitled("Sub").get(), "rightButton")->x();
        QVERIFY(qAbs(barTitled("Sub")->titleRect().center().x() - 160.0) < 1.0);
        // The bar's centre is at 320 / 2 = 160. The loop adds " x" until the title moves off it by
        // a point or more, which finds the first length that no longer fits centred, whatever the
        // font.
        QString title = "Sample";
        while (qAbs(barTitled(title)->titleRect().center().x() - 160.0) < 1.0) title += " x";
        QCOMPARE(barTitled(title)->shownTitle(), title);
        QVERIFY(barTitled(title)->titleRect().left() > 0);
        QVERIFY(barTitled(title)->titleRect().right() < actionLeft);
        // Ten times 7 characters add 70, enough to exceed the whole room between the bar's edge
        // and the button.
        title += QString(" Vol 12").repeated(10);
        QVERIFY(barTitled(title)->shownTitle().endsWith(QChar(0x2026)));
        QVERIFY(barTitled(title)->titleRect().right() < actionLeft);
    }

    void nullTitleMeansNoButton() {
        m_bar->showLeftButtonWithStyleRightButtonWithStyle(QString(), 2, "Action", 0);
        // isVisible() is also false for a widget in a window that is not shown, so this check
        // means something only because init() showed the window.
        QVERIFY(!button(m_bar, "leftButton")->isVisible());
        QVERIFY(button(m_bar, "rightButton")->isVisible());
        QCOMPARE(button(m_bar, "rightButton")->text(), QString("Action"));
        // QRect::right() is the last column inside the rectangle, so 319 is the largest value
        // within a bar 320 wide.
        QVERIFY(button(m_bar, "rightButton")->geometry().right() < 320);
    }

    void hideButtonsHidesBoth() {
        m_bar->showLeftButtonWithStyleRightButtonWithStyle("help", 0, "done", 3);
        m_bar->hideButtons();
        QVERIFY(!button(m_bar, "leftButton")->isVisible());
        QVERIFY(!button(m_bar, "rightButton")->isVisible());
    }

    void backButtonOnlyAboveTheRoot() {
        QVERIFY(!button(m_bar, "backButton")->isVisible());
        m_bar->pushNavigationItem(new UINavigationItem("Marvel"));
        QVERIFY(button(m_bar, "backButton")->isVisible());
        // The back button carries the title of the item below the top, not of the top itself.
        QCOMPARE(button(m_bar, "backButton")->text(), QString("Root"));
        QCOMPARE(m_bar->topItem()->title(), QString("Marvel"));
    }

    void backButtonPopsThroughTheOverride() {
        m_bar->pushNavigationItem(new UINavigationItem("Marvel"));
        m_bar->pushNavigationItem(new UINavigationItem("Vol 1"));
        QCOMPARE(button(m_bar, "backButton")->text(), QString("Marvel"));
        clickOn(button(m_bar, "backButton"));
        // Only the override adds to this list, so the button must pop through the virtual method.
        // The title is "Vol 1" because it is noted before the item goes.
        QCOMPARE(m_bar->topsSeenBeforePop, QStringList{"Vol 1"});
        QCOMPARE(m_bar->topItem()->title(), QString("Marvel"));
        QCOMPARE(button(m_bar, "backButton")->text(), QString("Root"));
        clickOn(button(m_bar, "backButton"));
        QCOMPARE(m_bar->topItem()->title(), QString("Root"));
        QVERIFY(!button(m_bar, "backButton")->isVisible());
        // A press of the back button pops an item and is not reported to the delegate as button 0
        // or 1.
        QVERIFY(m_recorder.buttons.isEmpty());
    }

    void backButtonTakesTheLeftButtonsPlace() {
        m_bar->showLeftButtonWithStyleRightButtonWithStyle("help", 0, "done", 3);
        m_bar->pushNavigationItem(new UINavigationItem("Deeper"));
        QVERIFY(!button(m_bar, "leftButton")->isVisible());
        // The left button is only hidden while an item lies above the root; the pop shows it again
        // without its title being set anew.
        m_bar->popNavigationItem();
        QVERIFY(button(m_bar, "leftButton")->isVisible());
    }

    void rootItemIsNeverPopped() {
        // With only the root on the stack the pop does nothing, so topItem() still has an item to
        // return.
        m_bar->popNavigationItem();
        QCOMPARE(m_bar->itemCount(), 1);
        QCOMPARE(m_bar->topItem()->title(), QString("Root"));
    }

private:
    std::unique_ptr<QWidget> m_window;
    RecordingBar *m_bar = nullptr;
    Recorder m_recorder;
};

QTEST_MAIN(UINavigationBarTest)
#include "ui_navigation_bar_test.moc"

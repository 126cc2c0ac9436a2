// The switch: a float sets it, a boolean reads it back, a click toggles it.
#include "ui_switch_control.h"

#include <QSignalSpy>
#include <QTest>

// Checks a switch on its own and inside a shown window: a float goes in through setValue and a
// boolean QVariant comes out of valueForKey. The click tests send real mouse events to the window,
// so Qt has to route them to the switch. A press and release on the switch must flip it and emit
// valueChanged once, while a release elsewhere must leave it as it was.
class UISwitchControlTest : public QObject {
    Q_OBJECT
private slots:
    void valueReadsBackAsBoolean_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("0.0 is off") << 0.0f << false;
        QTest::newRow("1.0 is on") << 1.0f << true;
        QTest::newRow("any other value is on") << 2.0f << true;
    }
    void valueReadsBackAsBoolean() {
        QFETCH(float, value);
        QFETCH(bool, on);
        UISwitchControl control(CGRectMake(206, 11, 114, 48));
        control.setValue(value);
        QCOMPARE(control.valueForKey("value"), QVariant(on));
        // A key the switch does not answer gives an invalid QVariant, which differs from a valid
        // false.
        QVERIFY(!control.valueForKey("enabled").isValid());
    }

    void clickToggles() {
        QWidget window;
        window.resize(320, 48);
        auto *control = new UISwitchControl(CGRectMake(206, 11, 114, 48), &window);
        control->setValue(1.0f);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The spy starts after setValue, so the count of 2 covers the two clicks alone.
        QSignalSpy changed(control, &UISwitchControl::valueChanged);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(250, 24));
        QCOMPARE(control->valueForKey("value"), QVariant(false));
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(250, 24));
        QCOMPARE(control->valueForKey("value"), QVariant(true));
        QCOMPARE(changed.count(), 2);
    }

    void pressDraggedAwayDoesNotToggle() {
        QWidget window;
        window.resize(320, 200);
        auto *control = new UISwitchControl(CGRectMake(206, 11, 114, 48), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(250, 24));
        // The switch ends at y = 11 + 48 = 59, so y = 150 is well outside it when the button is
        // released.
        QTest::mouseMove(window.windowHandle(), QPoint(250, 150));
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(250, 150));
        QCOMPARE(control->valueForKey("value"), QVariant(false));
    }
};

QTEST_MAIN(UISwitchControlTest)
#include "ui_switch_control_test.moc"

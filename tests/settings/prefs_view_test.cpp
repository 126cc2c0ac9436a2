// The settings screen driven through real clicks and keys: controls set from the record, the
// two numbers clamped on "done", the rotation stored at once, Pref.dat's bytes, the help sheet.
#include "prefs_view.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

#include "bundle.h"
#include "host_paths.h"
#include "pref_data.h"
#include "reader_settings.h"
#include "ui_preferences_control_table_cell.h"
#include "ui_preferences_text_table_cell.h"
#include "ui_switch_control.h"

namespace {

// Stands in for the screen's owner. It reads the file inside the callback, so a test can tell that
// saving came before the call; fileAtDone stays empty if there was no file to open. `path` has to
// be set before "done" is pressed.
struct Recorder : PrefsViewDelegate {
    int done = 0;
    QByteArray fileAtDone;
    QString path;
    void prefsViewDone(PrefsView *) override {
        ++done;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) fileAtDone = file.readAll();
    }
};

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(char(v));
    return out;
}

// The record's raw memory, padding included, so comparing two copies shows a change to any byte of
// it.
QByteArray recordBytes() {
    return QByteArray(reinterpret_cast<const char *>(&prefData), sizeof prefData);
}

// The rows as the screen lists them, counted through the four groups.
enum Row {
    // Numbers run on across the groups from 0, as cellAtRowColumn() takes them: group 0 has rows 0
    // to 4, so kLeftButtonIsNext is 5. The table has 23 rows; the last four have no name here.
    kBounce,
    kMoveToTopRight,
    kKeepScale,
    kHideStatusBar,
    kScrollSpeed,
    kLeftButtonIsNext,
    kFitScreen,
    kButtonSize,
    kGravity,
    kButtonSlide,
    kSwipe,
    kRotation,
    kPageNumber,
    kSlidePages,
    kOfferNextBook,
    kKeepScreenOn,
    kNaturalPageOrder,
    kPageThumbnails,
    kPanelByPanel
};

// What "done" writes when nothing in Pref.dat's record was changed. It is also the expected file
// after turning reading switches, which shows that they leave these bytes alone.
const QByteArray kDefaultPref =
    bytes({0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x55, 0x00, 0x00,
           0x00, 0x01, 0x01, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x01, 0x01,
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00});

}  // namespace

// Each test gets fresh directories, freshly loaded settings and a new PrefsView in a shown window.
// Input goes mostly through touch() and typeInto(), which click and type at window level; results
// are read from the controls, from the global prefData and readerSettings, and from the two files
// in the state directory. Tests that need other start values write a file, load it and build the
// view again, because the controls are set from the loaded records.
class PrefsViewTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Assigning a new directory deletes the one before it with its files, so no Pref.dat or
        // Reader.ini is left from an earlier test.
        m_comics = std::make_unique<QTemporaryDir>();
        m_state = std::make_unique<QTemporaryDir>();
        m_bundle = std::make_unique<QTemporaryDir>();
        // The roots come before the loads, which look for their files there, and the loads before
        // the view, whose controls show the loaded values.
        SetHostRoots(m_comics->path(), m_state->path());
        SetBundleDirectory(m_bundle->path());
        writeReadMe("How to read.\nSecond line.");
        LoadPref();  // no Pref.dat: the first start's defaults
        LoadReaderSettings();
        // Starts the count at 0 again. The recorder is a member, so it is still there when
        // cleanup() destroys the view that points to it.
        m_recorder = Recorder();
        m_recorder.path = prefPath();
        m_window = std::make_unique<QWidget>();
        m_window->resize(320, 480);
        m_view = new PrefsView(CGRectMake(0, 0, 320, 480), m_window.get());
        m_view->setDelegate(&m_recorder);
        m_window->show();
        // The clicks are sent to windowHandle(), so the native window must exist and be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_table = m_view->findChild<UIPreferencesTable *>();
        m_bar = m_view->findChild<UINavigationBar *>();
    }
    // Takes the view, table, bar and any open sheet with it; m_view, m_table and m_bar are valid
    // again only after the next init().
    void cleanup() { m_window.reset(); }

    void tableLayout_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::newRow("Bounce") << int(kBounce) << "Bounce";
        QTest::newRow("Move to top right") << int(kMoveToTopRight) << "Move to top right";
        QTest::newRow("Keep scale") << int(kKeepScale) << "Keep scale";
        QTest::newRow("Hide status bar") << int(kHideStatusBar) << "Hide status bar";
        QTest::newRow("Scroll speed") << int(kScrollSpeed) << "Scroll speed(1-100)";
        QTest::newRow("Left button") << int(kLeftButtonIsNext) << "Left button is next";
        QTest::newRow("Fit Screen") << int(kFitScreen) << "Fit Screen";
        QTest::newRow("Button size") << int(kButtonSize) << "Button size(48-160)";
        QTest::newRow("Gravity") << int(kGravity) << "Gravity page slide";
        QTest::newRow("Button slide") << int(kButtonSlide) << "Button page slide";
        QTest::newRow("Swipe") << int(kSwipe) << "Swipe page slide";
        // This row holds the segmented control and has no title.
        QTest::newRow("Rotation") << int(kRotation) << "";
        QTest::newRow("Page number") << int(kPageNumber) << "Page number";
        QTest::newRow("Slide pages") << int(kSlidePages) << "Slide pages";
        QTest::newRow("Offer the next book") << int(kOfferNextBook) << "Offer the next book";
        QTest::newRow("Keep screen on") << int(kKeepScreenOn) << "Keep screen on";
        QTest::newRow("Natural page order") << int(kNaturalPageOrder) << "Natural page order";
        QTest::newRow("Page thumbnails") << int(kPageThumbnails) << "Page thumbnails";
        QTest::newRow("Panel by panel") << int(kPanelByPanel) << "Panel by panel";
    }
    void tableLayout() {
        QFETCH(int, row);
        QFETCH(QString, label);
        QCOMPARE(m_table->cellAtRowColumn(row, 0)->title(), label);
        QCOMPARE(m_table->rectOfRow(row).height(), 48);
        QCOMPARE(m_table->cellAtRowColumn(row, 0)->width(), 320);
        // Rows without a switch give null and skip this check. The switch ends at the right edge:
        // 206 + 114 = 320.
        if (auto *sw = switchAt(row)) QCOMPARE(sw->frame(), CGRectMake(206, 11, 114, 48));
    }

    // A long label ("Offer the next book") is drawn smaller, never under its switch.
    void everySwitchTitleFitsBesideItsSwitch() {
        // Only rows with a switch may be listed, since the result of switchAt() is used below
        // without a null check.
        for (int row : {kBounce, kLeftButtonIsNext, kGravity, kPageNumber, kOfferNextBook,
                        kKeepScreenOn, kNaturalPageOrder, kPageThumbnails, kPanelByPanel}) {
            UIPreferencesTableCell *cell = m_table->cellAtRowColumn(row, 0);
            const QFont font = cell->shownTitleFont();
            QVERIFY(font.pixelSize() >= UIPreferencesTableCell::kMinTitlePixelSize);
            // Where the title ends in the font really shown; it must stop short of the switch's
            // left edge, 206 on this screen.
            const int right = UIPreferencesTableCell::kTitleLeft +
                              QFontMetrics(font).horizontalAdvance(cell->title());
            QVERIFY2(right < int(switchAt(row)->frame().origin.x), qPrintable(cell->title()));
        }
        // A short title keeps the full size, so shrinking happens only where the width calls for
        // it.
        QCOMPARE(m_table->cellAtRowColumn(kBounce, 0)->shownTitleFont().pixelSize(),
                 UIPreferencesTableCell::kTitlePixelSize);
    }

    void screenFrame() {
        QCOMPARE(m_bar->frame(), CGRectMake(0, 0, 320, 48));
        QCOMPARE(m_bar->topItem()->title(), QString("Settings"));
        QCOMPARE(m_bar->findChild<QAbstractButton *>("leftButton")->text(), QString("help"));
        QCOMPARE(m_bar->findChild<QAbstractButton *>("rightButton")->text(), QString("done"));
        // The table takes what the bar leaves: 480 - 48 = 432.
        QCOMPARE(m_table->frame(), CGRectMake(0, 48, 320, 432));
        // The groups have 5, 6, 1 and 11 rows.
        QCOMPARE(m_table->numberOfRows(), 23);
        QCOMPARE(m_view->preferencesTableTitleForGroup(m_table, 0), QString("View"));
        QCOMPARE(m_view->preferencesTableTitleForGroup(m_table, 1), QString("Input"));
        QCOMPARE(m_view->preferencesTableTitleForGroup(m_table, 2), QString("Rotation"));
        QCOMPARE(m_view->preferencesTableTitleForGroup(m_table, 3), QString("Reading"));
        QVERIFY(m_view->preferencesTableTitleForGroup(m_table, 4).isNull());
        // One past the end of its group, as rows count from 0: group 3 ends at row 10, and group 0
        // in the next check at row 4. Both must give null, not a cell of another group.
        QCOMPARE(m_view->preferencesTableCellForRowInGroup(m_table, 11, 3), nullptr);
        QCOMPARE(m_view->preferencesTableCellForRowInGroup(m_table, 5, 0), nullptr);
        // The proposed 44 is not taken over; the row answers with its own 48.
        QCOMPARE(m_view->preferencesTableHeightForRowInGroupWithProposedHeight(m_table, 0, 0, 44),
                 48.0f);
        QVERIFY(!m_table->cellAtRowColumn(kRotation, 0)->drawsBackground());
        QCOMPARE(segments()->frame(), CGRectMake(20, 3, 280, 55));
    }

    // On a wider, taller screen the rows span its width, each switch at the right edge; the
    // rotation row keeps the phone's width.
    void rowsFollowTheScreen() {
        m_window->resize(768, 640);
        // The window is a plain widget without a layout, so resizing it leaves the view as it was;
        // the view has to be given its frame.
        m_view->setFrame(CGRectMake(0, 0, 768, 640));
        QCOMPARE(m_bar->frame(), CGRectMake(0, 0, 768, 48));
        QCOMPARE(m_table->frame(), CGRectMake(0, 48, 768, 592));
        for (int row : {kBounce, kScrollSpeed, kGravity, kPanelByPanel}) {
            QCOMPARE(m_table->cellAtRowColumn(row, 0)->width(), 768);
            // The switch keeps its width and moves with the edge: 768 - 114 = 654.
            if (auto *sw = switchAt(row)) QCOMPARE(sw->frame(), CGRectMake(654, 11, 114, 48));
        }
        QCOMPARE(m_table->cellAtRowColumn(kRotation, 0)->width(), 320);
    }

    void firstStartValuesOnEveryControl_data() {
        QTest::addColumn<int>("row");
        // The variant's type also names the kind of control: a bool is looked up on a switch, a
        // string in a text field. A number given here as an int would be compared as text.
        QTest::addColumn<QVariant>("shown");
        QTest::newRow("Bounce on") << int(kBounce) << QVariant(true);
        QTest::newRow("Move to top right on") << int(kMoveToTopRight) << QVariant(true);
        QTest::newRow("Keep scale on") << int(kKeepScale) << QVariant(true);
        QTest::newRow("Hide status bar on") << int(kHideStatusBar) << QVariant(true);
        QTest::newRow("Scroll speed 85") << int(kScrollSpeed) << QVariant("85");
        QTest::newRow("Left button is next off") << int(kLeftButtonIsNext) << QVariant(false);
        QTest::newRow("Fit Screen on") << int(kFitScreen) << QVariant(true);
        QTest::newRow("Button size 60") << int(kButtonSize) << QVariant("60");
        QTest::newRow("Gravity page slide off") << int(kGravity) << QVariant(false);
        QTest::newRow("Button page slide on") << int(kButtonSlide) << QVariant(true);
        QTest::newRow("Swipe page slide on") << int(kSwipe) << QVariant(true);
        QTest::newRow("Page number on") << int(kPageNumber) << QVariant(true);
        QTest::newRow("Slide pages on") << int(kSlidePages) << QVariant(true);
        QTest::newRow("Offer the next book on") << int(kOfferNextBook) << QVariant(true);
        QTest::newRow("Keep screen on on") << int(kKeepScreenOn) << QVariant(true);
        QTest::newRow("Natural page order off") << int(kNaturalPageOrder) << QVariant(false);
        QTest::newRow("Page thumbnails off") << int(kPageThumbnails) << QVariant(false);
        QTest::newRow("Panel by panel off") << int(kPanelByPanel) << QVariant(false);
    }
    void firstStartValuesOnEveryControl() {
        QFETCH(int, row);
        QFETCH(QVariant, shown);
        if (shown.typeId() == QMetaType::Bool) {
            QCOMPARE(switchAt(row)->valueForKey("value"), shown);
        } else {
            QCOMPARE(textAt(row)->value(), shown.toString());
        }
    }

    void firstStartSelectsSegmentG() {
        // The index of the chosen segment is the rotation mode itself, with no table between them.
        QCOMPARE(segments()->selectedSegment(), 0);
        QCOMPARE(segments()->titleForSegment(0), QString("G"));
    }

    void numbersAreClampedOnDone_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        // Too long for a 64-bit integer. It must end at the bound on its own side, 160 or 100, and
        // 1 with a minus, instead of wrapping round to some number in between.
        const QString huge = "123456789012345678901234567890";
        QTest::newRow("size 200") << int(kButtonSize) << "200" << 160;
        QTest::newRow("size 10") << int(kButtonSize) << "10" << 48;
        // Leading digits count and the rest is dropped, giving 75. Text with no leading number,
        // like "abc" or an empty field, ends at the lower bound, 48.
        QTest::newRow("size 75abc") << int(kButtonSize) << "75abc" << 75;
        QTest::newRow("size letters") << int(kButtonSize) << "abc" << 48;
        QTest::newRow("size spaces and plus") << int(kButtonSize) << "  +70" << 70;
        QTest::newRow("size 30 digits") << int(kButtonSize) << huge << 160;
        QTest::newRow("size empty") << int(kButtonSize) << "" << 48;
        QTest::newRow("speed 150") << int(kScrollSpeed) << "150" << 100;
        QTest::newRow("speed 0") << int(kScrollSpeed) << "0" << 1;
        QTest::newRow("speed -5") << int(kScrollSpeed) << "-5" << 1;
        QTest::newRow("speed 100") << int(kScrollSpeed) << "100" << 100;
        QTest::newRow("speed spaces and plus") << int(kScrollSpeed) << "  +70" << 70;
        QTest::newRow("speed 30 digits") << int(kScrollSpeed) << huge << 100;
        QTest::newRow("speed minus 30 digits") << int(kScrollSpeed) << "-" + huge << 1;
    }
    void numbersAreClampedOnDone() {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        textAt(row)->setValue(typed);
        pressBarButton("rightButton");
        // Works for the two number rows only; any other row would be compared with the scroll
        // speed.
        QCOMPARE(row == kButtonSize ? prefData.buttonSize : prefData.scrollSpeed, stored);
        QCOMPARE(textAt(row)->value(), QString::number(stored));  // the field shows what is stored
    }

    // Leaving the field (here by Return) shows the number that will be stored, before Done.
    void fieldShowsTheStoredNumberOnceEditingEnds() {
        textAt(kScrollSpeed)->setValue("150");
        // Return goes straight to the field, so neither focus nor "done" plays a part: 150 becomes
        // 100 by the clamp, 75abc becomes 75 by the parsing.
        QTest::keyClick(textAt(kScrollSpeed)->textField(), Qt::Key_Return);
        QCOMPARE(textAt(kScrollSpeed)->value(), QString("100"));
        textAt(kButtonSize)->setValue("75abc");
        QTest::keyClick(textAt(kButtonSize)->textField(), Qt::Key_Return);
        QCOMPARE(textAt(kButtonSize)->value(), QString("75"));
    }

    // Button 1 opens the help; every other number tried counts as "done", including ones such as
    // -1 that stand for no real button.
    void everyBarButtonButHelpIsDone_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("done");
        QTest::newRow("1 is help") << 1 << false;
        QTest::newRow("0 is done") << 0 << true;
        QTest::newRow("2 is done") << 2 << true;
        QTest::newRow("-1 is done") << -1 << true;
    }
    void everyBarButtonButHelpIsDone() {
        QFETCH(int, button);
        QFETCH(bool, done);
        m_view->navigationBarButtonClicked(m_bar, button);
        // Exactly one of two things happens: the delegate is told once and Pref.dat exists, or a
        // help sheet is open and neither took place.
        QCOMPARE(m_recorder.done, done ? 1 : 0);
        QCOMPARE(QFile::exists(prefPath()), done);
        QCOMPARE(m_window->findChild<UIAlertSheet *>() != nullptr, !done);
    }

    // Unlike the switches and numbers, the segment goes into prefData at the touch. The file and
    // the delegate still wait for "done".
    void segmentReachesRotationModeBeforeDone() {
        touch(segments(), segments()->segmentRect(3).center());
        QCOMPARE(prefData.rotationMode, 3);
        QVERIFY(!QFile::exists(prefPath()));
        QCOMPARE(m_recorder.done, 0);
    }

    void doneWithDefaultsWritesTheDefaultFile() {
        pressBarButton("rightButton");
        QCOMPARE(readPref(), kDefaultPref);
        QCOMPARE(m_recorder.done, 1);
        QCOMPARE(m_recorder.fileAtDone, kDefaultPref);  // saved before the delegate hears of it
        // "done" writes both files even when nothing was changed; this one matches the text of a
        // default-constructed ReaderSettings.
        QCOMPARE(readState("Reader.ini"), ReaderSettingsToText(ReaderSettings()));
    }

    // The reading switches go to Reader.ini; Pref.dat keeps the bytes it has without them.
    void readingSwitchesReachTheirOwnFile() {
        touch(switchAt(kPageNumber), QPoint(40, 12));
        touch(switchAt(kKeepScreenOn), QPoint(40, 12));
        QVERIFY(readerSettings.pageNumber);  // nothing is stored before "done"
        pressBarButton("rightButton");
        // The two touched switches are off and their neighbours still on, so each switch reaches
        // its own setting.
        QVERIFY(!readerSettings.pageNumber && readerSettings.slidePages);
        QVERIFY(readerSettings.offerNextBook && !readerSettings.keepScreenOn);
        // The file is written whole, with all eleven settings in a fixed order, not just the
        // changed ones.
        QCOMPARE(readState("Reader.ini"), QByteArray("[Reading]\npageNumber=off\nslidePages=on\n"
                                                     "offerNextBook=on\nkeepScreenOn=off\n"
                                                     "naturalPageOrder=off\n"
                                                     "pageThumbnails=off\npanelByPanel=off\n"
                                                     "leftToRight=off\nsplitWidePages=off\n"
                                                     "cropMargins=off\ntwoPages=off\n"));
        QCOMPARE(readPref(), kDefaultPref);
    }

    // A switch turned while reading (panel view's P key) shows when the screen comes again, and
    // "done" keeps it.
    void readingSwitchesFollowATurnWhileReading() {
        // Showing the view again is what reads readerSettings anew. If it did not, the switch
        // would still be off and "done" would write that over the turn made in between.
        m_view->hide();
        readerSettings.panelByPanel = true;
        m_view->show();
        QCOMPARE(switchAt(kPanelByPanel)->valueForKey("value"), QVariant(true));
        pressBarButton("rightButton");
        QVERIFY(readerSettings.panelByPanel);
        QVERIFY(readState("Reader.ini").contains("\npanelByPanel=on\n"));
    }

    void readingSwitchesShowTheLoadedFile() {
        // The first view goes before the settings change under it. Only m_view and m_table are
        // looked up again afterwards, so the test must not reach for m_bar.
        m_window.reset();
        QFile file(m_state->filePath("Reader.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Reading]\nslidePages=off\n");
        file.close();
        LoadReaderSettings();
        m_window = std::make_unique<QWidget>();
        m_view = new PrefsView(CGRectMake(0, 0, 320, 480), m_window.get());
        m_table = m_view->findChild<UIPreferencesTable *>();
        m_window->show();
        // The file names one setting only: that one is off, while pageNumber, which it leaves out,
        // keeps its default.
        QCOMPARE(switchAt(kSlidePages)->valueForKey("value"), QVariant(false));
        QCOMPARE(switchAt(kPageNumber)->valueForKey("value"), QVariant(true));
    }

    // The screen driven as a user would: a switch touched, a number typed, a segment chosen.
    void changedSettingsReachTheFile() {
        touch(switchAt(kBounce), QPoint(40, 12));
        touch(switchAt(kGravity), QPoint(40, 12));
        typeInto(kButtonSize, "100");
        // Eleven rows of 48 points lie above the rotation row, at least 528 in a table 432 high,
        // so touch() has to scroll here before it can click.
        touch(segments(), segments()->segmentRect(2).center());
        pressBarButton("rightButton");
        const QByteArray expected =
            bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,    // bounce off
                   0x55, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00,    // speed 85
                   0x64, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00,    // size 100
                   0x02, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x00});  // rotation 2, gravity on
        QCOMPARE(readPref(), expected);
        QCOMPARE(m_recorder.done, 1);
    }

    // The bytes between the fields are given odd values on purpose. They must survive loading and
    // saving, so the record may not be rebuilt field by field from zero.
    void loadedPaddingIsWrittenBackUnchanged() {
        m_window.reset();
        QByteArray image = bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0x0A, 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x01, 0xDD, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0xEE, 0xFF, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x11});
        QFile file(prefPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(image);
        file.close();
        LoadPref();
        m_window = std::make_unique<QWidget>();
        m_view = new PrefsView(CGRectMake(0, 0, 320, 480), m_window.get());
        m_window->show();
        // Called directly with no bar, and this view has no delegate either: saving must depend on
        // neither.
        m_view->navigationBarButtonClicked(nullptr, 0);
        QCOMPARE(readPref(), image);
    }

    void helpThenOkChangesNothing() {
        const QByteArray before = recordBytes();
        pressBarButton("leftButton");
        UIAlertSheet *sheet = m_window->findChild<UIAlertSheet *>();
        QVERIFY(sheet);
        QCOMPARE(sheet->title(), QString("help"));
        QCOMPARE(sheet->bodyText(), QString("How to read.\nSecond line."));
        QCOMPARE(sheet->numberOfButtons(), 1);
        // Turns null by itself when the sheet is deleted, which a plain pointer could not show.
        QPointer<UIAlertSheet> alive = sheet;
        auto *ok = sheet->findChild<QAbstractButton *>("button1");
        QCOMPARE(ok->text(), QString("OK"));
        // Centred means (480 - 340) / 2 = 70 from the top. Waiting for the final frame also keeps
        // the OK button still, so that the click lands on it.
        QTRY_COMPARE(sheet->frame(), CGRectMake(0, 70, 320, 340));  // centred once grown
        touch(ok, ok->rect().center());
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(recordBytes(), before);
        QVERIFY(!QFile::exists(prefPath()));
        QCOMPARE(m_recorder.done, 0);
    }

    // A missing file and bytes that are not valid UTF-8 give the same message. An empty file is
    // valid text and shows as empty, so emptiness must not be taken for a failure.
    void helpTextWhenTheReadMeCannotBeRead_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown");
        const QString unreadable = "The help text could not be read.";
        QTest::newRow("missing") << false << QByteArray() << unreadable;
        QTest::newRow("not UTF-8") << true << QByteArray("caf\xe9 \xff\xfe") << unreadable;
        // A three-byte character cut off after its second byte: the text before it is good, yet
        // the whole file counts as unreadable.
        QTest::newRow("truncated UTF-8") << true << QByteArray("abc\xe3\x81") << unreadable;
        QTest::newRow("UTF-8") << true << QByteArray("\xe3\x83\x98\xe3\x83\xab\xe3\x83\x97")
                               << QString::fromUtf8("\xe3\x83\x98\xe3\x83\xab\xe3\x83\x97");
        QTest::newRow("empty") << true << QByteArray() << "";
    }
    void helpTextWhenTheReadMeCannotBeRead() {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        // init() has already written a ReadMe, so the "missing" case needs it gone.
        QFile::remove(m_bundle->filePath("ReadMe"));
        if (present) writeReadMe(content);
        QCOMPARE(PrefsView::helpText(), shown);
    }

    void touchedRowStaysUnhighlighted() {
        const QRect row = m_table->rectOfRow(kKeepScale);
        // x 40 is left of the switch, which starts at 206: the touch selects the row but must not
        // turn the switch, as the last check shows.
        touch(m_table, QPoint(40, row.center().y()));
        QCOMPARE(m_table->selectedRow(), int(kKeepScale));
        for (int r = 0; r <= kRotation; ++r) QVERIFY(!m_table->cellAtRowColumn(r, 0)->isSelected());
        QCOMPARE(switchAt(kKeepScale)->valueForKey("value"), QVariant(true));
    }

private:
    QString prefPath() const { return m_state->filePath("Pref.dat"); }
    QByteArray readPref() const { return readState("Pref.dat"); }
    // Gives empty bytes for a missing file as well as for an empty one; tests that must tell them
    // apart ask QFile::exists().
    QByteArray readState(const QString &name) const {
        QFile file(m_state->filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeReadMe(const QByteArray &content) {
        // Closed, and so flushed to disk, when it goes out of scope; the text can be read as soon
        // as this returns.
        QFile file(m_bundle->filePath("ReadMe"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    UISwitchControl *switchAt(int row) {
        auto *cell =
            qobject_cast<UIPreferencesControlTableCell *>(m_table->cellAtRowColumn(row, 0));
        // Null for a row of another kind, and also for a control that is no switch, which lets
        // tableLayout() run over all rows.
        return cell ? qobject_cast<UISwitchControl *>(cell->control()) : nullptr;
    }
    UIPreferencesTextTableCell *textAt(int row) {
        return qobject_cast<UIPreferencesTextTableCell *>(m_table->cellAtRowColumn(row, 0));
    }
    // Looked up at each call, so it stays right after a test has built the view again.
    UISegmentedControl *segments() { return m_view->findChild<UISegmentedControl *>(); }
    // A click at `point` of `widget`, delivered by the window to whatever lies there; a row
    // below the table's bottom edge is scrolled into view first.
    void touch(QWidget *widget, QPoint point) {
        // False for the table itself and for bar and sheet buttons, which are clicked where they
        // are; only what lies inside the table scrolls.
        if (m_table->isAncestorOf(widget)) {
            const QPoint inTable = widget->mapTo(m_table, point);
            if (!m_table->rect().contains(inTable)) {
                // Moves the point to the middle of the table: at y 600 in a table 432 high the
                // offset grows by 600 - 216 = 384.
                m_table->setOffset(m_table->offset() + float(inTable.y() - m_table->height() / 2));
            }
        }
        // The place is mapped only now, because scrolling has moved the widget. Going through the
        // native window lets Qt find the target, so a covered control would not get the click.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(m_window.get(), point));
    }
    void pressBarButton(const char *name) {
        auto *button = m_bar->findChild<QAbstractButton *>(name);
        touch(button, button->rect().center());
    }
    // Touches the number row, selects what it holds and types over it.
    void typeInto(int row, const QByteArray &text) {
        touch(m_table->cellAtRowColumn(row, 0), QPoint(40, 24));
        QLineEdit *field = textAt(row)->textField();
        // The touch on the row has to bring focus to its field; keys sent to the window before
        // that would go elsewhere.
        QTRY_VERIFY(field->hasFocus());
        // With everything selected, the first character typed replaces the old number; without
        // this "100" would be added to the 60 already there.
        QTest::keyClick(m_window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        for (char c : text) QTest::keyClick(m_window->windowHandle(), c);
        QCOMPARE(textAt(row)->value(), QString(text));
    }

    std::unique_ptr<QTemporaryDir> m_comics, m_state, m_bundle;
    std::unique_ptr<QWidget> m_window;
    // These three belong to m_window's widget tree and are never deleted here.
    PrefsView *m_view = nullptr;
    UIPreferencesTable *m_table = nullptr;
    UINavigationBar *m_bar = nullptr;
    Recorder m_recorder;
};

QTEST_MAIN(PrefsViewTest)
#include "prefs_view_test.moc"

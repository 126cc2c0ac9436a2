#include "prefs_view.h"

#include <QFile>
#include <QLineEdit>
#include <QShowEvent>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <vector>

#include "bundle.h"
#include "int_value.h"
#include "localization.h"
#include "pref_data.h"
#include "reading_group.h"
#include "switch_cell.h"
#include "ui_preferences_control_table_cell.h"
#include "ui_preferences_text_table_cell.h"

namespace {

// The number a field holds, within its range; the field shows that number from now on.
int32_t settleNumber(UIPreferencesTextTableCell *cell, int32_t min, int32_t max) {
    // Text without a number reads as 0 and is raised to min. With a range of 48 to 160, an empty
    // field gives 48, "200" gives 160 and "72abc" gives 72.
    const int32_t value = std::clamp(IntValue(cell->value()), min, max);
    cell->setValue(QString::number(value));
    return value;
}

}  // namespace

// One switch row: its label, the cell field that holds it and the setting it shows.
struct PrefsView::SwitchRow {
    const char *label;
    // Pointers to members let one table serve both ways: buildSwitchRows fills the cells through
    // it and done() reads them back. A new entry is loaded and stored by that alone, but to be
    // seen it also needs a place in the layout of preferencesTableCellForRowInGroup and a higher
    // row count.
    UIPreferencesControlTableCell *PrefsView::*cell;
    uint8_t PrefData::*field;
};

// In the order the rows are built.
const PrefsView::SwitchRow PrefsView::kSwitchRows[] = {
    {QT_TRANSLATE_NOOP("Zizarir", "Bounce"), &PrefsView::_bouncecell, &PrefData::bounce},
    {QT_TRANSLATE_NOOP("Zizarir", "Hide status bar"), &PrefsView::_statusbarcell,
     &PrefData::hideStatusBar},
    {QT_TRANSLATE_NOOP("Zizarir", "Move to top right"), &PrefsView::_migicell,
     &PrefData::moveToTopRight},
    {QT_TRANSLATE_NOOP("Zizarir", "Keep scale"), &PrefsView::_scalecell, &PrefData::keepScale},
    {QT_TRANSLATE_NOOP("Zizarir", "Left button is next"), &PrefsView::_leftbtncell,
     &PrefData::leftButtonIsNext},
    {QT_TRANSLATE_NOOP("Zizarir", "Fit Screen"), &PrefsView::_fitscrcell, &PrefData::fitScreen},
    {QT_TRANSLATE_NOOP("Zizarir", "Gravity page slide"), &PrefsView::_gravitycell,
     &PrefData::gravitySlide},
    {QT_TRANSLATE_NOOP("Zizarir", "Button page slide"), &PrefsView::_buttoncell,
     &PrefData::buttonSlide},
    {QT_TRANSLATE_NOOP("Zizarir", "Swipe page slide"), &PrefsView::_swipecell,
     &PrefData::swipeSlide},
};

namespace {

constexpr float kSegmentRowWidth = 320.0f;  // the rotation row keeps the phone's width
constexpr qint64 kMaxHelpBytes = 1 << 20;   // far above any help text; bounds the memory

}  // namespace

PrefsView::PrefsView(CGRect frame, QWidget *parent) : UIView(frame, parent) {
    const float w = frame.size.width, h = frame.size.height;
    buildBar(w);
    buildTable(w, h);
    buildSwitchRows(w);
    buildNumberRows(w);
    buildRotationRow();
    // Must exist before the table asks for rows or the view is shown, because the data source
    // methods and showEvent use m_reading without a null check.
    m_reading = std::make_unique<ReadingGroup>(w, this);
}

PrefsView::~PrefsView() = default;

void PrefsView::setFrame(CGRect frame) {
    UIView::setFrame(frame);
    // The rows span the width, but for the rotation row, which keeps the phone's; the table
    // places them as it is resized.
    std::vector<UIPreferencesTableCell *> rows{_buttonsizecell, _scrollspeedcell};
    for (const SwitchRow &row : kSwitchRows) rows.push_back(this->*row.cell);
    for (int i = 0; i < m_reading->rowCount(); ++i) rows.push_back(m_reading->cellAt(i));
    for (UIPreferencesTableCell *row : rows) {
        CGRect stretched = row->frame();
        stretched.size.width = frame.size.width;
        row->setFrame(stretched);
    }
    _navbar->setFrame(CGRectMake(0, 0, frame.size.width, kBarHeight));
    _prefstable->setFrame(
        CGRectMake(0, kBarHeight, frame.size.width, frame.size.height - kBarHeight));
}

// Shown by the application, not brought back by the desktop: changes not yet stored stay.
void PrefsView::showEvent(QShowEvent *event) {
    if (!event->spontaneous()) m_reading->reload();
    UIView::showEvent(event);
}

void PrefsView::buildBar(float width) {
    _navbar = new UINavigationBar(CGRectMake(0, 0, width, kBarHeight));
    _navbar->showLeftButtonWithStyleRightButtonWithStyle(
        Localized("help"), UINavigationBar::kStylePlain, Localized("done"),
        UINavigationBar::kStyleDone);
    _navbar->setBarStyle(0);
    _navbar->setDelegate(this);
    addSubview(_navbar);
    _navbar->pushNavigationItem(new UINavigationItem(Localized("Settings")));
}

// The table asks for its cells once it is shown; they are made in the steps that follow.
void PrefsView::buildTable(float width, float height) {
    _prefstable = new UIPreferencesTable(CGRectMake(0, kBarHeight, width, height - kBarHeight));
    _prefstable->setDataSource(this);
    _prefstable->setDelegate(this);
    _prefstable->reloadData();
    addSubview(_prefstable);
}

void PrefsView::buildSwitchRows(float width) {
    for (const SwitchRow &row : kSwitchRows) {
        // Any non-zero byte shows as on; done() later writes it back as exactly 1.
        this->*row.cell =
            MakeSwitchCell(Localized(row.label), prefData.*row.field != 0, width, this);
    }
}

void PrefsView::buildNumberRows(float width) {
    struct NumberRow {
        const char *label;
        UIPreferencesTextTableCell *PrefsView::*cell;
        int32_t value;
        int32_t min;
        int32_t max;
    };
    const NumberRow rows[] = {
        {QT_TRANSLATE_NOOP("Zizarir", "Button size(48-160)"), &PrefsView::_buttonsizecell,
         prefData.buttonSize, kMinButtonSize, kMaxButtonSize},
        {QT_TRANSLATE_NOOP("Zizarir", "Scroll speed(1-100)"), &PrefsView::_scrollspeedcell,
         prefData.scrollSpeed, kMinScrollSpeed, kMaxScrollSpeed},
    };
    // The rows array is gone by the time editing ends, so the handler below copies min and max
    // instead of referring to the row.
    for (const NumberRow &row : rows) {
        auto *cell = new UIPreferencesTextTableCell(CGRectMake(0, 48, width, kRowHeight), this);
        // The cell is already a child of this view, and without this it would appear with the view
        // at its provisional place.
        cell->hide();
        // The stored number is shown as it is; it is brought into range when editing ends or in
        // done().
        cell->setValue(QString::number(row.value));
        cell->setTitle(Localized(row.label));
        // Only a hint to input methods. A keyboard can still enter letters, which settleNumber
        // copes with.
        cell->textField()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);  // on-screen keypads
        // Once editing ends the field shows the number that will be stored.
        QObject::connect(cell->textField(), &QLineEdit::editingFinished, cell,
                         [cell, min = row.min, max = row.max] { settleNumber(cell, min, max); });
        this->*row.cell = cell;
    }
}

// The segment titles name orientations, not words, and stay as they are in every language.
void PrefsView::buildRotationRow() {
    _segCtrl = new UISegmentedControl(CGRectMake(20, 3, 280, 55));
    const char *titles[] = {"G", "1", "2", "3", "4"};
    for (int i = 0; i < 5; ++i) _segCtrl->insertSegmentWithTitleAnimated(i, titles[i], false);
    _segCtrl->setDelegate(this);
    _segCell = new UIPreferencesTextTableCell(CGRectMake(0, 0, kSegmentRowWidth, kRowHeight), this);
    _segCell->hide();
    _segCell->setDrawsBackground(false);
    _segCell->addSubview(_segCtrl);
    // The segment index is the stored value itself: 0 selects "G" and 3 selects "3". Reordering
    // the titles would change the meaning of settings already saved.
    _segCtrl->selectSegment(prefData.rotationMode);
}

void PrefsView::navigationBarButtonClicked(UINavigationBar *, int button) {
    // Every index other than the help button's counts as done.
    if (button == kHelpButton) {
        showHelp();
    } else {
        done();
    }
}

void PrefsView::done() {
    for (const SwitchRow &row : kSwitchRows) {
        prefData.*row.field = SwitchCellIsOn(this->*row.cell) ? 1 : 0;
    }
    // Settled here as well, because a field still being edited may not have reported the end of
    // its editing yet.
    prefData.buttonSize = settleNumber(_buttonsizecell, kMinButtonSize, kMaxButtonSize);
    prefData.scrollSpeed = settleNumber(_scrollspeedcell, kMinScrollSpeed, kMaxScrollSpeed);
    // Comes after all the assignments above, so that one save covers them. The delegate is told
    // last, once the reading group is stored too.
    SavePref();
    m_reading->store();
    if (_delegate) _delegate->prefsViewDone(this);
}

QString PrefsView::helpText() {
    const QString path = BundlePathForResource("ReadMe", "");
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly) && file.size() <= kMaxHelpBytes) {
        // Asks for one byte more than the limit, so that a file that grew after the size check is
        // found too long below instead of being shown cut off.
        const QByteArray bytes = file.read(kMaxHelpBytes + 1);
        // Stateless: a sequence cut off at the end of the file counts as an error too.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() is lazy: the conversion to QString does the work. With auto here, hasError()
        // would be asked before anything was decoded.
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError() && bytes.size() <= kMaxHelpBytes) return text;
    }
    // A missing, unopened, oversized or wrongly encoded file all end here, so the sheet has a text
    // in each case.
    return Localized("The help text could not be read.");
}

// The sheet deletes itself once its one button has dismissed it.
void PrefsView::showHelp() {
    auto *sheet = new UIAlertSheet(CGRectMake(0, 120, 320, 340));
    sheet->setTitle(Localized("help"));
    sheet->setBodyText(helpText());
    sheet->addButtonWithTitle("OK");
    sheet->setDelegate(this);
    sheet->popupAlertAnimated(true, this);
}

void PrefsView::alertSheetButtonClicked(UIAlertSheet *sheet, int) {
    sheet->dismissAnimated(true);
}

int PrefsView::numberOfGroupsInPreferencesTable(UIPreferencesTable *) {
    return kGroupCount;
}

int PrefsView::preferencesTableNumberOfRowsInGroup(UIPreferencesTable *, int group) {
    // These counts must match the lengths of the lists in preferencesTableCellForRowInGroup, which
    // checks its row against them. Too high a count would index past the end of a list; too low a
    // one would leave its last cells unreachable.
    const int rows[] = {5, 6, 1};
    if (group == kReadingGroup) return m_reading->rowCount();
    return group >= 0 && group < 3 ? rows[group] : 0;
}

QString PrefsView::preferencesTableTitleForGroup(UIPreferencesTable *, int group) {
    switch (group) {
        case 0:
            return Localized("View");
        case 1:
            return Localized("Input");
        case 2:
            return Localized("Rotation");
        case kReadingGroup:
            return ReadingGroup::title();
        default:
            return QString();
    }
}

UIPreferencesTableCell *PrefsView::preferencesTableCellForRowInGroup(UIPreferencesTable *table,
                                                                     int row, int group) {
    if (group == kReadingGroup) return m_reading->cellAt(row);
    // Built anew on each call, so it holds the current cell pointers of this view. The order here
    // is the order on screen and is independent of kSwitchRows: "Hide status bar" is second there
    // but fourth in its group.
    const std::array<std::vector<UIPreferencesTableCell *>, 3> layout = {{
        {_bouncecell, _migicell, _scalecell, _statusbarcell, _scrollspeedcell},
        {_leftbtncell, _fitscrcell, _buttonsizecell, _gravitycell, _buttoncell, _swipecell},
        {_segCell},
    }};
    if (group < 0 || group >= 3 || row < 0 ||
        row >= preferencesTableNumberOfRowsInGroup(table, group)) {
        return nullptr;
    }
    return layout[group][row];
}

float PrefsView::preferencesTableHeightForRowInGroupWithProposedHeight(UIPreferencesTable *, int,
                                                                       int, float) {
    return kRowHeight;
}

// A touched row shows no lasting highlight.
void PrefsView::tableRowSelected(UIPreferencesTable *table) {
    if (UIPreferencesTableCell *cell = table->cellAtRowColumn(table->selectedRow(), 0)) {
        cell->setSelected(false);
    }
}

void PrefsView::segmentedControlSelectedSegmentChanged(UISegmentedControl *, int segment) {
    // done() has no step for the rotation, because the choice is already here when it saves.
    prefData.rotationMode = segment;
}

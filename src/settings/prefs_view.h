#pragma once
// The settings screen: its own bar ("help" on the left, "done" on the right) over a grouped
// table of nine switches, two numbers and the rotation choice, all set from `prefData` when the
// screen is built, and last the reader's own switches in the group "Reading". A rotation segment
// is stored at once; "done" reads every other control back, clamps the two numbers, saves
// Pref.dat and Reader.ini and tells the delegate. "help" shows the bundled ReadMe in a sheet.

#include <QString>
#include <memory>

#include "ui_alert_sheet.h"
#include "ui_navigation_bar.h"
#include "ui_preferences_table.h"
#include "ui_segmented_control.h"
#include "ui_view.h"

class PrefsView;
class ReadingGroup;
class UIPreferencesControlTableCell;
class UIPreferencesTextTableCell;

class PrefsViewDelegate {
public:
    virtual ~PrefsViewDelegate() = default;
    // The settings have been stored and saved.
    virtual void prefsViewDone(PrefsView *view) = 0;
};

class PrefsView : public UIView,
                  public UINavigationBarDelegate,
                  public UIAlertSheetDelegate,
                  public UIPreferencesTableDataSource,
                  public UIPreferencesTableDelegate,
                  public UISegmentedControlDelegate {
    Q_OBJECT
public:
    static constexpr float kRowHeight = 48.0f;
    static constexpr float kBarHeight = 48.0f;
    static constexpr int kHelpButton = UINavigationBar::kLeftButton;
    static constexpr int kMinButtonSize = 48, kMaxButtonSize = 160;
    static constexpr int kMinScrollSpeed = 1, kMaxScrollSpeed = 100;
    static constexpr int kReadingGroup = 3;
    static constexpr int kGroupCount = 4;

    explicit PrefsView(CGRect frame, QWidget *parent = nullptr);
    ~PrefsView() override;
    // The bar and the table follow the screen's width and height.
    void setFrame(CGRect frame) override;

    void setDelegate(PrefsViewDelegate *delegate) { _delegate = delegate; }

    // The help text to show: the bundle's ReadMe, or a note that it could not be read.
    static QString helpText();

    void navigationBarButtonClicked(UINavigationBar *bar, int button) override;
    void alertSheetButtonClicked(UIAlertSheet *sheet, int button) override;
    int numberOfGroupsInPreferencesTable(UIPreferencesTable *table) override;
    int preferencesTableNumberOfRowsInGroup(UIPreferencesTable *table, int group) override;
    QString preferencesTableTitleForGroup(UIPreferencesTable *table, int group) override;
    UIPreferencesTableCell *preferencesTableCellForRowInGroup(UIPreferencesTable *table, int row,
                                                              int group) override;
    float preferencesTableHeightForRowInGroupWithProposedHeight(UIPreferencesTable *table, int row,
                                                                int group, float proposed) override;
    void tableRowSelected(UIPreferencesTable *table) override;
    void segmentedControlSelectedSegmentChanged(UISegmentedControl *control, int segment) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct SwitchRow;
    static const SwitchRow kSwitchRows[];

    void buildBar(float width);
    void buildTable(float width, float height);
    void buildSwitchRows(float width);
    void buildNumberRows(float width);
    void buildRotationRow();
    void done();
    void showHelp();

    UIPreferencesTable *_prefstable = nullptr;
    UINavigationBar *_navbar = nullptr;
    UIPreferencesControlTableCell *_bouncecell = nullptr;
    UIPreferencesTextTableCell *_scrollspeedcell = nullptr;
    UIPreferencesControlTableCell *_statusbarcell = nullptr;
    UIPreferencesControlTableCell *_migicell = nullptr;
    UIPreferencesControlTableCell *_scalecell = nullptr;
    UIPreferencesTextTableCell *_buttonsizecell = nullptr;
    UIPreferencesControlTableCell *_leftbtncell = nullptr;
    UIPreferencesControlTableCell *_fitscrcell = nullptr;
    UIPreferencesControlTableCell *_gravitycell = nullptr;
    UIPreferencesControlTableCell *_buttoncell = nullptr;
    UIPreferencesControlTableCell *_swipecell = nullptr;
    UISegmentedControl *_segCtrl = nullptr;
    UIPreferencesTextTableCell *_segCell = nullptr;
    PrefsViewDelegate *_delegate = nullptr;
    std::unique_ptr<ReadingGroup> m_reading;
};

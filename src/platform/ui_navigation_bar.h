#pragma once
// The toolkit's navigation bar: a title taken from the top navigation item, one optional button
// on each side and, while more than one item is pushed, a back button titled with the item below
// the top one. The bar owns the items pushed onto it.

#include <QRectF>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "ui_view.h"

class UINavigationBar;

// One level of the bar: only its title is shown.
class UINavigationItem {
public:
    explicit UINavigationItem(const QString &title) : m_title(title) {}
    const QString &title() const { return m_title; }

private:
    QString m_title;
};

class UINavigationBarDelegate {
public:
    virtual ~UINavigationBarDelegate() = default;
    // `button` is 1 for the left button and 0 for the right one.
    virtual void navigationBarButtonClicked(UINavigationBar *bar, int button) = 0;
};

class UINavigationBar : public UIView {
    Q_OBJECT
public:
    // Button styles: 0 plain, 2 navigation (highlighted), 3 done (blue).
    enum ButtonStyle { kStylePlain = 0, kStyleNavigation = 2, kStyleDone = 3 };
    static constexpr int kLeftButton = 1;
    static constexpr int kRightButton = 0;

    explicit UINavigationBar(CGRect frame, QWidget *parent = nullptr);
    ~UINavigationBar() override;

    void setDelegate(UINavigationBarDelegate *delegate) { m_delegate = delegate; }
    // A null title leaves that side without a button.
    void showLeftButtonWithStyleRightButtonWithStyle(const QString &left, int leftStyle,
                                                     const QString &right, int rightStyle);
    void hideButtons();
    // 0 the standard blue-grey bar, any other value a black one.
    void setBarStyle(int style);

    // Takes ownership of `item` and shows its title.
    void pushNavigationItem(UINavigationItem *item);
    // Removes and deletes the top item, unless it is the only one. The back button runs this.
    virtual void popNavigationItem();
    UINavigationItem *topItem() const;
    int itemCount() const { return int(m_items.size()); }
    // Where the top item's title is drawn, and the text drawn there: centred on the bar when it
    // fits there clear of the buttons shown, else moved as far as needed within the whole room
    // between them, and elided only when that room is too small.
    QRectF titleRect() const;
    QString shownTitle() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Button;
    void layoutBar();
    // The room between the buttons actually shown, as left and right x.
    std::pair<int, int> titleRoom() const;

    UINavigationBarDelegate *m_delegate = nullptr;
    std::vector<std::unique_ptr<UINavigationItem>> m_items;
    Button *m_left;
    Button *m_right;
    Button *m_back;
    bool m_wantsLeft = false;
    bool m_wantsRight = false;
    int m_barStyle = 0;
};

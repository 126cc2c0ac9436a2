/*
 * Draws a bar with a centred title over a stack of items, and manages its left, right and back
 * buttons. Changes to the stack, the wanted buttons or the size all go through layoutBar, which
 * decides which buttons show and where they sit. The title is then fitted into the gap between the
 * visible buttons, so painting relies on that layout being current. The left and right buttons
 * report to the delegate, while the back button pops the stack itself.
 */
#include "ui_navigation_bar.h"

#include <QAbstractButton>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui_font.h"

namespace {

constexpr int kEdgeMargin = 6;
constexpr int kButtonHeight = 30;
constexpr int kButtonPadding = 10;
constexpr int kBackArrowWidth = 10;
constexpr int kMinButtonWidth = 44;
constexpr int kMaxButtonWidth = 110;
constexpr int kTitlePixelSize = 19;
constexpr int kButtonPixelSize = 13;

// Top and bottom colours of a bar or a button face.
struct Tint {
    QColor top;
    QColor bottom;
};

// Style 0 is the blue-grey bar; every other value gives the dark one.
Tint barTint(int barStyle) {
    if (barStyle == 0) return {QColor(0xb2, 0xc0, 0xd2), QColor(0x6d, 0x84, 0xa2)};
    return {QColor(0x4a, 0x4a, 0x4a), QColor(0x10, 0x10, 0x10)};
}

Tint buttonTint(int buttonStyle, int barStyle) {
    if (buttonStyle == UINavigationBar::kStyleDone) {
        return {QColor(0x6f, 0x9c, 0xf0), QColor(0x23, 0x5c, 0xd6)};
    }
    if (buttonStyle == UINavigationBar::kStyleNavigation) {
        return {QColor(0x8f, 0xa5, 0xc4), QColor(0x45, 0x60, 0x8a)};
    }
    // Other styles take a darker shade of the bar's own colours, so these buttons change with the
    // bar style.
    const Tint bar = barTint(barStyle);
    return {bar.top.darker(115), bar.bottom.darker(125)};
}

void fillGradient(QPainter &painter, const QPainterPath &path, const QRectF &rect, Tint tint) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, tint.top);
    gradient.setColorAt(1.0, tint.bottom);
    painter.fillPath(path, gradient);
}

// White text with a dark engraving, legible on every tint.
void drawEngravedText(QPainter &painter, const QRectF &rect, const QString &text) {
    // The dark copy lies one unit higher and must be drawn first, so that the white text covers
    // all but its upper edge.
    painter.setPen(QColor(0, 0, 0, 110));
    painter.drawText(rect.translated(0, -1), Qt::AlignCenter, text);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, text);
}

}  // namespace

// A bar button: a rounded face with a gradient, or a left-pointing arrow for the back button.
class UINavigationBar::Button : public QAbstractButton {
public:
    Button(QWidget *parent, const char *name, bool isBack)
        : QAbstractButton(parent), m_isBack(isBack) {
        setObjectName(name);
        setFont(UIFont(kButtonPixelSize, true));
        // Clicking a bar button leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        // Hidden until layoutBar decides that it is wanted.
        hide();
    }

    void configure(const QString &title, int style) {
        setText(title);
        m_style = style;
        const int arrow = m_isBack ? kBackArrowWidth : 0;
        const int textWidth = fontMetrics().horizontalAdvance(title);
        // Text 50 wide gives a width of 70, or 80 with the arrow. Short titles still get 44, and
        // long ones stop at 110 and are elided when painted.
        resize(std::clamp(textWidth + 2 * kButtonPadding + arrow, kMinButtonWidth, kMaxButtonWidth),
               kButtonHeight);
        update();
    }

    void setBarStyle(int barStyle) {
        m_barStyle = barStyle;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-unit inset centres the one-unit outline on whole units, which keeps straight
        // edges crisp and inside the widget.
        const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath path = m_isBack ? arrowPath(face) : roundedPath(face);
        Tint tint = buttonTint(m_isBack ? kStylePlain : m_style, m_barStyle);
        if (isDown()) tint = {tint.top.darker(140), tint.bottom.darker(140)};
        fillGradient(painter, path, face, tint);
        painter.setPen(QPen(QColor(0x2d, 0x36, 0x42, 200), 1.0));
        painter.drawPath(path);
        // The back button's text is centred in the part right of the arrow head, not over the
        // whole face.
        const QRectF textRect = face.adjusted(m_isBack ? kBackArrowWidth : 0, 0, 0, 0);
        drawEngravedText(painter, textRect.adjusted(kButtonPadding / 2, 0, -kButtonPadding / 2, 0),
                         fontMetrics().elidedText(text(), Qt::ElideRight,
                                                  int(textRect.width()) - kButtonPadding));
    }

private:
    static QPainterPath roundedPath(const QRectF &r) {
        QPainterPath path;
        path.addRoundedRect(r, 5, 5);
        return path;
    }
    static QPainterPath arrowPath(const QRectF &r) {
        QPainterPath path;
        // Starts at the tip, halfway down the left edge, and runs clockwise; the two right corners
        // are rounded by 4.
        path.moveTo(r.left(), r.center().y());
        path.lineTo(r.left() + kBackArrowWidth, r.top());
        path.lineTo(r.right() - 4, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + 4));
        path.lineTo(r.right(), r.bottom() - 4);
        path.quadTo(r.bottomRight(), QPointF(r.right() - 4, r.bottom()));
        path.lineTo(r.left() + kBackArrowWidth, r.bottom());
        path.closeSubpath();
        return path;
    }

    bool m_isBack;
    int m_style = kStylePlain;
    int m_barStyle = 0;
};

UINavigationBar::UINavigationBar(CGRect frame, QWidget *parent)
    : UIView(frame, parent),
      m_left(new Button(this, "leftButton", false)),
      m_right(new Button(this, "rightButton", false)),
      m_back(new Button(this, "backButton", true)) {
    setFont(UIFont(kTitlePixelSize, true));
    // The delegate is looked up at each click, so it may be set, replaced or cleared after
    // construction.
    connect(m_left, &QAbstractButton::clicked, this, [this] {
        if (m_delegate) m_delegate->navigationBarButtonClicked(this, kLeftButton);
    });
    connect(m_right, &QAbstractButton::clicked, this, [this] {
        if (m_delegate) m_delegate->navigationBarButtonClicked(this, kRightButton);
    });
    connect(m_back, &QAbstractButton::clicked, this, [this] { popNavigationItem(); });
}

UINavigationBar::~UINavigationBar() = default;

void UINavigationBar::showLeftButtonWithStyleRightButtonWithStyle(const QString &left,
                                                                  int leftStyle,
                                                                  const QString &right,
                                                                  int rightStyle) {
    m_left->configure(left, leftStyle);
    m_right->configure(right, rightStyle);
    // Only a null title hides a button; an empty but non-null one still shows it at the minimum
    // width.
    m_wantsLeft = !left.isNull();
    m_wantsRight = !right.isNull();
    layoutBar();
}

void UINavigationBar::hideButtons() {
    // The back button is not affected, since it depends only on the stack.
    m_wantsLeft = false;
    m_wantsRight = false;
    layoutBar();
}

void UINavigationBar::setBarStyle(int style) {
    m_barStyle = style;
    for (Button *button : {m_left, m_right, m_back}) button->setBarStyle(style);
    update();
}

void UINavigationBar::pushNavigationItem(UINavigationItem *item) {
    if (!item) return;
    // The bar takes ownership of the item, so the caller must not delete it.
    m_items.emplace_back(item);
    layoutBar();
}

void UINavigationBar::popNavigationItem() {
    // The last item stays, so a bar that has had an item keeps a title.
    if (m_items.size() <= 1) return;
    m_items.pop_back();
    layoutBar();
}

UINavigationItem *UINavigationBar::topItem() const {
    return m_items.empty() ? nullptr : m_items.back().get();
}

// The back button takes the left button's place while it is shown.
void UINavigationBar::layoutBar() {
    const bool showBack = m_items.size() > 1;
    // The back button names the item below the top, the one that a pop returns to.
    if (showBack) m_back->configure(m_items[m_items.size() - 2]->title(), kStylePlain);
    m_back->setVisible(showBack);
    m_left->setVisible(!showBack && m_wantsLeft);
    m_right->setVisible(m_wantsRight);
    const int y = (height() - kButtonHeight) / 2;
    m_back->move(kEdgeMargin, y);
    m_left->move(kEdgeMargin, y);
    // Uses the button's current width, so configure has to run before the layout.
    m_right->move(width() - kEdgeMargin - m_right->width(), y);
    update();
}

std::pair<int, int> UINavigationBar::titleRoom() const {
    int left = kEdgeMargin;
    for (const Button *button : {m_left, m_back}) {
        // isVisibleTo gives the right answer even while the bar itself is not shown yet. QRect's
        // right() is the last column inside, hence the 1: a button at 6 and 70 wide leaves the
        // title room from 82.
        if (button->isVisibleTo(this))
            left = std::max(left, button->geometry().right() + 1 + kEdgeMargin);
    }
    int right = width() - kEdgeMargin;
    if (m_right->isVisibleTo(this)) right = m_right->x() - kEdgeMargin;
    // Buttons that meet or overlap leave a room of width zero, never a negative one.
    return {left, std::max(left, right)};
}

QString UINavigationBar::shownTitle() const {
    if (!topItem()) return QString();
    const auto [left, right] = titleRoom();
    return fontMetrics().elidedText(topItem()->title(), Qt::ElideRight, right - left);
}

QRectF UINavigationBar::titleRect() const {
    const auto [left, right] = titleRoom();
    // Capping the text at the room keeps the clamp's lower bound from exceeding its upper one,
    // which std::clamp requires.
    const int textWidth = std::min(fontMetrics().horizontalAdvance(shownTitle()), right - left);
    const int centred = (width() - textWidth) / 2;
    // The title is centred on the bar, not in the room, and moves only as far as the buttons force
    // it. In a bar 320 wide with room from 82 to 258, text 100 wide sits at 110, but text 170 wide
    // would start at 75 and is pushed to 82.
    return QRectF(std::clamp(centred, left, right - textWidth), 0, textWidth, height());
}

void UINavigationBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRectF bar(rect());
    QPainterPath path;
    path.addRect(bar);
    fillGradient(painter, path, bar, barTint(m_barStyle));
    painter.setPen(QColor(0x2d, 0x36, 0x42));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    // An empty stack leaves just the background and the bottom line.
    if (!topItem()) return;
    drawEngravedText(painter, titleRect(), shownTitle());
}

void UINavigationBar::resizeEvent(QResizeEvent *event) {
    UIView::resizeEvent(event);
    // The right button hangs on the bar's width and all three on its height, so a new size needs a
    // new layout.
    layoutBar();
}

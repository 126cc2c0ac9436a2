/*
 * Shows a modal alert, either a sheet sliding up from the bottom edge or a popup growing in the
 * centre, over a layer that dims the window. present() creates the layer, moves the alert into it
 * and runs one animation, whose progress from 0 to 1 applyProgress turns into dimming and
 * geometry. dismissAnimated runs the progress back to 0 and then deletes the layer, and the alert
 * with it as its child. Clicks and keys both end in buttonPressed, which tells the delegate and
 * leaves the closing to it. A dismissed alert cannot be presented again.
 */
#include "ui_alert_sheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <algorithm>
#include <functional>
#include <iterator>

#include "ui_font.h"
#include "ui_window.h"

namespace {

constexpr int kPadding = 10;
constexpr int kSpacing = 6;
constexpr int kButtonHeight = 42;
constexpr int kMinButtonHeight = 30;
// Height kept free for the body when the button height is worked out. It gives way once the
// buttons are down to kMinButtonHeight.
constexpr int kMinBodyHeight = 20;
// Left and right margin of the popup that is part of the widget but stays unpainted; layoutSheet
// and paintEvent must apply the same value.
constexpr int kPopupInset = 8;
constexpr int kShadeAlpha = 110;

}  // namespace

// A wide sheet button: light with dark text, or dark for the closing one at the bottom.
class UIAlertSheet::Button : public QAbstractButton {
public:
    Button(QWidget *parent, const QString &title, int number) : QAbstractButton(parent) {
        setText(title);
        setObjectName(QString("button%1").arg(number));
        setFont(UIFont(17, true));
        // The sheet itself keeps the focus after a click, so Escape and Return still reach its
        // keyPressEvent.
        setFocusPolicy(Qt::NoFocus);
    }
    // Set again for all the buttons by addButton, since a button stops being the last one when
    // another follows it.
    bool dark = false;
    bool aboveButtons = false;  // a row standing above the buttons

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half pixel puts the one-pixel outline on pixel centres, so it is drawn sharp and not
        // smeared over two rows.
        const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(face, 8, 8);
        QLinearGradient gradient(face.topLeft(), face.bottomLeft());
        QColor top = dark ? QColor(0x5a, 0x5f, 0x68) : QColor(0xfb, 0xfb, 0xfb);
        QColor bottom = dark ? QColor(0x26, 0x29, 0x2e) : QColor(0xd9, 0xdc, 0xe1);
        if (isDown()) {
            top = QColor(0x7a, 0xa6, 0xf2);
            bottom = QColor(0x2a, 0x63, 0xd8);
        }
        gradient.setColorAt(0.0, top);
        gradient.setColorAt(1.0, bottom);
        painter.fillPath(path, gradient);
        painter.setPen(QPen(QColor(0x20, 0x22, 0x28), 1.0));
        painter.drawPath(path);
        painter.setPen(dark || isDown() ? Qt::white : QColor(0x1c, 0x1e, 0x22));
        // A long title takes a smaller type before it loses its end.
        const int room = width() - 2 * kPadding;
        QFont font = painter.font();
        // Steps down one pixel at a time from 17 to 13 at the lowest; a title still too wide at 13
        // is cut with an ellipsis below.
        for (int size = 17; size > 13 && QFontMetrics(font).horizontalAdvance(text()) > room;) {
            font.setPixelSize(--size);
        }
        painter.setFont(font);
        painter.drawText(face, Qt::AlignCenter,
                         painter.fontMetrics().elidedText(text(), Qt::ElideRight, room));
    }
};

// The dimming layer over the whole window: it takes the input meant for the views below and
// follows the window's size.
class UIAlertSheet::Shade : public QWidget {
public:
    explicit Shade(QWidget *window) : QWidget(window) {
        setObjectName("alertSheetShade");
        setGeometry(window->rect());
        window->installEventFilter(this);
        // A filter on the window sees only the window's own events. Keys go straight to the
        // focused widget, so stopping them takes a filter on the whole application.
        qApp->installEventFilter(this);
    }
    int alpha = 0;
    // Called after the layer has taken its new size, because restingFrame measures the layer.
    std::function<void()> onResize;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, alpha));
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            if (onResize) onResize();
        }
        // True swallows the event. The attribute is set once the sheet is being dismissed, and
        // from then on keys pass to the views below just as the mouse does.
        return isKey(event) && isBelow(watched) && !testAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // An event left unaccepted would go on to the parent widget, which is the window being
    // covered; hence the empty handlers that only accept.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }

private:
    // Keys with Ctrl stay the application's (quit, rotate); every other key is the sheet's.
    static bool isKey(QEvent *event) {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        return key && !(static_cast<QKeyEvent *>(event)->modifiers() & Qt::ControlModifier);
    }
    // A widget of this window outside the sheet, which must not see keys while it is up.
    bool isBelow(QObject *object) const {
        auto *widget = qobject_cast<QWidget *>(object);
        // Leaves out the layer itself and everything inside it, so the sheet gets its keys;
        // widgets of other windows are not held back either.
        return widget && widget->window() == window() && widget != this && !isAncestorOf(widget);
    }
};

UIAlertSheet::UIAlertSheet(CGRect frame)
    : UIView(frame),
      m_frame(frame),
      m_titleLabel(new QLabel(this)),
      m_bodyArea(new QScrollArea(this)),
      m_body(new QLabel) {
    setFocusPolicy(Qt::StrongFocus);
    m_titleLabel->setFont(UIFont(17, true));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet("color: white; background: transparent;");
    m_body->setFont(UIFont(15, false));
    m_body->setWordWrap(true);
    m_body->setStyleSheet("color: white; background: transparent;");
    m_bodyArea->setObjectName("alertSheetBody");
    m_bodyArea->setWidget(m_body);
    // The label follows the width of the area, so its text wraps there and a long body grows only
    // downwards.
    m_bodyArea->setWidgetResizable(true);
    m_bodyArea->setFrameShape(QFrame::NoFrame);
    m_bodyArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bodyArea->setStyleSheet(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 5px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 110);"
        " border-radius: 2px; min-height: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
    m_bodyArea->setFocusPolicy(Qt::NoFocus);
    // A long body scrolls by dragging, as on the phone, and by the wheel.
    QScroller::grabGesture(m_bodyArea->viewport(), QScroller::LeftMouseButtonGesture);
    m_animation.setDuration(kAnimationMs);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyProgress(value.toDouble()); });
    layoutSheet();
}

UIAlertSheet::~UIAlertSheet() = default;

void UIAlertSheet::setTitle(const QString &title) {
    // The full title is kept apart from the label, which holds the elided text, so that a later
    // change of width or elide mode can cut it afresh.
    m_title = title;
    layoutSheet();
}

void UIAlertSheet::setBodyText(const QString &text) {
    // A single line reads best centred; a text of several lines reads best from the left.
    m_body->setAlignment(text.contains('\n') ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignHCenter);
    m_body->setText(text);
    m_bodyArea->verticalScrollBar()->setValue(0);
}

QString UIAlertSheet::bodyText() const {
    return m_body->text();
}

QString UIAlertSheet::shownTitle() const {
    return m_titleLabel->text();
}

void UIAlertSheet::setTitleElideMode(Qt::TextElideMode mode) {
    m_titleElideMode = mode;
    layoutSheet();
}

int UIAlertSheet::addButtonWithTitle(const QString &title) {
    return addButton(title, false);
}

int UIAlertSheet::addRowWithTitle(const QString &title) {
    return addButton(title, true);
}

int UIAlertSheet::addButton(const QString &title, bool aboveButtons) {
    // Numbers start at 1 and count rows and buttons together in the order added: a row added after
    // two buttons is number 3, though it is drawn above them. The delegate gets this number, so
    // the order of m_buttons must not change.
    const int number = int(m_buttons.size()) + 1;
    auto *button = new Button(this, title, number);
    button->aboveButtons = aboveButtons;
    connect(button, &QAbstractButton::clicked, this, [this, number] { buttonPressed(number); });
    m_buttons.push_back(button);
    // The last of two or more buttons is dark; the rows above them are not buttons there.
    std::vector<Button *> plain;
    std::copy_if(m_buttons.begin(), m_buttons.end(), std::back_inserter(plain),
                 [](const Button *b) { return !b->aboveButtons; });
    // With one plain button none is dark. Adding a second makes that one dark, and a third takes
    // the dark look over from the second.
    for (Button *b : m_buttons) b->dark = plain.size() > 1 && b == plain.back();
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    button->show();
    layoutSheet();
    return number;
}

void UIAlertSheet::presentSheetFromAboveView(QWidget *view) {
    if (view) present(UIWindow::screenAreaOf(view), Mode::Sheet, true);
}

void UIAlertSheet::popupAlertAnimated(bool animated, QWidget *view) {
    QWidget *window = view ? view : QApplication::activeWindow();
    for (QWidget *candidate : QApplication::topLevelWidgets()) {
        if (window) break;
        // The sheet may itself be a top-level widget at this point and must not be chosen as its
        // own background.
        if (candidate->isVisible() && candidate != this) window = candidate;
    }
    present(UIWindow::screenAreaOf(window), Mode::Popup, animated);
}

void UIAlertSheet::present(QWidget *window, Mode mode, bool animated) {
    if (m_shade || m_dismissed) return;
    m_mode = mode;
    if (window) {
        // Has to be read before setFocus below moves the focus to the sheet; dismissAnimated gives
        // it back.
        m_previousFocus = window->focusWidget();
        m_shade = new Shade(window);
        // Using the current progress keeps a resize in the middle of the animation from making the
        // sheet jump to its end position.
        m_shade->onResize = [this] { applyProgress(m_progress); };
        setParent(m_shade);
        m_shade->show();
        m_shade->raise();
    }
    setFrame(restingFrame());
    // The mode alters the side margins even where the size stays the same and no resize event
    // comes.
    layoutSheet();
    // setParent hides a widget, so it has to be shown again after moving into the layer.
    show();
    setFocus(Qt::OtherFocusReason);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    if (animated) {
        // Puts the sheet at its starting position before anything is painted, so it does not flash
        // at its resting place.
        applyProgress(0.0);
        m_animation.start();
    } else {
        applyProgress(1.0);
    }
}

void UIAlertSheet::dismissAnimated(bool animated) {
    if (m_dismissed) return;
    m_dismissed = true;
    // Deletion goes through deleteLater because this may run inside the click of one of the
    // sheet's own buttons, which must outlive its signal.
    QObject *owner = m_shade ? static_cast<QObject *>(m_shade) : this;
    if (!m_shade) {
        owner->deleteLater();
        return;
    }
    // Input reaches the views below at once, while the sheet is still leaving.
    m_shade->setAttribute(Qt::WA_TransparentForMouseEvents);
    clearFocus();
    if (m_previousFocus) m_previousFocus->setFocus(Qt::OtherFocusReason);
    if (!animated) {
        m_shade->hide();
        owner->deleteLater();
        return;
    }
    m_animation.stop();
    // Starts from where the sheet is now: dismissed at progress 0.5 while still arriving, it
    // leaves from there without a jump.
    m_animation.setStartValue(m_progress);
    m_animation.setEndValue(0.0);
    // Connected only now, since the end of the opening animation emits finished as well and would
    // delete the sheet as soon as it was shown.
    connect(&m_animation, &QVariantAnimation::finished, owner, &QObject::deleteLater);
    m_animation.start();
}

void UIAlertSheet::buttonPressed(int number) {
    // A press that arrives while the sheet is leaving must not reach the delegate again.
    if (m_dismissed) return;
    if (m_delegate) {
        m_delegate->alertSheetButtonClicked(this, number);
    } else {
        dismissAnimated(true);  // without a delegate nobody else could ever close the sheet
    }
}

// Where the sheet rests once shown, on the screen it covers (whatever size that has now): a
// sheet at its height across the bottom, a popup at its size in the centre.
CGRect UIAlertSheet::restingFrame() const {
    if (!m_shade) return m_frame;
    const float w = m_frame.size.width, h = m_frame.size.height;
    if (m_mode == Mode::Sheet) {
        // A sheet keeps only its height and takes the width of the layer: 200 high on a 320 x 480
        // layer, it rests at y = 280.
        return CGRectMake(0.0f, float(m_shade->height()) - h, float(m_shade->width()), h);
    }
    return CGRectMake((float(m_shade->width()) - w) / 2.0f, (float(m_shade->height()) - h) / 2.0f,
                      w, h);
}

void UIAlertSheet::applyProgress(double progress) {
    m_progress = progress;
    // Each step starts from the resting frame and not from the current geometry, so the scaling
    // below does not add up from step to step.
    CGRect frame = restingFrame();
    if (m_shade) {
        m_shade->alpha = int(kShadeAlpha * progress);
        m_shade->update();
        if (m_mode == Mode::Sheet) {
            const float hidden = float(m_shade->height());
            // Slides from just below the lower edge: with a layer 480 high and a rest at 280,
            // progress 0.5 gives 480 + 0.5 * (280 - 480) = 380.
            frame.origin.y = hidden + float(progress) * (frame.origin.y - hidden);
        }
    }
    if (m_mode == Mode::Popup) {
        // The popup grows from nine tenths of its size around its centre.
        const float scale = 0.9f + 0.1f * float(progress);
        // Half of the lost size goes to each side. A 280 x 180 popup resting at (20, 150) starts
        // as 252 x 162 at (34, 159).
        const float dw = frame.size.width * (1.0f - scale), dh = frame.size.height * (1.0f - scale);
        frame = CGRectMake(frame.origin.x + dw / 2, frame.origin.y + dh / 2, frame.size.width - dw,
                           frame.size.height - dh);
    }
    setFrame(frame);
}

void UIAlertSheet::layoutSheet() {
    const int inset = m_mode == Mode::Popup ? kPopupInset : 0;
    const QRect inner = rect().adjusted(inset + kPadding, kPadding, -inset - kPadding, -kPadding);
    int y = inner.top();
    m_titleLabel->setVisible(!m_title.isEmpty());
    if (!m_title.isEmpty()) {
        const int h = m_titleLabel->fontMetrics().height();
        m_titleLabel->setGeometry(inner.left(), y, inner.width(), h);
        m_titleLabel->setText(
            m_titleLabel->fontMetrics().elidedText(m_title, m_titleElideMode, inner.width()));
        y += h + kSpacing;
    }
    const int count = int(m_buttons.size());
    // QRect::bottom() is the last row inside, hence the + 1 for the edge. With a height of 200, no
    // title and four buttons, room is 190 - 10 - 20 - 6 - 18 = 136, so each button gets 34 and the
    // body exactly its 20. Five buttons would get 26, are held at 30, and squeeze the body to
    // nothing.
    const int room = inner.bottom() + 1 - y - kMinBodyHeight - kSpacing - (count - 1) * kSpacing;
    const int buttonHeight =
        count ? std::clamp(room / std::max(count, 1), kMinButtonHeight, kButtonHeight) : 0;
    const int buttonsTop = inner.bottom() + 1 - count * buttonHeight - (count - 1) * kSpacing;
    // The rows first, then the buttons, each in the order added.
    std::vector<Button *> stacked = m_buttons;
    // Works on a copy, as the place in m_buttons gives a button its number. The stable form keeps
    // the order of adding within both groups.
    std::stable_partition(stacked.begin(), stacked.end(),
                          [](const Button *b) { return b->aboveButtons; });
    for (int i = 0; i < count; ++i) {
        stacked[size_t(i)]->setGeometry(inner.left(), buttonsTop + i * (buttonHeight + kSpacing),
                                        inner.width(), buttonHeight);
    }
    const int bodyBottom = count ? buttonsTop - kSpacing : inner.bottom() + 1;
    // Crowded buttons can push bodyBottom above y; the body then gets height 0 instead of a
    // negative one.
    m_bodyArea->setGeometry(inner.left(), y, inner.width(), std::max(0, bodyBottom - y));
}

void UIAlertSheet::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int inset = m_mode == Mode::Popup ? kPopupInset : 0;
    const QRectF box = QRectF(rect()).adjusted(inset + 0.5, 0.5, -inset - 0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, m_mode == Mode::Popup ? 12 : 0, m_mode == Mode::Popup ? 12 : 0);
    // Opaque: nothing below may show through the text of a sheet or of the help.
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0.0, QColor(0x5d, 0x6c, 0x84));
    gradient.setColorAt(1.0, QColor(0x28, 0x31, 0x40));
    painter.fillPath(path, gradient);
    painter.setPen(QPen(QColor(0xdd, 0xe3, 0xec), m_mode == Mode::Popup ? 2.0 : 1.0));
    painter.drawPath(path);
}

void UIAlertSheet::resizeEvent(QResizeEvent *event) {
    UIView::resizeEvent(event);
    layoutSheet();
}

// Escape presses the last button (the closing one), Return the first.
void UIAlertSheet::keyPressEvent(QKeyEvent *event) {
    const bool close = event->key() == Qt::Key_Escape;
    const bool confirm = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier, so that one is let through; with other
    // modifiers, or without buttons, the key goes to the base class.
    if ((close || confirm) && !m_buttons.empty() && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // The highest number belongs to whatever was added last, row or button, so the closing
        // button has to be added after all the others.
        buttonPressed(close ? int(m_buttons.size()) : 1);
        return;
    }
    UIView::keyPressEvent(event);
}

// Tab must not carry the focus to the views below.
bool UIAlertSheet::focusNextPrevChild(bool) {
    // True tells Qt that the move of focus has been dealt with, so it looks no further for a
    // widget to focus.
    return true;
}

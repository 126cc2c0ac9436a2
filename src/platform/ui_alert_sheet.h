#pragma once
// The toolkit's alert sheet: a title, a body text and buttons numbered from 1 in the order they
// are added. It is modal: while it is up, a dimming layer over the whole window takes every
// mouse, touch and wheel event and every key without Ctrl, so nothing below reacts.
//
// Ownership: create it with new and present it; from then on it belongs to the window. Once
// dismissed it deletes itself (deleteLater), so the caller keeps no pointer to it after calling
// dismiss. A sheet that is never presented is deleted by dismiss all the same.

#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <vector>

#include "ui_view.h"

class QScrollArea;
class QLabel;
class UIAlertSheet;

class UIAlertSheetDelegate {
public:
    virtual ~UIAlertSheetDelegate() = default;
    // `button` counts from 1 in the order the buttons were added. The delegate dismisses.
    virtual void alertSheetButtonClicked(UIAlertSheet *sheet, int button) = 0;
};

class UIAlertSheet : public UIView {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 250;

    explicit UIAlertSheet(CGRect frame);
    ~UIAlertSheet() override;

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // Where a title too long for the sheet loses its characters; in the middle unless set.
    void setTitleElideMode(Qt::TextElideMode mode);
    // The title as it is drawn, elided to the sheet's width.
    QString shownTitle() const;
    void setBodyText(const QString &text);
    QString bodyText() const;
    // Returns the new button's number.
    int addButtonWithTitle(const QString &title);
    // A button numbered as the next one, that stands above all the buttons, under the body: a
    // choice about what the sheet is for rather than an action, so the buttons keep their places.
    int addRowWithTitle(const QString &title);
    int numberOfButtons() const { return int(m_buttons.size()); }
    void setDelegate(UIAlertSheetDelegate *delegate) { m_delegate = delegate; }

    // Rises from the bottom of the window holding `view` and rests there, across the window at
    // its frame's height, in that window's points.
    void presentSheetFromAboveView(QWidget *view);
    // Shows the sheet, of its frame's size, centred in the window holding `view`, or without a
    // view in the active window.
    void popupAlertAnimated(bool animated, QWidget *view = nullptr);
    void dismiss() { dismissAnimated(false); }
    void dismissAnimated(bool animated);

    bool isDismissed() const { return m_dismissed; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    class Button;
    class Shade;
    enum class Mode { Sheet, Popup };

    void present(QWidget *window, Mode mode, bool animated);
    int addButton(const QString &title, bool aboveButtons);
    void buttonPressed(int number);
    void layoutSheet();
    void applyProgress(double progress);
    CGRect restingFrame() const;

    CGRect m_frame;
    QString m_title;
    Qt::TextElideMode m_titleElideMode = Qt::ElideMiddle;
    QLabel *m_titleLabel;
    QScrollArea *m_bodyArea;
    QLabel *m_body;
    std::vector<Button *> m_buttons;
    UIAlertSheetDelegate *m_delegate = nullptr;
    Shade *m_shade = nullptr;
    QPointer<QWidget> m_previousFocus;
    QVariantAnimation m_animation;
    double m_progress = 0.0;
    Mode m_mode = Mode::Sheet;
    bool m_dismissed = false;
};

#pragma once
// The toolkit's on/off switch. A touch or click toggles it. Its value is set as a float (0.0
// off, anything else on) and read back by key as a boolean, as the toolkit's callers do.

#include <QVariant>

#include "ui_view.h"

class UISwitchControl : public UIView {
    Q_OBJECT
public:
    static constexpr int kTrackWidth = 94;
    static constexpr int kTrackHeight = 27;

    explicit UISwitchControl(CGRect frame, QWidget *parent = nullptr);

    void setValue(float value);
    // "value" gives the state as a boolean; any other key an invalid QVariant.
    QVariant valueForKey(const QString &key) const;

signals:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The track is drawn from the frame's top-left corner, narrower than the frame so that it
    // keeps clear of the row's rounded edge.
    QRect trackRect() const;

    bool m_on = false;
    bool m_pressed = false;
};

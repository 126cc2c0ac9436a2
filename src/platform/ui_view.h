#pragma once
// The toolkit's view: a widget placed by a frame in points, in its superview's coordinates.
// One point is one Qt device-independent pixel; Qt's device pixel ratio does the rest.

#include <QWidget>

#include "geometry.h"

class UIView : public QWidget {
    Q_OBJECT
public:
    explicit UIView(CGRect frame, QWidget *parent = nullptr);

    CGRect frame() const { return m_frame; }
    virtual void setFrame(CGRect frame);
    // Adds `view` on top of the existing subviews and shows it.
    void addSubview(QWidget *view);

private:
    CGRect m_frame;
};

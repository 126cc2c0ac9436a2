#pragma once
// The toolkit's segmented control: a row of titled segments of which at most one is selected.
// A touch on a segment selects it and tells the delegate; selecting by code tells nobody.

#include <QStringList>

#include "ui_view.h"

class UISegmentedControl;

class UISegmentedControlDelegate {
public:
    virtual ~UISegmentedControlDelegate() = default;
    virtual void segmentedControlSelectedSegmentChanged(UISegmentedControl *control,
                                                        int segment) = 0;
};

class UISegmentedControl : public UIView {
    Q_OBJECT
public:
    static constexpr int kMaxDrawnHeight = 44;

    explicit UISegmentedControl(CGRect frame, QWidget *parent = nullptr);

    void setDelegate(UISegmentedControlDelegate *delegate) { m_delegate = delegate; }
    // Inserts before `segment` (clamped to the ends); the selection stays on its segment.
    void insertSegmentWithTitleAnimated(int segment, const QString &title, bool animated);
    int numberOfSegments() const { return int(m_titles.size()); }
    QString titleForSegment(int segment) const { return m_titles.value(segment); }
    // A segment outside the control selects none.
    void selectSegment(int segment);
    int selectedSegment() const { return m_selected; }
    // The segment's rectangle in the control's coordinates.
    QRect segmentRect(int segment) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int segmentAt(QPoint point) const;

    UISegmentedControlDelegate *m_delegate = nullptr;
    QStringList m_titles;
    int m_selected = -1;
    int m_pressed = -1;
};

#include "ui_view.h"

#include <cmath>

UIView::UIView(CGRect frame, QWidget *parent) : QWidget(parent) {
    setFrame(frame);
}

void UIView::setFrame(CGRect frame) {
    m_frame = frame;
    // Qt places widgets on whole points; the float frame stays the source of truth.
    setGeometry(int(std::lround(frame.origin.x)), int(std::lround(frame.origin.y)),
                int(std::lround(frame.size.width)), int(std::lround(frame.size.height)));
}

void UIView::addSubview(QWidget *view) {
    view->setParent(this);
    view->raise();
    view->show();
}

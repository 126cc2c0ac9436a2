#include "ui_image_view.h"

#include <QPainter>
#include <cmath>

namespace {

// Sine and cosine leave residues of about 1e-8 where a quarter turn wants exact zeros; treating
// them as zeros lets quarter turns be drawn as exact pixel rotations.
CGAffineTransform LinearPart(CGAffineTransform t) {
    const float scale = std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
    const auto snap = [scale](float v) { return std::abs(v) <= scale * 1e-5f ? 0.0f : v; };
    return {snap(t.a), snap(t.b), snap(t.c), snap(t.d), 0.0f, 0.0f};
}

bool IsAxisAligned(CGAffineTransform linear) {
    return (linear.b == 0.0f && linear.c == 0.0f) || (linear.a == 0.0f && linear.d == 0.0f);
}

CGSize Extent(CGSize bounds, CGAffineTransform t) {
    return {std::abs(t.a) * bounds.width + std::abs(t.c) * bounds.height,
            std::abs(t.b) * bounds.width + std::abs(t.d) * bounds.height};
}

// The size before the transform whose extent is `extent`.
CGSize BoundsForExtent(CGSize extent, CGAffineTransform t) {
    const double a = std::abs(t.a), b = std::abs(t.b), c = std::abs(t.c), d = std::abs(t.d);
    const double det = a * d - b * c;
    if (std::abs(det) < 1e-6) return extent;
    return {float((d * extent.width - c * extent.height) / det),
            float((a * extent.height - b * extent.width) / det)};
}

}  // namespace

UIImageView::UIImageView(CGRect frame, QWidget *parent)
    : UIView(frame, parent), m_bounds(frame.size) {}

void UIImageView::setImage(const UIImage &image) {
    m_image = image;
    dropCache();
}

void UIImageView::dropCache() {
    m_cache = QPixmap();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

void UIImageView::setFrame(CGRect frame) {
    m_bounds = BoundsForExtent(frame.size, LinearPart(m_transform));
    UIView::setFrame(frame);
    placeExtent();
}

void UIImageView::setTransform(CGAffineTransform transform) {
    const CGRect old = frame();
    const CGPoint center{old.origin.x + old.size.width / 2, old.origin.y + old.size.height / 2};
    m_transform = transform;
    const CGSize extent = Extent(m_bounds, LinearPart(transform));
    UIView::setFrame({{center.x - extent.width / 2, center.y - extent.height / 2}, extent});
    placeExtent();
}

void UIImageView::setPresentationTransform(std::optional<CGAffineTransform> transform) {
    m_presentation = transform;
    placeExtent();
}

// The widget covers the view's extent as shown: its frame, or while an animation shows it
// through another transform, that transform's extent about the frame's centre.
void UIImageView::placeExtent() {
    const CGRect f = frame();
    const CGSize extent = Extent(m_bounds, LinearPart(shownTransform()));
    const QRectF shown(f.origin.x + (f.size.width - extent.width) / 2.0,
                       f.origin.y + (f.size.height - extent.height) / 2.0, extent.width,
                       extent.height);
    setGeometry(shown.toRect());
    dropCache();
}

QPixmap UIImageView::scaledCopy(QSize devicePixels) const {
    const CGAffineTransform turn = LinearPart(shownTransform());
    const bool quarterTurn = turn.a == 0.0f;
    const QSize upright = quarterTurn ? devicePixels.transposed() : devicePixels;
    QImage scaled =
        m_image.imageRef().scaled(upright, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const auto sign = [](float v) { return qreal((v > 0.0f) - (v < 0.0f)); };
    const QTransform rotation(sign(turn.a), sign(turn.b), sign(turn.c), sign(turn.d), 0, 0);
    if (!rotation.isIdentity()) scaled = scaled.transformed(rotation);
    return QPixmap::fromImage(std::move(scaled));
}

void UIImageView::paintEvent(QPaintEvent *) {
    if (m_image.isNull() || width() <= 0 || height() <= 0) return;
    QPainter painter(this);
    const CGAffineTransform linear = LinearPart(shownTransform());
    const qreal ratio = devicePixelRatioF();
    const QSize device(qRound(width() * ratio), qRound(height() * ratio));
    const QSize windowPixels = window()->size() * ratio;
    if (linear.a > 0.0f && linear.d > 0.0f && IsAxisAligned(linear) &&
        m_image.imageRef().size() == device &&
        (device.width() > windowPixels.width() || device.height() > windowPixels.height())) {
        // A bitmap made for these pixels and larger than the window (a page zoomed in) is drawn
        // as it is, one image pixel to one screen pixel: a copy would double its memory.
        painter.drawImage(QRectF(0, 0, width(), height()), m_image.imageRef());
        return;
    }
    if (IsAxisAligned(linear) && qint64(device.width()) * device.height() <= kMaxCachedPixels) {
        if (m_cache.size() != device) {
            m_cache = scaledCopy(device);
            m_cache.setDevicePixelRatio(ratio);
            // An opaque copy covers the view, so what lies beneath it is not drawn.
            setAttribute(Qt::WA_OpaquePaintEvent, !m_cache.hasAlphaChannel());
        }
        painter.drawPixmap(0, 0, m_cache);
        return;
    }
    // Turning, or too large to keep a copy: only the exposed part is drawn.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.setTransform(toQt(linear), true);
    painter.drawImage(
        QRectF(-m_bounds.width / 2.0, -m_bounds.height / 2.0, m_bounds.width, m_bounds.height),
        m_image.imageRef());
}

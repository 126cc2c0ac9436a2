#pragma once
// Draws an image scaled to its frame, turned and scaled by an affine transform about its centre.
// The frame is always the view's extent on screen after the transform: a view turned by a
// quarter turn and given a frame of 720 x 480 shows its image 480 wide and 720 high, turned to
// fill the frame. The transform's translation takes no part in placing the view.

#include <QPixmap>
#include <optional>

#include "ui_image.h"
#include "ui_view.h"

class UIImageView : public UIView {
    Q_OBJECT
public:
    // Up to this many device pixels the view draws from a copy of its image in the display's
    // format at the pixels it covers (made at its first drawing), unless its image already has
    // those pixels and is larger than the window; above, straight from its image.
    static constexpr qint64 kMaxCachedPixels = 4 * 1024 * 1024;

    explicit UIImageView(CGRect frame, QWidget *parent = nullptr);

    void setImage(const UIImage &image);
    const UIImage &image() const { return m_image; }
    void setFrame(CGRect frame) override;
    CGAffineTransform transform() const { return m_transform; }
    // The view keeps its centre and its size before the transform; its extent follows.
    void setTransform(CGAffineTransform transform);
    // Shows the view through `transform` for the moment (a frame of an animation towards its
    // transform) without changing its frame or transform; nullopt ends that.
    void setPresentationTransform(std::optional<CGAffineTransform> transform);
    // The image's size as drawn, before the transform.
    CGSize bounds() const { return m_bounds; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CGAffineTransform shownTransform() const { return m_presentation.value_or(m_transform); }
    void placeExtent();
    void dropCache();
    QPixmap scaledCopy(QSize devicePixels) const;

    UIImage m_image;
    CGAffineTransform m_transform;
    std::optional<CGAffineTransform> m_presentation;
    CGSize m_bounds;
    QPixmap m_cache;
};

#pragma once
// A table row with an icon, a one-line title and an optional disclosure mark. The icon view's
// frame is in the cell's content coordinates: x from the content inset, y from where the icon
// sits centred in the row; so x -10 puts the icon 10 points from the left edge.

#include <QString>

#include "ui_image.h"
#include "ui_table_cell.h"

class UIImageAndTextTableCell : public UITableCell {
    Q_OBJECT
public:
    static constexpr float kContentInset = 20.0f;
    static constexpr float kTitleGap = 8.0f;
    static constexpr int kTitlePixelSize = 18;

    UIImageAndTextTableCell();

    void setTitle(const QString &title);
    const QString &title() const { return m_title; }
    // Where a title too long for its row loses its characters; at the end unless set.
    void setTitleElideMode(Qt::TextElideMode mode);
    void setImage(const UIImage &image);
    const UIImage &image() const { return m_image; }
    // The icon view's frame keeps its room beside the title whether an image is set or not, and
    // the image is drawn whole in it, centred, keeping its proportions: a column of pictures of
    // any shape, their titles in line.
    void setImageFrameReserved(bool reserved);
    void setShowDisclosure(bool show);
    bool showDisclosure() const { return m_showDisclosure; }
    // A thin line under the title, filled to `fraction` (0 to 1); none when negative, as at first.
    void setProgress(float fraction);
    float progress() const { return m_progress; }
    UIView *iconImageView() const;

    // Where the title is drawn, in the cell's coordinates, and the text that fits there.
    QRectF titleRect() const;
    QString shownTitle() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class IconView;
    void drawDisclosure(QPainter &painter) const;
    void drawProgress(QPainter &painter) const;

    QString m_title;
    Qt::TextElideMode m_titleElideMode = Qt::ElideRight;
    UIImage m_image;
    bool m_showDisclosure = false;
    bool m_imageFrameReserved = false;
    float m_progress = -1.0f;
    IconView *m_iconView;
};

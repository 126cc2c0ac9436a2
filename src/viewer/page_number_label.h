#pragma once
// The page number and the book's count ("12 / 200") in a small dark pill at the bottom centre of
// a page as its reader sees it, rotated with the page. Shown at full strength for a moment, then
// faded out and hidden. It takes no touch, and it is a child of the page's scroller, so it moves
// with its page in a slide and is painted in the same frame as the page it names.

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

class PageNumberLabel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShownMs = 1500;
    static constexpr int kFadeMs = 300;

    explicit PageNumberLabel(QWidget *scroller);

    // Shows "page / count" (pages counted from 1), or "first–last / count" for two pages side
    // by side, over a page rotated for orientation `orient`, from full strength.
    void showNumber(int first, int last, int count, int orient);
    // Fades out and hides at once.
    void clear();
    QString text() const { return m_text; }
    qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Follows the scroller as the screen is resized.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The pill's size upright, in points.
    QSize pillSize() const;
    void place();

    QString m_text;
    int m_orient = 1;
    qreal m_opacity = 1.0;
    QTimer m_hold;
    QVariantAnimation m_fade;
};

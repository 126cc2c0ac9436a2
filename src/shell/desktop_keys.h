#pragma once
// The desktop's keys, beside the phone's gestures. Page keys act only while a book is shown and
// go through the same messages as a swipe, so the page-turn guard holds for them too.
//   Right, Space, Page Down: next page        Left, Backspace, Page Up: previous page
//   Escape: leave the book                    Ctrl+R: rotate the device a quarter turn
//   P: panel by panel on or off
//   Ctrl+arrow keys: tilt the device once     Ctrl+Q: quit

#include <QObject>

class ImageView;
class QKeyEvent;

class DesktopKeys : public QObject {
    Q_OBJECT
public:
    explicit DesktopKeys(ImageView *viewer, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool pageKey(int key);
    bool deviceKey(int key, bool pressed);
    bool isTiltRepeat(const QKeyEvent *key, bool press);

    ImageView *m_viewer;
    int m_tiltKey = 0;             // the arrow key of the last tilt
    qint64 m_tiltReleasedAt = -1;  // when it was last let go; -1 while held
};

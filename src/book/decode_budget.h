#pragma once
// The memory that decodes under way may take together, shared by every thread that decodes: the
// page on screen, the page ahead of a turn and the page decoded again for a zoom. Each decode
// takes what it will hold at most before it starts and gives it back when it ends, waiting while
// the others leave too little; so however their timing falls, decodes together never hold more
// than the budget, where each thread's own bound would add up.

#include <QtGlobal>

// One largest decode (kMaxDecodeBytes) with its bitmap (kMaxBitmapPixels), and a little more.
inline constexpr qint64 kDecodeBudgetBytes = 96ll * 1024 * 1024;

class DecodeHold {
public:
    // Waits until `bytes` are free, then holds them; a decode that would take more than the
    // whole budget waits until it has the budget to itself.
    explicit DecodeHold(qint64 bytes);
    ~DecodeHold();
    DecodeHold(const DecodeHold &) = delete;
    DecodeHold &operator=(const DecodeHold &) = delete;

private:
    qint64 m_bytes;
};

// The most the holds have held together since the process started.
qint64 DecodeBudgetPeak();

/*
 * Keeps one tally of decode memory for the whole process: constructing a hold blocks until its
 * share fits, destroying it returns the share.
 */
#include "decode_budget.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

struct Budget {
    std::mutex mutex;
    std::condition_variable freed;
    qint64 held = 0;
    qint64 peak = 0;
};

Budget &budget() {
    static Budget shared;
    return shared;
}

}  // namespace

// Unclamped, a request above the budget would wait forever; clamped, it passes once `held` is 0.
DecodeHold::DecodeHold(qint64 bytes) : m_bytes(std::clamp<qint64>(bytes, 0, kDecodeBudgetBytes)) {
    Budget &shared = budget();
    std::unique_lock lock(shared.mutex);
    shared.freed.wait(lock, [&] { return shared.held + m_bytes <= kDecodeBudgetBytes; });
    shared.held += m_bytes;
    shared.peak = std::max(shared.peak, shared.held);
}

DecodeHold::~DecodeHold() {
    Budget &shared = budget();
    {
        const std::lock_guard lock(shared.mutex);
        shared.held -= m_bytes;
    }
    // Waiters need different amounts, so all of them wake and test again.
    shared.freed.notify_all();
}

qint64 DecodeBudgetPeak() {
    Budget &shared = budget();
    const std::lock_guard lock(shared.mutex);
    return shared.peak;
}

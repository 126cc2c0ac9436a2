#include "pdf_engine.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Call {
    std::function<void()> work;
    bool done = false;
    bool abandoned = false;  // its caller stopped waiting before it began
};

class Engine {
public:
    static Engine &instance() {
        // Never destroyed: at exit its thread may still be inside a call that does not end.
        static Engine *engine = new Engine;
        return *engine;
    }

    bool run(std::function<void()> work, std::chrono::milliseconds patience) {
        std::unique_lock lock(m_mutex);
        // A call that has outlasted every caller's patience may never end: nothing more is
        // queued behind it, so nothing waits on it and nothing piles up.
        if (m_busySince && Clock::now() - *m_busySince > patience) return false;
        const std::shared_ptr<Call> call = queue(std::move(work));
        if (!m_done.wait_for(lock, patience, [&] { return call->done; })) {
            call->abandoned = true;
            return false;
        }
        lock.unlock();
        drainAtExit();
        return true;
    }

    void post(std::function<void()> work) {
        const std::lock_guard lock(m_mutex);
        queue(std::move(work));
    }

private:
    Engine() {
        std::thread([this] { work(); }).detach();
    }

    std::shared_ptr<Call> queue(std::function<void()> work) {
        auto call = std::make_shared<Call>();
        call->work = std::move(work);
        m_calls.push_back(call);
        m_wake.notify_all();
        return call;
    }

    // Once a call has been done, Qt PDF has set up what it keeps until exit. What is queued when
    // the program ends (the documents released last) is then done before that is torn down: a
    // handler registered after it runs before it.
    static void drainAtExit() {
        static const bool registered = [] {
            std::atexit([] { instance().run([] {}, PdfEngine::kPatience); });
            return true;
        }();
        (void)registered;
    }

    void work() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return !m_calls.empty(); });
            const std::shared_ptr<Call> call = m_calls.front();
            m_calls.pop_front();
            std::function<void()> work = std::move(call->work);
            if (!call->abandoned) {
                m_busySince = Clock::now();
                lock.unlock();
                work();
                lock.lock();
                m_busySince.reset();
            }
            call->done = true;
            m_done.notify_all();
            // What the call holds goes with it, here on the engine's thread.
            lock.unlock();
            work = nullptr;
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::shared_ptr<Call>> m_calls;
    std::optional<Clock::time_point> m_busySince;  // while a call runs
};

}  // namespace

namespace PdfEngine {

bool Run(std::function<void()> call, std::chrono::milliseconds patience) {
    return Engine::instance().run(std::move(call), patience);
}

void Post(std::function<void()> call) {
    Engine::instance().post(std::move(call));
}

}  // namespace PdfEngine

#pragma once
// Qt PDF serves one caller at a time behind one lock of its own, and a damaged document can keep
// it busy for ever. Every call into it runs here, on one thread of its own, and its caller waits a
// bounded time: past that the caller gives up and goes on, while the engine finishes the call, or
// never does, without anyone waiting on it. Objects of Qt PDF are made, used and destroyed on that
// thread only, so that none is touched while a call that never ends holds the engine.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace PdfEngine {

// How long a caller waits for its call: beyond the slowest page a scan of a comic needs.
inline constexpr std::chrono::milliseconds kPatience{2000};

// Runs `call` on the engine's thread and waits for it; false when it was not done within
// `patience` (it may still run later, or never), or at once while the call under way has run
// longer than that. A call refused at once is dropped on the caller's thread, so what it holds
// of Qt PDF must be held by its caller too.
bool Run(std::function<void()> call, std::chrono::milliseconds patience = kPatience);

// Runs `call` on the engine's thread without waiting for it, as its objects are released.
void Post(std::function<void()> call);

// `call`'s answer, or nothing when it was not given in time.
template <typename Result>
std::optional<Result> Answer(std::function<Result()> call) {
    auto answer = std::make_shared<std::optional<Result>>();
    if (!Run([call = std::move(call), answer] { *answer = call(); })) return std::nullopt;
    return std::move(*answer);
}

}  // namespace PdfEngine

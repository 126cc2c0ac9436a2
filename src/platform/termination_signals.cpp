#include "termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

std::array<int, 2> signalPipe{-1, -1};
volatile sig_atomic_t requested = 0;

// Only async-signal-safe work here: a flag and a byte for the run loop.
void onSignal(int) {
    requested = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

void CatchTerminationSignals() {
    if (signalPipe[0] < 0 && ::pipe2(signalPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe = {-1, -1};
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t caught;
    sigemptyset(&caught);
    for (int signal : kSignals) {
        sigaction(signal, &action, nullptr);
        sigaddset(&caught, signal);
    }
    // A parent may start us with these signals blocked; they would then never reach the
    // handler, and a quit asked for by the session would be lost. One that is already
    // pending is delivered here.
    sigprocmask(SIG_UNBLOCK, &caught, nullptr);
}

bool TerminationRequested() {
    return requested != 0;
}

int TerminationSignalDescriptor() {
    return signalPipe[0];
}

void RestoreTerminationSignals() {
    for (int signal : kSignals) ::signal(signal, SIG_DFL);
}

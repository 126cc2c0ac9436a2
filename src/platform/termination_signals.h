#pragma once
// SIGTERM, SIGINT and SIGHUP, caught from the first moment of the program. The handler only
// records that the program was asked to end and writes a byte to a pipe; long work done before
// the run loop starts (the start-up scan) asks TerminationRequested, the run loop watches the
// pipe.

// Installs the handler; call first thing in main. Safe to call again.
void CatchTerminationSignals();
// Whether one of the signals has arrived since the handler was installed.
bool TerminationRequested();
// The pipe's reading end, readable after each signal (non-blocking); -1 when not caught.
int TerminationSignalDescriptor();
// Gives the three signals back their default action.
void RestoreTerminationSignals();

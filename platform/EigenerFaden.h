#pragma once
// A run on a thread of its own while the calling thread keeps watch (a
// progress line, a look for signals): the terminal's and Python's ways of
// carrying out a run.
#include <chrono>
#include <functional>

#include "platform/LaufSteuerung.h"

// Runs arbeit on a new thread; until it has returned, this thread calls
// zwischendurch every takt (nothing locked meanwhile). What arbeit throws is
// thrown here again. When zwischendurch throws, the run is asked to stop
// (steuerung), waited for, and the exception goes on. False when no thread
// could be had (no address space left for its stack): arbeit has not run.
bool AufEigenemFaden(LaufSteuerung& steuerung, const std::function<void()>& arbeit,
    std::chrono::milliseconds takt, const std::function<void()>& zwischendurch);

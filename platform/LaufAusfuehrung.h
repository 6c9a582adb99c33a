#pragma once
// How the document carries out a run. Without one, the run happens at once
// on the calling thread. With one, the document hands it the work of the run
// on a copy of its record; the implementation may run it on another thread
// (while, say, a window shows the progress and offers to cancel) and returns
// when the work has returned.
#include <functional>

#include "platform/LaufSteuerung.h"

class LaufAusfuehrung {
public:
    virtual ~LaufAusfuehrung() = default;

    // Calls arbeit once with a fresh LaufSteuerung and returns after it has
    // returned. The result is false when the user asked to cancel (the work
    // then ends early and its results are dropped).
    virtual bool Ausfuehren(const std::function<void(LaufSteuerung&)>& arbeit) = 0;
};

// Runs the work at once on the calling thread; never cancels.
class SofortAusfuehrung : public LaufAusfuehrung {
public:
    bool Ausfuehren(const std::function<void(LaufSteuerung&)>& arbeit) override
    {
        LaufSteuerung steuerung;
        arbeit(steuerung);
        return !steuerung.Abgebrochen();
    }
};

#include "core/kernel/WellenDaten.h"

#include <utility>

WellenDaten::WellenDaten(std::shared_ptr<LaufDaten> l)
    : lauf(std::move(l))
{
}

WellenDaten::~WellenDaten()
{
    // All at once: the threads take results from the same pool meanwhile.
    std::unique_ptr<BlockErgebnis> zurueck[2 * kWelle];
    for (int i = 0; i < kWelle; ++i) {
        zurueck[i].reset(fertig[i].p.exchange(nullptr));
        zurueck[kWelle + i].reset(vorrat[i].p.exchange(nullptr));
    }
    lauf->Zurueck(zurueck, 2 * kWelle);
}

void WellenDaten::Rechnen(int bi, bool fruehesAus)
{
    if (lauf->halt.load(std::memory_order_relaxed) || fertig[bi].p.load(std::memory_order_acquire) != nullptr)
        return;
    std::unique_ptr<BlockErgebnis> e(vorrat[bi].p.exchange(nullptr, std::memory_order_acq_rel));
    if (!e)
        e = lauf->Nehmen();
    if (BlockRechnen(*lauf, stuecke[bi], *e, fruehesAus ? &fertig[bi].p : nullptr)) {
        BlockErgebnis* leer = nullptr;
        if (fertig[bi].p.compare_exchange_strong(leer, e.get(), std::memory_order_acq_rel))
            static_cast<void>(e.release()); // fertig[bi] owns the result now
    }
    lauf->Zurueck(std::move(e));
}

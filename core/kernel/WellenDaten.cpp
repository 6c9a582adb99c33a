#include "core/kernel/WellenDaten.h"

#include <utility>

WellenDaten::WellenDaten(std::shared_ptr<LaufDaten> l)
    : lauf(std::move(l))
{
}

WellenDaten::~WellenDaten()
{
    // All at once: the threads take results from the same pool meanwhile.
    std::unique_ptr<BlockErgebnis> zurueck[kWelle];
    for (int i = 0; i < kWelle; ++i)
        zurueck[i].reset(fertig[i].exchange(nullptr));
    lauf->Zurueck(zurueck, kWelle);
}

void WellenDaten::Rechnen(int bi, bool fruehesAus)
{
    if (lauf->halt.load(std::memory_order_relaxed) || fertig[bi].load(std::memory_order_acquire) != nullptr)
        return;
    std::unique_ptr<BlockErgebnis> e = lauf->Nehmen();
    if (BlockRechnen(*lauf, stuecke[bi], *e, fruehesAus ? &fertig[bi] : nullptr)) {
        BlockErgebnis* leer = nullptr;
        if (fertig[bi].compare_exchange_strong(leer, e.get(), std::memory_order_acq_rel))
            static_cast<void>(e.release()); // fertig[bi] owns the result now
    }
    lauf->Zurueck(std::move(e));
}

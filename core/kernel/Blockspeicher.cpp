#include "core/kernel/Blockspeicher.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr size_t kKlein = size_t(64) << 10;

} // namespace

Blockspeicher::Blockspeicher(double erwartet)
    : m_naechste(erwartet >= 4.0 * kGross ? 2 * kGross : kKlein)
{
}

void Blockspeicher::JeStueck(bool ja)
{
    m_jeStueck = ja;
}

std::shared_ptr<char> Blockspeicher::Region(size_t groesse)
{
    if (groesse >= kGross && groesse % kGross == 0) {
        void* p = std::aligned_alloc(kGross, groesse);
        if (p == nullptr)
            throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // A request only: where the system gives no huge pages, nothing
        // changes but the count of faults.
        madvise(p, groesse, MADV_HUGEPAGE);
#endif
        return std::shared_ptr<char>(static_cast<char*>(p), [](char* q) { std::free(q); });
    }
    return std::shared_ptr<char>(new char[groesse], std::default_delete<char[]>());
}

Blockspeicher::Stueck Blockspeicher::Nehmen(size_t n)
{
    n = (n + 7) / 8 * 8;
    if (m_jeStueck) {
        std::shared_ptr<char> eigen(new char[n], std::default_delete<char[]>());
        char* daten = eigen.get();
        return Stueck { std::move(eigen), daten };
    }
    std::lock_guard<Spinsperre> sperre(m_sperre);
    if (!m_region || m_groesse - m_belegt < n) {
        // The rest of the old region is left (at most one block's lines).
        size_t groesse = m_naechste;
        while (groesse < n)
            groesse *= 2;
        m_region = Region(groesse);
        m_groesse = groesse;
        m_belegt = 0;
        m_naechste = std::min(m_naechste * 2, 2 * kGross);
    }
    Stueck s { m_region, m_region.get() + m_belegt };
    m_belegt += n;
    return s;
}

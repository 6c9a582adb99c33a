#include "core/KorvelinRecord.h"

#include <algorithm>

static_assert(KernelEingabe::kMaxBohrungen == KorvelinRecord::kMaxBohrungen, "wells of a run");
static_assert(KernelEingabe::kMaxSchema == KorvelinRecord::kMaxSchema, "schedule entries");

KorvelinRecord::operator KernelEingabe() const
{
    const KorvelinRecord& rec = *this;
    KernelEingabe e;
    static_cast<KernelParameter&>(e) = rec;
    e.m_nBohrungen = rec.m_nBohrungen;
    e.m_nSpiegelModus = rec.m_nSpiegelModus;
    std::copy(std::begin(rec.m_fAbstand), std::end(rec.m_fAbstand), e.m_fAbstand);
    std::copy(std::begin(rec.m_nRatenwechsel), std::end(rec.m_nRatenwechsel), e.m_nRatenwechsel);
    std::copy(std::begin(rec.m_fRate), std::end(rec.m_fRate), e.m_fRate);
    std::copy(std::begin(rec.m_fBisZeit), std::end(rec.m_fBisZeit), e.m_fBisZeit);
    return e;
}

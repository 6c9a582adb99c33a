// The threads of a run: chosen by its work unless a count is given. A short
// run stays on one thread; every choice lies between one and all.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/kernel/KernelArbeiter.h"
#include "core/kernel/KernelLauf.h"

namespace {

// n wells at 50 m, each with `wechsel` rate changes in the first hours.
KernelEingabe Eingabe(int n, int wechsel)
{
    KernelEingabe e;
    e.m_fStartdruck = 200;
    e.m_fFormationsvolumenfaktor = 1;
    e.m_fMaechtigkeit = 10;
    e.m_fPermeabilitaet = 100;
    e.m_fViskositaet = 1;
    e.m_fPorositaet = 0.2f;
    e.m_fKompressibilitaet = 1;
    e.m_nBohrungen = n;
    e.m_nSpiegelModus = 1;
    for (int k = 0; k < n; ++k) {
        e.m_fAbstand[k] = 50.0f + static_cast<float>(k);
        e.m_nRatenwechsel[k] = wechsel;
    }
    for (int j = 0; j < wechsel; ++j) {
        e.m_fRate[j] = j % 2 == 0 ? 100.0f : 0.0f;
        e.m_fBisZeit[j] = static_cast<float>(j + 1);
    }
    return e;
}

class Fadenwahl : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("KORVELIN_THREADS") != nullptr)
            GTEST_SKIP() << "KORVELIN_THREADS is set";
    }
    void TearDown() override { KernelArbeiter::SetzeFaeden(0); }
};

} // namespace

TEST_F(Fadenwahl, AShortRunStaysOnOneThread)
{
    const KernelLauf lauf(Eingabe(1, 2), 0, 1, 0.0f, 10.0f, 0.1f);
    EXPECT_EQ(lauf.Faeden(), 1);
}

TEST_F(Fadenwahl, ALongRunTakesAtMostAllThreads)
{
    const KernelLauf lauf(Eingabe(154, 20), 0, 10, 0.0f, 1000.0f, 0.1f);
    EXPECT_GE(lauf.Faeden(), 1);
    EXPECT_LE(lauf.Faeden(), KernelArbeiter::Faeden());
}

TEST_F(Fadenwahl, AGivenCountIsTaken)
{
    for (int n : { 1, 3, 7 }) {
        KernelArbeiter::SetzeFaeden(n);
        const KernelLauf kurz(Eingabe(1, 2), 0, 1, 0.0f, 10.0f, 0.1f);
        EXPECT_EQ(kurz.Faeden(), n);
    }
}

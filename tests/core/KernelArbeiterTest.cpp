// The kernel's thread pool: every task exactly once, whatever the thread
// count; jobs one after another; a task's exception reaches the starter.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/kernel/KernelArbeiter.h"

namespace {

class Arbeiter : public ::testing::Test {
protected:
    void TearDown() override { KernelArbeiter::SetzeFaeden(0); }
};

} // namespace

TEST_F(Arbeiter, EveryTaskOnceForAnyThreadCount)
{
    for (int faeden : { 1, 2, 5, 16, 40 }) {
        KernelArbeiter::SetzeFaeden(faeden);
        for (int anzahl : { 0, 1, 3, 100, 1000 }) {
            std::vector<std::atomic<int>> gelaufen(static_cast<size_t>(anzahl));
            KernelArbeiter::Gemeinsam().Fuer(
                anzahl, [&](int i) { gelaufen[static_cast<size_t>(i)].fetch_add(1); });
            for (int i = 0; i < anzahl; ++i)
                ASSERT_EQ(gelaufen[static_cast<size_t>(i)].load(), 1) << faeden << " " << anzahl << " " << i;
        }
    }
}

TEST_F(Arbeiter, StartedJobRunsWhileTheStarterWorksThenWaits)
{
    KernelArbeiter::SetzeFaeden(4);
    KernelArbeiter& pool = KernelArbeiter::Gemeinsam();
    std::atomic<int> summe { 0 };
    KernelArbeiter::Auftrag a;
    pool.Starten(a, 500, [&](int i) { summe.fetch_add(i); });
    int eigenes = 0;
    for (int i = 0; i < 1000; ++i)
        eigenes += i;
    pool.Warten(a);
    EXPECT_EQ(summe.load(), 500 * 499 / 2);
    EXPECT_EQ(eigenes, 1000 * 999 / 2);
}

TEST_F(Arbeiter, TwoStartersTakeTurns)
{
    KernelArbeiter::SetzeFaeden(8);
    std::atomic<long> summe { 0 };
    auto los = [&] {
        for (int r = 0; r < 50; ++r)
            KernelArbeiter::Gemeinsam().Fuer(64, [&](int i) { summe.fetch_add(i); });
    };
    std::thread a(los), b(los);
    a.join();
    b.join();
    EXPECT_EQ(summe.load(), 2L * 50 * (64 * 63 / 2));
}

TEST_F(Arbeiter, ExceptionOfATaskReachesTheStarter)
{
    KernelArbeiter::SetzeFaeden(4);
    EXPECT_THROW(KernelArbeiter::Gemeinsam().Fuer(100,
                     [](int i) {
                         if (i == 37)
                             throw std::runtime_error("Aufgabe 37");
                     }),
        std::runtime_error);
    // The pool is usable afterwards.
    std::atomic<int> n { 0 };
    KernelArbeiter::Gemeinsam().Fuer(10, [&](int) { n.fetch_add(1); });
    EXPECT_EQ(n.load(), 10);
}

namespace {
// A pool thread that takes a task stops there while this is set.
std::atomic<bool> g_halten { false };
std::atomic<int> g_gehalten { 0 };
std::atomic<int> g_null { 0 }; // runs of task 0
void Halten()
{
    g_gehalten.fetch_add(1);
    while (g_halten.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
} // namespace

TEST_F(Arbeiter, JobLetGoWhileATaskIsHeldUp)
{
    // The pool's thread is held up in task 0; the starter runs the others,
    // lets the job go, starts the same job object again and waits for that,
    // all before task 0 has run. Task 0 then runs on what it holds itself.
    KernelArbeiter::SetzeFaeden(2);
    KernelArbeiter& pool = KernelArbeiter::Gemeinsam();
    g_gehalten = 0;
    g_null = 0;
    g_halten = true;
    KernelArbeiter::SetzeBremse(Halten);
    auto gelaufen = std::make_shared<std::vector<std::atomic<int>>>(3);
    KernelArbeiter::Auftrag a;
    pool.Starten(a, 3, [gelaufen](int i) {
        (*gelaufen)[static_cast<size_t>(i)].fetch_add(1);
        if (i == 0)
            g_null.fetch_add(1);
    });
    while (g_gehalten.load() == 0)
        std::this_thread::yield();
    pool.Loslassen(a);
    EXPECT_EQ((*gelaufen)[0].load(), 0);
    EXPECT_EQ((*gelaufen)[1].load(), 1);
    EXPECT_EQ((*gelaufen)[2].load(), 1);

    std::atomic<int> zweite { 0 };
    pool.Starten(a, 5, [&](int) { zweite.fetch_add(1); });
    pool.Warten(a);
    EXPECT_EQ(zweite.load(), 5);

    KernelArbeiter::SetzeBremse(nullptr);
    std::weak_ptr<std::vector<std::atomic<int>>> beobachter = gelaufen;
    gelaufen.reset();
    g_halten = false;
    // Task 0 runs once, then its function and what it holds are gone.
    while (!beobachter.expired())
        std::this_thread::yield();
    EXPECT_EQ(g_null.load(), 1);
    std::atomic<int> n { 0 };
    pool.Fuer(10, [&](int) { n.fetch_add(1); });
    EXPECT_EQ(n.load(), 10);
}

TEST_F(Arbeiter, AJobCappedAtOneThreadRunsOnItsStarter)
{
    KernelArbeiter::SetzeFaeden(8);
    const std::thread::id starter = std::this_thread::get_id();
    std::atomic<int> fremd { 0 };
    KernelArbeiter& pool = KernelArbeiter::Gemeinsam();
    KernelArbeiter::Auftrag a;
    pool.Starten(
        a, 200,
        [&](int) {
            if (std::this_thread::get_id() != starter)
                fremd.fetch_add(1);
        },
        1);
    pool.Warten(a);
    EXPECT_EQ(fremd.load(), 0);
}

TEST_F(Arbeiter, TheCountIsGivenOnlyWhenSet)
{
    // CTest does not set KORVELIN_THREADS for this test.
    if (std::getenv("KORVELIN_THREADS") != nullptr)
        GTEST_SKIP() << "KORVELIN_THREADS is set";
    EXPECT_FALSE(KernelArbeiter::Vorgegeben());
    KernelArbeiter::SetzeFaeden(3);
    EXPECT_TRUE(KernelArbeiter::Vorgegeben());
    EXPECT_EQ(KernelArbeiter::Faeden(), 3);
#if defined(__linux__)
    EXPECT_GE(KernelArbeiter::Fremdlast(), 0);
#endif
}

// The kernel's threads when the address space has no room for their stacks:
// a job runs with the threads that could be started, down to the starting
// one alone, and gives the same results.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <sys/mman.h>
#include <sys/resource.h>

#include "core/kernel/KernelArbeiter.h"
#include "support/Sanitizer.h"

namespace {

// Reserves (never touches) the address space below a limit up to frei MiB.
bool AdressraumFuellen(int frei)
{
    rlimit r {};
    r.rlim_cur = r.rlim_max = rlim_t(64) << 30;
    if (setrlimit(RLIMIT_AS, &r) != 0)
        return false;
    static void* stuecke[1 << 16];
    int n = 0;
    while (n < (1 << 16)) {
        void* p = mmap(nullptr, 1 << 20, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            break;
        stuecke[n++] = p;
    }
    if (n < frei || n == (1 << 16))
        return false;
    for (int i = 0; i < frei; ++i)
        munmap(stuecke[--n], 1 << 20);
    return true;
}

// In a process of its own (the pool is process-wide): room for as many
// stacks as frei MiB hold, 16 threads asked for, three jobs.
void OhneRaumFuerAlleFaeden(int frei)
{
    if (!AdressraumFuellen(frei))
        std::_Exit(3);
    KernelArbeiter::SetzeFaeden(16);
    for (int lauf = 0; lauf < 3; ++lauf) {
        std::atomic<long> summe { 0 };
        KernelArbeiter::Gemeinsam().Fuer(1000, [&](int i) { summe.fetch_add(i); });
        if (summe.load() != 999 * 1000 / 2)
            std::_Exit(1);
    }
    std::_Exit(0);
}

} // namespace

TEST(RobustFaedenDeathTest, AJobRunsWithTheThreadsThatCouldBeStarted)
{
    if (kSanitizer)
        GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No room for a single stack (8 MiB), then for about two.
    for (const int frei : { 2, 20 }) {
        SCOPED_TRACE(frei);
        EXPECT_EXIT(OhneRaumFuerAlleFaeden(frei), ::testing::ExitedWithCode(0), "");
    }
}

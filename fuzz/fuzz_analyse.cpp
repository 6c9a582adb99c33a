// libFuzzer entry point; the target itself is robust::Analyse in fuzz/ZieleAuswertung.h.
#include <cstdio>
#include <cstdlib>

#include "fuzz/ZieleAuswertung.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string fehler = robust::Analyse(data, size);
    if (!fehler.empty()) {
        std::fprintf(stderr, "fuzz_analyse: %s\n", fehler.c_str());
        std::abort();
    }
    return 0;
}

// libFuzzer entry point; the target itself is robust::Anpassung in fuzz/ZieleAuswertung.h.
#include <cstdio>
#include <cstdlib>

#include "fuzz/ZieleAuswertung.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string fehler = robust::Anpassung(data, size);
    if (!fehler.empty()) {
        std::fprintf(stderr, "fuzz_anpassung: %s\n", fehler.c_str());
        std::abort();
    }
    return 0;
}

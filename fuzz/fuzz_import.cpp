// libFuzzer entry point; the target itself is robust::Import in fuzz/ZieleAuswertung.h.
#include <cstdio>
#include <cstdlib>

#include "fuzz/ZieleAuswertung.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string fehler = robust::Import(data, size);
    if (!fehler.empty()) {
        std::fprintf(stderr, "fuzz_import: %s\n", fehler.c_str());
        std::abort();
    }
    return 0;
}

// libFuzzer entry point; the target itself is robust::Dokument in fuzz/Ziele.h.
#include <cstdio>
#include <cstdlib>

#include "fuzz/Ziele.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string fehler = robust::Dokument(data, size);
    if (!fehler.empty()) {
        std::fprintf(stderr, "fuzz_dokument: %s\n", fehler.c_str());
        std::abort();
    }
    return 0;
}

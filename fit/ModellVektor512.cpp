// The model's block loop with eight times in the lanes of one AVX-512
// register. The whole file is compiled for AVX-512 F and DQ (a pragma, not a
// build flag) and only called after the processor has been asked for them;
// everything it defines has internal linkage and it uses no library
// template, so none of its code can stand in for code of another file.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "fit/ModellDaten.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq")

namespace {

#include "fit/ModellBlock.h"

typedef double V8d __attribute__((vector_size(64)));

} // namespace

void ModellBlockAvx512(const ModellBlockDaten& d, const double* t, int n)
{
    modell_block::Rechnen<V8d>(d, t, n);
}

#pragma GCC pop_options

#endif

#pragma once
// Fixed-point numbers of the report, as printf("%<breite>.<stellen>f") writes
// a float (promoted to double) in the C locale, but without printf's
// general machinery: the result table is most of a long run's text.
#include <cstddef>

// Writes v into out (at least 48 characters of room, which the call may use
// beyond the end it returns) and returns the end.
// stellen is 1, 2 or 3. The text is that of snprintf for every v, including
// negative zero, values that round to zero, exact ties (rounded to even, as
// the C library does in the default rounding mode), infinities and NaN.
char* KernelFestkomma(char* out, float v, int breite, int stellen);

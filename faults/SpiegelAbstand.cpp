#include "faults/SpiegelAbstand.h"

#include <cmath>

float SpiegelAbstand(float a, float b, float c)
{
    // Separation along the fault; contradictory distances would make it
    // negative, and the image then lies straight across from the well.
    float e = c * c - (a - b) * (a - b);
    if (e < 0)
        e = 0;
    return std::sqrt((a + b) * (a + b) + e);
}

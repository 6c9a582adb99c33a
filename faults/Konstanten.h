#pragma once
// Numbers the fault check and the image wells share.

// Radians to degrees, as a single-precision factor.
constexpr float kGrad = 57.295784f;
// A well closer than this to the observation well is a measuring well.
constexpr float kMessbohrung = 7.0f;

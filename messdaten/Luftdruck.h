#pragma once
// Barometric correction: the air pressure of a second file, interpolated
// linearly to the gauge's times, is subtracted with a barometric efficiency
// between 0 and 1. Only its change counts: the air pressure at the reference
// time is the zero, so the level of the readings stays.
#include <string>
#include <vector>

// Linear interpolation of (tb, b) at the increasing times t. False when a time
// lies outside [tb.front(), tb.back()]; erster then holds the first such
// index.
bool LinearInterpolieren(const std::vector<double>& tb, const std::vector<double>& b,
    const std::vector<double>& t, std::vector<double>& aus, size_t& erster);

// p -= effizienz * (b(t) - b(tBezug)); false (p unchanged) when the air
// pressure does not cover a time or the reference time, with ausserhalb the
// index of the first such reading (p.size() for the reference).
bool LuftdruckAbziehen(const std::vector<double>& tb, const std::vector<double>& b, double effizienz,
    double tBezug, const std::vector<double>& t, std::vector<double>& p, size_t& ausserhalb);

#pragma once
// The Bourdet derivative dy/dx of samples (x increasing, x = ln t or a
// superposition time): at point i the neighbours are the first points j < i
// and k > i with x_i - x_j >= L and x_k - x_i >= L; the derivative is the
// weighted mean of the two slopes,
//   d_i = (s_left (x_k - x_i) + s_right (x_i - x_j)) / (x_k - x_j),
// and one-sided (the slope to the one neighbour there is) where no neighbour
// lies beyond L on one side (at the ends). NaN where there is none at all.
// Bourdet, Ayoub & Pirard (1989), SPE Formation Evaluation 4(2).
#include <vector>

std::vector<double> BourdetAbleitung(const std::vector<double>& x, const std::vector<double>& y, double L);

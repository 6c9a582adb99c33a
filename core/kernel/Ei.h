#pragma once
// The exponential integral of the kernel, a free function that knows no
// document (range of use, sources and accuracy in Ei.cpp).

namespace kernel_ei {

// E1(u) of one value, the line-source solution every run superposes.
double Ei(double u);

} // namespace kernel_ei

#pragma once
// korvelin.messdaten_importieren: a gauge table read and corrected as
// `korvelin-cli messwerte-import` does, with its options as keywords; the
// readings come back as arrays, nothing is written unless aus names a file.
#include <pybind11/pybind11.h>

void MessdatenBinden(pybind11::module_& m);

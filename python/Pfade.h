#pragma once
// Paths from Python: str, bytes or any os.PathLike, as the file system's
// bytes. A NUL cannot be part of a path: ValueError, not a cut name.
#include <string>

#include <pybind11/pybind11.h>

std::string PfadAusPython(const pybind11::handle& pfad);

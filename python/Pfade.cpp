#include "Pfade.h"

namespace py = pybind11;

std::string PfadAusPython(const py::handle& pfad)
{
    // os.fsencode takes str, bytes and os.PathLike, with the file system's
    // encoding and its escapes for undecodable bytes.
    const py::bytes roh = py::module_::import("os").attr("fsencode")(pfad);
    std::string text = roh;
    if (text.find('\0') != std::string::npos)
        throw py::value_error("Der Pfad enthält ein Nullzeichen: " + py::repr(pfad).cast<std::string>());
    return text;
}

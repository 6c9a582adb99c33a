#pragma once
// JSON values as Python objects and back, by their JSON type (no text in
// between): objects become dicts, arrays lists, numbers int or float. A
// number that is not finite becomes None, as the batch program writes it
// (null).
#include <string>

#include <nlohmann/json.hpp>
#include <pybind11/pybind11.h>

pybind11::object JsonNachPython(const nlohmann::json& j);
pybind11::object JsonNachPython(const nlohmann::ordered_json& j);

// A Python value (dict, list, tuple, str, bool, int, float, None, numpy
// scalars and arrays) as JSON. A float that is not finite is refused:
// Eingabefehler naming feld, the dict key where it stands.
nlohmann::ordered_json PythonNachJson(const pybind11::handle& o, const std::string& feld = {});

#include "JsonNachPython.h"

#include <cmath>

#include "Fehler.h"

namespace py = pybind11;

namespace {

template <class J> py::object Wandeln(const J& j)
{
    switch (j.type()) {
    case nlohmann::json::value_t::object: {
        py::dict d;
        for (auto it = j.begin(); it != j.end(); ++it)
            d[py::str(it.key())] = Wandeln(it.value());
        return std::move(d);
    }
    case nlohmann::json::value_t::array: {
        py::list l(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            l[i] = Wandeln(j[i]);
        return std::move(l);
    }
    case nlohmann::json::value_t::string:
        return py::str(j.template get_ref<const std::string&>());
    case nlohmann::json::value_t::boolean:
        return py::bool_(j.template get<bool>());
    case nlohmann::json::value_t::number_integer:
        return py::int_(j.template get<int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        return py::int_(j.template get<uint64_t>());
    case nlohmann::json::value_t::number_float: {
        const double x = j.template get<double>();
        return std::isfinite(x) ? py::object(py::float_(x)) : py::object(py::none());
    }
    default:
        return py::none();
    }
}

} // namespace

py::object JsonNachPython(const nlohmann::json& j)
{
    return Wandeln(j);
}

py::object JsonNachPython(const nlohmann::ordered_json& j)
{
    return Wandeln(j);
}

nlohmann::ordered_json PythonNachJson(const py::handle& o, const std::string& feld)
{
    if (o.is_none())
        return nullptr;
    if (py::isinstance<py::bool_>(o))
        return o.cast<bool>();
    if (py::isinstance<py::int_>(o))
        return o.cast<int64_t>();
    if (py::isinstance<py::float_>(o)) {
        const double x = o.cast<double>();
        if (!std::isfinite(x))
            throw Eingabefehler("Das Feld " + feld
                + " muss eine endliche Zahl sein (angegeben: " + py::repr(o).cast<std::string>() + ").");
        return x;
    }
    if (py::isinstance<py::str>(o))
        return o.cast<std::string>();
    if (py::isinstance<py::dict>(o)) {
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        for (auto [k, v] : o.cast<py::dict>()) {
            const std::string name = py::str(k);
            j[name] = PythonNachJson(v, name);
        }
        return j;
    }
    if (py::isinstance<py::list>(o) || py::isinstance<py::tuple>(o)) {
        nlohmann::ordered_json j = nlohmann::ordered_json::array();
        for (const auto& e : o)
            j.push_back(PythonNachJson(e, feld));
        return j;
    }
    // numpy scalars and arrays (and anything else with .tolist/.item).
    if (py::hasattr(o, "tolist"))
        return PythonNachJson(o.attr("tolist")(), feld);
    if (py::hasattr(o, "item"))
        return PythonNachJson(o.attr("item")(), feld);
    throw Eingabefehler("Das Feld " + feld + " hat einen Typ, den das Dokument nicht aufnimmt: "
        + py::str(py::type::of(o).attr("__name__")).cast<std::string>() + ".");
}

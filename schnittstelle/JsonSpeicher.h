#pragma once
// Building and giving back a JSON tree when memory may run out. The library
// frees a tree through a heap stack as long as the tree's widest list, so a
// tree let go while a bad_alloc unwinds would allocate inside a destructor
// and end the process; these take that allocation away.
#include <cstddef>
#include <mutex>
#include <new>
#include <string>

// Empties a tree from its leaves up, allocating nothing: every container is
// emptied before the one holding it, so none needs a stack to be freed.
template <class Json> void JsonAbbauen(Json& j) noexcept
{
    if (auto* liste = j.template get_ptr<typename Json::array_t*>()) {
        for (Json& e : *liste)
            JsonAbbauen(e);
        liste->clear();
    } else if (auto* objekt = j.template get_ptr<typename Json::object_t*>()) {
        for (auto& feld : *objekt)
            JsonAbbauen(feld.second);
        objekt->clear();
    }
}

// Takes a tree apart when it goes out of scope, before the tree's own
// destructor runs (declare it after the tree).
template <class Json> class JsonAbbau {
public:
    explicit JsonAbbau(Json& j)
        : m_j(j)
    {
    }
    ~JsonAbbau() { JsonAbbauen(m_j); }
    JsonAbbau(const JsonAbbau&) = delete;
    JsonAbbau& operator=(const JsonAbbau&) = delete;

private:
    Json& m_j;
};

// A reserve held while a tree is built or parsed: the first allocation that
// fails releases it (and succeeds), so that what is given back on the way out
// finds memory; Knapp() says it happened, and the caller then ends with
// bad_alloc itself. The handler is the process's, so one reserve is held at
// a time (threads of the Python module wait for each other here).
class Notreserve {
public:
    Notreserve()
        : m_sperre(Sperre())
        , m_alt(std::set_new_handler(Freigeben))
    {
        s_reserve = new char[kGroesse];
        s_knapp = false;
    }
    ~Notreserve()
    {
        std::set_new_handler(m_alt);
        delete[] s_reserve;
        s_reserve = nullptr;
    }
    Notreserve(const Notreserve&) = delete;
    Notreserve& operator=(const Notreserve&) = delete;
    static bool Knapp() { return s_knapp; }
    // Ends with bad_alloc when the reserve was needed.
    static void Pruefen()
    {
        if (s_knapp)
            throw std::bad_alloc();
    }

private:
    static constexpr size_t kGroesse = size_t(8) << 20;
    static void Freigeben()
    {
        if (!s_reserve)
            throw std::bad_alloc();
        delete[] s_reserve;
        s_reserve = nullptr;
        s_knapp = true;
    }
    static std::mutex& Sperre()
    {
        static std::mutex m;
        return m;
    }
    static inline char* s_reserve = nullptr;
    static inline bool s_knapp = false;
    std::lock_guard<std::mutex> m_sperre;
    std::new_handler m_alt;
};

// The text of the tree that fuellen builds into the tree it is given, with
// the reserve held and the tree taken apart on the way out.
template <class Json, class Fuellen> std::string JsonText(Fuellen fuellen)
{
    const Notreserve reserve;
    Json j;
    const JsonAbbau<Json> abbau(j);
    fuellen(j);
    std::string text = j.dump(2) + "\n";
    Notreserve::Pruefen();
    return text;
}

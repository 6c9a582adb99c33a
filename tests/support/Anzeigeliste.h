#pragma once
// What the tests look for in a display list.
#include <vector>

#include "platform/DisplayList.h"

// The items of one kind, in drawing order.
inline std::vector<const dl::Item*> Elemente(const dl::DisplayList& l, dl::Kind art)
{
    std::vector<const dl::Item*> v;
    for (const dl::Item& it : l.items)
        if (it.kind == art)
            v.push_back(&it);
    return v;
}

#include "dialogs/EingabeBereiche.h"

#include <map>

#include "dialogs/DlgInputAustausch.h"

namespace {

// Takes every field as it is and notes the ranges of the checked ones.
class BereichSammler : public FeldAustausch {
public:
    bool Speichern() const override { return true; }
    bool Float(int, float&, const std::string&) override { return true; }
    bool FloatBereich(int id, float&, const std::string&, float min, float max) override
    {
        bereiche[id] = { min, max };
        return true;
    }
    bool IntBereich(int, int32_t&, const std::string&, int32_t, int32_t) override { return true; }
    void Text(int, std::string&) override { }
    void Check(int, int32_t&) override { }
    void Radio(int, int32_t&) override { }
    std::map<int, EingabeBereich> bereiche;
};

} // namespace

bool EingabeBereichVon(int feldId, EingabeBereich& bereich)
{
    static const std::map<int, EingabeBereich> bereiche = [] {
        BereichSammler s;
        DlgInputWerte w;
        DlgInputDoDataExchange(s, w);
        return s.bereiche;
    }();
    const auto it = bereiche.find(feldId);
    if (it == bereiche.end())
        return false;
    bereich = it->second;
    return true;
}

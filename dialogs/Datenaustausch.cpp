#include "dialogs/Datenaustausch.h"

#include "platform/Zahlentext.h"

std::string FloatText(float v)
{
    return ZahlText(v);
}

bool TextZuFloat(std::string_view text, float& out)
{
    return TextIstFloat(text, out);
}

bool TextZuInt(std::string_view text, int32_t& out)
{
    return TextIstInt(text, out);
}

float UeberFeldtext(float v)
{
    float out = v;
    TextZuFloat(FloatText(v), out);
    return out;
}

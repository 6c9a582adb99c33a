#pragma once
// Field exchange as the window's edit fields do it, without a window: floats
// are shown with up to six significant digits ("%.6g") and read back from that
// text; ranges are inclusive and compared in single precision.
#include <cstdint>
#include <string>
#include <string_view>

// The text a float field shows.
std::string FloatText(float v);
// Reads a whole field text as a decimal number (C locale; blanks around it
// allowed). False for anything else, including NaN and infinity.
bool TextZuFloat(std::string_view text, float& out);
bool TextZuInt(std::string_view text, int32_t& out);
// A value as it comes back from its field: through FloatText and TextZuFloat.
float UeberFeldtext(float v);

#pragma once
// Text is UTF-8 inside the program and Windows-1252 in the files it writes
// and reads (document file, result file), which existing documents were
// written in.
#include <string>
#include <string_view>

// A character that Windows-1252 cannot hold, and every byte of malformed
// UTF-8, becomes '?'.
std::string ToCp1252(std::string_view utf8);
// Every byte maps to one character. The five bytes that Windows-1252 leaves
// undefined (81, 8D, 8F, 90, 9D) map to the control characters of the same
// number, so that reading and writing gives the bytes back unchanged.
std::string FromCp1252(std::string_view bytes);

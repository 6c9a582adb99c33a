#pragma once
// Pictures and printed pages without a window, through the same painter and
// page code as the views. Needs a QGuiApplication (offscreen is enough).
#include <functional>
#include <string>

class CKorvelinDoc;

// The graph page: PNG and SVG at the screen frame size, PDF as the printed
// one-page graph. The format follows the file's extension.
bool GrafikExportieren(const CKorvelinDoc& doc, const std::string& pfad, std::string& fehler);
// The report as printed pages; fortschritt, when given, is told after each
// page (pages done, pages in all).
bool BerichtPdfExportieren(const CKorvelinDoc& doc, const std::string& pfad, std::string& fehler,
    const std::function<void(int, int)>& fortschritt = {});

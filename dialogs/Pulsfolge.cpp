#include "dialogs/Pulsfolge.h"

#include "dialogs/Schemaeditor.h"

std::vector<std::string> Pulsfolge(int32_t bohrung, int n, float dauer, float pause, float rate)
{
    std::vector<std::string> zeilen;
    if (n < 1)
        return zeilen;
    zeilen.reserve(2 * static_cast<size_t>(n));
    const double periode = double(dauer) + double(pause);
    for (int i = 0; i < n; ++i) {
        const double beginn = i * periode;
        zeilen.push_back(SchemaZeile(bohrung, rate, static_cast<float>(beginn + double(dauer))));
        zeilen.push_back(SchemaZeile(bohrung, 0.0F, static_cast<float>(beginn + periode)));
    }
    return zeilen;
}

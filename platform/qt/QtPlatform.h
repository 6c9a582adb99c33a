#pragma once
// Call right after constructing the QApplication.
void KorvelinNumerischesGebietsschema();

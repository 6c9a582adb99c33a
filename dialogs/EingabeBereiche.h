#pragma once
// The ranges the input dialog accepts for its fields, taken from its field
// exchange itself, so that other parts (the fit's bounds) use the same ones.
#include "dialogs/DlgInputWerte.h"

struct EingabeBereich {
    float min = 0, max = 0;
};

// The inclusive range of the field with that control ID (DlgInputId); false
// for a field without a range check.
bool EingabeBereichVon(int feldId, EingabeBereich& bereich);

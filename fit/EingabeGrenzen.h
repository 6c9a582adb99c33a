#pragma once
// The bounds of the fit from the input dialog's ranges, shared by the batch
// program and the window.
#include "fit/Anpassung.h"

// The bounds of the fit: the input dialog's ranges.
FitGrenzen FitGrenzenDesEingabedialogs();

#pragma once
// The printed pages of auswerten (needs a QGuiApplication): the graph with
// the fitted curve and the readings, the match with the residuals, the
// diagnostic and the pulse analysis, through the views' own page code.
#include <string>

#include "platform/Messages.h"
#include "schnittstelle/AuswertenBefehl.h"

bool AuswertenPdfSchreiben(const AuswertenDateien& d, const std::string& pdf, Messages& messages);

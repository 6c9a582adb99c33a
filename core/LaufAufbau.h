#pragma once
// The run's set-up from the test's input, on the record's plain values: the
// schedule lines parsed into the tables, the entries grouped by well, the
// fault mode and the image wells. The run (CKorvelinDoc::Berechnung), the
// fit's model (fit/Modell.h) and through it the analysis take their wells
// and rate changes from here, so all superpose the same ones.
#include "core/KorvelinRecord.h"

class Messages;

// Parses the schedule lines (the first kMaxSchema of m_arrRatenZeit) into
// the tables m_nBohrung, m_fRate and m_fBisZeit; rows after the lines and
// fields that cannot be read are 0.
void SchemaTabellenLesen(KorvelinRecord& lauf);

// Groups the tables' entries by well (m_nRatenwechsel, up to the first row
// without a well), compares the number of wells with the entered count (a
// notice; a larger entered count is cut down) and derives the kernel's step
// m_fRechenschritt.
void SchemaGruppieren(KorvelinRecord& lauf, Messages& messages);

// Both of the above.
void LaufSchemaLesen(KorvelinRecord& lauf, Messages& messages);

// The whole set-up: the schedule as above, the fault mode m_nSpiegelModus
// and, in mode 1 or 2, the image wells appended to the wells of the run
// (m_nBohrungen, m_fAbstand and m_nRatenwechsel then include them,
// m_nSpiegelbohrungen counts them). Notices go to messages.
void LaufAufstellen(KorvelinRecord& lauf, Messages& messages);

// The set-up from schedule tables that are given (as SchemaTabellenLesen
// leaves them) instead of the schedule lines.
void LaufAusTabellen(KorvelinRecord& lauf, Messages& messages);

#include "core/CKorvelinDoc.h"
#include "core/LaufAufbau.h"

// The schedule's part of the run's set-up (core/LaufAufbau.h).
void CKorvelinDoc::RatenZeitSchemaLesen()
{
    LaufSchemaLesen(*this, GetMessages());
}

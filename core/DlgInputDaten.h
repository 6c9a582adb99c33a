#pragma once
// The data the input dialog exchanges with the document: the input the
// record holds too, and the dialog's own change flag. The dialog is a value
// editor: it gets this struct, edits it and hands it back on OK.
#include <cstdint>

#include "core/KorvelinEingabe.h"

struct DlgInputDaten : KorvelinEingabe {
    int32_t m_bGeaendert = 0;
};

// Shows the input dialog on the data; true when it ended with OK (the data
// then holds the confirmed values), false for Cancel.
class InputDialog {
public:
    virtual ~InputDialog() = default;
    virtual bool DoModal(DlgInputDaten& daten) = 0;
    // True when DoModal ending with Cancel leaves the schedule of the data as
    // it was: the document then hands over its lines instead of a copy.
    virtual bool SchemaUnveraendertBeiAbbruch() const { return false; }
};

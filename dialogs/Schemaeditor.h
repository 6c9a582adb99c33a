#pragma once
// The rate-time schedule editor of the input dialog, without a window: the
// list box is DlgInputWerte::m_lbZeilen with its selection m_nListAuswahl,
// the line field m_strZeile, the status line m_strStatus.
#include <functional>
#include <string>
#include <vector>

#include "dialogs/DlgInputWerte.h"
#include "platform/Messages.h"

// A line as the editor writes it: "%5d    %10g   %12g".
std::string SchemaZeile(int32_t bohrung, float rate, float zeit);

// A list line was selected: mark it, show it in the line field, report it.
void ZeileMarkieren(DlgInputWerte& w, int index);

// The line field was left: reads it, carries out the chosen action after its
// question, copies the list into m_arrRatenZeit and checks the whole list.
// anzeigen is called where the window writes its members to the controls (a
// confirmed action).
void ZeileAnwenden(DlgInputWerte& w, Messages& messages, const std::function<void()>& anzeigen = {});

// The line field against the lines next to where it goes. Shows the reason
// and returns false when the line may not be applied.
bool ZeilePruefen(const DlgInputWerte& w, Messages& messages);

// The whole list: well 1 first, wells numbered on by one, every later time
// of a well greater than the well's first time.
bool SchemaPruefen(const std::vector<std::string>& zeilen, Messages& messages);

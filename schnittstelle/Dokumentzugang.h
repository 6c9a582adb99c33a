#pragma once
// Paths, readability and loading without a run, shared by the commands of
// korvelin-cli and the Python module, so that both say the same about the
// same file (LeseFehler, from GanzeDatei.h, why one cannot be read).
#include <string>

#include "platform/GanzeDatei.h"
#include "platform/Messages.h"

class CKorvelinDoc;

// The path made absolute and normal, as the file dialog hands it over; the
// path as given when that fails.
std::string AbsoluterPfad(const std::string& pfad);

// 0 when the file can be opened and read (a directory cannot), else the
// errno. A pipe or a device is only asked for the permission: a byte read
// from it here would be missing from what the reading gets.
int LesbarkeitPruefen(const std::string& pfad);

// "Die Datei … kann nicht geschrieben werden: …." with the system's reason.
std::string SchreibFehler(const std::string& pfad, int err);

// Loads the document file without a run: the input dialog is cancelled as
// soon as it opens. False when the load failed or the file holds no input;
// the message has gone to messages (a failed load's through the document).
bool OhneLaufLaden(CKorvelinDoc& doc, const std::string& datei, Messages& messages);

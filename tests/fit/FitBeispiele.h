#pragma once
// The bundled examples for the fit's tests: loaded from the build's document
// files and confirmed as OK in the input dialog confirms them, then run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CKorvelinDoc.h"
#include "dialogs/EingabePruefung.h"
#include "support/ScriptedInputDialog.h"
#include "support/ScriptedMessages.h"

inline const std::vector<std::string>& FitBeispiele()
{
    static const std::vector<std::string> namen
        = { "eine_bohrung", "pulstest", "eine_stoerung", "parallele_stoerungen", "keil", "drei_stoerungen",
              "vier_stoerungen", "zwei_bohrungen_stoerungen", "tage_trend" };
    return namen;
}

// Loads, confirms and runs the example into doc; false (with a test
// failure) when that did not work.
inline bool BeispielLaden(const std::string& name, CKorvelinDoc& doc, Messages& messages)
{
    ScriptedInputDialog ok(Bestaetigend(messages));
    doc.SetInputDialog(&ok);
    const std::string pfad = std::string(KORVELIN_BINARY_DIR) + "/examples/" + name + ".kor";
    const bool geladen = doc.OnOpenDocument(pfad);
    doc.SetInputDialog(nullptr);
    EXPECT_TRUE(geladen) << pfad;
    return geladen;
}

// An example loaded and run into a document of its own; ok as BeispielLaden.
struct Geladen {
    RecordingMessages messages;
    CKorvelinDoc doc { messages };
    bool ok = false;
    explicit Geladen(const std::string& name)
    {
        doc.OnNewDocument();
        ok = BeispielLaden(name, doc, messages);
    }
};

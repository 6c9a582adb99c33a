#pragma once
// The document: one simulated pulse test. Holds the record (input, parsed
// schedule tables, results of the last run) and carries out the computations
// on it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/DlgInputDaten.h"
#include "core/KorvelinRecord.h"
#include "platform/Document.h"
#include "platform/Messages.h"

class Archive;
class LaufAusfuehrung;
class LaufSteuerung;

class CKorvelinDoc : public Document, public KorvelinRecord {
public:
    explicit CKorvelinDoc(Messages& messages);

    Messages& GetMessages() const { return *m_pMessages; }
    void SetMessages(Messages& messages) { m_pMessages = &messages; }
    // The input dialog that OnDataChange shows; without one OnDataChange
    // behaves as if the dialog was cancelled.
    void SetInputDialog(InputDialog* dialog) { m_pInputDialog = dialog; }

    // --- life cycle (core/CKorvelinDoc.cpp) ---
    bool OnNewDocument();
    void Standardwerte();

    // --- commands (core/) ---
    void OnFileNew();
    void OnDataChange();
    void OnErgebnisseSpeichern();
    void OnErgebnisseEinlesen();

    // --- the run (core/) ---
    // How OnDataChange carries out a run: without one (the default) at once
    // on this thread; with one, on a copy of the record whose results and
    // messages are taken over only when the run was not cancelled
    // (core/BerechnungAusfuehren.cpp).
    void SetLaufAusfuehrung(LaufAusfuehrung* ausfuehrung) { m_pLaufAusfuehrung = ausfuehrung; }
    // Berechnung and UpdateAllViews, through the LaufAusfuehrung when there
    // is one. False when the run was cancelled: record and views stay as
    // they were.
    bool BerechnungAusfuehren();
    // Cancel request and progress of the run under way; null outside one.
    void SetLaufSteuerung(LaufSteuerung* steuerung) { m_pLaufSteuerung = steuerung; }
    LaufSteuerung* GetLaufSteuerung() const { return m_pLaufSteuerung; }
    void Berechnung();
    // Berechnung's first steps: schedule read, fault mode, image wells added
    // to the wells of the run (core/LaufAufbau.h).
    void SchemaUndSpiegelbohrungen();
    void RatenZeitSchemaLesen();
    void ErgebnisKopf();
    void Druckberechnung();
    // The kernel's exponential integral (core/kernel/Ei.cpp).
    static double Ei(double u);
    void MesswerteFuerGrafik();

    // --- document file (core/CKorvelinDocFile.cpp) ---
    // Reads or writes the stored input; a read past the end raises
    // ArchiveError. Loading fills this record only (no dialog).
    void Serialize(Archive& ar);
    // Open: reads the whole file into a fresh record and takes it over only
    // when it was read completely, then ends in OnDataChange. Returns false
    // (after a message naming the file and the cause) when refused.
    bool OnOpenDocument(const std::string& path);
    // Save: writes beside the target and renames over it only when all was
    // written. Returns false (after a message) when it failed.
    bool OnSaveDocument(const std::string& path);

    // Copies between the record and the dialog data, as OnDataChange does.
    void InDialogKopieren(DlgInputDaten& d) const;

private:
    Messages* m_pMessages;
    InputDialog* m_pInputDialog = nullptr;
    LaufAusfuehrung* m_pLaufAusfuehrung = nullptr;
    LaufSteuerung* m_pLaufSteuerung = nullptr;
};

#pragma once
// The document: one simulated pulse test. Holds the input record, the parsed
// schedule tables and every result of the last run, and carries out the
// computations on them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/DlgInputDaten.h"
#include "platform/Document.h"
#include "platform/Messages.h"
#include "platform/TextLines.h"

class Archive;

class CKorvelinDoc : public Document {
public:
    static constexpr int kMaxPulsbohrungen = 11;
    static constexpr int kMaxBohrungen = 160; // pulse plus image wells in a run
    static constexpr int kMaxSchema = 100;    // schedule entries
    static constexpr int kMaxPunkte = 500;    // points per graph series

    explicit CKorvelinDoc(Messages& messages);

    Messages& GetMessages() const { return *m_pMessages; }
    void SetMessages(Messages& messages) { m_pMessages = &messages; }
    // The input dialog that OnDataChange shows; without one OnDataChange
    // behaves as if the dialog was cancelled.
    void SetInputDialog(InputDialog* dialog) { m_pInputDialog = dialog; }

    // --- record (declaration order of the test record) ---
    float m_fAbstandMess[4] = {0, 0, 0, 0};
    float m_fAbstandPuls[4] = {0, 0, 0, 0};
    int32_t m_bNeuRechnen = 0;
    int32_t m_bNeueWerte = 0;
    int32_t m_bTage = 0;
    int32_t m_bMesswerte = 0;
    int32_t m_bDetail = 0;
    std::vector<std::string> m_arrRatenZeit;
    TextLines m_arrErgebnis;
    std::vector<std::string> m_arrMesswerte;
    float m_fStartzeit = 0;
    float m_fEndzeit = 0;
    float m_fZeitschritt = 0;
    float m_fStartdruck = 0;
    float m_fDrucktrend = 0;
    float m_fFormationsvolumenfaktor = 0;
    float m_fMaechtigkeit = 0;
    float m_fPermeabilitaet = 0;
    float m_fViskositaet = 0;
    float m_fPorositaet = 0;
    float m_fKompressibilitaet = 0;
    float m_fRechenschritt = 0;
    float m_fRate[kMaxSchema] = {};
    float m_fBisZeit[kMaxSchema] = {};
    float m_fAbstand[kMaxBohrungen] = {};
    float m_fX[kMaxPunkte] = {};
    float m_fX1[kMaxPunkte] = {};
    float m_fY[kMaxPunkte] = {};
    float m_fY1[kMaxPunkte] = {};
    float m_fX2[kMaxPunkte] = {};
    float m_fY2[kMaxPunkte] = {};
    float m_fXMess[kMaxPunkte] = {};
    float m_fYMess[kMaxPunkte] = {};
    int32_t m_nBohrungen = 0;
    int32_t m_nStoerungen = 0;
    int32_t m_nBohrung[kMaxSchema] = {};
    int32_t m_nRatenwechsel[kMaxBohrungen] = {};
    int32_t m_nSpiegelbohrungen = 0;
    int32_t m_nSpiegelModus = 0;
    int32_t m_nAusgabe = 0;
    int32_t m_MaxWerte = 0;
    int32_t m_Max2Werte = 0;
    int32_t m_Max3Werte = 0;
    std::string m_strTitel;
    std::string m_strAchseX;
    std::string m_strAchseY;
    std::string m_strAchseY1;
    std::string m_strLegendeY;
    std::string m_strLegendeY1;
    std::string m_strLegendeY2;

    // --- life cycle (core/CKorvelinDoc.cpp) ---
    bool OnNewDocument();
    void Standardwerte();

    // --- commands (core/) ---
    void OnFileNew();
    void OnDataChange();
    void OnErgebnisseSpeichern();
    void OnErgebnisseEinlesen();

    // --- the run (core/) ---
    void Berechnung();
    void RatenZeitSchemaLesen();
    void ErgebnisKopf();
    void Druckberechnung();
    static double Ei(double u);
    void MesswerteFuerGrafik();

    // --- image wells (faults/SpiegelWell.cpp) ---
    void SpiegelWellVon1Bohrung();
    int SpiegelWellVon2Bohrungen();
    void Parallel(float puls1, float puls2);
    void Stoerung3();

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
};

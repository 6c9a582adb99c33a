#pragma once
// What the frame asks of its views: creating them, telling them apart,
// their initial update, printing and the magnifier. The only file of the
// shell that knows the view classes.
#include <QPoint>
#include <functional>

class CKorvelinDoc;
class QPrinter;
class QWidget;

namespace Ansichten {
// The numbers are the child-window IDs of the hidden views.
enum class Art { Text = 1, Grafik = 2, Pulsanalyse = 3, Diagnose = 4 };

// kontextmenue: called with the screen point of a context-menu request.
QWidget* Erstellen(
    Art art, CKorvelinDoc& doc, QWidget* parent, const std::function<void(const QPoint&)>& kontextmenue);
// Class tests that also accept derived classes.
bool IstText(const QWidget* ansicht);
bool IstGrafik(const QWidget* ansicht);
bool IstPulsanalyse(const QWidget* ansicht);
bool IstDiagnose(const QWidget* ansicht);

// Whether the document holds a run that the pulse analysis can analyse.
bool PulsanalyseMoeglich(const CKorvelinDoc& doc);
// Whether the document holds a run for the log-log diagnostic.
bool DiagnoseMoeglich(const CKorvelinDoc& doc);

void InitialUpdate(QWidget* ansicht);
// Prints the view on the program's printer, with the print dialog or
// straight away.
void Drucken(QWidget* ansicht, QPrinter& drucker, bool mitDialog);
void Seitenansicht(QWidget* ansicht, QPrinter& drucker);

void LupeUmschalten(QWidget* ansicht);
// The magnifier's state as the graph view's update rule gives it.
bool LupeAn(QWidget* ansicht);
} // namespace Ansichten

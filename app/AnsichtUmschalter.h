#pragma once
// Switching between the text view and the graph view. The text view exists
// from the start; the graph view is made the first time it is asked for and
// then kept. The views are named after their kind ("Textansicht",
// "Grafikansicht", "Pulsanalyseansicht", "Diagnoseansicht"); the
// active one is the stack's current widget. A hidden view keeps its state
// and is shown again unchanged.
#include <QString>

#include "app/Ansichten.h"

class QStackedWidget;
class QWidget;

class AnsichtUmschalter {
public:
    // Creates the text view as the active view. kontextmenue is called with
    // the screen point of a context-menu request over either view.
    AnsichtUmschalter(
        CKorvelinDoc& doc, QStackedWidget& flaeche, std::function<void(const QPoint&)> kontextmenue);

    QWidget* AktiveAnsicht() const;
    // The view of each kind, nullptr until it is made.
    QWidget* Textansicht() const;
    QWidget* Grafikansicht() const;
    QWidget* Pulsanalyseansicht() const;
    QWidget* Diagnoseansicht() const;

    // n = 1 text view, n = 2 graph view, n = 3 the pulse analysis,
    // n = 4 the log-log diagnostic.
    void SwitchView(int n);
    // Every existing view's initial update (after a document was opened).
    void InitialUpdateAlle();

private:
    QWidget* Ansicht(Ansichten::Art art) const;

    CKorvelinDoc& m_doc;
    QStackedWidget& m_flaeche;
    std::function<void(const QPoint&)> m_kontextmenue;
};

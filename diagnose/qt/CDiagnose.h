#pragma once
// The view "Diagnose": the log-log plot of |dp| and its Bourdet derivative
// for the measured pressures and the model. Made from the document's last
// run when the view is painted after new results; before a run the page
// says that there is nothing to show yet.
#include <memory>

class QSpinBox;

#include "diagnose/Diagnose.h"
#include "views/qt/SeitenAnsicht.h"

class CDiagnose : public SeitenAnsicht {
    Q_OBJECT
public:
    explicit CDiagnose(CKorvelinDoc& doc, QWidget* parent = nullptr);

    // The diagnostic of the last run (made now if out of date); null before
    // a run.
    const Diagnose* Ergebnis();

    // The period shown: after the N-th rate change; 0 the last. The bar
    // above the pages sets it ("Periode").
    void SetPeriode(int periode);
    int Periode() const { return m_periode; }

protected:
    void Berechnen() override;
    void Vergessen() override;
    std::vector<dl::DisplayList> Seiten(const dl::TextMeasure& mass) const override;
    std::vector<dl::DisplayList> Leerseiten() const override;

private:
    std::unique_ptr<Diagnose> m_ergebnis;
    int m_periode = 0;
    QSpinBox* m_periodeFeld = nullptr;
};

// The diagnostic as a picture: PNG and SVG at 96 dpi, PDF as the A4 page.
// The format follows the extension; the file is replaced only when all was
// written.
bool DiagnoseExportieren(
    const Diagnose& d, const std::string& titel, const std::string& pfad, std::string& fehler);

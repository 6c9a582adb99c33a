#pragma once
// A view of A4 pages made from the document's last run, one below the other:
// the base of the views of the pulse analysis and of the diagnostic. The
// pages are made again on the first paint after new results; before a run a
// subclass may show a page that says so. Printing and the picture files
// measure the text on their own device.
#include <QPagedPaintDevice>
#include <functional>
#include <string>
#include <vector>

#include "platform/DisplayList.h"
#include "platform/Document.h"
#include "views/qt/MetrischeScrollAnsicht.h"

class CKorvelinDoc;
class QPrinter;

// A4 portrait in 0.1 mm.
constexpr dl::Size kA4Seite { 2100, 2970 };

class SeitenAnsicht : public MetrischeScrollAnsicht, public DocumentView {
    Q_OBJECT
public:
    explicit SeitenAnsicht(CKorvelinDoc& doc, QWidget* parent = nullptr);
    ~SeitenAnsicht() override;

    void OnInitialUpdate();
    // DocumentView: the pages are made again on the next paint.
    void OnUpdate() override;

    // Whether the document holds the results of a run.
    static bool HatLauf(const CKorvelinDoc& doc);

    // Every page on the device, scaled into its page rectangle; false when
    // there is no result to print.
    bool Drucken(QPagedPaintDevice& geraet);
    bool OnPreparePrinting(QPrinter& printer);
    std::function<bool(QPrinter&)> druckDialog;

protected:
    // Makes the result from the document again; called only after a run.
    virtual void Berechnen() = 0;
    // Forgets the result (the document holds no run).
    virtual void Vergessen() = 0;
    // The pages of the result with the text measured by mass; none without
    // a result.
    virtual std::vector<dl::DisplayList> Seiten(const dl::TextMeasure& mass) const = 0;
    // What the screen shows without a result.
    virtual std::vector<dl::DisplayList> Leerseiten() const { return {}; }

    // Makes the pages when the results have changed since.
    void Aktualisieren();
    // The pages are made again (a setting of the view changed).
    void Neu();
    // A bar of settings above the pages (owned by the view).
    void SetLeiste(QWidget* leiste);
    void OnDraw(QPainter& painter, QPointF topLeft, QRect sichtbar) override;
    void resizeEvent(QResizeEvent* event) override;

    CKorvelinDoc& m_doc;

private:
    void LeisteLegen();

    QWidget* m_leiste = nullptr;
    bool m_veraltet = true;
    std::vector<dl::DisplayList> m_seiten;
};

// The picture formats of the pages by the file's extension.
enum class Bildformat { Keins, Png, Svg, Pdf };

// The format of the file by its extension (in any case); Keins, with the
// message in fehler, when it is none of .png, .svg and .pdf.
Bildformat BildformatVon(const std::string& pfad, std::string& fehler);

// Writes the picture file: PNG and SVG of bild() at 96 dpi, PDF of every page
// of seiten() on A4 with the text measured for the PDF. The file is replaced
// only when all was written; false with the message in fehler otherwise.
bool SeitenSchreiben(const std::string& pfad, Bildformat format, const std::string& titel,
    const std::function<dl::DisplayList()>& bild,
    const std::function<std::vector<dl::DisplayList>(const dl::TextMeasure&)>& seiten, std::string& fehler);

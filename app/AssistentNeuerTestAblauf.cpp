// The assistant's steps: what each page takes when "Weiter" is pressed, the
// run and fit of the last page (on a copy, so that cancelling changes
// nothing) and what "Fertig" puts into the document.
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/AssistentNeuerTest.h"
#include "core/CKorvelinDoc.h"
#include "core/Messreihe.h"
#include "dialogs/NeuerTest.h"
#include "dialogs/qt/DlgPulsfolge.h"
#include "fit/EingabeGrenzen.h"
#include "fit/FitBericht.h"
#include "fit/Modell.h"
#include "messdaten/qt/DlgMesswerteImport.h"
#include "platform/Format.h"
#include "platform/Zahlentext.h"

namespace {

bool FeldLesen(const QLineEdit* e, const char* feld, float& wert, Messages& m)
{
    if (TextIstFloat(e->text().toStdString(), wert))
        return true;
    m.Notice(KeineZahlMeldung(feld));
    return false;
}

} // namespace

bool AssistentNeuerTest::eventFilter(QObject* o, QEvent* e)
{
    // The embedded import is a dialog: Escape and Enter belong to the
    // assistant, not to it.
    if (o == m_import && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if (taste == Qt::Key_Escape || taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        }
    }
    return QWizard::eventFilter(o, e);
}

void AssistentNeuerTest::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (currentId() == kErgebnis)
            accept();
        else
            next();
        return;
    }
    QWizard::keyPressEvent(e);
}

bool AssistentNeuerTest::validateCurrentPage()
{
    switch (currentId()) {
    case kMessdaten:
        return MessdatenNehmen();
    case kBohrungen:
        return BohrungenNehmen();
    case kEigenschaften:
        return EigenschaftenNehmen();
    default:
        return QWizard::validateCurrentPage();
    }
}

bool AssistentNeuerTest::MessdatenNehmen()
{
    if (!m_import->Uebernehmen())
        return false;
    m_messzeilen = m_import->m_arrMesswerte;
    const Messreihe r = MessreiheAusZeilen(m_messzeilen);
    if (!r.fehler.empty() || r.zeit.empty()) {
        m_messages.Notice(r.fehler.empty() ? "Die Meßdatei enthält keine Meßwerte." : r.fehler);
        return false;
    }
    m_messzeit = r.zeit;
    m_messdruck = r.druck;
    m_tage = m_import->Einstellungen().tage;
    if (m_titel->text().isEmpty())
        m_titel->setText(
            QStringLiteral("Pulstest aus %1").arg(QFileInfo(m_import->m_datei->text()).fileName()));
    return true;
}

bool AssistentNeuerTest::BohrungenNehmen()
{
    if (!FeldLesen(m_abstand, "Abstand zur 1.Pulsbohrung (m)", m_fAbstand, m_messages))
        return false;
    int bohrung = 1;
    return m_pulse->Zeilen(m_messages, m_schema, bohrung);
}

bool AssistentNeuerTest::EigenschaftenNehmen()
{
    NeuAngaben a;
    a.titel = m_titel->text().toStdString();
    a.abstaende = { m_fAbstand };
    a.schema = m_schema;
    a.tage = m_tage;
    const auto& eigenschaften = AssistentEigenschaften();
    for (size_t i = 0; i < m_eigenschaften.size(); ++i)
        if (!FeldLesen(m_eigenschaften[i], eigenschaften[i].feld, a.*eigenschaften[i].wert, m_messages))
            return false;
    a.messzeilen = m_messzeilen;
    a.messzeit = m_messzeit;
    a.messdruck = m_messdruck;
    return NeuenTestAufbauen(a, m_daten, m_messages);
}

void AssistentNeuerTest::initializePage(int id)
{
    QWizard::initializePage(id);
    if (id == kBohrungen)
        m_pulse->EinheitSetzen(m_tage ? QStringLiteral("Tage") : QStringLiteral("Stunden"));
    if (id == kEigenschaften)
        m_eigenschaften.back()->setText(
            QString::number(double(StartdruckAusMesswerten(m_messzeit, m_messdruck, 0)), 'g', 7));
    if (id == kErgebnis)
        RechnenUndAnpassen();
}

void AssistentNeuerTest::RechnenUndAnpassen()
{
    // A copy is fitted (the model needs no run): the document changes only
    // with "Fertig".
    KorvelinRecord probe;
    static_cast<KorvelinEingabe&>(probe) = m_daten;
    std::string frei;
    const auto& eigenschaften = AssistentEigenschaften();
    for (size_t i = 0; i < m_frei.size(); ++i)
        if (eigenschaften[i].frei && m_frei[i]->isChecked())
            frei += (frei.empty() ? "" : ",") + std::string(eigenschaften[i].frei);
    FitEingabe e;
    std::string fehler;
    m_fit = FitErgebnis();
    if (frei.empty())
        fehler = "Es ist kein Wert zum Anpassen angekreuzt.";
    else if (MesspunkteLesen(probe.m_arrMesswerte, e.zeit, e.druck, fehler)) {
        const DruckModell modell(probe);
        if (FitParameterLesen(frei, modell, e.frei, fehler)) {
            e.grenzen = FitGrenzenDesEingabedialogs();
            m_fit = Anpassen(modell, e);
            fehler = m_fit.status == FitStatus::Konvergiert ? std::string() : m_fit.meldung;
        }
    }
    QString kurz;
    for (const FitParameterErgebnis& p : m_fit.parameter)
        kurz += QString::fromStdString(
            Format("%s: %.6g %s (95 %%-Vertrauensbereich %.6g bis %.6g)\n", p.name.c_str(), p.wert,
                FitEinheit(p.parameter, m_tage).c_str(), p.vertrauensbereich[0], p.vertrauensbereich[1]));
    if (!fehler.empty())
        kurz = QString::fromStdString("Die Anpassung ist nicht gelungen: " + fehler);
    m_kurz->setText(kurz.trimmed());
    QStringList zeilen;
    if (fehler.empty())
        for (const std::string& z : FitBericht(m_fit, m_daten.m_strTitel, m_tage))
            zeilen << QString::fromStdString(z);
    m_bericht->setPlainText(zeilen.join(QLatin1Char('\n')));
    m_uebernehmen->setEnabled(fehler.empty());
    m_uebernehmen->setChecked(fehler.empty());
}

void AssistentNeuerTest::accept()
{
    m_doc.OnNewDocument();
    static_cast<KorvelinEingabe&>(m_doc) = m_daten;
    if (m_uebernehmen->isChecked() && m_fit.status == FitStatus::Konvergiert)
        FitUebernehmen(m_fit, m_doc);
    m_doc.m_bNeuRechnen = 1;
    m_doc.SetModifiedFlag(true);
    m_doc.BerechnungAusfuehren();
    QWizard::accept();
}

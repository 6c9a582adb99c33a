// "Parameter anpassen" driven offscreen: the fit on the worker thread, the
// result and its correlation in tables, the same numbers and refusals as the
// batch program, "Übernehmen" as OK of the input dialog, "Abbrechen" and a
// cancelled fit changing nothing.
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "cli/FitBefehl.h"
#include "core/CKorvelinDoc.h"
#include "dialogs/BatchEingabe.h"
#include "fit/Modell.h"
#include "fit/qt/DlgAnpassung.h"
#include "platform/Format.h"
#include "platform/qt/QtLaufAusfuehrung.h"
#include "support/SkriptMeldungen.h"

namespace {

// The document is taken from the build tree and the measured values from the source tree. Both
// macros must expand to string literals, since the paths are joined at compile time.
const std::string kBeispiel = KORVELIN_BINARY_DIR "/examples/pulstest.kor";
const std::string kMesswerte = KORVELIN_SOURCE_DIR "/examples/messwerte_pulstest.txt";

// One well at 100 m with two pulses; the measured values are the model's
// pressures for k = 80 mD and phi = 0.25 (three decimals, as the file holds
// them), the document starts at 100 mD and 0.2.
void Test(CKorvelinDoc& doc)
{
    // The order matters: the true values must be set before the model computes the pressures, and
    // the start values may replace them only after the last pressure is written.
    doc.OnNewDocument();
    doc.m_fStartzeit = 0;
    doc.m_fEndzeit = 100;
    doc.m_fZeitschritt = 1;
    doc.m_fStartdruck = 100;
    doc.m_fMaechtigkeit = 10;
    doc.m_fPermeabilitaet = 80;
    doc.m_fPorositaet = 0.25f;
    doc.m_fAbstand[0] = 100;
    // A line holds well number, rate and time. The rate switches between 100 and 0 while the times
    // rise, which gives the pulses.
    doc.m_arrRatenZeit = { "    1           100             20", "    1             0             40",
        "    1           100             60", "    1             0             80" };
    const DruckModell wahr(doc);
    doc.m_arrMesswerte.clear();
    // The points run from 1.6 to 96 hours and so stay inside the run of 0 to 100. A later point
    // would make the fit refuse, as the case with 500 hours further down shows.
    for (int i = 1; i <= 60; ++i) {
        const double t = i * 1.6;
        // Rounding to three decimals shifts a pressure by up to 0.0005, so the fit comes close to
        // 80 and 0.25 without having to hit them exactly.
        doc.m_arrMesswerte.push_back(Format("%10.3f   %18.3f  ", t, wahr.Druck(static_cast<float>(t))));
    }
    doc.m_fPermeabilitaet = 100;
    doc.m_fPorositaet = 0.2f;
    doc.Berechnung();
    // Cleared last, so that a flag found set later on comes from the steps of the test and not
    // from this preparation.
    doc.SetModifiedFlag(false);
}

// Keeps every notice; asks nothing.
class NurHinweise : public Messages {
public:
    void Notice(const std::string& text) override { texte.push_back(text); }
    // A question is answered with No and leaves no trace in texte.
    bool Question(const std::string&) override { return false; }
    std::vector<std::string> texte;
};

// The document file loaded as the batch program loads it, with the
// measured-values file read before OK of its input (whose notices are not
// the dialog's).
bool Laden(CKorvelinDoc& doc, const std::string& kor, const std::string& messwerte)
{
    NurHinweise m;
    BatchEingabe eingabe(m);
    eingabe.SetMesswertdatei(messwerte);
    doc.SetInputDialog(&eingabe);
    const bool ok = doc.OnOpenDocument(kor);
    doc.SetInputDialog(nullptr);
    return ok && doc.m_MaxWerte > 0;
}

// Returns the bytes of the saved file for an exact comparison. A failed save and a failed read
// both give an empty array, so the first result must be checked for content, or two failures would
// compare equal.
QByteArray Gespeichert(CKorvelinDoc& doc, const QString& pfad)
{
    if (!doc.OnSaveDocument(pfad.toStdString()))
        return {};
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Schreiben(const QString& pfad, const char* text)
{
    // The destructor closes the file and writes out its buffer, so the text can be read by others
    // once the function returns.
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}

// The batch program's fit of the file: its JSON, or its refusal in meldung.
nlohmann::json Batch(const std::string& kor, const std::string& messwerte, const std::string& frei,
    const QString& json, std::string& meldung)
{
    NurHinweise a;
    FitAufruf aufruf;
    aufruf.datei = kor;
    aufruf.messwerte = messwerte;
    aufruf.frei = frei;
    aufruf.json = json.toStdString();
    std::FILE* bericht = std::tmpfile();
    const int status = FitBefehl(aufruf, a, bericht);
    std::fclose(bericht);
    meldung = a.texte.empty() ? std::string() : a.texte.back();
    if (status != 0)
        return {};
    QFile f(json);
    return f.open(QIODevice::ReadOnly) ? nlohmann::json::parse(f.readAll().toStdString()) : nlohmann::json();
}

// Returns false without calling the work at all, which takes the dialog down its cancelled path
// with no thread and no timing involved.
class Abgebrochen : public LaufAusfuehrung {
public:
    bool Ausfuehren(const std::function<void(LaufSteuerung&)>&) override { return false; }
};

// The document's run, noting whether the fit dialog was still shown.
class BeobachteterLauf : public LaufAusfuehrung {
public:
    // Notes the state before the work begins, then hands the work to a temporary
    // SofortAusfuehrung. dialogSichtbar keeps the latest run only, while laeufe adds up.
    bool Ausfuehren(const std::function<void(LaufSteuerung&)>& arbeit) override
    {
        ++laeufe;
        dialogSichtbar = dialog != nullptr && dialog->isVisible();
        return SofortAusfuehrung().Ausfuehren(arbeit);
    }
    // Not owned. It must point at the dialog under test before that dialog triggers a run; with
    // nullptr the dialog counts as hidden.
    QWidget* dialog = nullptr;
    int laeufe = 0;
    bool dialogSichtbar = false;
};

// Measures the difference against the larger magnitude, so a and b can be swapped. With 1e-12 and
// values near 100 it allows about 1e-10. Two zeros are equal, and a NaN on either side gives
// false.
bool Relativ(double a, double b, double tol)
{
    return std::fabs(a - b) <= tol * std::max(std::fabs(a), std::fabs(b));
}

} // namespace

class DlgAnpassungTest : public QObject {
    Q_OBJECT

private slots:
    void FitAndTakeOver()
    {
        SkriptMeldungen m;
        CKorvelinDoc doc(m);
        Test(doc);
        QVERIFY(DlgAnpassung::Moeglich(doc));
        BeobachteterLauf lauf;
        doc.SetLaufAusfuehrung(&lauf);
        DlgAnpassung dlg(doc);
        lauf.dialog = &dlg;
        QtLaufAusfuehrung faden(&dlg);
        dlg.SetzeAusfuehrung(&faden);
        dlg.show();
        QVERIFY(!dlg.UebernehmenKnopf()->isEnabled());
        QCOMPARE(dlg.Tabelle()->item(0, 0)->checkState(), Qt::Checked);
        QCOMPARE(dlg.Tabelle()->item(1, 0)->checkState(), Qt::Checked);
        QCOMPARE(dlg.Tabelle()->item(2, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(dlg.Tabelle()->item(0, 1)->text(), QStringLiteral("100"));

        // Ticked in the table's order; the correlation follows it.
        dlg.Ankreuzen({ "Porositaet", "Permeabilitaet" });
        QTest::mouseClick(dlg.AnpassenKnopf(), Qt::LeftButton);
        QVERIFY(dlg.Ergebnis() != nullptr);
        QVERIFY(dlg.UebernehmenKnopf()->isEnabled());
        const FitErgebnis& r = *dlg.Ergebnis();
        const double k = r.parameter[0].wert;
        const double phi = r.parameter[1].wert;
        QVERIFY(std::fabs(k - 80) < 0.5);
        QVERIFY(std::fabs(phi - 0.25) < 0.005);
        QCOMPARE(dlg.Tabelle()->item(0, 2)->text(), QString::fromStdString(Format("%.8g", k)));
        QVERIFY(!dlg.Tabelle()->item(0, 3)->text().isEmpty());
        QVERIFY(dlg.Tabelle()->item(0, 4)->text().contains(QStringLiteral(" .. ")));
        QVERIFY(dlg.Tabelle()->item(2, 2)->text().isEmpty());
        QTableWidget* korr = dlg.Korrelation();
        QCOMPARE(korr->rowCount(), 2);
        QCOMPARE(korr->columnCount(), 2);
        QCOMPARE(korr->horizontalHeaderItem(0)->text(), QStringLiteral("Permeabilitaet"));
        QCOMPARE(korr->verticalHeaderItem(1)->text(), QStringLiteral("Porositaet"));
        QCOMPARE(korr->item(0, 1)->text(), QString::fromStdString(Format("%.6f", r.korrelation[0][1])));
        QCOMPARE(korr->item(1, 1)->text(), QStringLiteral("1.000000"));
        QVERIFY(std::fabs(r.korrelation[0][1]) > 0.01);
        QVERIFY(dlg.Statistik()->text().contains(QStringLiteral("RMSE")));
        QVERIFY(dlg.Statistik()->text().contains(QStringLiteral("unabhängige Meßfehler")));
        QVERIFY(dlg.findChild<QWidget*>(QStringLiteral("Reste")) != nullptr);
        // Nothing reaches the document before "Übernehmen".
        QCOMPARE(doc.m_fPermeabilitaet, 100.0f);
        QVERIFY(!doc.IsModified());
        QCOMPARE(lauf.laeufe, 0);

        QTest::mouseClick(dlg.UebernehmenKnopf(), Qt::LeftButton);
        QCOMPARE(dlg.result(), static_cast<int>(QDialog::Accepted));
        QCOMPARE(doc.m_fPermeabilitaet, static_cast<float>(k));
        QCOMPARE(doc.m_fPorositaet, static_cast<float>(phi));
        QVERIFY(doc.IsModified());
        QCOMPARE(doc.m_bNeuRechnen, 1);
        // The run was repeated with the new values, after the dialog closed.
        QCOMPARE(lauf.laeufe, 1);
        QVERIFY(!lauf.dialogSichtbar);
        bool gefunden = false;
        for (size_t i = 0; i < doc.m_arrErgebnis.size(); ++i)
            gefunden = gefunden
                || std::string(doc.m_arrErgebnis[i])
                    == Format("    PERMEABILITAET(MD):             %7.1f", static_cast<float>(k));
        QVERIFY(gefunden);

        // Fitted again from the fitted values: nothing changes, so nothing
        // is modified, and the run repeats as after OK without a change.
        doc.SetModifiedFlag(false);
        DlgAnpassung noch(doc);
        lauf.dialog = &noch;
        SofortAusfuehrung sofort;
        noch.SetzeAusfuehrung(&sofort);
        noch.OnAnpassen();
        QVERIFY(noch.Ergebnis() != nullptr);
        QCOMPARE(static_cast<float>(noch.Ergebnis()->parameter[0].wert), doc.m_fPermeabilitaet);
        QCOMPARE(static_cast<float>(noch.Ergebnis()->parameter[1].wert), doc.m_fPorositaet);
        noch.OnUebernehmen();
        QVERIFY(!doc.IsModified());
        QCOMPARE(doc.m_bNeuRechnen, 0);
        QCOMPARE(lauf.laeufe, 2);
        doc.SetLaufAusfuehrung(nullptr);
        SKRIPT_ERLEDIGT(m);
    }

    // The bundled example: the dialog's numbers are the batch program's.
    void SameResultAsTheBatchProgram()
    {
        QTemporaryDir dir;
        std::string meldung;
        const nlohmann::json j = Batch(kBeispiel, kMesswerte, "Permeabilitaet,Porositaet",
            dir.filePath(QStringLiteral("f.json")), meldung);
        QVERIFY2(j.is_object(), meldung.c_str());

        SkriptMeldungen m;
        CKorvelinDoc doc(m);
        QVERIFY(Laden(doc, kBeispiel, kMesswerte));
        QVERIFY(DlgAnpassung::Moeglich(doc));
        DlgAnpassung dlg(doc);
        QtLaufAusfuehrung faden(&dlg);
        dlg.SetzeAusfuehrung(&faden);
        dlg.show();
        QTest::mouseClick(dlg.AnpassenKnopf(), Qt::LeftButton);
        QVERIFY(dlg.Ergebnis() != nullptr);
        const FitErgebnis& r = *dlg.Ergebnis();
        QCOMPARE(static_cast<int>(r.parameter.size()), 2);
        for (int i = 0; i < 2; ++i) {
            const FitParameterErgebnis& p = r.parameter[static_cast<size_t>(i)];
            const nlohmann::json& b = j["parameter"][p.name];
            QVERIFY(Relativ(p.wert, b["wert"].get<double>(), 1e-12));
            QVERIFY(Relativ(p.standardfehler, b["standardfehler"].get<double>(), 1e-12));
            QCOMPARE(dlg.Tabelle()->item(i, 2)->text(), QString::fromStdString(Format("%.8g", p.wert)));
            QCOMPARE(dlg.Tabelle()->item(i, 3)->text(),
                QString::fromStdString(Format("%.8g", b["standardfehler"].get<double>())));
            QCOMPARE(dlg.Korrelation()->item(0, i)->text(),
                QString::fromStdString(Format("%.6f", j["korrelation"][0][i].get<double>())));
        }
        QVERIFY(Relativ(r.rmse, j["rmse"].get<double>(), 1e-12));
        QCOMPARE(r.punkte, j["punkte"].get<int>());
        QVERIFY(dlg.Statistik()->text().contains(QString::fromStdString(Format("RMSE %.8g bar", r.rmse))));
        // As the batch program prints them (on the file's digits: read as
        // single precision they gave 99.872921, 0.19951738 and 0.00870182).
        QCOMPARE(Format("%.6f ± %.6f", r.parameter[0].wert, r.parameter[0].standardfehler),
            std::string("99.872902 ± 0.207262"));
        QCOMPARE(Format("%.8f ± %.8f", r.parameter[1].wert, r.parameter[1].standardfehler),
            std::string("0.19951715 ± 0.00119997"));
        QCOMPARE(Format("%.8f", r.rmse), std::string("0.00870170"));
        SKRIPT_ERLEDIGT(m);
    }

    void CancelChangesNothing()
    {
        QTemporaryDir dir;
        SkriptMeldungen m;
        CKorvelinDoc doc(m);
        QVERIFY(Laden(doc, kBeispiel, kMesswerte));
        doc.SetModifiedFlag(false);
        const QByteArray vorher = Gespeichert(doc, dir.filePath(QStringLiteral("vorher.kor")));
        QVERIFY(!vorher.isEmpty());
        {
            DlgAnpassung dlg(doc);
            SofortAusfuehrung sofort;
            dlg.SetzeAusfuehrung(&sofort);
            dlg.show();
            dlg.OnAnpassen();
            QVERIFY(dlg.Ergebnis() != nullptr);
            QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("Abbrechen")), Qt::LeftButton);
            QCOMPARE(dlg.result(), static_cast<int>(QDialog::Rejected));
        }
        {
            // A fit cancelled in its progress dialog leaves no result.
            DlgAnpassung dlg(doc);
            Abgebrochen abbruch;
            dlg.SetzeAusfuehrung(&abbruch);
            dlg.OnAnpassen();
            QVERIFY(dlg.Ergebnis() == nullptr);
            QVERIFY(!dlg.UebernehmenKnopf()->isEnabled());
        }
        QVERIFY(!doc.IsModified());
        QCOMPARE(Gespeichert(doc, dir.filePath(QStringLiteral("nachher.kor"))), vorher);
        SKRIPT_ERLEDIGT(m);
    }

    // The real worker and its progress dialog, cancelled by its button
    // while the fit runs.
    void CancelDuringTheFit()
    {
        QTemporaryDir dir;
        SkriptMeldungen m;
        CKorvelinDoc doc(m);
        QVERIFY(Laden(doc, kBeispiel, kMesswerte));
        // Many points far from the start values, so that the fit takes a
        // while.
        KorvelinRecord wahr = doc;
        wahr.m_fPermeabilitaet *= 0.6f;
        wahr.m_fPorositaet *= 1.5f;
        const DruckModell modell(wahr);
        doc.m_arrMesswerte.clear();
        const int n = 40000;
        for (int i = 1; i <= n; ++i) {
            const double t = modell.Startzeit() + (modell.Endzeit() - modell.Startzeit()) * i / (n + 1);
            doc.m_arrMesswerte.push_back(Format("%10.4f   %18.4f  ", t, modell.Druck(static_cast<float>(t))));
        }
        doc.SetModifiedFlag(false);
        const QByteArray vorher = Gespeichert(doc, dir.filePath(QStringLiteral("vorher.kor")));

        DlgAnpassung dlg(doc);
        QtLaufAusfuehrung faden(&dlg);
        faden.SetzeVerzoegerung(0);
        dlg.SetzeAusfuehrung(&faden);
        dlg.show();
        dlg.Ankreuzen({ "Permeabilitaet", "Porositaet", "Startdruck", "Drucktrend" });
        bool gesehen = false;
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, [&] {
            QProgressDialog* d = faden.Dialog();
            if (d != nullptr && !gesehen) {
                gesehen = true;
                d->findChild<QPushButton*>()->click();
            }
        });
        takt.start(0);
        QTest::mouseClick(dlg.AnpassenKnopf(), Qt::LeftButton);
        takt.stop();
        QVERIFY(gesehen);
        QVERIFY(dlg.Ergebnis() == nullptr);
        QVERIFY(!dlg.UebernehmenKnopf()->isEnabled());
        for (int i = 0; i < dlg.Tabelle()->rowCount(); ++i)
            QVERIFY(dlg.Tabelle()->item(i, 2)->text().isEmpty());
        QCOMPARE(dlg.Korrelation()->rowCount(), 0);
        QVERIFY(!doc.IsModified());
        QCOMPARE(Gespeichert(doc, dir.filePath(QStringLiteral("nachher.kor"))), vorher);
        SKRIPT_ERLEDIGT(m);
    }

    // Refusals through the dialog say what the batch program says.
    void RefusalsAsInTheBatchProgram()
    {
        QTemporaryDir dir;
        const QString zwei = dir.filePath(QStringLiteral("zwei.txt"));
        const QString spaet = dir.filePath(QStringLiteral("spaet.txt"));
        const QString frueh = dir.filePath(QStringLiteral("frueh.txt"));
        Schreiben(zwei, "Zeit Druck\n 10.0 99.0\n 20.0 98.5\n");
        Schreiben(spaet, "Zeit Druck\n 10.0 99.0\n 20.0 98.5\n 500.0 98.0\n");
        Schreiben(frueh, "Zeit Druck\n 10.0 100.0\n 20.0 100.0\n 30.0 100.0\n");
        // Before its first rate change no parameter of the well matters.
        const QString korSpaet = dir.filePath(QStringLiteral("spaet.kor"));
        {
            NurHinweise a;
            CKorvelinDoc doc(a);
            QVERIFY(Laden(doc, kBeispiel, kMesswerte));
            doc.m_arrRatenZeit
                = { "    1             0             50", "    1           100             80" };
            QVERIFY(doc.OnSaveDocument(korSpaet.toStdString()));
        }
        const struct {
            std::string kor;
            QString messwerte;
            std::vector<std::string> frei;
            const char* anfang; // how the message begins
        } faelle[] = {
            { kBeispiel, zwei, { "Permeabilitaet", "Porositaet" }, "Zu wenige Meßwerte" },
            { kBeispiel, spaet, { "Permeabilitaet" }, "Der 3. Meßwert (Zeit 500 Stunden) liegt außerhalb" },
            { korSpaet.toStdString(), frueh, { "Permeabilitaet", "Porositaet" }, "Die Aufgabe ist singulär" },
        };
        for (const auto& f : faelle) {
            std::string frei;
            for (const std::string& s : f.frei)
                frei += (frei.empty() ? "" : ",") + s;
            std::string meldung;
            const nlohmann::json j = Batch(
                f.kor, f.messwerte.toStdString(), frei, dir.filePath(QStringLiteral("n.json")), meldung);
            QVERIFY(j.is_null());
            QVERIFY2(meldung.rfind(f.anfang, 0) == 0, meldung.c_str());

            NurHinweise a;
            CKorvelinDoc doc(a);
            QVERIFY(Laden(doc, f.kor, f.messwerte.toStdString()));
            doc.SetModifiedFlag(false);
            const size_t schon = a.texte.size();
            DlgAnpassung dlg(doc);
            SofortAusfuehrung sofort;
            dlg.SetzeAusfuehrung(&sofort);
            dlg.Ankreuzen(f.frei);
            dlg.OnAnpassen();
            QCOMPARE(a.texte.size(), schon + 1);
            QCOMPARE(a.texte.back(), meldung);
            QVERIFY(dlg.Ergebnis() == nullptr);
            QVERIFY(!doc.IsModified());
        }
    }

    void TickingAndWithoutMeasuredValues()
    {
        SkriptMeldungen m;
        CKorvelinDoc doc(m);
        Test(doc);
        {
            DlgAnpassung dlg(doc);
            SofortAusfuehrung sofort;
            dlg.SetzeAusfuehrung(&sofort);
            // Refused as soon as the second box is ticked, with the batch
            // program's sentence; the tick is taken back.
            QCOMPARE(dlg.Tabelle()->item(1, 0)->checkState(), Qt::Checked);
            m.Hinweis(
                "Porositaet und Kompressibilitaet können nicht zusammen angepaßt werden: nur ihr Produkt "
                "geht in den Druck ein.");
            dlg.Tabelle()->item(2, 0)->setCheckState(Qt::Checked);
            QCOMPARE(dlg.Tabelle()->item(2, 0)->checkState(), Qt::Unchecked);
            QCOMPARE(dlg.Tabelle()->item(1, 0)->checkState(), Qt::Checked);
            SKRIPT_ERLEDIGT(m);
            // Without a tick: the fit's own sentence.
            dlg.Ankreuzen({});
            m.Hinweis("Es ist kein Parameter zum Anpassen genannt.");
            dlg.OnAnpassen();
            QVERIFY(dlg.Ergebnis() == nullptr);
        }
        // Greyed before a run, as the view "Pulsanalyse" is.
        const int maxWerte = doc.m_MaxWerte;
        doc.m_MaxWerte = 0;
        QVERIFY(!DlgAnpassung::Moeglich(doc));
        doc.m_MaxWerte = maxWerte;
        QVERIFY(DlgAnpassung::Moeglich(doc));
        doc.m_arrMesswerte.clear();
        QVERIFY(!DlgAnpassung::Moeglich(doc));
        DlgAnpassung leer(doc);
        QVERIFY(!leer.AnpassenKnopf()->isEnabled());
        SKRIPT_ERLEDIGT(m);
    }
};

// Generates main with a QApplication, which the widgets need. As the class with Q_OBJECT lives in
// a .cpp file, its moc output has to be included below.
QTEST_MAIN(DlgAnpassungTest)
#include "DlgAnpassungTest.moc"

// Every text of every dialog fits its control: labels end before the next
// control of their row, buttons and boxes hold their captions with room to
// spare, list lines stay clear of the scroll bar, and nothing leaves the
// dialog or the group it stands in. Measured with the font each control really uses, so that a later
// font or text change cannot clip silently. Screenshots of the dialogs go to
// the build folder for a look by eye.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <functional>
#include <memory>

#include "app/CAboutDlg.h"
#include "core/CKorvelinDoc.h"
#include "dialogs/Schemaeditor.h"
#include "dialogs/qt/DlgInput.h"
#include "dialogs/qt/DlgMesswerte.h"
#include "dialogs/qt/DlgPulsbohrungen.h"
#include "faults/qt/DlgStoerung.h"
#include "fit/Modell.h"
#include "fit/qt/DlgAnpassung.h"
#include "messdaten/qt/DlgMesswerteImport.h"
#include "platform/Format.h"
#include "platform/LaufAusfuehrung.h"
#include "support/SkriptMeldungen.h"
#include "support/Testdaten.h"

namespace {

// The least room between a text and the edge of its control or the next
// control, in pixels.
constexpr int kRand = 3;

int Breite(const QWidget* w, const QString& text)
{
    int breite = 0;
    for (const QString& zeile : text.split(QLatin1Char('\n')))
        breite = std::max(breite, w->fontMetrics().horizontalAdvance(zeile));
    return breite;
}

// Where a control's text is drawn, in the dialog's coordinates, with the
// room its text needs; empty for a control without text.
struct Textflaeche {
    QRect belegt; // what the control occupies on the dialog
    int noetig = 0; // width the text needs inside the control
    int vorhanden = 0; // width the control gives it
    QString text;
};

Textflaeche Flaeche(QWidget* w)
{
    Textflaeche f;
    f.belegt = w->geometry();
    QStyle* st = w->style();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        f.text = l->text();
        f.noetig = Breite(l, f.text);
        f.vorhanden = l->contentsRect().width();
        // A label occupies what its text covers, and a margin after it.
        f.belegt.setWidth(f.noetig + kRand);
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        f.text = b->text();
        const int rand = st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) + kRand;
        f.noetig = Breite(b, f.text) + 2 * rand;
        f.vorhanden = b->width();
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        f.text = b->text();
        const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
        const int zeichen = st->pixelMetric(
            radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, b);
        const int abstand = st->pixelMetric(
            radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        f.noetig = zeichen + abstand + Breite(b, f.text);
        f.vorhanden = b->width();
        f.belegt.setWidth(f.noetig + kRand);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        f.text = e->text();
        const QMargins m = e->textMargins();
        const int rahmen = st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
        f.noetig = Breite(e, f.text) + m.left() + m.right() + 2 * rahmen + 2 * kRand;
        f.vorhanden = e->width();
    }
    return f;
}

// A list's lines against its viewport, which leaves out the scroll bar; the
// view keeps its own text margin on either side.
void ListePruefen(const QString& dialog, QListWidget* l, QStringList& fehler)
{
    const int textRand = l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1;
    const int vorhanden = l->viewport()->width();
    for (int i = 0; i < l->count(); ++i) {
        const QString text = l->item(i)->text();
        const int noetig = Breite(l, text) + 2 * textRand;
        if (noetig > vorhanden)
            fehler << QStringLiteral("%1: list %2 line \"%3\" needs %4 px, the list shows %5")
                          .arg(dialog, l->objectName(), text)
                          .arg(noetig)
                          .arg(vorhanden);
    }
}

// Every control of the dialog: its text fits, it stays inside the dialog,
// and what it occupies overlaps no other control (a group box only frames the
// controls inside it).
QStringList Pruefen(QWidget* dlg)
{
    QStringList fehler;
    // A container inside the dialog (a group box, a button box) is checked
    // as a surface of its own; its controls may reach its edges.
    const bool fenster = dlg->isWindow();
    const QString name = fenster
        ? dlg->windowTitle()
        : dlg->window()->windowTitle() + QLatin1Char('/') + dlg->metaObject()->className();
    std::vector<QWidget*> controls;
    for (QWidget* w : dlg->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(dlg) && !w->isWindow())
            controls.push_back(w);
    auto nameVon = [](QWidget* w, const QString& text) {
        return QStringLiteral("%1 \"%2\"")
            .arg(w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName(), text);
    };
    std::vector<Textflaeche> flaechen;
    for (QWidget* w : controls) {
        const Textflaeche f = Flaeche(w);
        flaechen.push_back(f);
        if (f.noetig > f.vorhanden)
            fehler << QStringLiteral("%1: %2 needs %3 px, has %4")
                          .arg(name, nameVon(w, f.text))
                          .arg(f.noetig)
                          .arg(f.vorhanden);
        if (!dlg->rect().adjusted(0, 0, fenster ? -kRand : 0, 0).contains(f.belegt))
            fehler << QStringLiteral("%1: %2 leaves the dialog").arg(name, nameVon(w, f.text));
        if (auto* l = qobject_cast<QListWidget*>(w))
            ListePruefen(name, l, fehler);
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (qobject_cast<QGroupBox*>(controls[i]) || qobject_cast<QGroupBox*>(controls[j]))
                continue;
            if (flaechen[i].belegt.intersects(flaechen[j].belegt))
                fehler << QStringLiteral("%1: %2 runs into %3")
                              .arg(name, nameVon(controls[i], flaechen[i].text),
                                  nameVon(controls[j], flaechen[j].text));
        }
    // Radio buttons lie inside their group box.
    for (QGroupBox* g : dlg->findChildren<QGroupBox*>())
        for (QRadioButton* r : dlg->findChildren<QRadioButton*>())
            if (r->geometry().intersects(g->geometry()) && !g->geometry().contains(r->geometry()))
                fehler << QStringLiteral("%1: radio %2 leaves its group").arg(name, r->text());
    return fehler;
}

// The dialog and every container inside it.
QStringList AllePruefen(QWidget* dlg)
{
    QStringList fehler = Pruefen(dlg);
    for (QWidget* w : dlg->findChildren<QWidget*>())
        if (w->isVisibleTo(dlg) && !w->isWindow()
            && (qobject_cast<QGroupBox*>(w) || qobject_cast<QDialogButtonBox*>(w)
                || w->metaObject() == &QWidget::staticMetaObject))
            fehler << Pruefen(w);
    return fehler;
}

void Bild(QWidget* dlg, const QString& datei)
{
    const QString ordner = QStringLiteral(KORVELIN_BINARY_DIR "/bildschirmfotos");
    QDir().mkpath(ordner);
    dlg->grab().save(ordner + QLatin1Char('/') + datei);
}

} // namespace

class DialogTexteTest : public QObject {
    Q_OBJECT

    // Shows the dialog, checks it in every state the setter puts it in,
    // and keeps a screenshot of the first state.
    void AlleZustaende(
        QWidget& dlg, const QString& datei, const std::vector<std::function<void()>>& zustaende)
    {
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QStringList fehler;
        for (size_t i = 0; i < zustaende.size(); ++i) {
            zustaende[i]();
            QCoreApplication::processEvents();
            if (i == 0)
                Bild(&dlg, datei);
            fehler << AllePruefen(&dlg);
        }
        fehler.removeDuplicates();
        for (const QString& f : fehler)
            qWarning("%s", qPrintable(f));
        QVERIFY2(fehler.isEmpty(), "texts that do not fit (listed above)");
    }

private slots:
    void InputDialog()
    {
        SkriptMeldungen m;
        DlgInput dlg(m);
        GueltigeEingabe(dlg);
        dlg.m_strTitel = "Pulstest";
        dlg.m_nBohrungen = 11;
        dlg.m_arrRatenZeit = { SchemaZeile(1, 100, 10), SchemaZeile(2, 20.1235f, 70.1235f),
            SchemaZeile(11, -12345.6f, 12345.6f), SchemaZeile(2, 20.1235f, 70.1235f), SchemaZeile(1, 1, 2),
            SchemaZeile(1, 1, 3), SchemaZeile(1, 1, 4), SchemaZeile(1, 1, 5) };
        auto setzen = [&](bool tage, const std::string& status) {
            return [&dlg, tage, status] {
                // The click sets the unit labels.
                dlg.Feld<QCheckBox>(DlgInputId::Tage)->setChecked(!tage);
                QTest::mouseClick(dlg.Feld<QCheckBox>(DlgInputId::Tage), Qt::LeftButton);
                dlg.Feld<QLabel>(DlgInputId::Status)->setText(QString::fromStdString(status));
                for (int id : { DlgInputId::Abstand1, DlgInputId::Endzeit, DlgInputId::Startdruck })
                    dlg.Feld<QLineEdit>(id)->setText(QStringLiteral("1234.56"));
            };
        };
        AlleZustaende(dlg, QStringLiteral("eingabe.png"),
            { setzen(false, "100.Zeile wurde geändert"), setzen(true, "100.Zeile ausgewählt") });
        dlg.reject();
    }

    void FaultDialog()
    {
        SkriptMeldungen m;
        DlgStoerung dlg(m);
        dlg.Daten() = StoerungDatenVon(2, 1, 1234.56f, 0.5f, { 1234.56f, 63 }, { 16, 33 });
        dlg.Daten().m_strStatus = "Der Winkel zwischen der 1.+ 2.Störung beträgt 90.00 Grad";
        AlleZustaende(dlg, QStringLiteral("stoerung.png"), { [] {} });
        dlg.reject();
    }

    void FurtherWellsDialog()
    {
        SkriptMeldungen m;
        DlgPulsbohrungen dlg(m);
        const float a[8] = { 1234.56f, 20000, 0.5f, 1, 2, 3, 4, 19999.9f };
        dlg.AbstaendeSetzen(a);
        AlleZustaende(dlg, QStringLiteral("pulsbohrungen.png"), { [] {} });
        dlg.reject();
    }

    void MeasuredValuesDialog()
    {
        SkriptMeldungen m;
        DlgMesswerte dlg(m);
        for (int i = 0; i < 12; ++i)
            dlg.m_arrMesswerte.push_back(Format("%10.3f   %18.3f  ", 9999.999 - i, 10000.0 - i));
        AlleZustaende(dlg, QStringLiteral("messwerte.png"), { [&] {
            dlg.findChild<QLabel*>(QStringLiteral("1039"))
                ->setText(QStringLiteral("1000000 Zeilen wurden eingelesen"));
        } });
        dlg.reject();
    }

    void GaugeImportDialog()
    {
        SkriptMeldungen m;
        DlgMesswerteImport dlg(m, false);
        AlleZustaende(dlg, QStringLiteral("messwerte-import.png"), { [] {} });
        dlg.reject();
    }

    void FitDialog()
    {
        SkriptMeldungen m;
        CKorvelinDoc doc(m);
        doc.OnNewDocument();
        {
            DlgAnpassung dlg(doc);
            AlleZustaende(dlg, QStringLiteral("anpassung-leer.png"), { [] {} });
            dlg.reject();
        }
        // With a result: four free parameters, from the model's pressures
        // with a trend.
        doc.m_fStartzeit = 0;
        doc.m_fEndzeit = 100;
        doc.m_fZeitschritt = 1;
        doc.m_fStartdruck = 100;
        doc.m_fMaechtigkeit = 10;
        doc.m_fPermeabilitaet = 80;
        doc.m_fPorositaet = 0.25f;
        doc.m_fDrucktrend = -0.01f;
        doc.m_fAbstand[0] = 100;
        doc.m_arrRatenZeit = { SchemaZeile(1, 100, 20), SchemaZeile(1, 0, 40), SchemaZeile(1, 100, 60),
            SchemaZeile(1, 0, 80) };
        const DruckModell wahr(doc);
        for (int i = 1; i <= 60; ++i)
            doc.m_arrMesswerte.push_back(
                Format("%10.3f   %18.3f  ", i * 1.6, wahr.Druck(static_cast<float>(i * 1.6))));
        doc.m_fPermeabilitaet = 100;
        doc.m_fPorositaet = 0.2f;
        doc.m_fDrucktrend = 0;
        doc.Berechnung();
        DlgAnpassung dlg(doc);
        SofortAusfuehrung sofort;
        dlg.SetzeAusfuehrung(&sofort);
        dlg.Ankreuzen({ "Permeabilitaet", "Porositaet", "Startdruck", "Drucktrend" });
        AlleZustaende(dlg, QStringLiteral("anpassung.png"), { [&] {
            dlg.OnAnpassen();
            QVERIFY(dlg.Ergebnis() != nullptr);
        } });
        dlg.reject();
    }

    void AboutDialog()
    {
        CAboutDlg dlg;
        AlleZustaende(dlg, QStringLiteral("info.png"), { [] {} });
        dlg.reject();
    }
};

QTEST_MAIN(DialogTexteTest)
#include "DialogTexteTest.moc"

// The input dialog driven as a user does: typing, leaving fields, clicking,
// answering the questions.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "dialogs/Schemaeditor.h"
#include "dialogs/qt/DlgInput.h"
#include "dialogs/qt/DlgMesswerte.h"
#include "dialogs/qt/DlgPulsbohrungen.h"
#include "dialogs/qt/QtInputDialog.h"
#include "platform/Format.h"
#include "support/SkriptMeldungen.h"
#include "support/Testdaten.h"

namespace {

// The tests below rely on this data: permeability 100, porosity 0.2, times in hours, an empty
// title, a first distance of 100 m and one schedule line for well 1 with rate 100 and time 10.
void Gueltig(DlgInputDaten& d)
{
    GueltigeEingabe(d);
}

// The editor's question is this sentence followed by the line in its formatted columns, not as it
// was typed.
const std::string kAnhaengen = "Soll diese Zeile angehängt werden?\n";

} // namespace

// Each test opens its own Fenster, so typed text, scripted answers and the change flag do not
// carry over from one to the next.
class DlgInputTest : public QObject {
    Q_OBJECT

    // A dialog on valid data, shown and active.
    struct Fenster {
        // Must be declared before dlg, which is constructed with a reference to it and is
        // destroyed first.
        SkriptMeldungen m;
        DlgInput dlg { m };
        explicit Fenster(const std::function<void(DlgInputDaten&)>& aendern = {})
        {
            Gueltig(dlg);
            // Called after the valid data is in place, so a test names only what differs. The
            // check is needed because calling an empty std::function throws.
            if (aendern)
                aendern(dlg);
        }
        // The result has to be checked: without an active window there is no focus widget, and Tab
        // and the focus comparisons would have nothing to work on.
        bool Zeigen()
        {
            dlg.show();
            dlg.activateWindow();
            return QTest::qWaitForWindowActive(&dlg);
        }
        QLineEdit* E(int id) { return dlg.Feld<QLineEdit>(id); }
        QString L(int id) { return dlg.Feld<QLabel>(id)->text(); }
        QListWidget* Liste() { return dlg.m_lbRatenZeit; }
        // Replaces the text of a field by typing, the focus left in it.
        void Tippen(int id, const QString& text)
        {
            QLineEdit* e = E(id);
            // Taking the focus makes the field that had it before run its leaving check at this
            // point, so a notice for that field must be scripted before Tippen is called.
            e->setFocus(Qt::MouseFocusReason);
            e->selectAll();
            // Deletes the old text explicitly. Typing an empty string sends no key, so without
            // this an empty entry would leave the old text standing.
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, text);
        }
        void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
        void Klick(int id) { QTest::mouseClick(dlg.Feld<QAbstractButton>(id), Qt::LeftButton); }
        // Types a schedule line and leaves the line field with Tab.
        void ZeileEingeben(int aktion, const QString& zeile)
        {
            // The four actions are consecutive button ids: 0 changes, 1 appends, 2 inserts and 3
            // deletes, so 2 presses button 1037. The action is chosen before typing because
            // leaving the line field carries it out.
            Klick(DlgInputId::ZeileAendern + aktion);
            Tippen(DlgInputId::Zeile, zeile);
            Tab();
        }
        void Markieren(int zeile)
        {
            // Mouse events of a list go to its viewport. The line must be scrolled into view, or
            // the centre of its rectangle lies outside and the click misses it.
            QListWidget* l = Liste();
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(zeile)).center());
        }
        QStringList Zeilen()
        {
            QStringList z;
            for (int i = 0; i < Liste()->count(); ++i)
                z << Liste()->item(i)->text();
            return z;
        }
    };

private slots:
    void TemplateInOrderWithIdsAndDialogUnits()
    {
        Fenster f;
        QVERIFY(f.Zeigen());
        QCOMPARE(f.dlg.windowTitle(), QStringLiteral("Dateneingabe zum Programm Korvelin"));
        const DialogEinheiten& de = f.dlg.Einheiten();
        // Sizes and positions are given in dialog units and converted by the dialog's own
        // Einheiten, so the comparison does not depend on the font of the machine.
        QCOMPARE(f.dlg.size(), de.Groesse(302, 277));
        QCOMPARE(f.E(1002)->geometry(), de.Rechteck(105, 40, 40, 14));
        QCOMPARE(f.E(1033)->geometry(), de.Rechteck(165, 190, 105, 14));
        QCOMPARE(f.Liste()->geometry(), de.Rechteck(165, 205, 105, 65));
        QCOMPARE(f.dlg.Feld<QPushButton>(1000)->geometry(), de.Rechteck(235, 5, 50, 14));
        QCOMPARE(f.dlg.Feld<QPushButton>(1000)->text(), QStringLiteral("OK"));
        QCOMPARE(f.dlg.Feld<QPushButton>(2)->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(f.dlg.Feld<QPushButton>(1023)->text(), QStringLiteral("Abstand zur Störung"));
        QCOMPARE(f.dlg.Feld<QPushButton>(1051)->text(), QStringLiteral("Weitere Pulsbohrungen"));
        QCOMPARE(f.dlg.Feld<QPushButton>(1048)->text(), QStringLiteral("Druckmeßwerte einlesen"));
        QCOMPARE(f.dlg.Feld<QCheckBox>(1016)->text(), QStringLiteral("Zeiteinheit Tage nicht Stunden"));
        QCOMPARE(f.dlg.Feld<QCheckBox>(1047)->text(), QStringLiteral("Ergebnisse im Detail"));
        QCOMPARE(f.dlg.Feld<QRadioButton>(1037)->text(), QStringLiteral("Zeile einfügen"));
        // Focus chain = template order (the cancel button is reached by Tab only).
        const int reihe[] = { 1001, 1016, 1047, 2, 1000, 1002, 1004, 1003, 1007, 1006, 1009, 1008, 1011, 1010,
            1013, 1012, 1015, 1014, 1021, 1022, 1045, 1042, 1033, 1034, 1023, 1051, 1048, 1035 };
        QWidget* w = f.dlg.Feld<QWidget>(reihe[0]);
        for (size_t i = 1; i < std::size(reihe); ++i) {
            w = w->nextInFocusChain();
            // Labels and other widgets that Tab does not stop at are part of Qt's focus chain too
            // and are skipped. The chain is a ring, so the search ends as long as one widget
            // accepts Tab.
            while (!(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), QString::number(reihe[i]));
        }
    }

    void StartShowsTheValues()
    {
        // The value has more digits than the field shows: six significant digits turn 123.456789
        // into "123.457". Index 2 of the distances belongs to the third well, which is field 1045.
        Fenster f([](DlgInputDaten& d) {
            d.m_fPermeabilitaet = 123.456789f;
            d.m_strTitel = "Versuch Ä";
            d.m_fAbstand[2] = 7.5f;
        });
        QVERIFY(f.Zeigen());
        QCOMPARE(f.E(1011)->text(), QStringLiteral("123.457"));
        QCOMPARE(f.E(1012)->text(), QStringLiteral("0.2"));
        QCOMPARE(f.E(1001)->text(), QStringLiteral("Versuch Ä"));
        QCOMPARE(f.E(1021)->text(), QStringLiteral("100"));
        QCOMPARE(f.E(1045)->text(), QStringLiteral("7.5"));
        QCOMPARE(f.L(1017), QStringLiteral("Endzeit (Stunden)"));
        QCOMPARE(f.L(1044), QStringLiteral("(m3/Tag)   (Stunden)"));
        QCOMPARE(f.L(1039), QString());
        QVERIFY(f.dlg.Feld<QRadioButton>(1035)->isChecked());
        QCOMPARE(f.Zeilen(), QStringList { QStringLiteral("    1           100             10") });
        QCOMPARE(QApplication::focusWidget(), f.E(1001));
        QCOMPARE(f.dlg.m_bGeaendert, 0);
        SKRIPT_ERLEDIGT(f.m);
    }

    void UnitSwitchChangesOnlyTheLabels()
    {
        Fenster f;
        QVERIFY(f.Zeigen());
        // 48 hours are two days, yet the field must still read 48 after the switch. The unit
        // changes the meaning of the number and does not convert it.
        f.Tippen(1004, "48");
        f.Klick(1016);
        QCOMPARE(f.L(1017), QStringLiteral("Endzeit (Tage)"));
        QCOMPARE(f.L(1018), QStringLiteral("Startzeit (Tage)"));
        QCOMPARE(f.L(1019), QStringLiteral("Zeitschritt (Tage)"));
        QCOMPARE(f.L(1020), QStringLiteral("Drucktrend (Bar/Tag)"));
        QCOMPARE(f.L(1044), QStringLiteral("(m3/Tag)    (TAGE)  "));
        QCOMPARE(f.E(1004)->text(), QStringLiteral("48"));
        f.Klick(1016);
        QCOMPARE(f.L(1020), QStringLiteral("Drucktrend (Bar/Stunde)"));
        QCOMPARE(f.E(1004)->text(), QStringLiteral("48"));
        SKRIPT_ERLEDIGT(f.m);
    }

    void EnterDoesNothingCancelLeavesWithoutChecks()
    {
        Fenster f([](DlgInputDaten& d) { d.m_fEndzeit = 0; }); // OK would refuse this
        QVERIFY(f.Zeigen());
        f.Tippen(1002, "5");
        // Return and the Enter key of the number pad are different keys in Qt, so both are tried.
        QTest::keyClick(f.E(1002), Qt::Key_Return);
        QTest::keyClick(f.E(1002), Qt::Key_Enter);
        QVERIFY(f.dlg.isVisible());
        // Zero is also the value of Rejected, so this alone would not show that the dialog is
        // still open; the visibility check before it does.
        QCOMPARE(f.dlg.result(), 0);
        f.Klick(2);
        QVERIFY(!f.dlg.isVisible());
        QCOMPARE(f.dlg.result(), int(QDialog::Rejected));

        Fenster g;
        QVERIFY(g.Zeigen());
        // The field holds no number when Escape is pressed. No notice is scripted, as leaving this
        // way must not check the fields.
        g.Tippen(1013, "abc");
        QTest::keyClick(g.E(1013), Qt::Key_Escape);
        QCOMPARE(g.dlg.result(), int(QDialog::Rejected));

        Fenster h;
        QVERIFY(h.Zeigen());
        h.dlg.close();
        QCOMPARE(h.dlg.result(), int(QDialog::Rejected));
        SKRIPT_ERLEDIGT(f.m);
        SKRIPT_ERLEDIGT(g.m);
        SKRIPT_ERLEDIGT(h.m);
    }

    void EnterOnAFocusedButtonPressesIt()
    {
        Fenster f;
        QVERIFY(f.Zeigen());
        // The counterpart to the previous test: Return is ignored in an edit field but works on a
        // button that has the focus.
        f.dlg.Feld<QPushButton>(1000)->setFocus();
        QTest::keyClick(f.dlg.Feld<QPushButton>(1000), Qt::Key_Return);
        QCOMPARE(f.dlg.result(), int(QDialog::Accepted));
        SKRIPT_ERLEDIGT(f.m);
    }

    void OkHandsBackTheValuesAsShown()
    {
        Fenster f;
        QVERIFY(f.Zeigen());
        f.Tippen(1011, "250.1234567");
        f.Tippen(1001, "Neuer Titel");
        // Ticks the box for detailed results, which comes back as 1 in m_bDetail after OK.
        f.Klick(1047);
        f.Klick(1000);
        QCOMPARE(f.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(f.dlg.m_fPermeabilitaet, 250.123f);
        QCOMPARE(f.dlg.m_strTitel, std::string("Neuer Titel"));
        QCOMPARE(f.dlg.m_bDetail, 1);
        QCOMPARE(f.dlg.m_arrRatenZeit.size(), size_t(1));
        SKRIPT_ERLEDIGT(f.m);
    }

    void RangeAndNumberMessagesFocusTheField()
    {
        Fenster f;
        QVERIFY(f.Zeigen());
        // Zero is a number, so leaving this field brings no notice although it is below 0.001.
        // Both fields are wrong at the first OK, but only the time step is reported and gets the
        // focus.
        f.Tippen(1006, "0");
        f.Tippen(1003, "abc");
        f.m.Hinweis("Bitte geben Sie im Feld \"Zeitschritt (Stunden)\" einen Wert von 0.001 bis 1000 ein.");
        f.Klick(1000);
        QVERIFY(f.dlg.isVisible());
        QCOMPARE(QApplication::focusWidget(), f.E(1006));
        // 1000 is the upper limit and is accepted, so the next OK gets as far as the start time.
        f.Tippen(1006, "1000");
        f.m.Hinweis("Bitte geben Sie im Feld \"Startzeit (Stunden)\" eine Zahl ein.");
        f.Klick(1000);
        QCOMPARE(QApplication::focusWidget(), f.E(1003));
        QCOMPARE(f.dlg.result(), 0);
        f.Tippen(1003, "0");
        // One above the largest number of wells, 11.
        f.Tippen(1002, "12");
        f.m.Hinweis("Bitte geben Sie im Feld \"Anzahl der Pulsbohrungen\" eine ganze Zahl von 1 bis 11 ein.");
        f.Klick(1000);
        QCOMPARE(QApplication::focusWidget(), f.E(1002));
        SKRIPT_ERLEDIGT(f.m);
    }

    // Leaving a field that holds no number tells it once, not on every
    // further focus change; OK tells it again.
    void NoNumberIsToldOnceOnFocusChanges()
    {
        Fenster f;
        QVERIFY(f.Zeigen());
        f.Tippen(1015, "x");
        f.m.Hinweis("Bitte geben Sie im Feld \"Störungsanzahl\" eine ganze Zahl ein.");
        f.Tab();
        // The notice puts the focus back into the field, so the next Tab leaves the same field
        // again.
        QCOMPARE(QApplication::focusWidget(), f.E(1015));
        f.Tab();
        f.E(1001)->setFocus(Qt::MouseFocusReason);
        f.E(1015)->setFocus(Qt::MouseFocusReason);
        f.Tab();
        // Checked before the next notice is scripted. Otherwise a repetition during the focus
        // changes could use up the entry meant for OK.
        QVERIFY(f.m.Erledigt());
        f.m.Hinweis("Bitte geben Sie im Feld \"Störungsanzahl\" eine ganze Zahl ein.");
        f.Klick(1000);
        QCOMPARE(f.dlg.result(), 0);
        // A changed text is told again.
        f.Tippen(1015, "y");
        // The text went from "x" to "y" without the field being left in between, so the notice is
        // due at the following Tab.
        f.m.Hinweis("Bitte geben Sie im Feld \"Störungsanzahl\" eine ganze Zahl ein.");
        f.Tab();
        SKRIPT_ERLEDIGT(f.m);
    }

    void OkChecksKeepTheDialogOpen()
    {
        Fenster f;
        QVERIFY(f.Zeigen());
        // The start time is 0 as well, and equal times are refused.
        f.Tippen(1004, "0");
        f.m.Hinweis("Die Endzeit muß größer als die Startzeit sein!");
        f.Klick(1000);
        QVERIFY(f.dlg.isVisible());
        f.Tippen(1004, "100");

        // Three wells, a fault, well 1 at 5 m: the fault count goes to 0.
        f.Tippen(1002, "3");
        f.Tippen(1015, "1");
        // 5 m is below the limit of 7 m, and with a fault present only one well would be allowed;
        // three are entered.
        f.Tippen(1021, "5");
        f.Tippen(1022, "50");
        f.Tippen(1045, "60");
        f.m.Hinweis("Mit Störungen kann nur eine Pulsbohrung gerechnet werden,\nwenn der Abstand einer "
                    "Bohrung von der "
                    "Störung kleiner 7 m ist.\nDie Störungsanzahl wird auf Null gesetzt");
        // The correction does not close the dialog. The user sees the fault count at 0 and has to
        // press OK again.
        f.Klick(1000);
        QCOMPARE(f.E(1015)->text(), QStringLiteral("0"));
        QCOMPARE(f.dlg.result(), 0);
        // OK again goes on: five wells need their distances.
        f.Tippen(1002, "5");
        // Three distances are filled in, so with five wells the fourth is the first one missing;
        // the fifth is not mentioned.
        f.m.Hinweis("Der Abstand der 4.Pulsbohrung muß größer Null sein!");
        f.Klick(1000);
        QCOMPARE(f.dlg.result(), 0);
        f.Tippen(1002, "3");
        // At one hour per step this makes 1000 points, twice what the graphic draws. The notice is
        // a warning only, and the same OK closes the dialog.
        f.Tippen(1004, "1000");
        f.m.Hinweis(
            "Die Grafik wird nur für 500 Punkte,d.h.bis 500 Stunden gezeichnet\nBitte erhöhen Sie die Dauer "
            "des Zeitschtittes");
        f.Klick(1000);
        QCOMPARE(f.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(f.dlg.m_fAbstand[0], 5.0f);
        QCOMPARE(f.dlg.m_nStoerungen, 0);
        SKRIPT_ERLEDIGT(f.m);
    }

    void EmptyScheduleIsRefused()
    {
        Fenster f([](DlgInputDaten& d) { d.m_arrRatenZeit.clear(); });
        QVERIFY(f.Zeigen());
        // All fields are valid here, so the empty list is the one thing left to refuse.
        f.m.Hinweis("Das Raten-Zeit-Schema ist nicht eingegeben");
        f.Klick(1000);
        QCOMPARE(f.dlg.result(), 0);
        SKRIPT_ERLEDIGT(f.m);
    }

    void ScheduleEditorExamples()
    {
        Fenster f([](DlgInputDaten& d) { d.m_arrRatenZeit.clear(); });
        QVERIFY(f.Zeigen());
        // The list is empty, and a schedule has to begin with well 1. The refused line does not
        // get into the list and no question is asked.
        f.m.Hinweis("Die Bohrung in der 1.Zeile muss 1 sein");
        f.ZeileEingeben(1, "2 100 10");
        QCOMPARE(f.Liste()->count(), 0);

        const QString z1 = QStringLiteral("    1           100             10");
        f.m.Frage(kAnhaengen + z1.toStdString(), true);
        f.ZeileEingeben(1, "1 100 10");
        QCOMPARE(f.Zeilen(), QStringList { z1 });
        QCOMPARE(f.L(1039), QStringLiteral("1.Zeile angehängt"));
        // The field now holds the formatted line instead of the typed "1 100 10".
        QCOMPARE(f.E(1033)->text(), z1);
        QCOMPARE(f.dlg.m_bGeaendert, 1);

        // Times must rise within a well, and the last line ends with 10, so 5 is too early.
        f.m.Hinweis("Die Zeit  5 muß größer 10  sein ");
        f.ZeileEingeben(1, "1 50 5");
        // Well 3 cannot follow directly after well 1.
        f.m.Hinweis("Die Bohrungen müssen aufsteigend sein ");
        f.ZeileEingeben(1, "3 50 5");
        f.m.Frage(kAnhaengen + "    1            50             20", true);
        f.ZeileEingeben(1, "1 50 20");
        f.m.Frage(kAnhaengen + "    1             0             30", true);
        f.ZeileEingeben(1, "1 0 30");
        QCOMPARE(f.Liste()->count(), 3);

        // Marking the second line shows it and moves on to the next control.
        f.Markieren(1);
        QCOMPARE(f.E(1033)->text(), QStringLiteral("    1            50             20"));
        QCOMPARE(f.L(1039), QStringLiteral("2.Zeile ausgewählt"));
        QCOMPARE(QApplication::focusWidget(), f.dlg.Feld<QWidget>(1023));

        f.m.Hinweis("Die Zeit  30 muß größer 35  sein ");
        f.ZeileEingeben(0, "1 50 35");
        f.m.Frage("Soll diese Zeile die markierte Zeile ersetzen?\n    1            75             25", true);
        f.ZeileEingeben(0, "1 75 25");
        QCOMPARE(f.Liste()->item(1)->text(), QStringLiteral("    1            75             25"));
        QCOMPARE(f.L(1039), QStringLiteral("2.Zeile wurde geändert"));
        QVERIFY(f.Liste()->selectedItems().isEmpty());
        // With no marked line a change does nothing.
        f.ZeileEingeben(0, "1 75 26");

        // No keeps the list and the status. The question names the marked
        // line, which goes, whatever the field holds.
        f.Markieren(2);
        f.m.Frage("Soll diese Zeile wirklich gelöscht werden?\n    1             0             30", false);
        f.ZeileEingeben(3, "1 0 25");
        QCOMPARE(f.Liste()->count(), 3);
        QCOMPARE(f.L(1039), QStringLiteral("3.Zeile ausgewählt"));
        // After No the line is still marked, so the deletion can be repeated without marking it
        // again.
        f.m.Frage("Soll diese Zeile wirklich gelöscht werden?\n    1             0             30", true);
        f.ZeileEingeben(3, "1 0 25");
        QCOMPARE(f.Liste()->count(), 2);
        QCOMPARE(f.Zeilen().last(), QStringLiteral("    1            75             25"));
        QCOMPARE(f.L(1039), QStringLiteral("3.Zeile gelöscht"));

        // Leaving the field again with "append" asks again.
        f.m.Frage(kAnhaengen + "    2           -40              5", false);
        // Time 5 is allowed although the line before has 25, because the times start afresh with a
        // new well. The negative rate is accepted too.
        f.ZeileEingeben(1, "2 -40 5");
        f.m.Frage(kAnhaengen + "    2           -40              5", true);
        // The declined line is still in the field and append is still chosen, so entering and
        // leaving the field is enough to be asked again.
        f.E(1033)->setFocus(Qt::MouseFocusReason);
        f.Tab();
        QCOMPARE(f.Liste()->count(), 3);

        f.m.Hinweis("Die Zeile enthält zu wenig Daten");
        f.ZeileEingeben(1, "");
        f.m.Hinweis("Die Zeit darf nicht negativ sein!");
        f.ZeileEingeben(1, "2 1 -1");

        f.Klick(1000);
        QCOMPARE(f.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(f.dlg.m_arrRatenZeit,
            (std::vector<std::string> { z1.toStdString(), "    1            75             25",
                "    2           -40              5" }));
        SKRIPT_ERLEDIGT(f.m);
    }

    // A refused field earlier in the exchange does not make the line action
    // work on an old line.
    // A long schedule from a document: the list shows its lines as they are,
    // and marking, changing, deleting, inserting and appending touch only
    // the line they name.
    void LongScheduleKeepsItsLinesThroughTheActions()
    {
        // Serves as the expected list: each action below is repeated on it by hand and the two are
        // compared in full. The dialog gets its own copy when the data is set up.
        std::vector<std::string> zeilen;
        for (int i = 0; i < 5000; ++i)
            zeilen.push_back(Format("1 %d %d", 100 - i % 7, i + 1));
        Fenster f([&](DlgInputDaten& d) { d.m_arrRatenZeit = zeilen; });
        QVERIFY(f.Zeigen());
        auto gleich = [&] {
            const QStringList z = f.Zeilen();
            // The sizes are compared first, so that the loop can use one index for both lists.
            if (z.size() != static_cast<int>(zeilen.size()))
                return false;
            for (int i = 0; i < z.size(); ++i)
                if (z[i].toStdString() != zeilen[static_cast<size_t>(i)])
                    return false;
            return true;
        };
        QVERIFY(gleich());
        QListWidget* l = f.Liste();
        // Pins the row height to the font height plus two pixels.
        QCOMPARE(l->visualItemRect(l->item(0)).height(), l->fontMetrics().height() + 2);
        auto markieren = [&](int zeile) {
            // With 5000 lines most are out of view, and Markieren can hit a line only where it is
            // visible.
            l->scrollToItem(l->item(zeile));
            f.Markieren(zeile);
        };

        markieren(2500);
        QCOMPARE(f.E(1033)->text(), QStringLiteral("1 99 2501"));
        QCOMPARE(f.L(1039), QStringLiteral("2501.Zeile ausgewählt"));
        // 2501.5 fits between the neighbours at 2500 and 2502. The replaced line gets the column
        // format, while the others keep their short form from the document.
        f.m.Frage("Soll diese Zeile die markierte Zeile ersetzen?\n" + SchemaZeile(1, 50, 2501.5f), true);
        f.ZeileEingeben(0, "1 50 2501.5");
        zeilen[2500] = SchemaZeile(1, 50, 2501.5f);
        QVERIFY(gleich());
        QVERIFY(l->selectedItems().isEmpty());

        markieren(10);
        f.m.Frage("Soll diese Zeile wirklich gelöscht werden?\n1 97 11", true);
        // The typed text only has to be a readable line; what goes is the marked line "1 97 11".
        f.ZeileEingeben(3, "1 0 1");
        zeilen.erase(zeilen.begin() + 10);
        QVERIFY(gleich());
        QCOMPARE(f.L(1039), QStringLiteral("11.Zeile gelöscht"));

        // One line has been deleted further up, so row 20 now has the time 22 and the row before
        // it 21. The inserted 21.5 lies between them.
        markieren(20);
        f.m.Frage(
            "Soll diese Zeile vor der markarkierten eingefügt werden?\n" + SchemaZeile(1, 7, 21.5f), true);
        f.ZeileEingeben(2, "1 7 21.5");
        zeilen.insert(zeilen.begin() + 20, SchemaZeile(1, 7, 21.5f));
        QVERIFY(gleich());
        QCOMPARE(l->selectedItems().size(), 1);
        // The mark stays with its line, which the insertion has pushed from row 20 to 21.
        QCOMPARE(l->row(l->selectedItems().front()), 21);

        // Appending goes to the end whatever is marked, and leaves the mark in place. Time 1 is
        // valid because well 2 begins here.
        f.m.Frage(kAnhaengen + SchemaZeile(2, -5, 1), true);
        f.ZeileEingeben(1, "2 -5 1");
        zeilen.push_back(SchemaZeile(2, -5, 1));
        QVERIFY(gleich());
        QCOMPARE(l->selectedItems().size(), 1);

        f.Klick(1000);
        QCOMPARE(f.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(f.dlg.m_arrRatenZeit, zeilen);
        SKRIPT_ERLEDIGT(f.m);
    }

    void LineActionUsesTheTypedLineAfterARefusedField()
    {
        Fenster f;
        QVERIFY(f.Zeigen());
        f.Tippen(1003, "abc");
        // The script is in order: first the refusal of the start time, then the question about the
        // line. The bad field does not stop the action, but the focus ends up in it.
        f.m.Hinweis("Bitte geben Sie im Feld \"Startzeit (Stunden)\" eine Zahl ein.")
            .Frage(kAnhaengen + "    1            50             20", true);
        f.ZeileEingeben(1, "1 50 20");
        QCOMPARE(f.Liste()->count(), 2);
        QCOMPARE(QApplication::focusWidget(), f.E(1003));
        SKRIPT_ERLEDIGT(f.m);
    }

    void InconsistentStoredScheduleBlocksOk()
    {
        // The last line lacks its time. It is shown as stored, and OK names it by number and text
        // instead of dropping it.
        Fenster f([](DlgInputDaten& d) { d.m_arrRatenZeit = { "1 100 10", "1 50 20", "1 0 15", "2 1" }; });
        QVERIFY(f.Zeigen());
        QCOMPARE(f.Zeilen(), (QStringList { "1 100 10", "1 50 20", "1 0 15", "2 1" }));
        f.m.Hinweis("Zu wenig Werte in der 4.Zeile 2 1");
        f.Klick(1000);
        QCOMPARE(f.dlg.result(), 0);
        // The marked line's text is too short to leave the field with; any
        // valid line in the field deletes the marked one.
        f.Markieren(3);
        // Two notices are expected in this order: first about the text in the line field, then
        // about the fourth line of the list.
        f.m.Hinweis("Die Zeile enthält zu wenig Daten").Hinweis("Zu wenig Werte in der 4.Zeile 2 1");
        f.Klick(1038);
        f.E(1033)->setFocus(Qt::MouseFocusReason);
        f.Tab();
        f.m.Frage("Soll diese Zeile wirklich gelöscht werden?\n2 1", true);
        // A line that could not be appended here is good enough for deleting, since the text is
        // checked for its form and the marked line is what goes.
        f.ZeileEingeben(3, "9 9 9");
        QCOMPARE(f.Liste()->count(), 3);
        // 15 is compared with the well's first time only.
        f.Klick(1000);
        QCOMPARE(f.dlg.result(), int(QDialog::Accepted));
        SKRIPT_ERLEDIGT(f.m);
    }

    // The document's side: OK hands the values back, Cancel leaves them.
    void InputDialogForTheDocument()
    {
        SkriptMeldungen m;
        QtInputDialog eingabe(m);
        DlgInputDaten d;
        Gueltig(d);
        // Takes the place of the modal display, which would block the test. It gets the finished
        // dialog, acts as the user and returns the result that DoModal turns into true or false.
        eingabe.m_zeigen = [](DlgInput& dlg) {
            dlg.show();
            dlg.Feld<QLineEdit>(1011)->setText("777");
            dlg.Feld<QLineEdit>(1001)->setText("abgebrochen");
            dlg.Feld<QCheckBox>(1016)->click();
            QTest::mouseClick(dlg.Feld<QPushButton>(2), Qt::LeftButton);
            return dlg.result();
        };
        // The texts and the unit box were changed in the dialog before Cancel, so the three checks
        // below show that none of it reached the caller's data.
        QVERIFY(!eingabe.DoModal(d));
        QCOMPARE(d.m_fPermeabilitaet, 100.0f);
        QCOMPARE(d.m_strTitel, std::string());
        QCOMPARE(d.m_bTage, 0);

        eingabe.m_zeigen = [](DlgInput& dlg) {
            dlg.show();
            dlg.Feld<QLineEdit>(1011)->setText("777");
            QTest::mouseClick(dlg.Feld<QPushButton>(1000), Qt::LeftButton);
            return dlg.result();
        };
        QVERIFY(eingabe.DoModal(d));
        QCOMPARE(d.m_fPermeabilitaet, 777.0f);
        // The schedule was not touched and has to come back complete along with the changed value.
        QCOMPARE(d.m_arrRatenZeit.size(), size_t(1));
        SKRIPT_ERLEDIGT(m);
    }

    void FurtherWellsDialog()
    {
        // Index 10 is the eleventh well, shown in field 1059. The fields count up from 1052 for
        // index 3, the fourth well.
        Fenster f([](DlgInputDaten& d) { d.m_fAbstand[10] = 11; });
        QVERIFY(f.Zeigen());
        bool gezeigt = false;
        f.dlg.m_modalZeigen = [&](QDialog& d) {
            // A cast to a reference throws if the button opened a different dialog, so a wrong
            // type cannot pass unnoticed.
            auto& p = dynamic_cast<DlgPulsbohrungen&>(d);
            p.show();
            gezeigt = true;
            // QCOMPARE leaves its function with a plain return, which a lambda returning a value
            // does not allow. The inner lambda returns nothing; after a failure the outer one
            // continues and still closes the dialog.
            [&] {
                QCOMPARE(p.windowTitle(), QStringLiteral("Eingabedialog für weitere Pulsbohrungen"));
                QCOMPARE(p.Feld<QLineEdit>(1059)->text(), QStringLiteral("11"));
                QCOMPARE(p.Feld<QLineEdit>(1052)->text(), QStringLiteral("0"));
            }();
            p.Feld<QLineEdit>(1052)->setText("20000.5");
            f.m.Hinweis(
                "Bitte geben Sie im Feld \"Abstand zur 4.Pulsbohrung (m)\" einen Wert von 0 bis 20000 ein.");
            QTest::mouseClick(p.Feld<QPushButton>(1000), Qt::LeftButton);
            [&] { QCOMPARE(p.result(), 0); }();
            // 20000 is the upper limit and counts as valid, so the next OK gets as far as the
            // ninth well.
            p.Feld<QLineEdit>(1052)->setText("20000");
            p.Feld<QLineEdit>(1057)->setText("-1");
            f.m.Hinweis(
                "Bitte geben Sie im Feld \"Abstand zur 9.Pulsbohrung (m)\" einen Wert von 0 bis 20000 ein.");
            QTest::mouseClick(p.Feld<QPushButton>(1000), Qt::LeftButton);
            p.Feld<QLineEdit>(1057)->setText("0");
            QTest::mouseClick(p.Feld<QPushButton>(1000), Qt::LeftButton);
            return p.result();
        };
        f.Klick(1051);
        // Without this the test would pass over the checks inside the hook if the button had not
        // opened the dialog.
        QVERIFY(gezeigt);
        QCOMPARE(f.dlg.m_fAbstand[3], 20000.0f);
        QCOMPARE(f.dlg.m_fAbstand[10], 11.0f);
        QCOMPARE(f.dlg.m_bGeaendert, 1);

        // OK without a change sets the flag back.
        f.dlg.m_modalZeigen = [&](QDialog& d) {
            d.show();
            QTest::mouseClick(d.findChild<QPushButton*>("1000"), Qt::LeftButton);
            return d.result();
        };
        f.Klick(1051);
        // The flag was 1 from the first visit, so the second OK did not just leave it alone but
        // set it to 0.
        QCOMPARE(f.dlg.m_bGeaendert, 0);
        SKRIPT_ERLEDIGT(f.m);
    }

    void MeasuredValuesDialog()
    {
        Fenster f([](DlgInputDaten& d) { d.m_arrMesswerte = { "alt" }; });
        QVERIFY(f.Zeigen());
        f.dlg.m_modalZeigen = [&](QDialog& d) {
            // Inside this hook m is the dialog with the measured values, while f.m remains the
            // scripted messages.
            auto& m = dynamic_cast<DlgMesswerte&>(d);
            m.show();
            [&] { QCOMPARE(m.m_lbMesswerte->count(), 1); }();
            // Empties the list in this dialog; the input dialog's values are compared after OK has
            // closed it.
            QTest::mouseClick(m.Feld<QPushButton>(1050), Qt::LeftButton);
            [&] {
                QCOMPARE(m.m_lbMesswerte->count(), 0);
                QCOMPARE(m.Feld<QLabel>(1039)->text(), QStringLiteral(" "));
            }();
            QTest::mouseClick(m.Feld<QPushButton>(1000), Qt::LeftButton);
            return m.result();
        };
        f.Klick(1048);
        QVERIFY(f.dlg.m_arrMesswerte.empty());
        QCOMPARE(f.dlg.m_bGeaendert, 1);
        SKRIPT_ERLEDIGT(f.m);
    }

    // The real fault dialog: OK without a change after a schedule edit
    // leaves the change flag at 0.
    void FaultDialogOkWithoutChange()
    {
        Fenster f;
        QVERIFY(f.Zeigen());
        f.m.Frage(kAnhaengen + "    1            50             20", true);
        f.ZeileEingeben(1, "1 50 20");
        QCOMPARE(f.dlg.m_bGeaendert, 1);
        // Changed on the input dialog without leaving the field. The fault dialog must show 42, so
        // the typed value has to be taken over before it opens.
        f.Tippen(1021, "42");
        QString gezeigt;
        f.dlg.m_modalZeigen = [&](QDialog& d) {
            d.show();
            gezeigt = d.findChild<QLineEdit*>("1021")->text();
            QTest::mouseClick(d.findChild<QPushButton*>("1000"), Qt::LeftButton);
            return d.result();
        };
        f.Klick(1023);
        QCOMPARE(gezeigt, QStringLiteral("42"));
        // The schedule edit had set the flag to 1; OK in the fault dialog without a change
        // replaces that with 0.
        QCOMPARE(f.dlg.m_bGeaendert, 0);
        QCOMPARE(f.dlg.m_fAbstand1, 42.0f);
        SKRIPT_ERLEDIGT(f.m);
    }

    void FaultDialogResult()
    {
        Fenster f([](DlgInputDaten& d) { d.m_nStoerungen = 1; });
        QVERIFY(f.Zeigen());
        f.Tippen(1021, "50");
        StoerungDaten gesehen;
        // Replaces the whole fault dialog and works directly on its data. The copy is taken before
        // the changes, so it shows what the input dialog handed in.
        f.dlg.m_stoerungZeigen = [&](StoerungDaten& s) {
            gesehen = s;
            s.m_fAbstandMess[0] = 10;
            s.m_fAbstandPuls[0] = 20;
            return true;
        };
        f.Klick(1023);
        QCOMPARE(gesehen.m_fAbstand1, 50.0f);
        QCOMPARE(gesehen.m_nStoerungen, 1);
        QCOMPARE(gesehen.m_nBohrungen, 1);
        QCOMPARE(f.dlg.m_fAbstandPuls[0], 20.0f);
        QCOMPARE(f.dlg.m_bGeaendert, 1);

        // Cancel after a failed check: the fault count goes to 0.
        f.dlg.m_stoerungZeigen = [&](StoerungDaten& s) {
            // Cancel together with the error mark. Plain false would be an ordinary Cancel; the
            // mark is what brings the notice and sets the fault count to 0.
            s.m_bFehler = 1;
            return false;
        };
        f.m.Hinweis("Fehler bei den Abständen zur Störung.\nDie Anzahl der Störungen wird 0 gesetzt.");
        f.Klick(1023);
        QCOMPARE(f.E(1015)->text(), QStringLiteral("0"));
        // The distance accepted on the first visit survives the cancelled second one; only the
        // fault count is changed.
        QCOMPARE(f.dlg.m_fAbstandPuls[0], 20.0f);
        SKRIPT_ERLEDIGT(f.m);
    }
};

QTEST_MAIN(DlgInputTest)
#include "DlgInputTest.moc"

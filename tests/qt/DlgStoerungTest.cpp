// The fault dialog driven as a user does: typing, leaving fields, the buttons
// and keys, with the messages recorded instead of shown.
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <string>
#include <vector>

#include "core/CKorvelinDoc.h"
#include "dialogs/qt/DlgInput.h"
#include "dialogs/qt/QtInputDialog.h"
#include "faults/qt/DlgStoerung.h"
#include "platform/DisplayList.h"
#include "platform/qt/DialogEinheiten.h"
#include "support/Testdaten.h"

namespace {

class Aufzeichnung : public Messages {
public:
    void Notice(const std::string& text) override { texte.push_back(text); }
    bool Question(const std::string& text) override
    {
        texte.push_back(text);
        unerwartet.push_back(text);
        return false;
    }
    std::vector<std::string> texte;
    std::vector<std::string> unerwartet;
};

// Each notice as a real message box over the active dialog, shown and closed
// again without waiting on it: the dialog beneath repaints and loses the
// focus, as it does while a modal box is open.
class Meldungsfenster : public Aufzeichnung {
public:
    void Notice(const std::string& text) override
    {
        texte.push_back(text);
        QMessageBox box(QMessageBox::Information, QStringLiteral("Korvelin"), QString::fromStdString(text),
            QMessageBox::Ok, QApplication::activeModalWidget());
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        if (QWidget* unten = box.parentWidget())
            unten->repaint();
        QCoreApplication::processEvents();
        box.close();
        QCoreApplication::processEvents();
    }
};

QStringList Liste(const std::vector<std::string>& v)
{
    QStringList l;
    for (const std::string& s : v)
        l << QString::fromStdString(s);
    return l;
}

StoerungDaten Daten(
    int n, int N, float r1, float r2, std::initializer_list<float> puls, std::initializer_list<float> mess)
{
    return StoerungDatenVon(n, N, r1, r2, puls, mess);
}

} // namespace

class DlgStoerungTest : public QObject {
    Q_OBJECT

    Aufzeichnung meldungen;
    std::unique_ptr<DlgStoerung> dlg;

    QLineEdit* Edit(const char* id) const { return dlg->findChild<QLineEdit*>(QString::fromLatin1(id)); }
    QPushButton* Knopf(const char* id) const { return dlg->findChild<QPushButton*>(QString::fromLatin1(id)); }
    QLabel* Label(const QString& text) const
    {
        for (QLabel* l : dlg->findChildren<QLabel*>())
            if (l->text() == text)
                return l;
        return nullptr;
    }

    void Zeigen(const StoerungDaten& d)
    {
        dlg->Daten() = d;
        dlg->show();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    }

    // Replaces a field's text as typed, then leaves it with Tab.
    void Tippen(const char* id, const QString& text)
    {
        QLineEdit* e = Edit(id);
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }

    QImage Bild() { return dlg->grab().toImage(); }
    static bool Schwarz(const QImage& b, int x, int y) { return qGray(b.pixel(x, y)) < 60; }

private slots:
    void init()
    {
        meldungen = Aufzeichnung();
        dlg = std::make_unique<DlgStoerung>(meldungen);
    }
    void cleanup()
    {
        QCOMPARE(Liste(meldungen.unerwartet), QStringList());
        dlg.reset();
    }

    void TemplateControlsInTabOrder()
    {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Abstände zu den Störungen"));
        const QStringList ordnung = { "1021", "1022", "1015", "2", "1000", "1025", "1029", "1026", "1030",
            "1027", "1031", "1028", "1032", "1060" };
        Zeigen(Daten(0, 1, 50, 0, {}, {}));
        QWidget* w = Edit("1021");
        QStringList gefunden;
        for (int i = 0; i < ordnung.size(); ++i) {
            gefunden << w->objectName();
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus || !w->isVisible())
                w = w->nextInFocusChain();
        }
        QCOMPARE(gefunden, ordnung);
        QCOMPARE(Knopf("2")->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(Knopf("1000")->text(), QStringLiteral("OK"));
        QCOMPARE(Knopf("1060")->text(), QStringLiteral("Grafik aktualisieren"));
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            QVERIFY(!b->isDefault() && !b->autoDefault());
        QVERIFY(dlg->findChild<QLabel*>(QStringLiteral("1061")));
    }

    void SizesFromDialogUnits()
    {
        const DialogEinheiten du(dlg->font());
        QCOMPARE(dlg->size(), du.Groesse(257, 236));
        QCOMPARE(Edit("1029")->geometry(), du.Rechteck(170, 45, 40, 14));
        QCOMPARE(Knopf("1060")->geometry(), du.Rechteck(175, 140, 70, 14));
        // The lower part is left to the sketch: only the status line lies
        // below the well labels' row.
        const int skizzeOben = static_cast<int>(0.68 * dlg->height());
        for (QWidget* w : dlg->findChildren<QWidget*>())
            if (w->parentWidget() == dlg.get() && w->objectName() != QStringLiteral("1061"))
                QVERIFY2(w->geometry().bottom() < skizzeOben, qPrintable(w->objectName()));
    }

    void LegendLettersRightOfTheirLabels()
    {
        Zeigen(Daten(0, 1, 50, 0, {}, {}));
        const int y = static_cast<int>(0.6 * dlg->height());
        for (auto [text, x] : { std::pair { QStringLiteral("PulsBohrung"), 80 },
                 std::pair { QStringLiteral("Messbohrung"), 190 } }) {
            QLabel* l = Label(text);
            QVERIFY(l);
            const int ende = l->x() + QFontMetrics(l->font()).horizontalAdvance(text);
            QVERIFY2(ende < x, qPrintable(text));
            QVERIFY(y >= l->y() - 2 && y <= l->geometry().bottom());
        }
    }

    void ShowsAndTakesTypedValues()
    {
        Zeigen(Daten(1, 1, 50, 0, { 60.5f }, { 10 }));
        QCOMPARE(Edit("1015")->text(), QStringLiteral("1"));
        QCOMPARE(Edit("1025")->text(), QStringLiteral("60.5"));
        QCOMPARE(Edit("1029")->text(), QStringLiteral("10"));
        QCOMPARE(Edit("1021")->text(), QStringLiteral("50"));
        QCOMPARE(Edit("1022")->text(), QStringLiteral("0"));
        Tippen("1025", "30");
        Tippen("1029", "12.25");
        QTest::mouseClick(Knopf("1000"), Qt::LeftButton);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->Daten().m_fAbstandPuls[0], 30.0f);
        QCOMPARE(dlg->Daten().m_fAbstandMess[0], 12.25f);
        QCOMPARE(dlg->Daten().m_bFehler, 0);
        QCOMPARE(Liste(meldungen.texte), QStringList());
    }

    void CorrectionsReachTheCaller()
    {
        Zeigen(Daten(3, 1, 50, 0, { 40, 60.1f, 60.05f }, { 10, 20, 90 }));
        QTest::mouseClick(Knopf("1000"), Qt::LeftButton);
        QCOMPARE(Liste(meldungen.texte),
            QStringList({ "Der Abstand der Pulsbohrung von der 2.Störung wurde auf 60 korrogiert",
                "Der Abstand der Pulsbohrung von der 3.Störung wurde auf 60 korrigiert" }));
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->Daten().m_fAbstandPuls[1], 60.0f);
        QCOMPARE(dlg->Daten().m_fAbstandPuls[2], 60.0f);
    }

    void RejectedCheckKeepsTheDialogOpen()
    {
        Zeigen(Daten(1, 1, 50, 0, { 60 }, { 10 }));
        QTest::mouseClick(Knopf("1000"), Qt::LeftButton);
        QCOMPARE(Liste(meldungen.texte),
            QStringList({ "Die Abstandsdifferenz zur 1.Störung 50 > Bohrungsabstand 50" }));
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->Daten().m_bFehler, 1);
        // Cancel still leaves, and the caller sees the failed check.
        QTest::mouseClick(Knopf("2"), Qt::LeftButton);
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(dlg->Daten().m_bFehler, 1);
    }

    void TwoWellsNeedAMeasuringWell()
    {
        Zeigen(Daten(0, 2, 100, 200, {}, {}));
        QTest::mouseClick(Knopf("1000"), Qt::LeftButton);
        QCOMPARE(Liste(meldungen.texte),
            QStringList({ "Bei 2 Bohrungen muß eine Bohrung Meßbohrung sein,\n"
                          "d.h.der Bohrungsabstand dieser Pulsbohrung muß < 7 m sein" }));
        QVERIFY(dlg->isVisible());
    }

    void MoreThanTwoWellsCloseWithoutFaults()
    {
        Zeigen(Daten(2, 3, 50, 60, { 20, 30 }, { 10, 20 }));
        QTest::mouseClick(Knopf("1000"), Qt::LeftButton);
        QCOMPARE(Liste(meldungen.texte),
            QStringList({ "Bei mehr als zwei Bohrungen dürfen keine Störungen gewählt werden\n"
                          "Die Stoerungszahl wird auf Null gesetzt!" }));
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->Daten().m_nStoerungen, 0);
        QCOMPARE(Edit("1015")->text(), QStringLiteral("0"));
    }

    void CancelEscapeAndCloseBoxDoNoChecks()
    {
        for (int weg = 0; weg < 3; ++weg) {
            init();
            Zeigen(Daten(1, 1, 50, 0, { 60 }, { 10 }));
            Tippen("1025", "abc");
            if (weg == 0)
                QTest::mouseClick(Knopf("2"), Qt::LeftButton);
            else if (weg == 1)
                QTest::keyClick(Edit("1029"), Qt::Key_Escape);
            else
                dlg->close();
            QCOMPARE(dlg->result(), int(QDialog::Rejected));
            QVERIFY(!dlg->isVisible());
            QCOMPARE(Liste(meldungen.texte), QStringList());
        }
    }

    void EnterInAFieldDoesNothing()
    {
        Zeigen(Daten(1, 1, 50, 0, { 60 }, { 10 }));
        for (const char* id : { "1015", "1025", "1032", "1021", "1022" }) {
            Edit(id)->setFocus();
            QTest::keyClick(Edit(id), Qt::Key_Return);
            QTest::keyClick(Edit(id), Qt::Key_Enter, Qt::KeypadModifier);
        }
        QVERIFY(dlg->isVisible());
        QCOMPARE(Liste(meldungen.texte), QStringList());
        // Enter on a focused push button presses it.
        Knopf("1060")->setFocus();
        QTest::keyClick(Knopf("1060"), Qt::Key_Return);
        QCOMPARE(Liste(meldungen.texte),
            QStringList({ "Die Abstandsdifferenz zur 1.Störung 50 > Bohrungsabstand 50" }));
        QVERIFY(dlg->isVisible());
    }

    void RefreshChecksWritesBackAndShowsTheAngle()
    {
        Zeigen(Daten(2, 1, 50, 0, { 56, 20 }, { 16, 33 }));
        Tippen("1026", "63");
        QTest::mouseClick(Knopf("1060"), Qt::LeftButton);
        const QString winkel = QStringLiteral("Der Winkel zwischen der 1.+ 2.Störung beträgt 90.00 Grad");
        QCOMPARE(Liste(meldungen.texte), QStringList({ winkel }));
        QCOMPARE(dlg->findChild<QLabel*>(QStringLiteral("1061"))->text(), winkel);
        QVERIFY(dlg->isVisible());

        // Corrections show in the fields at once.
        meldungen.texte.clear();
        Tippen("1015", "3");
        Tippen("1026", "60.1");
        Tippen("1027", "60.05");
        Tippen("1030", "20");
        Tippen("1031", "90");
        Tippen("1025", "40");
        Tippen("1029", "10");
        QTest::mouseClick(Knopf("1060"), Qt::LeftButton);
        QCOMPARE(meldungen.texte.size(), size_t(2));
        QCOMPARE(Edit("1026")->text(), QStringLiteral("60"));
        QCOMPARE(Edit("1027")->text(), QStringLiteral("60"));
        QCOMPARE(dlg->findChild<QLabel*>(QStringLiteral("1061"))->text(), QStringLiteral(" "));
    }

    void TextThatIsNoNumberIsReportedOnceByTheNextAction()
    {
        Zeigen(Daten(1, 1, 50, 0, { 30 }, { 10 }));
        Tippen("1025", "3x");
        Tippen("1029", "12");
        for (int i = 0; i < 3; ++i) {
            Edit("1021")->setFocus(Qt::TabFocusReason);
            Edit("1025")->setFocus(Qt::TabFocusReason);
            dlg->repaint();
            QCoreApplication::processEvents();
        }
        QCOMPARE(Liste(meldungen.texte), QStringList());
        // Painting took what reads and kept the last good value of the rest.
        QCOMPARE(dlg->Daten().m_fAbstandMess[0], 12.0f);
        QCOMPARE(dlg->Daten().m_fAbstandPuls[0], 30.0f);

        QTest::mouseClick(Knopf("1060"), Qt::LeftButton);
        QCOMPARE(meldungen.texte.size(), size_t(1));
        QVERIFY(
            QString::fromStdString(meldungen.texte[0]).contains(QStringLiteral("Pulsbohrung von 1.Störung")));
        QCOMPARE(QApplication::focusWidget(), Edit("1025"));
        QCOMPARE(Edit("1025")->text(), QStringLiteral("3x"));
        dlg->repaint();
        QCoreApplication::processEvents();
        QCOMPARE(meldungen.texte.size(), size_t(1));

        QTest::mouseClick(Knopf("1000"), Qt::LeftButton);
        QCOMPARE(meldungen.texte.size(), size_t(2));
        QVERIFY(dlg->isVisible());

        Tippen("1025", "40");
        QTest::mouseClick(Knopf("1000"), Qt::LeftButton);
        QCOMPARE(meldungen.texte.size(), size_t(2));
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->Daten().m_fAbstandPuls[0], 40.0f);
    }

    void CorrectionsStayInTheFieldsWhileMessagesAreShown_data()
    {
        QTest::addColumn<int>("stoerungen");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("korrigiert");
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<QStringList>("beiOk");
        const QStringList zwei_drei
            = { "Der Abstand der Pulsbohrung von der 2.Störung wurde auf 60 korrogiert",
                  "Der Abstand der Pulsbohrung von der 3.Störung wurde auf 60 korrigiert" };
        QTest::newRow("three faults: pulse well to fault 2") << 3 << "1026"
                                                             << "60.1"
                                                             << "60" << zwei_drei << zwei_drei;
        // On OK the corrected rectangle is exact: the pulse well's distance
        // stays as it is, and a correction to the value already there is
        // not announced.
        QTest::newRow("four faults: observation well to fault 4") << 4 << "1032"
                                                                  << "50"
                                                                  << "50.6"
                                                                  << zwei_drei
                + QStringList { "Der Abstand der Messbohrung zur 4.Störung\nwurde von 50 nach 50.6 "
                                "korrigiert" } << zwei_drei;
    }

    void CorrectionsStayInTheFieldsWhileMessagesAreShown()
    {
        QFETCH(int, stoerungen);
        QFETCH(QString, feld);
        QFETCH(QString, getippt);
        QFETCH(QString, korrigiert);
        QFETCH(QStringList, texte);
        QFETCH(QStringList, beiOk);
        Meldungsfenster fenster;
        dlg = std::make_unique<DlgStoerung>(fenster);
        // A rectangle with p2 + p4 - m2 - m4 = 0.6 for four faults.
        Zeigen(Daten(stoerungen, 1, 50, 0, { 40, 60, 60, 10.6f }, { 10, 20, 90, 50 }));
        Tippen(qPrintable(feld), getippt);
        QTest::mouseClick(Knopf("1060"), Qt::LeftButton);
        QCOMPARE(Liste(fenster.texte), texte);
        QCOMPARE(Edit(qPrintable(feld))->text(), korrigiert);
        QVERIFY(dlg->isVisible());

        fenster.texte.clear();
        QTest::mouseClick(Knopf("1000"), Qt::LeftButton);
        QCOMPARE(Liste(fenster.texte), beiOk);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(Edit(qPrintable(feld))->text(), korrigiert);
        const StoerungDaten& d = dlg->Daten();
        QCOMPARE(stoerungen == 3 ? d.m_fAbstandPuls[1] : d.m_fAbstandMess[3], korrigiert.toFloat());
        QCOMPARE(Liste(fenster.unerwartet), QStringList());
    }

    // The whole way of a correction: the fault dialog from the input dialog,
    // reopened, the input dialog's OK, the document and the saved file.
    void CorrectionReachesTheSavedFile()
    {
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        auto speichern = [&](const QString& getippt, const QString& name, QStringList& gesehen) {
            Meldungsfenster fenster;
            CKorvelinDoc doc(fenster);
            doc.OnNewDocument();
            QtInputDialog eingabe(fenster);
            eingabe.m_zeigen = [&](DlgInput& d) {
                GueltigeEingabe(d);
                d.m_nStoerungen = 3;
                const float puls[4] = { 40, 60, 60, 0 }, mess[4] = { 10, 20, 90, 0 };
                std::copy(puls, puls + 4, d.m_fAbstandPuls);
                std::copy(mess, mess + 4, d.m_fAbstandMess);
                d.m_fAbstand[0] = 50;
                int runde = 0;
                d.m_modalZeigen = [&](QDialog& s) {
                    s.show();
                    s.activateWindow();
                    if (!QTest::qWaitForWindowActive(&s))
                        return int(QDialog::Rejected);
                    auto* e = s.findChild<QLineEdit*>(QStringLiteral("1026"));
                    gesehen << e->text();
                    if (runde++ == 0) {
                        e->setFocus(Qt::TabFocusReason);
                        e->selectAll();
                        QTest::keyClicks(e, getippt);
                        QTest::keyClick(e, Qt::Key_Tab);
                        QTest::mouseClick(s.findChild<QPushButton*>(QStringLiteral("1060")), Qt::LeftButton);
                        gesehen << e->text();
                    }
                    QTest::mouseClick(s.findChild<QPushButton*>(QStringLiteral("1000")), Qt::LeftButton);
                    return s.result();
                };
                d.show();
                d.activateWindow();
                if (!QTest::qWaitForWindowActive(&d))
                    return int(QDialog::Rejected);
                for (int i = 0; i < 2; ++i)
                    QTest::mouseClick(d.Feld<QPushButton>(DlgInputId::StoerungKnopf), Qt::LeftButton);
                QTest::mouseClick(d.Feld<QPushButton>(DlgInputId::Ok), Qt::LeftButton);
                return d.result();
            };
            doc.SetInputDialog(&eingabe);
            doc.OnDataChange();
            gesehen << QString::number(doc.m_fAbstandPuls[1]);
            const QString pfad = ordner.filePath(name);
            if (!doc.OnSaveDocument(pfad.toStdString()))
                return QByteArray();
            QFile f(pfad);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QStringList korrigiert, direkt;
        const QByteArray datei
            = speichern(QStringLiteral("60.1"), QStringLiteral("korrigiert.kor"), korrigiert);
        const QByteArray erwartet = speichern(QStringLiteral("60"), QStringLiteral("direkt.kor"), direkt);
        // The field before, after the refresh, on reopening; the document.
        QCOMPARE(korrigiert, QStringList({ "60", "60", "60", "60" }));
        QVERIFY(!datei.isEmpty());
        QCOMPARE(datei, erwartet);
        const float falsch = 60.1f;
        QVERIFY(!datei.contains(QByteArray(reinterpret_cast<const char*>(&falsch), sizeof falsch)));
    }

    void SketchIsPaintedAndFollowsTyping()
    {
        Zeigen(Daten(1, 1, 50, 0, { 30, 70 }, { 50, 50 }));
        const int b = dlg->width(), h = dlg->height();
        const int mitte = b / 2;
        QImage bild = Bild();
        QVERIFY(Schwarz(bild, mitte, static_cast<int>(0.7 * h)));
        QVERIFY(!Schwarz(bild, mitte, static_cast<int>(0.9 * h)));
        // Two parallel faults once the count is typed and the field is left.
        Tippen("1015", "2");
        QCoreApplication::processEvents();
        bild = Bild();
        QVERIFY(Schwarz(bild, mitte, static_cast<int>(0.9 * h)));
    }
};

QTEST_MAIN(DlgStoerungTest)
#include "DlgStoerungTest.moc"

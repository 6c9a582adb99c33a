// The main window: menus, tool bar, status bar, greying of the view
// commands, view switching, the context menu, keys and help.
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "AppTestSkript.h"
#include "app/Befehlsliste.h"
#include "app/CMainFrame.h"
#include "app/StatusLeiste.h"
#include "app/Symbole.h"
#include "core/CKorvelinDoc.h"
#include "views/qt/CGrafik.h"
#include "views/qt/CKorvelinView.h"

using namespace Befehl;

namespace {
// Lists the visible entries in menu order, with "-" for a separator. The text stays raw, so it
// holds the "&" and the key text after the tab, as in "&Neu\tStrg+N". Hidden actions are left out,
// so a comparison also fails when an entry is merely hidden.
QStringList Eintraege(const QMenu* menue)
{
    QStringList texte;
    for (QAction* a : menue->actions())
        if (a->isVisible())
            texte << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texte;
}

// Finds the first action whose text matches exactly, mnemonic signs included, and returns null if
// there is none, so callers test the result before using it. The menu keeps ownership of the
// action.
QAction* Kontextpunkt(QMenu& menue, const QString& text)
{
    for (QAction* a : menue.actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Pixels that are neither fully transparent nor fully opaque: the blur of a
// scaled picture.
int Halbtoene(const QImage& bild)
{
    int n = 0;
    // ARGB32 stores plain 8-bit alpha, whatever format the pixmap came in; a picture without an
    // alpha channel reads as 255 throughout.
    const QImage b = bild.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const int a = qAlpha(b.pixel(x, y));
            // The bool adds 0 or 1, so alpha 1 to 254 counts and the two ends do not.
            n += a != 0 && a != 255;
        }
    return n;
}

// Counts the fully opaque pixels. It is the counterweight to Halbtoene(): an empty picture has no
// half tones either and would otherwise pass as sharp.
int Deckend(const QImage& bild)
{
    int n = 0;
    const QImage b = bild.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            n += qAlpha(b.pixel(x, y)) == 255;
    return n;
}
} // namespace

class MainFrameTest : public QObject {
    Q_OBJECT

private:
    // Shared by the whole run. Declared before m_start, it is destroyed after it, so the directory
    // outlives the last application.
    QTemporaryDir m_einstellungen;
    // Owns the application under test and the recorders for messages, dialogs and file selection.
    // Null until init() has run and again after cleanup().
    std::unique_ptr<SkriptStart> m_start;

    // The short forms below dereference m_start, so they may be called only between init() and
    // cleanup(). The references end with the application of that test.
    CMainFrame& Rahmen() { return m_start->app.Rahmen(); }
    CKorvelinDoc& Dok() { return m_start->app.Dokument(); }
    QAction* Aktion(int id) { return Rahmen().Befehle().Aktion(id); }
    // widgetForAction() returns null for an action that is not on the tool bar, so ask only for
    // commands that have a button there.
    bool KnopfAktiv(int id) { return Rahmen().ToolBar()->widgetForAction(Aktion(id))->isEnabled(); }
    // Builds a fresh context menu for each question, so the answer reflects the view shown at that
    // moment. False means greyed or absent; kontextmenue() checks separately that the entries
    // exist.
    bool KontextAktiv(const char* text)
    {
        const auto menue = Rahmen().KontextmenueErstellen();
        QAction* a = Kontextpunkt(*menue, QString::fromUtf8(text));
        return a && a->isEnabled();
    }
    // findChildren() searches the whole tree and does not care about visibility, so a hidden graph
    // view is counted as well. A result of 1 after several switches shows that the view was
    // reused.
    int GrafikAnsichten() { return Rahmen().findChildren<CGrafik*>().size(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_einstellungen.isValid());
        // QSettings::setPath() affects only objects created later, so this has to happen before
        // the first InitInstance() in init(). It keeps the native user settings of the person
        // running the tests apart from the run.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_einstellungen.path());
    }

    void init()
    {
        m_start = std::make_unique<SkriptStart>();
        // The empty argument list starts the application without a file, which is why the tests
        // find an untitled document.
        QVERIFY(m_start->app.InitInstance({}));
        Rahmen().resize(800, 600);
        // All lock keys are reported as off, so the status bar does not depend on the real
        // keyboard, for example on Caps Lock being on.
        Rahmen().StatusBar()->SetTastenzustand([](StatusLeiste::Taste) { return false; });
    }

    // Turns a message that the test did not expect into a failure, even if the test itself checked
    // nothing about messages.
    void cleanup()
    {
        const auto& unerwartet = m_start->meldungen.unerwartet;
        // front() on an empty container is undefined, hence the condition before it. The text also
        // belongs to m_start, so the reset has to come after this check.
        QVERIFY2(unerwartet.empty(), unerwartet.empty() ? "" : unerwartet.front().c_str());
        m_start.reset();
    }

    // Bearbeiten > Rückgängig after the fit's "Übernehmen": the values before
    // and a run; only while the document still holds the values taken over.
    void undoOfAFit()
    {
        QVERIFY(!Rahmen().Befehle().Zustand(ID_EDIT_UNDO).aktiv);
        const KorvelinEingabe vorher = Dok();
        Dok().m_fPermeabilitaet = 2 * vorher.m_fPermeabilitaet + 1;
        Dok().SetModifiedFlag(true);
        Rahmen().AnpassungMerken(vorher, false);
        QVERIFY(Rahmen().Befehle().Zustand(ID_EDIT_UNDO).aktiv);
        QVERIFY(Rahmen().Befehle().Ausfuehren(ID_EDIT_UNDO));
        QCOMPARE(Dok().m_fPermeabilitaet, vorher.m_fPermeabilitaet);
        QVERIFY(!Dok().IsModified());
        QVERIFY(!Rahmen().Befehle().Zustand(ID_EDIT_UNDO).aktiv);
        // Changed since: nothing to undo.
        Rahmen().AnpassungMerken(vorher, false);
        Dok().m_fPorositaet = 0.5f;
        QVERIFY(!Rahmen().Befehle().Zustand(ID_EDIT_UNDO).aktiv);
    }

    void mainMenu()
    {
        QMenuBar* leiste = Rahmen().menuBar();
        QStringList titel;
        for (QAction* a : leiste->actions())
            titel << a->text();
        QCOMPARE(titel, (QStringList { "&Datei", "&Bearbeiten", "&Ansicht", "&?" }));
        const QList<QStringList> erwartet = {
            { "&Neu\tStrg+N", "Neuer Test aus &Meßdaten...", "Ö&ffnen...\tStrg+O", "S&peichern\tStrg+S",
                "Speichern &unter...", "-", "&Drucken...\tStrg+P", "Sei&tenansicht", "Drucker&einrichtung...",
                "-", "Grafik e&xportieren...", "Be&richt als PDF exportieren...",
                "P&ulsanalyse exportieren...", "Dia&gnose exportieren...", "-", "Letzte Datei", "-",
                "&Beenden" },
            { "&Rückgängig\tStrg+Z", "-", "Eingabedaten ändern", "Ergebnisse einlesen",
                "Ergebnisse speichern", "&Parameter anpassen..." },
            { "&Symbolleiste", "S&tatusleiste", "Grafik", "Text", "Pulsanalyse", "Diagnose" },
            { "Inf&o über Korvelin...", "Hilfe" },
        };
        for (int i = 0; i < erwartet.size(); ++i)
            QCOMPARE(Eintraege(leiste->actions()[i]->menu()), erwartet[i]);
        // No key text behind F2, F3, F4 and F1, although the keys reach them.
        for (int id : { ID_DATEN_AENDERN, ID_ANSICHT_GRAFIK, ID_ANSICHT_TEXT, ID_HILFE })
            QVERIFY(Aktion(id)->shortcut().isEmpty());
    }

    void promptsAndTooltips_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("tip");
        QTest::newRow("Neu") << int(ID_FILE_NEW) << "Erstellt ein neues Dokument."
                             << "Neu";
        QTest::newRow("Öffnen") << int(ID_FILE_OPEN) << "Öffnet ein bestehendes Dokument."
                                << "Öffnen";
        QTest::newRow("Speichern") << int(ID_FILE_SAVE) << "Speichert das aktive Dokument."
                                   << "Speichern";
        QTest::newRow("Speichern unter")
            << int(ID_FILE_SAVE_AS) << "Speichert das aktive Dokument unter neuem Namen."
            << "Speichern unter";
        QTest::newRow("Drucken") << int(ID_FILE_PRINT) << "Druckt das aktive Dokument."
                                 << "Drucken";
        QTest::newRow("Seitenansicht") << int(ID_FILE_PRINT_PREVIEW) << "Zeigt ganze Seiten an."
                                       << "Seitenansicht";
        QTest::newRow("Druckereinrichtung")
            << int(ID_FILE_PRINT_SETUP) << "Ändert den Drucker und die Druckoptionen."
            << "Druckereinrichtung";
        QTest::newRow("Beenden") << int(ID_APP_EXIT)
                                 << "Verläßt die Anwendung; fragt, ob Dokumente gespeichert werden sollen."
                                 << "Beenden";
        QTest::newRow("Daten ändern") << int(ID_DATEN_AENDERN) << "Eingabedatei aufbauen oder ändern"
                                      << "Daten ändern";
        QTest::newRow("Ergebnisse einlesen") << int(ID_ERGEBNISSE_EINLESEN) << "Liest eine *.TXT-Datei ein"
                                             << "Liest eine *.TXT-Datei ein";
        QTest::newRow("Ergebnisse speichern")
            << int(ID_ERGEBNISSE_SPEICHERN) << "Speichert die Ergebnisse in der Datei AUS.TXT"
            << "Speichert die Ergebnisse in der Datei AUS.TXT";
        QTest::newRow("Symbolleiste") << int(ID_VIEW_TOOLBAR) << "Blendet die Symbolleiste ein oder aus."
                                      << "Symbolleiste ein-/ausschalten";
        QTest::newRow("Statusleiste") << int(ID_VIEW_STATUS_BAR) << "Blendet die Statusleiste ein oder aus."
                                      << "Statusleiste ein-/ausschalten";
        QTest::newRow("Grafik") << int(ID_ANSICHT_GRAFIK) << "Zeigt die Ergebnisse als Grafik an"
                                << "Grafik";
        QTest::newRow("Text") << int(ID_ANSICHT_TEXT) << "Zeigt die Ergebnisse als Text mit Tabelle an"
                              << "Text";
        QTest::newRow("Hilfe") << int(ID_HILFE) << "Ruft die Online-Hilfe auf"
                               << "Ruft die Online-Hilfe auf";
        QTest::newRow("Lupe") << int(ID_GRAFIK_LUPE) << "Grafik Lupe"
                              << "Grafik Lupe";
        QTest::newRow("Info") << int(ID_APP_ABOUT)
                              << "Zeigt Programminformationen, Versionsnummer und Copyright an."
                              << "Info";
    }

    void promptsAndTooltips()
    {
        QFETCH(int, id);
        QFETCH(QString, status);
        QFETCH(QString, tip);
        QCOMPARE(Aktion(id)->statusTip(), status);
        QCOMPARE(Aktion(id)->toolTip(), tip);
        // The prompt replaces "Bereit" while the command is highlighted.
        StatusLeiste* leiste = Rahmen().StatusBar();
        QCOMPARE(leiste->Meldungstext(), QStringLiteral("Bereit"));
        QStatusTipEvent zeigen(status);
        QCoreApplication::sendEvent(&Rahmen(), &zeigen);
        QCOMPARE(leiste->Meldungstext(), status);
        QStatusTipEvent weg { QString() };
        QCoreApplication::sendEvent(&Rahmen(), &weg);
        QCOMPARE(leiste->Meldungstext(), QStringLiteral("Bereit"));
    }

    void toolBar()
    {
        QToolBar* leiste = Rahmen().ToolBar();
        QCOMPARE(Rahmen().toolBarArea(leiste), Qt::TopToolBarArea);
        QCOMPARE(leiste->iconSize(), QSize(16, 15));
        QStringList ids, tips;
        for (QAction* a : leiste->actions()) {
            ids << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
            tips << (a->isSeparator() ? QString() : a->toolTip());
        }
        QCOMPARE(ids,
            (QStringList { "ID_FILE_NEW", "ID_FILE_OPEN", "ID_FILE_SAVE", "-", "ID_ANSICHT_TEXT",
                "ID_ANSICHT_GRAFIK", "ID_ANSICHT_PULSANALYSE", "ID_ANSICHT_DIAGNOSE", "ID_DATEN_AENDERN",
                "ID_GRAFIK_LUPE", "ID_FILE_PRINT", "ID_APP_ABOUT" }));
        QCOMPARE(tips,
            (QStringList { "Neu", "Öffnen", "Speichern", "", "Text", "Grafik", "Pulsanalyse", "Diagnose",
                "Daten ändern", "Grafik Lupe", "Drucken", "Info" }));
    }

    void iconsSharp_data()
    {
        QTest::addColumn<int>("symbol");
        QTest::addColumn<bool>("nurKanten");
        QTest::newRow("Neu") << int(Symbol::Neu) << true;
        QTest::newRow("Öffnen") << int(Symbol::Oeffnen) << true;
        QTest::newRow("Speichern") << int(Symbol::Speichern) << true;
        QTest::newRow("Text") << int(Symbol::Text) << true;
        QTest::newRow("Grafik") << int(Symbol::Grafik) << false;
        QTest::newRow("Daten ändern") << int(Symbol::DatenAendern) << false;
        QTest::newRow("Lupe") << int(Symbol::GrafikLupe) << false;
        QTest::newRow("Drucken") << int(Symbol::Drucken) << true;
        QTest::newRow("Info") << int(Symbol::Info) << false;
        QTest::newRow("Pulsanalyse") << int(Symbol::Pulsanalyse) << false;
        QTest::newRow("Diagnose") << int(Symbol::Diagnose) << false;
    }

    void iconsSharp()
    {
        QFETCH(int, symbol);
        QFETCH(bool, nurKanten);
        const QIcon icon = SymbolIcon(static_cast<Symbol>(symbol));
        for (qreal skala : { 1.0, 2.0, 3.0 }) {
            const QPixmap pm = icon.pixmap(QSize(16, 15), skala);
            // Drawn at the screen's resolution, not scaled up from 16 x 15.
            QCOMPARE(pm.size(), (QSize(16, 15) * skala));
            QCOMPARE(pm.devicePixelRatio(), skala);
            const QImage bild = pm.toImage();
            QVERIFY(Deckend(bild) > bild.width() * bild.height() / 8);
            // Images of straight lines only hit whole pixels at every scale.
            if (nurKanten)
                QCOMPARE(Halbtoene(bild), 0);
        }
        // A disabled button shows a different, paler picture.
        QVERIFY(icon.pixmap(QSize(16, 15), 1.0, QIcon::Disabled).toImage()
            != icon.pixmap(QSize(16, 15), 1.0, QIcon::Normal).toImage());
    }

    void statusBar()
    {
        StatusLeiste* leiste = Rahmen().StatusBar();
        QCOMPARE(leiste->Meldungstext(), QStringLiteral("Bereit"));
        QStringList panes;
        for (QLabel* l : leiste->findChildren<QLabel*>())
            panes << l->objectName();
        QCOMPARE(panes, (QStringList { "Meldung", "Grossschreibung", "Ziffernblock", "Rollen" }));
        for (bool an : { true, false }) {
            leiste->SetTastenzustand(
                [an](StatusLeiste::Taste t) { return an && t != StatusLeiste::Taste::Rollen; });
            QCOMPARE(
                leiste->Anzeigetext(StatusLeiste::Taste::Grossschreibung), an ? QString("UF") : QString());
            QCOMPARE(leiste->Anzeigetext(StatusLeiste::Taste::Ziffernblock), an ? QString("NUM") : QString());
            QCOMPARE(leiste->Anzeigetext(StatusLeiste::Taste::Rollen), QString());
        }
        leiste->SetTastenzustand([](StatusLeiste::Taste) { return true; });
        QCOMPARE(leiste->Anzeigetext(StatusLeiste::Taste::Rollen), QStringLiteral("RF"));
    }

    void titel() { QCOMPARE(Rahmen().windowTitle(), QStringLiteral("Unbenannt - Korvelin")); }

    void greyingAfterStart()
    {
        QVERIFY(Ansichten::IstText(Rahmen().GetActiveView()));
        QVERIFY(!Aktion(ID_ANSICHT_TEXT)->isEnabled());
        QVERIFY(!KnopfAktiv(ID_ANSICHT_TEXT));
        QVERIFY(!KontextAktiv("Text"));
        QVERIFY(Aktion(ID_ANSICHT_GRAFIK)->isEnabled());
        QVERIFY(KnopfAktiv(ID_ANSICHT_GRAFIK));
        QVERIFY(KontextAktiv("Grafik"));
        QVERIFY(!Aktion(ID_GRAFIK_LUPE)->isEnabled());
        QVERIFY(!KnopfAktiv(ID_GRAFIK_LUPE));
    }

    void greyingWithTheGraph()
    {
        Aktion(ID_ANSICHT_GRAFIK)->trigger();
        QVERIFY(Ansichten::IstGrafik(Rahmen().GetActiveView()));
        QVERIFY(!Aktion(ID_ANSICHT_GRAFIK)->isEnabled());
        QVERIFY(!KnopfAktiv(ID_ANSICHT_GRAFIK));
        QVERIFY(!KontextAktiv("Grafik"));
        QVERIFY(Aktion(ID_ANSICHT_TEXT)->isEnabled());
        QVERIFY(KnopfAktiv(ID_ANSICHT_TEXT));
        QVERIFY(KontextAktiv("Text"));
        QVERIFY(Aktion(ID_GRAFIK_LUPE)->isEnabled());
        QVERIFY(KnopfAktiv(ID_GRAFIK_LUPE));
        QVERIFY(!Aktion(ID_GRAFIK_LUPE)->isChecked());
    }

    void switchingKeepsTheViews()
    {
        Rahmen().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Rahmen()));
        auto* text = qobject_cast<CKorvelinView*>(Rahmen().GetActiveView());
        QVERIFY(text);
        QCOMPARE(text->objectName(), QStringLiteral("Textansicht"));
        QVERIFY(!Rahmen().Umschalter().Grafikansicht());
        text->verticalScrollBar()->setValue(123);
        const QPoint textPosition = text->ScrollPosition();
        QVERIFY(textPosition.y() > 0);

        QVERIFY(Rahmen().Befehle().Ausfuehren(ID_ANSICHT_GRAFIK));
        auto* grafik = qobject_cast<CGrafik*>(Rahmen().GetActiveView());
        QVERIFY(grafik);
        QCOMPARE(grafik->objectName(), QStringLiteral("Grafikansicht"));
        QCOMPARE(Rahmen().Umschalter().Textansicht(), text);
        QVERIFY(grafik->isVisible());
        QVERIFY(!text->isVisible());
        QVERIFY(Rahmen().Befehle().Ausfuehren(ID_GRAFIK_LUPE));
        QVERIFY(grafik->IstGrafiklupeAn());
        QVERIFY(Aktion(ID_GRAFIK_LUPE)->isChecked());

        QVERIFY(Rahmen().Befehle().Ausfuehren(ID_ANSICHT_TEXT));
        QCOMPARE(Rahmen().GetActiveView(), text);
        QCOMPARE(text->ScrollPosition(), textPosition);
        QCOMPARE(Rahmen().Umschalter().Grafikansicht(), grafik);
        QVERIFY(!Aktion(ID_GRAFIK_LUPE)->isEnabled());

        QVERIFY(Rahmen().Befehle().Ausfuehren(ID_ANSICHT_GRAFIK));
        QCOMPARE(Rahmen().GetActiveView(), grafik);
        QVERIFY(grafik->IstGrafiklupeAn());
        QVERIFY(Aktion(ID_GRAFIK_LUPE)->isChecked());
        QCOMPARE(GrafikAnsichten(), 1);
        QCOMPARE(Rahmen().findChildren<CKorvelinView*>().size(), 1);
    }

    void bothViewsListenToTheDocument()
    {
        Aktion(ID_ANSICHT_GRAFIK)->trigger();
        Aktion(ID_ANSICHT_TEXT)->trigger();
        // The hidden graph view stays attached: it takes the new results on its next paint.
        Dok().m_bNeueWerte = 1;
        Dok().UpdateAllViews();
        auto* grafik = qobject_cast<CGrafik*>(Rahmen().Umschalter().Grafikansicht());
        QVERIFY(grafik);
        QCOMPARE(grafik->m_bBerechnet, 0);
        Aktion(ID_ANSICHT_GRAFIK)->trigger();
        grafik->viewport()->grab();
        QCOMPARE(Dok().m_bNeueWerte, 0);
    }

    void keysF3F4()
    {
        Rahmen().show();
        Rahmen().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Rahmen()));
        QTest::keyClick(&Rahmen(), Qt::Key_F3);
        QWidget* grafik = Rahmen().GetActiveView();
        QVERIFY(Ansichten::IstGrafik(grafik));
        // F3 while the graph is shown does nothing.
        QTest::keyClick(&Rahmen(), Qt::Key_F3);
        QCOMPARE(Rahmen().GetActiveView(), grafik);
        QCOMPARE(GrafikAnsichten(), 1);
        QVERIFY(!Rahmen().Befehle().Ausfuehren(ID_ANSICHT_GRAFIK));
        QTest::keyClick(&Rahmen(), Qt::Key_F4);
        QVERIFY(Ansichten::IstText(Rahmen().GetActiveView()));
        QTest::keyClick(&Rahmen(), Qt::Key_F4);
        QVERIFY(Ansichten::IstText(Rahmen().GetActiveView()));
        // F2 opens the input dialog; the edit keys do nothing.
        QTest::keyClick(&Rahmen(), Qt::Key_F2);
        QCOMPARE(m_start->eingabe.aufrufe, 1);
        QTest::keyClick(&Rahmen(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&Rahmen(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&Rahmen(), Qt::Key_F6);
        QCOMPARE(m_start->eingabe.aufrufe, 1);
        QVERIFY(m_start->meldungen.texte.empty());
        // Ctrl+N resets the document and opens the dialog, too.
        QTest::keyClick(&Rahmen(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m_start->eingabe.aufrufe, 2);
        // Ctrl+O and Ctrl+S (untitled: a name is asked for) reach the file dialogs.
        QTest::keyClick(&Rahmen(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_start->auswahl.aufrufe, 1);
        QTest::keyClick(&Rahmen(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_start->auswahl.aufrufe, 2);
        QCOMPARE(m_start->auswahl.vorschlaege, QStringList { "Unbenannt.kor" });
        // Ctrl+P prints the active view after its print dialog.
        auto* text = qobject_cast<CKorvelinView*>(Rahmen().GetActiveView());
        QVERIFY(text);
        int dialoge = 0;
        text->druckDialog = [&](QPrinter&, int) {
            ++dialoge;
            return false;
        };
        QTest::keyClick(&Rahmen(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(dialoge, 1);
    }

    // Greyed, "Parameter anpassen..." says in its status text what is missing.
    void greyedFitSaysWhy()
    {
        Rahmen().BefehleAktualisieren();
        QAction* a = Aktion(ID_PARAMETER_ANPASSEN);
        QVERIFY(!a->isEnabled());
        QVERIFY2(a->statusTip().startsWith(QStringLiteral("Nicht möglich: es ist noch kein Test eingegeben")),
            qPrintable(a->statusTip()));
        Dok().m_arrRatenZeit = { "    1           100             10" };
        Rahmen().BefehleAktualisieren();
        QVERIFY(a->statusTip().contains(QStringLiteral("keine Meßwerte")));
    }

    void contextMenu()
    {
        const auto menue = Rahmen().KontextmenueErstellen();
        QCOMPARE(menue->title(), QStringLiteral("Kontextmenü"));
        QCOMPARE(Eintraege(menue.get()),
            (QStringList { "Daten ändern", "Parameter anpassen...", "Text", "Grafik", "Pulsanalyse",
                "Diagnose", "Datei Neu", "Datei Öffnen", "Speichern unter" }));
    }

    void contextMenuOverBothViews()
    {
        Rahmen().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Rahmen()));
        QStringList gezeigt;
        QPoint wo;
        QString wahl = QStringLiteral("Daten ändern");
        Rahmen().SetMenueZeigen([&](QMenu& menue, const QPoint& global) {
            wo = global;
            for (QAction* a : menue.actions())
                gezeigt << a->text() + (a->isEnabled() ? "" : " (grau)");
            if (QAction* a = Kontextpunkt(menue, wahl))
                a->trigger();
        });
        auto rechtsklick = [&](QWidget* ansicht, QPoint lokal) {
            auto* bereich = qobject_cast<QAbstractScrollArea*>(ansicht);
            QWidget* ziel = bereich ? bereich->viewport() : ansicht;
            QContextMenuEvent e(QContextMenuEvent::Mouse, lokal, ziel->mapToGlobal(lokal));
            QCoreApplication::sendEvent(ziel, &e);
            return ziel->mapToGlobal(lokal);
        };
        QPoint erwartet = rechtsklick(Rahmen().GetActiveView(), QPoint(40, 30));
        QCOMPARE(wo, erwartet);
        QCOMPARE(gezeigt,
            (QStringList { "Daten ändern", "Parameter anpassen... (grau)", "Text (grau)", "Grafik",
                "Pulsanalyse (grau)", "Diagnose (grau)", "Datei Neu", "Datei Öffnen", "Speichern unter" }));
        // "Daten ändern" opens the input dialog as the menu command does.
        QCOMPARE(m_start->eingabe.aufrufe, 1);

        wahl = QStringLiteral("Grafik");
        gezeigt.clear();
        rechtsklick(Rahmen().GetActiveView(), QPoint(10, 10));
        QVERIFY(Ansichten::IstGrafik(Rahmen().GetActiveView()));

        wahl = QStringLiteral("Grafik"); // greyed now: nothing happens
        gezeigt.clear();
        erwartet = rechtsklick(Rahmen().GetActiveView(), QPoint(70, 50));
        QCOMPARE(wo, erwartet);
        QCOMPARE(gezeigt,
            (QStringList { "Daten ändern", "Parameter anpassen... (grau)", "Text", "Grafik (grau)",
                "Pulsanalyse (grau)", "Diagnose (grau)", "Datei Neu", "Datei Öffnen", "Speichern unter" }));
        QCOMPARE(GrafikAnsichten(), 1);
        QCOMPARE(m_start->eingabe.aufrufe, 1);
    }

    void help_data()
    {
        QTest::addColumn<QString>("datei"); // empty: no help file
        QTest::addColumn<bool>("startbar");
        QTest::addColumn<bool>("meldung");
        QTest::newRow("keine Datei") << QString() << true << true;
        QTest::newRow("Datei da") << "KORVELIN.HLP" << true << false;
        QTest::newRow("klein geschrieben") << "korvelin.hlp" << true << false;
        QTest::newRow("kein Betrachter") << "KORVELIN.HLP" << false << true;
    }

    void help()
    {
        QFETCH(QString, datei);
        QFETCH(bool, startbar);
        QFETCH(bool, meldung);
        QTemporaryDir leer, mitHilfe;
        QString pfad;
        if (!datei.isEmpty()) {
            pfad = QDir(mitHilfe.path()).filePath(datei);
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QStringList gestartet;
        Hilfe& h = Rahmen().HilfeBefehl();
        h.SetVerzeichnisse({ leer.path(), mitHilfe.path() });
        h.SetStarter([&](const QString& programm, const QStringList& argumente) {
            gestartet << programm << argumente;
            return startbar;
        });
        Rahmen().show();
        Rahmen().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Rahmen()));
        QTest::keyClick(&Rahmen(), Qt::Key_F1);
        if (meldung)
            QCOMPARE(m_start->meldungen.texte, (std::vector<std::string> { "Onlinehilfe nicht gefundeb!" }));
        else
            QVERIFY(m_start->meldungen.texte.empty());
        if (datei.isEmpty())
            QVERIFY(gestartet.isEmpty());
        else
            QCOMPARE(gestartet, (QStringList { "xdg-open", QFileInfo(pfad).absoluteFilePath() }));
    }

    void toolBarOffAndOn()
    {
        Rahmen().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Rahmen()));
        QToolBar* leiste = Rahmen().ToolBar();
        Rahmen().addToolBar(Qt::LeftToolBarArea, leiste);
        QVERIFY(Aktion(ID_VIEW_TOOLBAR)->isChecked());
        QVERIFY(Rahmen().Befehle().Ausfuehren(ID_VIEW_TOOLBAR));
        QVERIFY(leiste->isHidden());
        QVERIFY(!Aktion(ID_VIEW_TOOLBAR)->isChecked());
        QVERIFY(Rahmen().Befehle().Ausfuehren(ID_VIEW_TOOLBAR));
        QVERIFY(!leiste->isHidden());
        QVERIFY(Aktion(ID_VIEW_TOOLBAR)->isChecked());
        QCOMPARE(Rahmen().toolBarArea(leiste), Qt::LeftToolBarArea);

        QVERIFY(Aktion(ID_VIEW_STATUS_BAR)->isChecked());
        Aktion(ID_VIEW_STATUS_BAR)->trigger();
        QVERIFY(Rahmen().StatusBar()->isHidden());
        QVERIFY(!Aktion(ID_VIEW_STATUS_BAR)->isChecked());
        Aktion(ID_VIEW_STATUS_BAR)->trigger();
        QVERIFY(!Rahmen().StatusBar()->isHidden());
        QVERIFY(Aktion(ID_VIEW_STATUS_BAR)->isChecked());
    }

    void about()
    {
        QVERIFY(Rahmen().Befehle().Ausfuehren(ID_APP_ABOUT));
        QCOMPARE(m_start->dialoge, (QStringList { "CAboutDlg|Info über Korvelin" }));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"

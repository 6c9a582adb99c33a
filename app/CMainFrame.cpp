#include "app/CMainFrame.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "app/Befehlsliste.h"
#include "app/LetzteDateien.h"
#include "app/StatusLeiste.h"
#include "app/Symbole.h"
#include "core/CKorvelinDoc.h"
#include "fit/qt/DlgAnpassung.h"

using namespace Befehl;

namespace {
QString ErsteLokaleDatei(const QMimeData* daten)
{
    if (!daten || !daten->hasUrls())
        return {};
    for (const QUrl& url : daten->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}
} // namespace

CMainFrame::CMainFrame(CKorvelinDoc& doc, QWidget* parent)
    : QMainWindow(parent)
    , m_doc(doc)
    , m_menueZeigen([](QMenu& menue, const QPoint& global) { menue.exec(global); })
{
    setObjectName(QStringLiteral("CMainFrame"));
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::OnCreate()
{
    setWindowIcon(ProgrammIcon());
    m_pFlaeche = new QStackedWidget(this);
    m_pFlaeche->setFrameShape(QFrame::StyledPanel);
    m_pFlaeche->setFrameShadow(QFrame::Sunken);
    setCentralWidget(m_pFlaeche);
    m_pUmschalter = std::make_unique<AnsichtUmschalter>(
        m_doc, *m_pFlaeche, [this](const QPoint& global) { OnContextMenu(global); });

    BefehleEinrichten();
    SymbolleisteAufbauen();
    m_wndStatusBar = new StatusLeiste(this);
    setStatusBar(m_wndStatusBar);
    MenueAufbauen();
    m_befehle.TastenEinrichten(this);
    connect(&m_befehle, &BefehlsVerteiler::Ausgefuehrt, this, &CMainFrame::BefehleAktualisieren);

    setAcceptDrops(true);
    LetzteDateienAnzeigen({});
    TitelAktualisieren();
    BefehleAktualisieren();
    return m_wndToolBar && m_wndStatusBar && GetActiveView();
}

void CMainFrame::BefehleEinrichten()
{
    m_befehle.Behandeln(
        ID_ANSICHT_GRAFIK, [this] { OnViewGrafik(); }, [this](BefehlsZustand& z) { OnUpdateViewGrafik(z); });
    m_befehle.Behandeln(
        ID_ANSICHT_TEXT, [this] { OnViewText(); }, [this](BefehlsZustand& z) { OnUpdateViewText(z); });
    m_befehle.Behandeln(
        ID_ANSICHT_PULSANALYSE, [this] { OnViewPulsanalyse(); },
        [this](BefehlsZustand& z) { OnUpdateViewPulsanalyse(z); });
    m_befehle.Behandeln(
        ID_ANSICHT_DIAGNOSE, [this] { OnViewDiagnose(); },
        [this](BefehlsZustand& z) { OnUpdateViewDiagnose(z); });
    m_befehle.Behandeln(
        ID_GRAFIK_LUPE,
        [this] {
            if (Ansichten::IstGrafik(GetActiveView()))
                Ansichten::LupeUmschalten(GetActiveView());
        },
        [this](BefehlsZustand& z) { OnUpdateGrafiklupe(z); });
    m_befehle.Behandeln(ID_HILFE, [this] { OnHilfe(); });
    m_befehle.Behandeln(
        ID_VIEW_TOOLBAR, [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); },
        [this](BefehlsZustand& z) { z.markiert = m_wndToolBar && !m_wndToolBar->isHidden(); });
    m_befehle.Behandeln(
        ID_VIEW_STATUS_BAR, [this] { m_wndStatusBar->setVisible(!m_wndStatusBar->isVisible()); },
        [this](BefehlsZustand& z) { z.markiert = m_wndStatusBar && !m_wndStatusBar->isHidden(); });
    // Printing goes to the active view.
    m_befehle.Behandeln(ID_FILE_PRINT, [this] { Ansichten::Drucken(GetActiveView(), Drucker(), true); });
    m_befehle.Behandeln(
        ID_FILE_PRINT_DIRECT, [this] { Ansichten::Drucken(GetActiveView(), Drucker(), false); });
    m_befehle.Behandeln(
        ID_FILE_PRINT_PREVIEW, [this] { Ansichten::Seitenansicht(GetActiveView(), Drucker()); });
    // The document's own commands.
    m_befehle.Behandeln(ID_FILE_NEW, [this] { m_doc.OnFileNew(); });
    m_befehle.Behandeln(ID_DATEN_AENDERN, [this] { m_doc.OnDataChange(); });
    m_befehle.Behandeln(ID_ERGEBNISSE_EINLESEN, [this] { m_doc.OnErgebnisseEinlesen(); });
    m_befehle.Behandeln(ID_ERGEBNISSE_SPEICHERN, [this] { m_doc.OnErgebnisseSpeichern(); });
    m_befehle.Behandeln(
        ID_PARAMETER_ANPASSEN,
        [this] {
            if (!DlgAnpassung::Moeglich(m_doc))
                return;
            DlgAnpassung dlg(m_doc, this);
            const bool warGeaendert = m_doc.IsModified();
            dlg.exec();
            if (dlg.Vorher())
                m_rueckgaengig
                    = AnpassungRueckgaengig { *dlg.Vorher(), m_doc, m_doc.GetPathName(), warGeaendert };
        },
        [this](BefehlsZustand& z) {
            z.aktiv = DlgAnpassung::Moeglich(m_doc);
            AnpassenStatus(z.aktiv);
        });
    m_befehle.Behandeln(
        ID_EDIT_UNDO, [this] { OnRueckgaengig(); },
        [this](BefehlsZustand& z) { z.aktiv = RueckgaengigMoeglich(); });
    m_befehle.Behandeln(ID_APP_EXIT, [this] { close(); });
}

void CMainFrame::AnpassenStatus(bool aktiv)
{
    // Greyed, the status line says what is missing.
    QAction* a = m_befehle.Aktion(ID_PARAMETER_ANPASSEN);
    const BefehlText* t = BefehlTextVon(ID_PARAMETER_ANPASSEN);
    if (!a || !t)
        return;
    QString text = QString::fromUtf8(t->prompt).section(QLatin1Char('\n'), 0, 0);
    if (!aktiv) {
        if (m_doc.m_arrRatenZeit.empty())
            text = QStringLiteral("Nicht möglich: es ist noch kein Test eingegeben (Eingabedaten ändern "
                                  "oder Neuer Test aus Meßdaten).");
        else if (m_doc.m_arrMesswerte.empty())
            text = QStringLiteral("Nicht möglich: der Test hat keine Meßwerte (Eingabedaten ändern, "
                                  "Druckmeßwerte einlesen).");
        else
            text = QStringLiteral("Nicht möglich: der Test ist noch nicht gerechnet (Eingabedaten ändern, "
                                  "OK).");
    }
    a->setStatusTip(text);
}

void CMainFrame::SymbolleisteAufbauen()
{
    m_wndToolBar = new QToolBar(QStringLiteral("Symbolleiste"), this);
    m_wndToolBar->setObjectName(QStringLiteral("Symbolleiste"));
    m_wndToolBar->setIconSize(QSize(kSymbolBreite, kSymbolHoehe));
    m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_wndToolBar->setMovable(true);
    m_wndToolBar->setFloatable(true);
    for (int id : Symbolleiste()) {
        if (id == 0)
            m_wndToolBar->addSeparator();
        else
            m_wndToolBar->addAction(m_befehle.Aktion(id));
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    // Closing a floating bar changes the check mark of "Symbolleiste".
    connect(m_wndToolBar, &QToolBar::visibilityChanged, this, &CMainFrame::BefehleAktualisieren);
}

void CMainFrame::MenueAufbauen()
{
    for (const Menue& m : Hauptmenue()) {
        QMenu* menue = menuBar()->addMenu(QString::fromUtf8(m.titel));
        connect(menue, &QMenu::aboutToShow, this, &CMainFrame::BefehleAktualisieren);
        for (int id : m.eintraege) {
            if (id == 0) {
                menue->addSeparator();
            } else if (id == ID_FILE_MRU_FILE1) {
                for (int i = 0; i < kLetzteDateien; ++i)
                    menue->addAction(m_befehle.Aktion(ID_FILE_MRU_FILE1 + i));
            } else {
                // The keys come from the accelerator table, so the actions
                // carry no shortcut of their own.
                menue->addAction(m_befehle.Aktion(id));
            }
        }
    }
}

QWidget* CMainFrame::GetActiveView() const
{
    return m_pUmschalter ? m_pUmschalter->AktiveAnsicht() : nullptr;
}

QPrinter& CMainFrame::Drucker()
{
    if (!m_pDrucker)
        m_pDrucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pDrucker;
}

Messages& CMainFrame::Meldungen() const
{
    return m_doc.GetMessages();
}

void CMainFrame::OnViewGrafik()
{
    m_pUmschalter->SwitchView(2);
}

void CMainFrame::OnViewText()
{
    m_pUmschalter->SwitchView(1);
}

void CMainFrame::OnViewPulsanalyse()
{
    if (Ansichten::PulsanalyseMoeglich(m_doc))
        m_pUmschalter->SwitchView(3);
}

void CMainFrame::OnUpdateViewPulsanalyse(BefehlsZustand& z) const
{
    z.aktiv = Ansichten::PulsanalyseMoeglich(m_doc) && !Ansichten::IstPulsanalyse(GetActiveView());
}

void CMainFrame::OnViewDiagnose()
{
    if (Ansichten::DiagnoseMoeglich(m_doc))
        m_pUmschalter->SwitchView(4);
}

void CMainFrame::OnUpdateViewDiagnose(BefehlsZustand& z) const
{
    z.aktiv = Ansichten::DiagnoseMoeglich(m_doc) && !Ansichten::IstDiagnose(GetActiveView());
}

void CMainFrame::OnUpdateViewGrafik(BefehlsZustand& z) const
{
    z.aktiv = !Ansichten::IstGrafik(GetActiveView());
}

void CMainFrame::OnUpdateViewText(BefehlsZustand& z) const
{
    z.aktiv = !Ansichten::IstText(GetActiveView());
}

void CMainFrame::OnUpdateGrafiklupe(BefehlsZustand& z) const
{
    QWidget* aktiv = GetActiveView();
    if (Ansichten::IstGrafik(aktiv)) {
        // The graph view's own rule: enabled, pressed while the magnifier is on.
        z.aktiv = true;
        z.markiert = Ansichten::LupeAn(aktiv);
    } else {
        z.aktiv = false;
    }
}

void CMainFrame::OnHilfe()
{
    m_hilfe.Aufrufen(Meldungen());
}

std::unique_ptr<QMenu> CMainFrame::KontextmenueErstellen()
{
    auto menue = std::make_unique<QMenu>(QString::fromUtf8(kKontextmenueTitel), this);
    menue->setObjectName(QStringLiteral("Kontextmenue"));
    for (int id : Kontextmenue())
        menue->addAction(m_befehle.KontextAktion(id, menue.get()));
    return menue;
}

void CMainFrame::OnContextMenu(const QPoint& global)
{
    QWidget* aktiv = GetActiveView();
    if (!Ansichten::IstText(aktiv) && !Ansichten::IstGrafik(aktiv) && !Ansichten::IstPulsanalyse(aktiv)
        && !Ansichten::IstDiagnose(aktiv))
        return;
    const std::unique_ptr<QMenu> menue = KontextmenueErstellen();
    if (m_menueZeigen)
        m_menueZeigen(*menue, global);
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event)
{
    OnContextMenu(event->globalPos());
    event->accept();
}

void CMainFrame::TitelAktualisieren()
{
    setWindowTitle(QString::fromStdString(m_doc.GetTitle()) + QStringLiteral(" - Korvelin"));
}

void CMainFrame::LetzteDateienAnzeigen(const QStringList& pfade)
{
    m_letzteDateien = pfade;
    for (int i = 0; i < kLetzteDateien; ++i) {
        QAction* aktion = m_befehle.Aktion(ID_FILE_MRU_FILE1 + i);
        aktion->setStatusTip(QString::fromUtf8(kLetzteDateiPrompt));
        if (pfade.isEmpty() && i == 0) {
            aktion->setText(QString::fromUtf8(kLetzteDateiPlatzhalter));
            aktion->setVisible(true);
        } else if (i < pfade.size()) {
            aktion->setText(LetzteDateien::Menuetext(i, pfade[i]));
            aktion->setVisible(true);
        } else {
            aktion->setVisible(false);
        }
    }
    BefehleAktualisieren();
}

void CMainFrame::BefehleAktualisieren()
{
    m_befehle.Aktualisieren();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (schliessenErlaubt && !schliessenErlaubt()) {
        event->ignore();
        return;
    }
    if (geometrieSichern)
        geometrieSichern();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!ErsteLokaleDatei(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QString pfad = ErsteLokaleDatei(event->mimeData());
    if (pfad.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened after the drop has ended, so that the drag source is not held
    // while the input dialog is open.
    QTimer::singleShot(0, this, [this, pfad] {
        if (dateiFallengelassen)
            dateiFallengelassen(pfad);
    });
}

void CMainFrame::AnpassungMerken(const KorvelinEingabe& vorher, bool warGeaendert)
{
    m_rueckgaengig = AnpassungRueckgaengig { vorher, m_doc, m_doc.GetPathName(), warGeaendert };
}

bool CMainFrame::RueckgaengigMoeglich() const
{
    if (!m_rueckgaengig)
        return false;
    const AnpassungRueckgaengig& r = *m_rueckgaengig;
    bool anders = EingabeGeaendert(r.nachher, m_doc) || r.pfad != m_doc.GetPathName();
    for (int i = 0; i < KorvelinEingabe::kMaxPulsbohrungen; ++i)
        anders = anders || r.nachher.m_fAbstand[i] != m_doc.m_fAbstand[i];
    return !anders;
}

void CMainFrame::OnRueckgaengig()
{
    if (!RueckgaengigMoeglich())
        return;
    const AnpassungRueckgaengig r = *m_rueckgaengig;
    m_rueckgaengig.reset();
    static_cast<KorvelinEingabe&>(m_doc) = r.vorher;
    m_doc.SetModifiedFlag(r.warGeaendert);
    m_doc.m_bNeuRechnen = 1;
    m_doc.BerechnungAusfuehren();
}

#pragma once
// The main window: menu, tool bar, status bar and one visible view of the
// document. Commands go through the frame's BefehlsVerteiler; the views are
// switched by AnsichtUmschalter. The application registers its own commands
// after the frame was created (OnCreate).
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

#include "app/AnsichtUmschalter.h"
#include "app/BefehlsVerteiler.h"
#include "app/Hilfe.h"
#include "core/KorvelinEingabe.h"

class CKorvelinDoc;
class Messages;
class QMenu;
class QPrinter;
class QStackedWidget;
class QToolBar;
class StatusLeiste;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CKorvelinDoc& doc, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Creates the bars, the menu and the first view; false when a part
    // could not be made.
    bool OnCreate();

    BefehlsVerteiler& Befehle() { return m_befehle; }
    // The fit's "Übernehmen" changed the input from vorher (the document was
    // modified before when warGeaendert): Bearbeiten > Rückgängig restores it.
    void AnpassungMerken(const KorvelinEingabe& vorher, bool warGeaendert);
    AnsichtUmschalter& Umschalter() { return *m_pUmschalter; }
    QWidget* GetActiveView() const;
    QToolBar* ToolBar() const { return m_wndToolBar; }
    StatusLeiste* StatusBar() const { return m_wndStatusBar; }
    Hilfe& HilfeBefehl() { return m_hilfe; }
    QPrinter& Drucker();

    // Frame commands and their update rules.
    void OnViewGrafik();
    void OnViewText();
    void OnViewPulsanalyse();
    void OnViewDiagnose();
    void OnUpdateViewGrafik(BefehlsZustand& z) const;
    void OnUpdateViewText(BefehlsZustand& z) const;
    // Greyed before a run and while the view is shown.
    void OnUpdateViewPulsanalyse(BefehlsZustand& z) const;
    void OnUpdateViewDiagnose(BefehlsZustand& z) const;
    void OnUpdateGrafiklupe(BefehlsZustand& z) const;
    void OnHilfe();
    // The status text of "Parameter anpassen…": why it is greyed.
    void AnpassenStatus(bool aktiv);

    // The context menu at a screen point; nothing unless one of the two
    // views is active.
    void OnContextMenu(const QPoint& global);
    // The pop-up "Kontextmenü" with its items greyed by the update rules.
    std::unique_ptr<QMenu> KontextmenueErstellen();
    // Shows a pop-up at a screen point (default: QMenu::exec); tests
    // replace it to pick an item without a modal loop.
    using MenueZeigen = std::function<void(QMenu& menue, const QPoint& global)>;
    void SetMenueZeigen(MenueZeigen zeigen) { m_menueZeigen = std::move(zeigen); }

    // "<document title> - Korvelin".
    void TitelAktualisieren();
    // The recent-file entries of the Datei menu.
    void LetzteDateienAnzeigen(const QStringList& pfade);
    // Applies the update rules to menu items and tool bar buttons.
    void BefehleAktualisieren();

    // Asked before the window closes; false keeps it open.
    std::function<bool()> schliessenErlaubt;
    // Called when the window really closes, to keep its size and place.
    std::function<void()> geometrieSichern;
    // A file dropped onto the window.
    std::function<void(const QString& pfad)> dateiFallengelassen;

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void MenueAufbauen();
    void SymbolleisteAufbauen();
    void BefehleEinrichten();
    Messages& Meldungen() const;

    StatusLeiste* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;

    CKorvelinDoc& m_doc;
    BefehlsVerteiler m_befehle;
    QStackedWidget* m_pFlaeche = nullptr;
    std::unique_ptr<AnsichtUmschalter> m_pUmschalter;
    Hilfe m_hilfe;
    MenueZeigen m_menueZeigen;
    std::unique_ptr<QPrinter> m_pDrucker;
    QStringList m_letzteDateien;

    // "Übernehmen" of the fit, for Bearbeiten > Rückgängig: the input before
    // and after, the file and the modified flag before. Undo only while the
    // document still holds the values taken over.
    struct AnpassungRueckgaengig {
        KorvelinEingabe vorher, nachher;
        std::string pfad;
        bool warGeaendert = false;
    };
    std::optional<AnpassungRueckgaengig> m_rueckgaengig;
    bool RueckgaengigMoeglich() const;
    void OnRueckgaengig();
};

#include "app/AssistentNeuerTest.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/CKorvelinDoc.h"
#include "core/Messreihe.h"
#include "dialogs/EingabeBereiche.h"
#include "dialogs/NeuerTest.h"
#include "dialogs/qt/DlgPulsfolge.h"
#include "fit/EingabeGrenzen.h"
#include "fit/FitBericht.h"
#include "fit/Modell.h"
#include "messdaten/qt/DlgMesswerteImport.h"
#include "platform/Format.h"
#include "platform/Zahlentext.h"

namespace {

QString Zahl(double x)
{
    return QString::number(x, 'g', 6);
}

// A page's fields with their labels, mnemonics included.
QFormLayout* Formular(QWizardPage* seite, const QString& titel, const QString& text)
{
    seite->setTitle(titel);
    seite->setSubTitle(text);
    return new QFormLayout(seite);
}

} // namespace

const std::vector<AssistentEigenschaft>& AssistentEigenschaften()
{
    static const std::vector<AssistentEigenschaft> liste = {
        { DlgInputId::Maechtigkeit, "Mächtigkeit (m)", nullptr, &NeuAngaben::maechtigkeit },
        { DlgInputId::Permeabilitaet, "Permeabilität (mD)", "Permeabilitaet", &NeuAngaben::permeabilitaet },
        { DlgInputId::Porositaet, "Porosität ( - )", "Porositaet", &NeuAngaben::porositaet },
        { DlgInputId::Viskositaet, "Viskosität (cp )", nullptr, &NeuAngaben::viskositaet },
        { DlgInputId::Kompressibilitaet, "Kompressibilität (1/10**5 Bar)", nullptr,
            &NeuAngaben::kompressibilitaet },
        { DlgInputId::Formationsvolumenfaktor, "Formationsvolumenfaktor( - )", nullptr,
            &NeuAngaben::formationsvolumenfaktor },
        { DlgInputId::Startdruck, "Startdruck(Bar)", "Startdruck", &NeuAngaben::startdruck },
    };
    return liste;
}

AssistentNeuerTest::AssistentNeuerTest(CKorvelinDoc& doc, const std::string& ordner, QWidget* parent)
    : QWizard(parent)
    , m_doc(doc)
    , m_messages(doc.GetMessages())
{
    setWindowTitle(QStringLiteral("Neuer Test aus Meßdaten"));
    setObjectName(QStringLiteral("AssistentNeuerTest"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    setButtonText(QWizard::NextButton, QStringLiteral("&Weiter >"));
    setButtonText(QWizard::BackButton, QStringLiteral("< &Zurück"));
    setButtonText(QWizard::FinishButton, QStringLiteral("&Fertig"));
    setButtonText(QWizard::CancelButton, QStringLiteral("Abbrechen"));
    setPage(kMessdaten, MessdatenSeite());
    setPage(kBohrungen, BohrungenSeite());
    setPage(kEigenschaften, EigenschaftenSeite());
    setPage(kErgebnis, ErgebnisSeite());
    m_import->m_dokumentordner = ordner;
    m_dateiWaehlen = [this] { return m_import->m_dateiWaehlen(false); };
    resize(1000, 860);
}

AssistentNeuerTest::~AssistentNeuerTest() = default;

QWizardPage* AssistentNeuerTest::MessdatenSeite()
{
    auto* seite = new QWizardPage;
    seite->setTitle(QStringLiteral("Meßdaten"));
    seite->setSubTitle(QStringLiteral("Die Meßdatei des Manometers an der Beobachtungsbohrung: Spalten, "
                                      "Einheit und Teststart wie beim Import der Druckmeßwerte."));
    auto* lay = new QVBoxLayout(seite);
    // The import dialog's controls and preview, without its buttons: the
    // assistant's take their place.
    m_import = new DlgMesswerteImport(m_messages, false, seite);
    m_import->setWindowFlags(Qt::Widget);
    if (auto* knoepfe = m_import->findChild<QDialogButtonBox*>())
        knoepfe->hide();
    m_import->installEventFilter(this);
    lay->addWidget(m_import);
    return seite;
}

QWizardPage* AssistentNeuerTest::BohrungenSeite()
{
    auto* seite = new QWizardPage;
    QFormLayout* form = Formular(seite, QStringLiteral("Bohrungen und Raten"),
        QStringLiteral("Der Abstand der Pulsbohrung zur Beobachtungsbohrung und ihre Pulse. Weitere "
                       "Pulsbohrungen und Störungen gibt es danach unter „Eingabedaten ändern“."));
    m_titel = new QLineEdit(seite);
    form->addRow(QStringLiteral("&Titel"), m_titel);
    m_abstand = new QLineEdit(QStringLiteral("100"), seite);
    form->addRow(QStringLiteral("&Abstand zur 1.Pulsbohrung (m)"), m_abstand);
    m_pulse = new PulsfolgeFelder(QStringLiteral("Stunden"), seite);
    m_pulse->m_bohrung->setEnabled(false);
    form->addRow(m_pulse);
    return seite;
}

QWizardPage* AssistentNeuerTest::EigenschaftenSeite()
{
    auto* seite = new QWizardPage;
    QFormLayout* form = Formular(seite, QStringLiteral("Eigenschaften"),
        QStringLiteral("Lagerstätte und Fluid; die angekreuzten Werte werden an die Meßwerte angepaßt, "
                       "die anderen bleiben fest. Der Startdruck ist der Meßwert am Teststart."));
    const NeuAngaben vorgabe;
    for (const AssistentEigenschaft& e : AssistentEigenschaften()) {
        auto* zeile = new QHBoxLayout;
        auto* feld = new QLineEdit(seite);
        feld->setObjectName(QString::number(e.id));
        feld->setText(Zahl(vorgabe.*e.wert));
        zeile->addWidget(feld);
        EingabeBereich b;
        if (EingabeBereichVon(e.id, b))
            zeile->addWidget(new QLabel(QStringLiteral("(%1 bis %2)").arg(Zahl(b.min), Zahl(b.max)), seite));
        auto* frei = new QCheckBox(QStringLiteral("anpassen"), seite);
        frei->setChecked(e.frei != nullptr);
        frei->setEnabled(e.frei != nullptr);
        frei->setVisible(e.frei != nullptr);
        zeile->addWidget(frei);
        form->addRow(QString::fromUtf8(e.feld), zeile);
        m_eigenschaften.push_back(feld);
        m_frei.push_back(frei);
    }
    return seite;
}

QWizardPage* AssistentNeuerTest::ErgebnisSeite()
{
    auto* seite = new QWizardPage;
    seite->setTitle(QStringLiteral("Ergebnis der Anpassung"));
    seite->setSubTitle(QStringLiteral("Der Test wurde gerechnet und an die Meßwerte angepaßt. „Fertig“ "
                                      "zeigt ihn mit den Meßwerten in der Grafik."));
    seite->setFinalPage(true);
    auto* lay = new QVBoxLayout(seite);
    m_kurz = new QLabel(seite);
    m_kurz->setWordWrap(true);
    m_kurz->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lay->addWidget(m_kurz);
    m_bericht = new QPlainTextEdit(seite);
    m_bericht->setReadOnly(true);
    m_bericht->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_bericht->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lay->addWidget(m_bericht, 1);
    m_uebernehmen = new QCheckBox(QStringLiteral("Angepaßte Werte &übernehmen"), seite);
    m_uebernehmen->setChecked(true);
    lay->addWidget(m_uebernehmen);
    return seite;
}

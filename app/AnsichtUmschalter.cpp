#include "app/AnsichtUmschalter.h"

#include <QStackedWidget>

namespace {
QString Name(Ansichten::Art art)
{
    if (art == Ansichten::Art::Pulsanalyse)
        return QStringLiteral("Pulsanalyseansicht");
    if (art == Ansichten::Art::Diagnose)
        return QStringLiteral("Diagnoseansicht");
    return art == Ansichten::Art::Text ? QStringLiteral("Textansicht") : QStringLiteral("Grafikansicht");
}

bool IstArt(Ansichten::Art art, const QWidget* w)
{
    switch (art) {
    case Ansichten::Art::Text:
        return Ansichten::IstText(w);
    case Ansichten::Art::Grafik:
        return Ansichten::IstGrafik(w);
    case Ansichten::Art::Pulsanalyse:
        return Ansichten::IstPulsanalyse(w);
    case Ansichten::Art::Diagnose:
        return Ansichten::IstDiagnose(w);
    }
    return false;
}
} // namespace

AnsichtUmschalter::AnsichtUmschalter(
    CKorvelinDoc& doc, QStackedWidget& flaeche, std::function<void(const QPoint&)> kontextmenue)
    : m_doc(doc)
    , m_flaeche(flaeche)
    , m_kontextmenue(std::move(kontextmenue))
{
    QWidget* text = Ansichten::Erstellen(Ansichten::Art::Text, m_doc, &m_flaeche, m_kontextmenue);
    text->setObjectName(Name(Ansichten::Art::Text));
    m_flaeche.addWidget(text);
    m_flaeche.setCurrentWidget(text);
    Ansichten::InitialUpdate(text);
}

QWidget* AnsichtUmschalter::AktiveAnsicht() const
{
    return m_flaeche.currentWidget();
}

QWidget* AnsichtUmschalter::Ansicht(Ansichten::Art art) const
{
    for (int i = 0; i < m_flaeche.count(); ++i)
        if (IstArt(art, m_flaeche.widget(i)))
            return m_flaeche.widget(i);
    return nullptr;
}

QWidget* AnsichtUmschalter::Textansicht() const
{
    return Ansicht(Ansichten::Art::Text);
}

QWidget* AnsichtUmschalter::Grafikansicht() const
{
    return Ansicht(Ansichten::Art::Grafik);
}

QWidget* AnsichtUmschalter::Pulsanalyseansicht() const
{
    return Ansicht(Ansichten::Art::Pulsanalyse);
}

QWidget* AnsichtUmschalter::Diagnoseansicht() const
{
    return Ansicht(Ansichten::Art::Diagnose);
}

void AnsichtUmschalter::SwitchView(int n)
{
    const auto art = n == 1 ? Ansichten::Art::Text
        : n == 3            ? Ansichten::Art::Pulsanalyse
        : n == 4            ? Ansichten::Art::Diagnose
                            : Ansichten::Art::Grafik;
    QWidget* alt = AktiveAnsicht();
    // The already visible view has no hidden twin; making one would leave
    // two views of a class.
    if (alt && IstArt(art, alt))
        return;
    QWidget* neu = Ansicht(art);
    if (!neu) {
        neu = Ansichten::Erstellen(art, m_doc, &m_flaeche, m_kontextmenue);
        neu->setObjectName(Name(art));
        m_flaeche.addWidget(neu);
        Ansichten::InitialUpdate(neu);
    }
    m_flaeche.setCurrentWidget(neu);
    neu->setFocus(Qt::OtherFocusReason);
}

void AnsichtUmschalter::InitialUpdateAlle()
{
    for (int i = 0; i < m_flaeche.count(); ++i)
        Ansichten::InitialUpdate(m_flaeche.widget(i));
}

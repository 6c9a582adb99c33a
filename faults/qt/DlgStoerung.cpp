#include "faults/qt/DlgStoerung.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "faults/Skizze.h"
#include "platform/Zahlentext.h"
#include "platform/qt/Datenaustausch.h"
#include "platform/qt/DialogEinheiten.h"
#include "platform/qt/DisplayListPainter.h"
#include "platform/qt/Fensterplatz.h"

namespace {

const char* const kStoerung[4] = { "1.Störung", "2.Störung", "3.Störung", "4.Störung" };

// Field names for the messages of a refused field.
std::string PulsFeld(int k)
{
    return std::string("Abstand der Pulsbohrung von ") + kStoerung[k];
}
std::string MessFeld(int k)
{
    return std::string("Abstand der Beobachtungsbohrung von ") + kStoerung[k];
}
const char* const kFeldStoerungen = "Störungsanzahl";
const char* const kFeldAbstand1 = "Abstand von der 1.Pulsbohrung zur Beobachtungsbohrung (m)";
const char* const kFeldAbstand2 = "Bohrlochsradius der  Beobachtungsbohrung (m)";

void FloatStill(const QLineEdit* edit, float& wert)
{
    float v = 0;
    if (TextIstFloat(edit->text().toStdString(), v))
        wert = v;
}

// A field that no longer reads as its member shows the member.
void FloatZeigen(QLineEdit* edit, float wert)
{
    float v = 0;
    if (!TextIstFloat(edit->text().toStdString(), v) || v != wert)
        edit->setText(QString::fromStdString(ZahlText(wert)));
}

// Passes every message on after the fields were brought up to the members.
class KorrekturMeldungen : public Messages {
public:
    KorrekturMeldungen(Messages& messages, std::function<void()> zeigen)
        : m_messages(messages)
        , m_zeigen(std::move(zeigen))
    {
    }
    void Notice(const std::string& text) override
    {
        m_zeigen();
        m_messages.Notice(text);
    }
    bool Question(const std::string& text) override
    {
        m_zeigen();
        return m_messages.Question(text);
    }

private:
    Messages& m_messages;
    std::function<void()> m_zeigen;
};

} // namespace

DlgStoerung::DlgStoerung(Messages& messages, QWidget* parent)
    : QDialog(parent)
    , m_messages(messages)
{
    setWindowTitle(QStringLiteral("Abstände zu den Störungen"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    // The template's 8 point size in a face of similar width: the sketch's
    // legend letters stand at fixed pixels right of the labels "PulsBohrung"
    // and "Messbohrung", which a wider font would run into.
    QFont schrift(QStringLiteral("Liberation Sans"));
    schrift.setPointSize(8);
    setFont(schrift);
    const DialogEinheiten du(font());
    setFixedSize(du.Groesse(257, 236));

    // The template's control IDs are the controls' object names.
    auto edit = [&](int id, int x, int y) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::number(id));
        du.Platzieren(e, x, y, 40, 14);
        e->installEventFilter(this);
        return e;
    };
    auto knopf = [&](int id, const char* text, int x, int y, int w) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::number(id));
        b->setAutoDefault(false);
        b->setDefault(false);
        du.Platzieren(b, x, y, w, 14);
        return b;
    };
    auto label = [&](const char* text, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        du.Platzieren(l, x, y, w, 8);
        return l;
    };

    // Template order, which is also the tab order.
    m_edAbstand1 = edit(1021, 205, 110);
    m_edAbstand2 = edit(1022, 205, 125);
    m_edStoerungen = edit(1015, 55, 5);
    QPushButton* abbrechen = knopf(2, "Abbrechen", 135, 5, 50);
    QPushButton* ok = knopf(1000, "OK", 190, 5, 50);
    for (int k = 0; k < 4; ++k) {
        m_edPuls[k] = edit(1025 + k, 55, 45 + 15 * k);
        m_edMess[k] = edit(1029 + k, 170, 45 + 15 * k);
    }
    label("Störungsanzahl", 5, 5, 50);
    label("Abstand der Pulsbohrung von", 5, 25, 94);
    for (int k = 0; k < 4; ++k)
        label(kStoerung[k], 5, 45 + 15 * k, 32);
    label("Abstand der Beobachtungsbohrung von", 125, 25, 127);
    for (int k = 0; k < 4; ++k)
        label(kStoerung[k], 125, 45 + 15 * k, 32);
    label("Abstand von der 1.Pulsbohrung zur Beobachtungsbohrung (m)", 5, 110, 197);
    label("( m ) ", 65, 35, 16);
    label("( m )", 185, 35, 14);
    label("Bohrlochsradius der  Beobachtungsbohrung (m)", 5, 125, 150);
    label("PulsBohrung", 5, 140, 41);
    label("Messbohrung", 75, 140, 44);
    QPushButton* grafik = knopf(1060, "Grafik aktualisieren", 175, 140, 70);
    m_stStatus = label("", 5, 225, 245);
    m_stStatus->setObjectName(QStringLiteral("1061"));
    LabelsVerbreitern();

    connect(ok, &QPushButton::clicked, this, &DlgStoerung::OnOk);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(grafik, &QPushButton::clicked, this, &DlgStoerung::OnGrafikAktualisieren);
}

void DlgStoerung::LabelsVerbreitern()
{
    // A label whose text needs more room than its template width in this font
    // may grow to the right up to the next control of its row (and never over
    // the sketch's legend letters).
    std::vector<QRect> hindernisse;
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        hindernisse.push_back(w->geometry());
    const int legendeY = static_cast<int>(0.6 * height());
    hindernisse.emplace_back(80, legendeY, 1, 1);
    hindernisse.emplace_back(190, legendeY, 1, 1);
    for (QLabel* l : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect g = l->geometry();
        int rechts = width();
        for (const QRect& h : hindernisse)
            if (h != g && h.left() > g.left() && h.top() <= g.bottom() && h.bottom() >= g.top())
                rechts = std::min(rechts, h.left() - 2);
        const int noetig = l->sizeHint().width();
        if (noetig > g.width())
            l->resize(std::max(g.width(), std::min(noetig, rechts - g.left())), g.height());
    }
}

bool DlgStoerung::UpdateData(bool speichern)
{
    Datenaustausch dx(speichern, m_messages);
    StoerungDaten& d = m_daten;
    dx.Int(m_edStoerungen, d.m_nStoerungen, kFeldStoerungen);
    for (int k = 0; k < 4; ++k)
        dx.Float(m_edMess[k], d.m_fAbstandMess[k], MessFeld(k));
    for (int k = 0; k < 4; ++k)
        dx.Float(m_edPuls[k], d.m_fAbstandPuls[k], PulsFeld(k));
    dx.Float(m_edAbstand1, d.m_fAbstand1, kFeldAbstand1);
    dx.Float(m_edAbstand2, d.m_fAbstand2, kFeldAbstand2);
    dx.Text(m_stStatus, d.m_strStatus);
    return dx.Ok();
}

void DlgStoerung::StillUebernehmen()
{
    StoerungDaten& d = m_daten;
    int32_t n = 0;
    if (TextIstInt(m_edStoerungen->text().toStdString(), n))
        d.m_nStoerungen = n;
    for (int k = 0; k < 4; ++k) {
        FloatStill(m_edMess[k], d.m_fAbstandMess[k]);
        FloatStill(m_edPuls[k], d.m_fAbstandPuls[k]);
    }
    FloatStill(m_edAbstand1, d.m_fAbstand1);
    FloatStill(m_edAbstand2, d.m_fAbstand2);
}

void DlgStoerung::KorrekturenZeigen()
{
    const StoerungDaten& d = m_daten;
    int32_t n = 0;
    if (!TextIstInt(m_edStoerungen->text().toStdString(), n) || n != d.m_nStoerungen)
        m_edStoerungen->setText(QString::number(d.m_nStoerungen));
    for (int k = 0; k < 4; ++k) {
        FloatZeigen(m_edMess[k], d.m_fAbstandMess[k]);
        FloatZeigen(m_edPuls[k], d.m_fAbstandPuls[k]);
    }
    FloatZeigen(m_edAbstand1, d.m_fAbstand1);
    FloatZeigen(m_edAbstand2, d.m_fAbstand2);
    m_stStatus->setText(QString::fromStdString(d.m_strStatus));
}

int DlgStoerung::Pruefen()
{
    KorrekturMeldungen meldungen(m_messages, [this] { KorrekturenZeigen(); });
    const int ergebnis = m_daten.Pruefen(meldungen);
    KorrekturenZeigen();
    return ergebnis;
}

bool DlgStoerung::OkPruefen()
{
    KorrekturMeldungen meldungen(m_messages, [this] { KorrekturenZeigen(); });
    const bool ok = m_daten.OkPruefen(meldungen);
    KorrekturenZeigen();
    return ok;
}

void DlgStoerung::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        UpdateData(false);
    QDialog::showEvent(event);
    if (!event->spontaneous())
        OhneSichtbarenBesitzerZentrieren(*this);
}

void DlgStoerung::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Painting follows what is typed; a field that is no number is reported
    // by the next OK or "Grafik aktualisieren", never from here.
    StillUebernehmen();
    QPainter p(this);
    DisplayListPainter::Paint(p, Skizze(m_daten, width(), height()));
}

void DlgStoerung::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        // Enter presses a focused push button, as usual; in a field it does
        // nothing.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isEnabled())
            b->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool DlgStoerung::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched)) {
        StillUebernehmen();
        update();
    }
    return QDialog::eventFilter(watched, event);
}

void DlgStoerung::OnGrafikAktualisieren()
{
    // A field that is no number is reported once; the check waits until it
    // reads.
    if (UpdateData(true)) {
        Pruefen();
        UpdateData(false);
    }
    update();
}

void DlgStoerung::OnOk()
{
    if (!UpdateData(true))
        return;
    if (!OkPruefen())
        return;
    // The members hold the accepted values with the check's corrections: show
    // them and end without taking the fields again, so that the corrections
    // reach the caller.
    UpdateData(false);
    QDialog::done(QDialog::Accepted);
}

#include "platform/qt/VorlagenDialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyledItemDelegate>

#include "platform/qt/Fensterplatz.h"

namespace {

// The templates were drawn for an 8 point sans serif. Liberation Sans at 8
// points sets their texts somewhat wider than that face did; with dialog
// units from its exact average width every text still fits its control.
QFont VorlagenSchrift(QFont f)
{
    if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        f.setFamily(QStringLiteral("Liberation Sans"));
    f.setPointSize(8);
    return f;
}

// A check or radio button keeps its template width unless its text needs
// more.
void MindestensText(QWidget* w)
{
    const int noetig = w->sizeHint().width();
    if (noetig > w->width())
        w->resize(noetig, w->height());
}

// List lines 2 pixels higher than the font's lines, as the templates' list
// boxes have them.
class ZeilenDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), option.fontMetrics.height() + 2);
    }
};

} // namespace

VorlagenDialog::VorlagenDialog(const QString& titel, int breite, int hoehe, QWidget* parent)
    : QDialog(parent)
    , m_einheiten(VorlagenSchrift(font()))
{
    setFont(VorlagenSchrift(font()));
    setWindowTitle(titel);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(m_einheiten.Groesse(breite, hoehe));
}

QLineEdit* VorlagenDialog::Edit(int id, int x, int y, int b, int h)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::number(id));
    m_einheiten.Platzieren(e, x, y, b, h);
    return e;
}

QPushButton* VorlagenDialog::Knopf(int id, const QString& text, int x, int y, int b, int h)
{
    auto* k = new QPushButton(text, this);
    k->setObjectName(QString::number(id));
    k->setAutoDefault(false);
    k->setDefault(false);
    m_einheiten.Platzieren(k, x, y, b, h);
    return k;
}

QLabel* VorlagenDialog::Text(const QString& text, int x, int y, int b, int h, int id)
{
    auto* l = new QLabel(text, this);
    if (id >= 0)
        l->setObjectName(QString::number(id));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (b < 0)
        m_einheiten.Platzieren(l, x, y);
    else
        m_einheiten.Platzieren(l, x, y, b, h < 0 ? 8 : h);
    return l;
}

QCheckBox* VorlagenDialog::Check(int id, const QString& text, int x, int y, int b, int h)
{
    auto* c = new QCheckBox(text, this);
    c->setObjectName(QString::number(id));
    m_einheiten.Platzieren(c, x, y, b, h);
    MindestensText(c);
    return c;
}

QRadioButton* VorlagenDialog::Radio(int id, const QString& text, int x, int y, int b, int h)
{
    auto* r = new QRadioButton(text, this);
    r->setObjectName(QString::number(id));
    m_einheiten.Platzieren(r, x, y, b, h);
    MindestensText(r);
    return r;
}

QListWidget* VorlagenDialog::Liste(int id, int x, int y, int b, int h)
{
    auto* l = new QListWidget(this);
    l->setObjectName(QString::number(id));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l->setSortingEnabled(false);
    l->setItemDelegate(new ZeilenDelegate(l));
    // Every line as high as the first: a list of a million lines is laid out
    // without measuring each.
    l->setUniformItemSizes(true);
    m_einheiten.Platzieren(l, x, y, b, h);
    return l;
}

QGroupBox* VorlagenDialog::Gruppe(int x, int y, int b, int h)
{
    auto* g = new QGroupBox(this);
    g->setFocusPolicy(Qt::NoFocus);
    m_einheiten.Platzieren(g, x, y, b, h);
    g->lower();
    return g;
}

void VorlagenDialog::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (auto* knopf = qobject_cast<QPushButton*>(focusWidget()))
            knopf->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void VorlagenDialog::showEvent(QShowEvent* e)
{
    // After Qt's own placement over the owner.
    QDialog::showEvent(e);
    if (!e->spontaneous())
        OhneSichtbarenBesitzerZentrieren(*this);
}

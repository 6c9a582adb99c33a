/*
 * Builds the About box in its constructor from fixed texts and the program icon, with no state of
 * its own.
 */
#include "app/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Symbole.h"

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(QStringLiteral("Info über Korvelin"));
    auto* symbol = new QLabel(this);
    symbol->setPixmap(ProgrammIcon().pixmap(32, 32));
    symbol->setAlignment(Qt::AlignTop);
    auto* name = new QLabel(QStringLiteral("Korvelin Version 1.0"), this);
    name->setObjectName(QStringLiteral("Version"));
    auto* zweck = new QLabel(QStringLiteral("Simulation eines Pulstests zwischen Bohrungen"), this);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Set explicitly, so that the label does not depend on Qt's own button text.
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    knoepfe->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    // Only OK needs a connection; QDialog itself closes on Escape.
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texte = new QVBoxLayout;
    texte->addWidget(name);
    texte->addWidget(zweck);
    auto* oben = new QHBoxLayout;
    oben->addWidget(symbol);
    // The stretch of 1 gives spare width to the texts, not to the icon.
    oben->addLayout(texte, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(knoepfe);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

#include "app/Dateiauswahl.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

QString EndungAnhaengen(const QString& pfad, const QString& endung)
{
    if (pfad.isEmpty() || endung.isEmpty())
        return pfad;
    const QString name = QFileInfo(pfad).fileName();
    if (name.contains(QLatin1Char('.')))
        return pfad;
    return pfad + endung;
}

QString EndungAusFilter(const QString& filter)
{
    static const QRegularExpression muster(QStringLiteral("\\(\\*(\\.[^ )]+)"));
    const auto treffer = muster.match(filter);
    return treffer.hasMatch() ? treffer.captured(1) : QString();
}

namespace {
QString Ausfuehren(QFileDialog& dialog, const QString& endung)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return EndungAnhaengen(dialog.selectedFiles().first(), endung);
}
} // namespace

QString QtDateiauswahl::Oeffnen(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Öffnen"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({ QString::fromUtf8(kDokumentFilter), QStringLiteral("Alle Dateien (*)") });
    if (!startordner.isEmpty())
        dialog.setDirectory(startordner);
    return Ausfuehren(dialog, QString());
}

QString QtDateiauswahl::SpeichernUnter(QWidget* parent, const QString& vorschlag)
{
    QFileDialog dialog(parent, QStringLiteral("Speichern unter"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({ QString::fromUtf8(kDokumentFilter) });
    dialog.setDefaultSuffix(QString::fromUtf8(kDokumentEndung).mid(1));
    if (!vorschlag.isEmpty())
        dialog.selectFile(vorschlag);
    return Ausfuehren(dialog, QString::fromUtf8(kDokumentEndung));
}

QString QtDateiauswahl::Exportieren(
    QWidget* parent, const QString& titel, const QStringList& filter, const QString& vorschlag)
{
    QFileDialog dialog(parent, titel);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filter);
    if (!filter.isEmpty())
        dialog.setDefaultSuffix(EndungAusFilter(filter.first()).mid(1));
    QObject::connect(&dialog, &QFileDialog::filterSelected,
        [&dialog](const QString& f) { dialog.setDefaultSuffix(EndungAusFilter(f).mid(1)); });
    if (!vorschlag.isEmpty())
        dialog.selectFile(vorschlag);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return EndungAnhaengen(dialog.selectedFiles().first(), EndungAusFilter(dialog.selectedNameFilter()));
}

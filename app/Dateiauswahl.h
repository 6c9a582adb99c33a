#pragma once
// The file dialogs of the program behind an interface, so that tests choose
// files from a script instead of a modal window.
#include <QString>
#include <QStringList>

class QWidget;

class Dateiauswahl {
public:
    virtual ~Dateiauswahl() = default;
    // The folder Oeffnen starts in (the open document's); empty: the
    // dialog's own choice.
    QString startordner;
    // Each returns the chosen path, empty when cancelled.
    virtual QString Oeffnen(QWidget* parent) = 0;
    virtual QString SpeichernUnter(QWidget* parent, const QString& vorschlag) = 0;
    // filter: entries like "PNG-Bild (*.png)"; the extension of the chosen
    // entry is appended to a name without one.
    virtual QString Exportieren(
        QWidget* parent, const QString& titel, const QStringList& filter, const QString& vorschlag)
        = 0;
};

// The document type's filter and extension.
constexpr const char* kDokumentFilter = "Dateityp Korvel (*.kor)";
constexpr const char* kDokumentEndung = ".kor";

// Appends the extension (with its dot) when the file name has none.
QString EndungAnhaengen(const QString& pfad, const QString& endung);
// The first extension of a filter entry such as "PNG-Bild (*.png)": ".png".
QString EndungAusFilter(const QString& filter);

class QtDateiauswahl : public Dateiauswahl {
public:
    QString Oeffnen(QWidget* parent) override;
    QString SpeichernUnter(QWidget* parent, const QString& vorschlag) override;
    QString Exportieren(
        QWidget* parent, const QString& titel, const QStringList& filter, const QString& vorschlag) override;
};

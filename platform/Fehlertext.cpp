#include "platform/Fehlertext.h"

#include <cerrno>

#include "platform/Format.h"

std::string Fehlertext(int errnum)
{
    switch (errnum) {
    case ENOENT:
        return "Datei nicht gefunden";
    case EACCES:
    case EPERM:
        return "Zugriff verweigert";
    case ENOSPC:
        return "Kein Speicherplatz mehr auf dem Gerät";
    case EDQUOT:
        return "Speicherplatzkontingent überschritten";
    case EISDIR:
        return "Ist ein Verzeichnis";
    case ENOTDIR:
        return "Ein Teil des Pfades ist kein Verzeichnis";
    case EROFS:
        return "Dateisystem ist nur lesbar";
    case ENAMETOOLONG:
        return "Dateiname zu lang";
    case ELOOP:
        return "Zu viele Ebenen symbolischer Verknüpfungen";
    case EEXIST:
        return "Datei existiert bereits";
    case EFBIG:
        return "Datei zu groß";
    case EIO:
        return "Ein-/Ausgabefehler";
    case EMFILE:
    case ENFILE:
        return "Zu viele offene Dateien";
    case EBUSY:
        return "Gerät oder Ressource belegt";
    case ETXTBSY:
        return "Datei wird gerade benutzt";
    case ENOMEM:
        return "Nicht genügend Speicher";
    case EXDEV:
        return "Verschieben zwischen Dateisystemen nicht möglich";
    case EINVAL:
        return "Ungültiges Argument";
    case ENXIO:
        return "Kein solches Gerät oder Adresse";
    case EBADF:
        return "Die Ausgabe ist nicht geöffnet";
    case EPIPE:
        return "Der Leser der Ausgabe hat sie geschlossen";
    case EAGAIN:
        return "Die Ausgabe nimmt gerade nichts an";
    case ENODEV:
        return "Kein solches Gerät";
    case ESPIPE:
        return "Die Ausgabe ist nicht durchsuchbar";
    case EOVERFLOW:
        return "Wert zu groß für den Datentyp";
    case ESTALE:
        return "Veraltete Dateiverbindung (Netzwerkdateisystem)";
    case ENOTSUP:
        return "Vom Dateisystem nicht unterstützt";
    default:
        return Format("Systemfehler %d", errnum);
    }
}

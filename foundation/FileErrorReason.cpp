#include "foundation/FileErrorReason.h"

#include <QDir>
#include <QStorageInfo>
#include <QStringList>
#include <cerrno>

namespace orv {

QString SystemErrorReason(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC: return QStringLiteral("Der Datenträger ist voll (kein Speicherplatz mehr frei)");
    case EDQUOT: return QStringLiteral("Das Speicherkontingent auf dem Datenträger ist erschöpft");
    case EFBIG: return QStringLiteral("Die Datei überschreitet die zulässige Dateigröße");
    case EACCES:
    case EPERM: return QStringLiteral("Zugriff verweigert (keine Schreibberechtigung)");
    case EROFS: return QStringLiteral("Der Datenträger ist schreibgeschützt");
    case ENOENT: return QStringLiteral("Der Ordner ist nicht vorhanden");
    case ENOTDIR: return QStringLiteral("Ein Teil des Pfades ist kein Ordner");
    case EISDIR: return QStringLiteral("Der Name bezeichnet einen Ordner");
    case ENAMETOOLONG: return QStringLiteral("Der Pfad oder Dateiname ist zu lang");
    case EIO: return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    case EMFILE:
    case ENFILE: return QStringLiteral("Es sind zu viele Dateien geöffnet");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("Die Datei ist in Benutzung");
    case EINVAL:
      return QStringLiteral("Der Datenträger nimmt den Namen oder den Vorgang nicht an (ungültige Angabe)");
    case EILSEQ: return QStringLiteral("Der Name enthält Zeichen, die der Datenträger nicht darstellen kann");
    case ENOSYS: return QStringLiteral("Der Datenträger kennt diesen Vorgang nicht");
    case EOPNOTSUPP: return QStringLiteral("Der Datenträger unterstützt diesen Vorgang nicht");
    case EXDEV: return QStringLiteral("Quelle und Ziel liegen auf verschiedenen Datenträgern");
    case EEXIST: return QStringLiteral("Eine Datei dieses Namens ist bereits vorhanden");
    case ENOTEMPTY: return QStringLiteral("Der Ordner ist nicht leer");
    case ELOOP: return QStringLiteral("Der Pfad führt über zu viele Verknüpfungen");
    case EMLINK: return QStringLiteral("Die Datei oder der Ordner hat zu viele Verknüpfungen");
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM: return QStringLiteral("Der Datenträger ist nicht mehr vorhanden (entfernt?)");
    case ENOTCONN: return QStringLiteral("Die Verbindung zum Datenträger ist unterbrochen (entfernt?)");
    case ESTALE: return QStringLiteral("Die Datei ist auf dem Netzlaufwerk nicht mehr gültig");
    case ETIMEDOUT: return QStringLiteral("Der Datenträger antwortet nicht (Zeitüberschreitung)");
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNRESET:
    case ECONNABORTED: return QStringLiteral("Der Server des Netzlaufwerks ist nicht erreichbar");
    case EAGAIN: return QStringLiteral("Die Datei ist gerade nicht verfügbar; bitte versuchen Sie es erneut");
    case EINTR: return QStringLiteral("Der Vorgang wurde unterbrochen");
    case ENOMEM: return QStringLiteral("Es ist nicht genügend Arbeitsspeicher frei");
    case ENOLCK: return QStringLiteral("Die Datei kann nicht gesperrt werden");
    case EBADF: return QStringLiteral("Die Datei ist nicht zum Schreiben geöffnet");
    case ESPIPE: return QStringLiteral("Der Name bezeichnet keine gewöhnliche Datei");
    case EOVERFLOW: return QStringLiteral("Die Datei ist zu groß für diesen Vorgang");
    case EUCLEAN: return QStringLiteral("Das Dateisystem des Datenträgers ist beschädigt");
    default:
      return QStringLiteral("Unbekannter Ein-/Ausgabefehler (Systemfehler ") + QString::number(errorNumber) +
             QLatin1Char(')');
  }
}

QString RefusedCharacters(const QString& name) {
  static const QString kRefused = QStringLiteral(":?\"*<>|\\");
  QString found;
  for (const QChar c : name)
    if (kRefused.contains(c) && !found.contains(c)) found += c;
  return found;
}

QString RefusedCharactersText(const QString& name) {
  QStringList shown;
  for (const QChar c : RefusedCharacters(name)) shown << c;
  return QStringLiteral("Der Name ") + name +
         QStringLiteral(" enthält Zeichen, die der Datenträger nicht annimmt: ") +
         shown.join(QLatin1Char(' ')) + QStringLiteral(" (nicht erlaubt sind : ? \" * < > | \\)");
}

QString FileErrorReason(int errorNumber, const QFileDevice& file) {
  if (errorNumber != 0) return SystemErrorReason(errorNumber);
  const QString own = file.errorString();
  if (file.error() == QFileDevice::NoError || own.isEmpty()) return QStringLiteral("Der Grund ist nicht bekannt");
  return own;
}

QString FileNotWrittenMessage(const QString& path, const QString& reason) {
  return QStringLiteral("Die Datei ") + path + QStringLiteral(" konnte nicht geschrieben werden: ") + reason;
}

QString FullFolderText(const QString& folder) {
  return QStringLiteral("Der Datenträger ist voll: Im Ordner '") + folder +
         QStringLiteral("' ist kein Platz mehr frei.");
}

QString FullFolderTextWhenFull(const QString& folder, qint64 needed) {
  const QStorageInfo storage(folder);
  if (!storage.isValid() || storage.bytesAvailable() < 0 || storage.bytesAvailable() >= needed) return QString();
  return FullFolderText(QDir(folder).absolutePath());
}

QString SystemReadErrorReason(int errorNumber) {
  if (errorNumber == EACCES || errorNumber == EPERM) return QStringLiteral("Zugriff verweigert (keine Leseberechtigung)");
  return SystemErrorReason(errorNumber);
}

QString FileNotReadMessage(const QString& path, const QString& reason) {
  return QStringLiteral("Die Datei ") + path + QStringLiteral(" konnte nicht gelesen werden: ") + reason;
}

}  // namespace orv

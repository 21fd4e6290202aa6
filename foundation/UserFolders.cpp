#include "foundation/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/OwnFiles.h"

namespace orv {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString ModeText(mode_t mode) { return QString::number(mode & 07777, 8).rightJustified(4, QLatin1Char('0')); }

// Why the existing folder described by st may not stand above a private
// folder: another user (root aside) could rename or replace what is in it.
QString UnsafeFolderAbove(const QString& folder, const struct stat& st) {
  if (st.st_uid != ::getuid() && st.st_uid != 0)
    return QStringLiteral("Der Ordner '%1' darüber gehört dem Benutzer %2.").arg(folder, UserNameOf(st.st_uid));
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
    return QStringLiteral("Der Ordner '%1' darüber ist für andere Benutzer beschreibbar (Rechte %2).")
        .arg(folder, ModeText(st.st_mode));
  return QString();
}

// The walk of UnsafeFolderWayReason over the folders above parts' last one,
// from the root down; a link starts the walk again on its target.
QString WalkFoldersAbove(const QStringList& parts, int links) {
  struct stat st {};
  if (::stat("/", &st) != 0) return QString();
  QString refused = UnsafeFolderAbove(QStringLiteral("/"), st);
  QString here;
  for (qsizetype i = 0; refused.isEmpty() && i + 1 < parts.size(); ++i) {
    here += QLatin1Char('/') + parts[i];
    // Missing from here on: what is made below is made by this user.
    if (::lstat(Native(here).constData(), &st) != 0) return QString();
    if (S_ISLNK(st.st_mode)) {
      if (st.st_uid != ::getuid() && st.st_uid != 0)
        return QStringLiteral("Die Verknüpfung '%1' gehört dem Benutzer %2; ihr wird nicht gefolgt.")
            .arg(here, UserNameOf(st.st_uid));
      char real[PATH_MAX];
      if (links >= 40 || !::realpath(Native(here).constData(), real)) return QString();
      QStringList rest = QFile::decodeName(real).split(QLatin1Char('/'), Qt::SkipEmptyParts);
      return WalkFoldersAbove(rest + parts.mid(i + 1), links + 1);
    }
    // Not a folder: making the folder below fails with its own reason.
    if (!S_ISDIR(st.st_mode)) return QString();
    refused = UnsafeFolderAbove(here, st);
  }
  return refused;
}

// The folder at path when it is an existing folder of this user's; else "" and why not.
bool OwnExistingFolder(const QString& path, const QString& what, QString* why) {
  struct stat st {};
  if (!QDir::isAbsolutePath(path)) {
    *why = QStringLiteral("%1 '%2' ist kein absoluter Pfad.").arg(what, path);
    return false;
  }
  if (::stat(Native(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *why = QStringLiteral("%1 '%2' ist nicht vorhanden.").arg(what, path);
    return false;
  }
  if (st.st_uid != ::getuid()) {
    *why = QStringLiteral("%1 '%2' gehört dem Benutzer %3, das Programm läuft aber als Benutzer %4; darin wird "
                          "nichts angelegt.")
               .arg(what, path, UserNameOf(st.st_uid), UserNameOf(::getuid()));
    return false;
  }
  return true;
}

QString WithSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The first safe place of the folder: $<variable>/orvenil, else
// <home>/<underHome>/orvenil. kind names the folder in the notes.
ChosenFolder ChooseUserFolder(const char* variable, const QString& underHome, const QString& kind) {
  const ChosenFolder home = UserHomeFolder();
  ChosenFolder chosen{QString(), home.notes};
  QStringList places;
  const QString base = qEnvironmentVariable(variable);
  if (QDir::isAbsolutePath(base)) places << WithSlash(QDir::cleanPath(base)) + QStringLiteral("orvenil/");
  if (!home.folder.isEmpty()) places << home.folder + underHome + QStringLiteral("/orvenil/");
  bool passedOver = false;
  for (const QString& place : places) {
    const QString unsafe = UnsafeFolderWayReason(place);
    if (unsafe.isEmpty()) {
      chosen.folder = place;
      if (passedOver) chosen.notes << QStringLiteral("Stattdessen wird der %1 '%2' verwendet.").arg(kind, place);
      return chosen;
    }
    chosen.notes << QStringLiteral("Der %1 '%2' wird nicht verwendet: %3").arg(kind, place, unsafe);
    passedOver = true;
  }
  if (passedOver)
    chosen.notes << QStringLiteral("Es gibt keinen sicheren %1; er wird nicht angelegt.").arg(kind);
  return chosen;
}

}  // namespace

QString UnsafeFolderWayReason(const QString& path) {
  const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
  return WalkFoldersAbove(absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts), 0);
}

QString TemporaryBaseFolder() {
  const QString base = qEnvironmentVariable("TMPDIR");
  if (!QDir::isAbsolutePath(base) || !QFileInfo(base).isDir()) return QStringLiteral("/tmp");
  return QDir::cleanPath(base);
}

ChosenFolder UserHomeFolder() {
  ChosenFolder chosen;
  QString why;
  const QString home = qEnvironmentVariable("HOME");
  if (!home.isEmpty() && OwnExistingFolder(home, QStringLiteral("Der persönliche Ordner (HOME)"), &why)) {
    chosen.folder = WithSlash(QDir::cleanPath(home));
    return chosen;
  }
  if (!why.isEmpty()) chosen.notes << why;
  // The home the system gives this user id.
  char buffer[4096];
  passwd entry{};
  passwd* found = nullptr;
  QString own;
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
    own = QFile::decodeName(found->pw_dir);
  QString ownWhy;
  if (!own.isEmpty() && own != QLatin1String("/") &&
      OwnExistingFolder(own, QStringLiteral("Der persönliche Ordner des Benutzers %1").arg(UserNameOf(::getuid())),
                        &ownWhy)) {
    chosen.folder = WithSlash(QDir::cleanPath(own));
    if (!chosen.notes.isEmpty())
      chosen.notes << QStringLiteral("Stattdessen wird der persönliche Ordner '%1' verwendet.").arg(chosen.folder);
    return chosen;
  }
  if (!home.isEmpty() || !ownWhy.isEmpty()) {
    if (!ownWhy.isEmpty()) chosen.notes << ownWhy;
    chosen.notes << QStringLiteral("Ohne eigenen persönlichen Ordner werden kein Zustands- und kein Cache-Ordner "
                                   "darin angelegt.");
  }
  return chosen;
}

ChosenFolder ChooseStateFolder() {
  return ChooseUserFolder("XDG_STATE_HOME", QStringLiteral(".local/state"), QStringLiteral("Zustandsordner"));
}

ChosenFolder ChooseCacheFolder() {
  return ChooseUserFolder("XDG_CACHE_HOME", QStringLiteral(".cache"), QStringLiteral("Cache-Ordner"));
}

}  // namespace orv

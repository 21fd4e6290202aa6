#pragma once
// Where the program keeps what is the user's alone: the temporary folder,
// the state folder (notes that outlive a reboot) and the cache folder (NTv2
// caches). Each is chosen from a list of places, the first that is safe:
// no folder above it belongs to another user or may be written by others
// (a sticky folder such as /tmp aside), and nothing is ever made in a home
// that is not the process's own (a program started with `sudo -E` keeps the
// user's HOME). What was passed over is said once, naming the place and why.
#include <QString>
#include <QStringList>

namespace orv {

// Why a private folder at path would not be safe because of what lies above
// it: a folder on its way that belongs to a user other than this one or
// root, or that others may write and that is not sticky, or a link on the
// way owned by another user. Only existing folders are judged (missing ones
// would be made by this user). "" when the way is safe.
QString UnsafeFolderWayReason(const QString& path);

// The folder temporary folders are made in: TMPDIR when it names an existing
// folder by an absolute path, else /tmp (as mkstemp-based tools do).
QString TemporaryBaseFolder();

// A folder chosen from its list of places; notes say, naming each place,
// why the ones before it were passed over. folder is "" when none fits.
struct ChosenFolder {
  QString folder;  // ends with "/" unless ""
  QStringList notes;
};

// The user's home: HOME when it is an existing folder of this user's,
// otherwise the home the password database gives this user id, when that
// is one; "" when neither is.
ChosenFolder UserHomeFolder();
// $XDG_STATE_HOME/orvenil, else <home>/.local/state/orvenil.
ChosenFolder ChooseStateFolder();
// $XDG_CACHE_HOME/orvenil, else <home>/.cache/orvenil.
ChosenFolder ChooseCacheFolder();

}  // namespace orv

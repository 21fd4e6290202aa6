#pragma once
// What the program's previous version left in its temporary folder
// (/tmp/orvenil-<user name>/, open for every local user to read): the notes
// of file sets its kill cut off between their renames, each naming the set's
// journal by its path ("Orvenil-Dateisatz", the members by their whole
// paths), and its work databases. The start reads the notes before anything
// else there: a set whose journal keeps the rules of this version's journals
// (the user's own, its members and their temporary and old files named in
// its own folder) is finished or put back as one of this version; any other
// is named with what to do. Then the user's own work databases go, and the
// folder with them when nothing else is left in it.
#include <QString>
#include <vector>

#include "foundation/FileSetJournal.h"

namespace orv {

// QDir::tempPath() + "/orvenil-<user name>/".
QString EarlierVersionTemporaryFolder();

// Finishes or puts back every set noted in folder ("": none) by a note of
// the user's own whose set no running instance writes; the messages to show.
// A note stays while its journal does.
std::vector<FileSetMend> MendEarlierVersionFileSets(const QString& folder);

// Removes the user's own work databases ("tmp_dao_orvenil*") from folder
// unless an instance of that version still runs there, and the folder when
// it is then empty. Nothing is done where folder is the temporary folder of
// this version (tempFolder).
void RemoveEarlierVersionDatabases(const QString& folder, const QString& tempFolder);

}  // namespace orv

#pragma once
// The question the program's writers ask before a file of the user's is
// replaced: it names the path, and No keeps the file.
#include <QString>

namespace orv {

// True when no file is at path or the user answers Yes to
// "Datei schon vorhanden! Überschreiben?" with the path.
bool MayReplaceFile(const QString& path);

}  // namespace orv

#pragma once
// The note of a system-table save under way: a save writes the table's grid
// file first and its text file after it, and a program killed between the
// two leaves the text file behind. The save notes itself in the user's state
// folder before the first file and drops the note after the second, so the
// next start brings the text file up to the grid file only after such a cut
// save, and only while the text file is still as that save found it. Every
// other difference between the two files (a set added to the text file by
// hand or by another program) stays as it is.
#include <QString>

namespace orv {

// Notes that a save of the table under base (the path without ".fil"/".dat")
// begins; nothing is noted while the state folder ("": none) is not the
// user's alone.
void NoteTableSave(const QString& stateFolder, const QString& base);
// The save of the table under base has ended (written, or failed and left
// the files as they were): its note goes.
void DropTableSaveNote(const QString& stateFolder, const QString& base);
// True when a save of the table under base was noted by the user and cut
// short, and its text file has not changed since that save began.
bool TableSaveWasCut(const QString& stateFolder, const QString& base);

}  // namespace orv

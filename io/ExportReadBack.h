#pragma once
// Does a line of a column file read back through the import as the values
// it was built from? The import reads the line by the rules of its format:
// it splits it at its separators (a blank-separated line holding a TAB by
// the TAB rule), takes the quotes off a field wholly enclosed in them, joins
// angle signs with the blank after them, reads an en dash in front of a
// number in a coordinate field as a minus sign, a decimal comma there as the
// decimal point (or refuses the line), and skips a line holding
// "custom_coords". A value one of these rules changes comes back as another
// value, or not at all.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace orv {

// Could one of those rules change a value of the line? False where none of
// the values holds a character they react to; tabSeparated: a blank in a
// value of a TAB-separated line counts.
bool MayReadBackOtherwise(const std::vector<QByteArrayView>& values, bool tabSeparated);

// The first of `written` (the values as the line holds them, each trimmed)
// that the import of the file would read as another value or not at all;
// -1 for none. exportFilter: the column file's filter index (1 ASCII,
// 2 ASCII-TAB, 4 Excel csv, 8 Geograf .in); the file is read with the
// import filter of its kind (Geograf, Excel csv, Geograf .in).
qsizetype ValueNotReadBack(const QString& line, int exportFilter, const QStringList& written);

}  // namespace orv

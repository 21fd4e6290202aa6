#pragma once
// The search of a grid bound to a recordset, done by the database. The grid
// names its rows by their row ids in its own order; the search begins at one
// position, goes on to the last row and then round from the first, and finds
// the first row one of whose given fields contains a text, compared
// case-insensitively as QString::contains compares. One query walks the
// table once in the order it is stored; a row is compared only when it would
// come before the row found so far, and the walk ends at once when the row
// at the first position matches.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "platform/db/Recordset.h"

namespace orv {

// Called every few thousand rows with the rows looked at and the rows of the
// search; False stops it.
using RowSearchProgress = std::function<bool(qint64 done, qint64 total)>;

struct RowSearchResult {
  bool searched = false;  // the recordset's table was searched (False: a snapshot, or ids too far apart)
  bool stopped = false;   // the progress call stopped it
  int position = -1;      // the row found, as a position in rowIds; -1 for none
};

// fields: positions of the recordset's fields to look in; text: not empty.
RowSearchResult FindRowContaining(const Recordset& rs, const std::vector<qint64>& rowIds,
                                  const std::vector<int>& fields, const QString& text, int start,
                                  const RowSearchProgress& progress);

}  // namespace orv

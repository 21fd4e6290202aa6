#include "platform/db/RowSearch.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

#include "platform/db/FieldType.h"
#include "platform/db/RecordsetState.h"
#include "platform/db/SqliteConnection.h"

namespace orv {

namespace {

constexpr qint64 kProgressRows = 8192;
// Row ids further apart than this many times the rows are not mapped.
constexpr qint64 kMostSpanPerRow = 8;

bool IsAscii(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// Does an ASCII text in lower case occur in the UTF-8 bytes, ASCII letters
// compared without case? For an ASCII text that is QString::contains without
// case, as long as the bytes hold no character that folds into ASCII: of all
// characters only U+017F (long s) and U+212A (Kelvin sign) do, which the
// caller checks for.
bool AsciiContains(const char* bytes, int size, const QByteArray& lower) {
  const int m = static_cast<int>(lower.size());
  const char first = lower[0];
  for (int i = 0; i + m <= size; ++i) {
    if (LowerAscii(bytes[i]) != first) continue;
    int j = 1;
    while (j < m && LowerAscii(bytes[i + j]) == lower[j]) ++j;
    if (j == m) return true;
  }
  return false;
}

// The UTF-8 bytes hold a character that folds into an ASCII letter.
bool HoldsAsciiFolding(const char* bytes, int size) {
  for (int i = 0; i < size; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) continue;
    if (b == 0xC5 && i + 1 < size && static_cast<unsigned char>(bytes[i + 1]) == 0xBF) return true;
    if (b == 0xE2 && i + 2 < size && static_cast<unsigned char>(bytes[i + 1]) == 0x84 &&
        static_cast<unsigned char>(bytes[i + 2]) == 0xAA)
      return true;
  }
  return false;
}

struct Search {
  QString text;
  bool ascii = false;
  QByteArray lower;        // the text in lower case, when it is ASCII
  std::vector<int> types;  // per field compared: its type code
  qint64 lowId = 0;
  std::vector<qint32> positionOf;  // by row id - lowId; -1: not a row of the search
  qint64 rows = 0;
  int start = 0;
  qint64 best = std::numeric_limits<qint64>::max();  // distance from start of the row found
  int bestPosition = -1;
  qint64 done = 0;
  const RowSearchProgress* progress = nullptr;
  bool stopped = false;
  bool firstFound = false;  // the row at start matched: nothing can come before it

  bool textMatches(const char* bytes, int size) const {
    if (ascii && !HoldsAsciiFolding(bytes, size)) return AsciiContains(bytes, size, lower);
    return QString::fromUtf8(bytes, size).contains(text, Qt::CaseInsensitive);
  }

  // The value as the grid shows it: the text of a text field or of a stored
  // text; a number of a number field as FieldValue writes it.
  bool matches(sqlite3_value* value, int type) const {
    const int stored = sqlite3_value_type(value);
    if (stored == SQLITE_NULL) return false;
    if (type == dbText || type == dbMemo || stored == SQLITE_TEXT || stored == SQLITE_BLOB) {
      const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
      return bytes && textMatches(bytes, sqlite3_value_bytes(value));
    }
    const FieldValue number = stored == SQLITE_INTEGER && type == dbLong
                                  ? FieldValue(static_cast<qint64>(sqlite3_value_int64(value)))
                                  : FieldValue(sqlite3_value_double(value));
    return number.textOrEmpty().contains(text, Qt::CaseInsensitive);
  }
};

// orv_row_search(rowid, field, …): compares the row when it would come
// before the row found so far; always 0, so the query keeps no row. An error
// ends the walk: stopped, or nothing left to find.
void RowSearchFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  auto* s = static_cast<Search*>(sqlite3_user_data(context));
  if (++s->done % kProgressRows == 0 && *s->progress && !(*s->progress)(std::min(s->done, s->rows), s->rows)) {
    s->stopped = true;
    sqlite3_result_error(context, "stopped", -1);
    return;
  }
  sqlite3_result_int(context, 0);
  const qint64 k = sqlite3_value_int64(argv[0]) - s->lowId;
  if (k < 0 || k >= static_cast<qint64>(s->positionOf.size())) return;
  const qint32 position = s->positionOf[static_cast<size_t>(k)];
  if (position < 0) return;
  const qint64 distance = (position - s->start + s->rows) % s->rows;
  if (distance >= s->best) return;
  for (int i = 1; i < argc; ++i) {
    if (!s->matches(argv[i], s->types[static_cast<size_t>(i - 1)])) continue;
    s->best = distance;
    s->bestPosition = position;
    if (distance == 0) {
      s->firstFound = true;
      sqlite3_result_error(context, "found", -1);
    }
    return;
  }
}

}  // namespace

RowSearchResult FindRowContaining(const Recordset& rs, const std::vector<qint64>& rowIds,
                                  const std::vector<int>& fields, const QString& text, int start,
                                  const RowSearchProgress& progress) {
  RowSearchResult result;
  RecordsetState* state = rs.state().get();
  const TableSchema* schema = state && state->open ? state->tableSchema() : nullptr;
  if (!schema || rs.type() == Recordset::Type::Snapshot || text.isEmpty() || fields.empty()) return result;
  if (rowIds.empty()) {
    result.searched = true;
    return result;
  }
  const auto [low, high] = std::minmax_element(rowIds.begin(), rowIds.end());
  const qint64 span = *high - *low + 1;
  if (span > kMostSpanPerRow * static_cast<qint64>(rowIds.size()) + 1024 || rowIds.size() > 0x7fffffffu)
    return result;

  Search s;
  s.text = text;
  s.ascii = IsAscii(text);
  if (s.ascii) s.lower = text.toLatin1().toLower();
  s.lowId = *low;
  s.positionOf.assign(static_cast<size_t>(span), -1);
  for (size_t i = 0; i < rowIds.size(); ++i) s.positionOf[static_cast<size_t>(rowIds[i] - s.lowId)] = static_cast<qint32>(i);
  s.rows = static_cast<qint64>(rowIds.size());
  s.start = static_cast<int>(((start % s.rows) + s.rows) % s.rows);
  s.progress = &progress;
  QByteArray sql = "SELECT count(*) FROM " + schema->quotedName + " WHERE orv_row_search(rowid";
  for (int f : fields) {
    sql += ", " + schema->quotedFields[static_cast<size_t>(f)];
    s.types.push_back(schema->fields[static_cast<size_t>(f)].type);
  }
  sql += ')';

  SqliteConnection& conn = state->connection();
  sqlite3* db = conn.handle();
  sqlite3_create_function_v2(db, "orv_row_search", -1, SQLITE_UTF8, &s, RowSearchFunction, nullptr, nullptr, nullptr);
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  sqlite3_create_function_v2(db, "orv_row_search", -1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (rc != SQLITE_ROW && !s.stopped && !s.firstFound) conn.fail(rc);
  result.searched = true;
  result.stopped = s.stopped;
  if (!s.stopped) result.position = s.bestPosition;
  return result;
}

}  // namespace orv

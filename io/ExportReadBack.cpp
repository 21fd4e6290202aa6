#include "io/ExportReadBack.h"

#include <algorithm>

#include "foundation/TextTokens.h"
#include "io/ExportFileChoice.h"
#include "io/ImportLineFormats.h"

namespace orv {

namespace {

const QString kTab = QStringLiteral("\t");
const QString kCustomCoords = QStringLiteral("custom_coords");
// The coordinate fields of a line (0-based): easting, northing, height.
constexpr qsizetype kFirstCoordinate = 2;
constexpr qsizetype kLastCoordinate = 4;

int ImportFilterOf(int exportFilter) {
  constexpr int kGeografAll = 1, kGeografIn = 2, kExcelCsv = 5;
  if (exportFilter == kExportCsv) return kExcelCsv;
  return exportFilter == kExportGeograf ? kGeografIn : kGeografAll;
}

// The value a refused or skipped line is named by: a coordinate with a
// comma (a decimal comma the format does not read, or beside a decimal
// point), else the first.
qsizetype ValueOfRefusedLine(const QStringList& written) {
  for (qsizetype c = kFirstCoordinate; c <= std::min(kLastCoordinate, written.size() - 1); ++c)
    if (written.at(c).contains(u',')) return c;
  return 0;
}

}  // namespace

bool MayReadBackOtherwise(const std::vector<QByteArrayView>& values, bool tabSeparated) {
  for (const QByteArrayView value : values) {
    for (const char b : value) {
      if (b == '"' || b == ',' || b == '\t' || (tabSeparated && b == ' ')) return true;
    }
    // The en dash in UTF-8, and a line the import skips.
    if (value.contains("\xE2\x80\x93") || value.contains("custom_coords")) return true;
  }
  return false;
}

qsizetype ValueNotReadBack(const QString& line, int exportFilter, const QStringList& written) {
  // The import skips such a line, and reads the lines after it otherwise.
  for (qsizetype c = 0; c < written.size(); ++c)
    if (written.at(c).contains(kCustomCoords)) return c;
  // A line of empty values holds nothing to lose.
  if (IsEmptyRow(line)) return -1;
  const int filter = ImportFilterOf(exportFilter);
  ImportLineState state;
  // Whether a first line names columns is the file's question, not the line's.
  state.csvLineSeen = true;
  QString read = line;
  if (NormaliseImportLine(read, filter, state, QString()) != LineDecision::Use ||
      (ReadsDecimalPointOnly(filter) && !DecimalCommaReason(read).isEmpty()))
    return ValueOfRefusedLine(written);
  const bool csv = exportFilter == kExportCsv;
  for (qsizetype c = 0; c < written.size(); ++c) {
    const QString field = GetToken(read, static_cast<int>(c) + 1, kTab);
    // A csv number written with the desktop's decimal comma is the same number.
    if (field != written.at(c) && !(csv && WithDecimalPoint(field) == written.at(c))) return c;
  }
  // Fields beyond the values are some value split in two.
  return GetToken(read, static_cast<int>(written.size()) + 1, kTab).isEmpty() ? -1 : written.size() - 1;
}

}  // namespace orv

#pragma once
// The NTv2 ASCII grid writer: one sub-grid from the rows of a point grid
// whose start and target coordinates are known (row 1 the south-east corner,
// row 2 the north-west corner, then the nodes in NTv2 order), in decimal
// arc-seconds, longitudes east positive.
#include <QString>
#include <functional>
#include <vector>

namespace orv {

class Database;

struct Ntv2GsaRow {
  QString point;
  QString lat, lon;              // start system
  QString targetLat, targetLon;  // target system (ETRS89)
};

struct Ntv2GsaHeader {
  QString systemF;  // also SUB_NAME
  double majorF = 0, minorF = 0, majorT = 0, minorT = 0;
  QString date;  // dd-mm-yy
};

// Why a grid of the job cannot be written under the header, or "" when it
// can. The header always names ETRS89 as target: target columns that a run
// computed in another system (targetSystem; "" when no run gave them) are
// refused. Its start system is the one answered, which must be the job's
// (jobStart; "" when the job's is not known).
QString Ntv2GsaTargetRefusal(const QString& targetSystem);
QString Ntv2GsaStartRefusal(const QString& answered, const QString& jobStart);

// An NTv2 grid needs at least two rows and two columns of nodes; a grid of
// fewer throws OrvenilError naming its size.
void RefuseNtv2GridBelowTwoByTwo(qint64 rows, qint64 columns);

// The next row of the table, in row order; false after the last.
using Ntv2GsaRowSource = std::function<bool(Ntv2GsaRow&)>;

// Writes the file of rowCount rows read one after another (it replaces an
// older one only when complete). Refused with OrvenilError and a message
// for the user, the older file left as it was: fewer than three rows, a
// spacing not above 0, a node count that does not match the extent and
// spacings, fewer than 2 × 2 nodes, a node row that does not lie on the
// node the header gives it (within 0.001"), or one without target coordinates.
void WriteNtv2GsaFile(const QString& path, qint64 rowCount, const Ntv2GsaRowSource& next, double dLat,
                      double dLon, const Ntv2GsaHeader& header);

inline void WriteNtv2GsaFile(const QString& path, const std::vector<Ntv2GsaRow>& rows, double dLat,
                             double dLon, const Ntv2GsaHeader& header) {
  size_t i = 0;
  WriteNtv2GsaFile(
      path, qint64(rows.size()),
      [&](Ntv2GsaRow& r) { return i < rows.size() ? (r = rows[i++], true) : false; }, dLat, dLon, header);
}

// The same with the rows of table Daten of the job in the order of id.
void WriteNtv2GsaOfDaten(const Database& job, const QString& path, double dLat, double dLon,
                         const Ntv2GsaHeader& header);

}  // namespace orv

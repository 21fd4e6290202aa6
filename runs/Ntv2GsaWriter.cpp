#include "runs/Ntv2GsaWriter.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

#include "foundation/NumberText.h"
#include "foundation/OrvenilError.h"
#include "foundation/TextLineWriter.h"
#include "foundation/TextTokens.h"
#include "platform/db/ForwardQuery.h"

namespace orv {

namespace {

[[noreturn]] void Refuse(const QString& what) { throw OrvenilError(kErrInvalidProcedureCall, what); }

QString Fixed(double x, const char* pattern, int width) {
  return FormatNumber(x, QLatin1String(pattern)).rightJustified(width);
}

// Spacing steps of an extent; -1 when it is no whole number of spacings.
double WholeSteps(double span, double spacing) {
  const double q = span / spacing;
  const double r = std::round(q);
  return std::fabs(q - r) <= 1e-6 && r >= 0 ? r : -1;
}

}  // namespace

QString Ntv2GsaTargetRefusal(const QString& targetSystem) {
  if (targetSystem.isEmpty() || targetSystem == QLatin1String("ETRS89")) return QString();
  return QStringLiteral("Die Zielkoordinaten der Daten sind in \"") + targetSystem +
         QStringLiteral("\" berechnet; ein NTv2-Gitter führt nach ETRS89 (SYSTEM_T ETRS89).\n"
                        "Transformieren Sie die Daten bitte nach ETRS89! Abbruch!   ");
}

QString Ntv2GsaStartRefusal(const QString& answered, const QString& jobStart) {
  if (jobStart.isEmpty() || answered == jobStart) return QString();
  return QStringLiteral("Das Startsystem \"") + answered + QStringLiteral("\" ist nicht das der Daten (\"") +
         jobStart + QStringLiteral("\")! Das NTv2-Gitter wird nicht geschrieben! Abbruch!   ");
}

void RefuseNtv2GridBelowTwoByTwo(qint64 rows, qint64 columns) {
  if (rows < 2 || columns < 2)
    Refuse(
        QStringLiteral("Das Gitter hätte nur %1 × %2 Gitterpunkte (Breite × Länge); ein NTv2-Gitter braucht "
                       "mindestens 2 × 2, die Eckpunkte müssen in Breite und Länge mindestens einen "
                       "Gitterabstand auseinanderliegen")
            .arg(rows)
            .arg(columns));
}

void WriteNtv2GsaFile(const QString& path, qint64 rowCount, const Ntv2GsaRowSource& next, double dLat,
                      double dLon, const Ntv2GsaHeader& h) {
  if (rowCount < 3)
    Refuse(QStringLiteral(
        "Für ein NTv2-Gitter werden die beiden Eckpunkte und mindestens ein Gitterpunkt verlangt"));
  if (!(dLat > 0) || !(dLon > 0))
    Refuse(QStringLiteral("Der Gitterabstand muss in Breite und Länge größer als 0 sein"));
  Ntv2GsaRow se, nw, r;
  const qint64 nodes = rowCount - 2;
  const auto tooFew = [&] { Refuse(QStringLiteral("Die Tabelle hat weniger als %1 Zeilen").arg(rowCount)); };
  if (!next(se) || !next(nw)) tooFew();
  const double sLat = Val(se.lat), nLat = Val(nw.lat);
  const double eLong = -Val(se.lon), wLong = -Val(nw.lon);
  const double qLat = WholeSteps(nLat - sLat, dLat), qLon = WholeSteps(wLong - eLong, dLon);
  if (qLat < 0 || qLon < 0 || (qLat + 1) * (qLon + 1) != double(nodes))
    Refuse(QStringLiteral(
               "%1 Gitterpunkte passen nicht zu Ausdehnung und Gitterabstand der Eckpunkte (%2 erwartet)")
               .arg(nodes)
               .arg(qLat < 0 || qLon < 0 ? QStringLiteral("keine ganze Zahl von Abständen")
                                         : NumberText((qLat + 1) * (qLon + 1))));
  RefuseNtv2GridBelowTwoByTwo(qint64(qLat) + 1, qint64(qLon) + 1);
  const qint64 columns = qint64(qLon) + 1;
  // The node positions hold the grid's point texts to 0.00001"; the next
  // node lies a whole spacing away.
  const double tolerance = std::min(1e-3, 0.25 * std::min(dLat, dLon));

  TextLineWriter out(path);
  // A refusal below drops what was written: an older file stays as it was.
  auto drop = qScopeGuard([&out] { out.discard(); });
  for (const char* fixed :
       {"NUM_OREC 11", "NUM_SREC 11", "NUM_FILE  1", "GS_TYPE SECONDS ", "VERSION NTv2.0  "})
    out.writeLine(QString::fromLatin1(fixed));
  out.writeLine(QStringLiteral("SYSTEM_F") + h.systemF.leftJustified(8));
  out.writeLine(QStringLiteral("SYSTEM_TETRS89  "));
  out.writeLine(QStringLiteral("MAJOR_F") + Fixed(h.majorF, "0.000", 13));
  out.writeLine(QStringLiteral("MINOR_F") + Fixed(h.minorF, "0.000", 13));
  out.writeLine(QStringLiteral("MAJOR_T") + Fixed(h.majorT, "0.000", 13));
  out.writeLine(QStringLiteral("MINOR_T") + Fixed(h.minorT, "0.000", 13));
  out.writeLine(QStringLiteral("SUB_NAME") + h.systemF.leftJustified(8));
  out.writeLine(QStringLiteral("PARENT  NONE    "));
  out.writeLine(QStringLiteral("CREATED ") + h.date);
  out.writeLine(QStringLiteral("UPDATED ") + h.date);
  out.writeLine(QStringLiteral("S_LAT   ") + Fixed(sLat, "0.000000", 15));
  out.writeLine(QStringLiteral("N_LAT   ") + Fixed(nLat, "0.000000", 15));
  out.writeLine(QStringLiteral("E_LONG  ") + Fixed(eLong, "0.000000", 15));
  out.writeLine(QStringLiteral("W_LONG  ") + Fixed(wLong, "0.000000", 15));
  out.writeLine(QStringLiteral("LAT_INC ") + NumberText(dLat).rightJustified(15));
  out.writeLine(QStringLiteral("LONG_INC") + NumberText(dLon).rightJustified(15));
  out.writeLine(QStringLiteral("GS_COUNT") + QString::number(nodes).rightJustified(6));
  for (qint64 k = 0; k < nodes; ++k) {
    if (!next(r)) tooFew();
    const double lat = Val(r.lat), lonW = -Val(r.lon);
    // Every reader puts the k-th shift on the k-th node of the header:
    // a row elsewhere (spacings typed the other way round) would move it.
    const double nodeLat = sLat + double(k / columns) * dLat, nodeLonW = eLong + double(k % columns) * dLon;
    if (!(std::fabs(lat - nodeLat) <= tolerance && std::fabs(lonW - nodeLonW) <= tolerance))
      Refuse(QStringLiteral("Punkt %1 (Zeile %2) liegt bei Breite %3\", Länge %4\", nicht auf seinem "
                            "Gitterknoten (Breite %5\", Länge %6\") beim Gitterabstand %7; %8 [Breite; "
                            "Länge]. Prüfen Sie bitte den Gitterabstand")
                 .arg(TrimBlanks(r.point))
                 .arg(k + 3)
                 .arg(NumberText(lat), NumberText(-lonW), NumberText(nodeLat), NumberText(-nodeLonW),
                      NumberText(dLat), NumberText(dLon)));
    if (TrimBlanks(r.targetLat).isEmpty() || TrimBlanks(r.targetLon).isEmpty())
      Refuse(QStringLiteral("Punkt %1 (Zeile %2) hat keine Zielkoordinaten")
                 .arg(TrimBlanks(r.point))
                 .arg(k + 3));
    out.writeLine(QLatin1Char(' ') + FormatNumber(Val(r.targetLat) - lat, QStringLiteral("0.000000")) +
                  QStringLiteral("  ") +
                  FormatNumber(Val(r.lon) - Val(r.targetLon), QStringLiteral("0.000000")) +
                  QStringLiteral("  0.000000  0.000000"));
  }
  out.writeLine(QStringLiteral("END").leftJustified(40));
  out.close();
  drop.dismiss();
}

void WriteNtv2GsaOfDaten(const Database& job, const QString& path, double dLat, double dLon,
                         const Ntv2GsaHeader& header) {
  ForwardQuery count(job, QStringLiteral("SELECT COUNT(*) FROM Daten"));
  const qint64 rows = count.next() ? count.integer(0) : 0;
  ForwardQuery q(job,
                 QStringLiteral("SELECT Punkt, BgDezSek, LgDezSek, BgDezSekZiel, LgDezSekZiel FROM Daten "
                                "ORDER BY id, rowid"));
  WriteNtv2GsaFile(
      path, rows,
      [&q](Ntv2GsaRow& r) {
        if (!q.next()) return false;
        r = {q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)};
        return true;
      },
      dLat, dLon, header);
}

}  // namespace orv

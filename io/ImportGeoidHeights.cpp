#include "io/ImportGeoidHeights.h"

#include "foundation/NumberText.h"
#include "geodesy/GeocentricConversion.h"

namespace orv {

GeoidHeights ApplyUndulation(std::optional<double> undulation, const QString& sHg, const QString& sZe,
                             StartHeightSource source) {
  const QString fehler = QStringLiteral("Fehler");
  GeoidHeights out{fehler, sHg, fehler};
  if (!undulation) return out;
  double N = *undulation;
  const QString fixed4 = QStringLiteral("0.0000");
  out.undulation = FormatNumber(N, fixed4);
  out.sZe = sZe;
  const double hg = Val(sHg);
  if (source == StartHeightSource::Geocentric) {
    out.sZe = FormatNumber(hg - N, fixed4);
    return out;
  }
  if (source == StartHeightSource::Geographic) N = 0;
  const double ze = Val(sZe);
  if (hg == ze)
    out.sHg = FormatNumber(ze + N, fixed4);
  else if (ze > 0 && hg == 0)
    out.sZe = FormatNumber(ze + N, fixed4);
  else if (ze == 0 && hg > 0)
    out.sZe = FormatNumber(hg + N, fixed4);
  else if (ze == 0 && hg == 0)
    out.sZe = QString();
  return out;
}

std::optional<std::array<QString, 3>> GeocentricAtHeight(const QString& radB, const QString& radL,
                                                         const QString& sHg, double a, double e) {
  double B = 0, L = 0, h = 0;
  if (!ReadFiniteNumber(radB, B) || !ReadFiniteNumber(radL, L) || !ReadFiniteNumber(sHg, h))
    return std::nullopt;
  const GeocentricPoint p = EllToGeoZent(RoundTo15Digits(B), RoundTo15Digits(L), h, a, e);
  const QString fixed5 = QStringLiteral("0.00000");
  return std::array<QString, 3>{FormatNumber(p.X, fixed5), FormatNumber(p.Y, fixed5),
                                FormatNumber(p.Z, fixed5)};
}

}  // namespace orv

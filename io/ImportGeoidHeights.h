#pragma once
// The height rules of the import's geoid step, for one row.
#include <QString>
#include <array>
#include <optional>

namespace orv {

struct GeoidHeights {
  QString undulation;  // N in "0.0000", or "Fehler"
  QString sHg;         // ellipsoidal height
  QString sZe;         // height
};

// Where the start branch took a row's height from.
enum class StartHeightSource {
  Projected,   // the file's height, a physical one
  Geocentric,  // h from X, Y, Z: ellipsoidal
  Geographic,  // the file's height, taken as ellipsoidal
};

// From the undulation N of a row (none: the geoid program gave it none) and
// the row's heights as the start branch left them.
// Projected rows: only the first rule that fits the heights applies: equal
// heights give sHg = sZe + N; a height with an empty ellipsoidal height
// gives sZe = sZe + N; an ellipsoidal height without a height gives
// sZe = sHg + N; neither empties sZe. For geographic input the heights are
// ellipsoidal already, so N counts as 0 in the rules. A height from X, Y, Z
// is the ellipsoidal height itself: sHg keeps it and sZe = sHg - N.
GeoidHeights ApplyUndulation(std::optional<double> undulation, const QString& sHg, const QString& sZe,
                             StartHeightSource source);

// The geocentric start coordinates (sXz, sYz, sZz in "0.00000", as the
// branches compute them) of the point at latitude radB and longitude radL
// (radians as text) at the ellipsoidal height sHg, on the ellipsoid of
// semi-major axis a and first eccentricity e; none when a text is no number.
std::optional<std::array<QString, 3>> GeocentricAtHeight(const QString& radB, const QString& radL,
                                                         const QString& sHg, double a, double e);

}  // namespace orv

// The geoid step at the end of an import: the undulation N of every imported
// point from the geoid program, and the ellipsoidal height derived from it.
#include "io/ImportGeoidHeights.h"
#include "runs/DatenBlockRun.h"
#include "runs/GeoidUndulations.h"
#include "shell/FormOrvenil.h"
#include "shell/ProgramState.h"

namespace orv {

void FormOrvenil::RunImportGeoidStep() {
  ProgramState& state = State();
  if (!state.GeoidBereit) return;
  const StartHeightSource source = state.StartAbbildungIndex == 1   ? StartHeightSource::Geocentric
                                   : state.StartAbbildungIndex == 2 ? StartHeightSource::Geographic
                                                                    : StartHeightSource::Projected;
  // A projected point's geocentric start values were computed from the
  // file's height; once sHg holds the ellipsoidal height they follow it, so
  // that a transformation places the point at its own height.
  const bool geocentricFollows = source == StartHeightSource::Projected;
  const double a = state.StartA, e = state.StartE;
  enum ReadColumn { kHg, kZe, kRadBg, kRadLg, kXz };
  // A program that did not answer is reported there and leaves every row as it is.
  GeoidUndulationWalk walk;
  walk.readColumns = {QStringLiteral("sHg"), QStringLiteral("sZe")};
  walk.writeColumns = {QStringLiteral("Geoidundulation"), QStringLiteral("sHg"), QStringLiteral("sZe")};
  if (geocentricFollows) {
    walk.readColumns << QStringLiteral("radBg") << QStringLiteral("radLg") << QStringLiteral("sXz")
                     << QStringLiteral("sYz") << QStringLiteral("sZz");
    walk.writeColumns << QStringLiteral("sXz") << QStringLiteral("sYz") << QStringLiteral("sZz");
  }
  walk.compute = [=](DatenRunRow& row, std::optional<double> N) {
    const GeoidHeights h = ApplyUndulation(N, row.in[kHg], row.in[kZe], source);
    row.out.add(h.undulation);
    row.out.add(h.sHg);
    row.out.add(h.sZe);
    if (!geocentricFollows) return;
    std::optional<std::array<QString, 3>> xyz;
    if (h.sHg != row.in[kHg]) xyz = GeocentricAtHeight(row.in[kRadBg], row.in[kRadLg], h.sHg, a, e);
    for (int i = 0; i < 3; ++i) row.out.add(xyz ? (*xyz)[static_cast<size_t>(i)] : row.in[kXz + i]);
  };
  ComputeGeoidUndulationsExternal(state, walk);
}

}  // namespace orv

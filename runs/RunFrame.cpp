#include "runs/RunFrame.h"

#include "foundation/DialogService.h"
#include "foundation/OrvenilError.h"
#include "platform/db/FieldType.h"
#include "platform/db/ForwardQuery.h"
#include "platform/ui/DataGrid.h"
#include "shell/FormOrvenil.h"
#include "shell/ProgramState.h"
#include "shell/ProgramVersion.h"

namespace orv {

qint64 CountDatenRows(const Database& db) {
  ForwardQuery count(db, QStringLiteral("SELECT count(*) FROM Daten"));
  return count.next() ? count.value(0).longValue() : 0;
}

bool TargetSystemKnown(const FormOrvenil& window, const ProgramState& state) {
  return window.GridKoordSys->FindRow(QStringLiteral("Ellipsoidname"), state.EllipsoidZiel, 1) > 0 &&
         state.ZielA != 0;
}

bool SetEllipsoidsKnown(const FormOrvenil& window, const DataGrid* sets, int setRow, bool forward) {
  const QString nameKey = QStringLiteral("Ellipsoidname");
  const DataGrid* systems = window.GridKoordSys;
  const QString columnA = QStringLiteral("EllipsoidA"), columnB = QStringLiteral("EllipsoidB");
  const struct {
    QChar side;
    QString column;
  } sides[] = {{u'A', forward ? columnA : columnB}, {u'B', forward ? columnB : columnA}};
  for (const auto& s : sides) {
    const QString name = sets->CellText(setRow, s.column);
    if (systems->FindRow(nameKey, name, 1) > 0) continue;
    QStringList known;
    for (int r = 1; r <= systems->RowCount(); ++r)
      known << QLatin1Char('"') + systems->CellText(r, nameKey) + QLatin1Char('"');
    const QString set =
        sets == window.GridNTv2Sys ? QStringLiteral("NTv2-Trafosatz \"") : QStringLiteral("Parametersatz \"");
    Dialogs().messageBox(QStringLiteral("Koordinatensystem ") + s.side +
                             QStringLiteral(" mit den angegebenen Kriterien nicht gefunden!\n") + set +
                             sets->CellText(setRow, QStringLiteral("Name")) + QStringLiteral("\", ") +
                             s.column + QStringLiteral(" \"") + name +
                             QStringLiteral("\" ist unbekannt.\nBekannt sind: ") +
                             known.join(QStringLiteral(", ")),
                         MsgButtons::Ok, MsgIcon::None, kProgramTitle);
    return false;
  }
  return true;
}

QString BeyondZoneText(qint64 count) {
  return QString::number(count) + QStringLiteral(
                                      " Punkte liegen 500 km oder mehr vom Mittelmeridian ihrer Zone "
                                      "entfernt: ihre Rechts- und Hochwerte bleiben leer!   ");
}

void WarnRowsBeyondZone(qint64 count, const QString& title) {
  Dialogs().messageBox(BeyondZoneText(count), MsgButtons::Ok, MsgIcon::Exclamation, title);
}

QString FailedRunText(const std::exception& error, const QString& usual) {
  const auto* own = dynamic_cast<const OrvenilError*>(&error);
  if (!own ||
      (own->number() != kErrDiskFull && own->number() != kErrDeviceIoError && own->number() != kDbErrInUse &&
       own->number() != kErrOutOfMemory))
    return usual;
  return own->description() + QStringLiteral(" Abbruch!");
}

void WarnRowsWithoutStartHeight(qint64 count, const QString& title) {
  Dialogs().messageBox(
      QString::number(count) +
          QStringLiteral(" Zeilen ohne Starthöhe (sZe): ihre Zielhöhen (sHgZiel, sZeZiel) und "
                         "geozentrischen Zielkoordinaten (sXzZiel, sYzZiel, sZzZiel) sind "
                         "\"Fehler\"!   "),
      MsgButtons::Ok, MsgIcon::Exclamation, title);
}

}  // namespace orv

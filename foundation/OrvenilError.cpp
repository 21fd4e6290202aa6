#include "foundation/OrvenilError.h"

namespace orv {

QString OutOfMemoryText(const QString& task, const QString& kept) {
  return QStringLiteral("Nicht genug Arbeitsspeicher für ") + task + QStringLiteral("!\n") + kept +
         QStringLiteral("\nBitte schließen Sie andere Programme oder teilen Sie die Daten auf.");
}

}  // namespace orv

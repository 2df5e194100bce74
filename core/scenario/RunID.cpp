/*
 * Builds the run identification line from the application title, the scenario's tier, the current
 * file's name and the stamp held in RD.
 */
#include "core/scenario/RunID.h"

#include "core/platform/AppState.h"
#include "core/text/Format.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"

namespace {
QString Version(float v) { return Format(v, QStringLiteral("#0.00")); }
}  // namespace

QString RunID() {
    const QString title = AppTitle();
    if (UD.Tier == 1) return title + QLatin1Char(' ') + Version(kModelVersion);
    const QString file = CurrentFileName();
    // Any nonzero Valid, regression states included, uses the version and stamp stored with the
    // results.
    if (RD.Valid != 0)
        return title + QLatin1Char(' ') + file + QLatin1Char(' ') + Version(RD.ModelVersion) + QLatin1Char(' ') +
               RD.RunDate + QLatin1Char(' ') + RD.RunTime;
    return title + QLatin1Char(' ') + file + QLatin1Char(' ') + Version(kModelVersion) +
           QStringLiteral(" 00-00-0000 00:00:00");
}

#include "mainwin/EmpiricalRun.h"

#include <QDateTime>

#include "core/scenario/FileCommands.h"
#include "core/run/Evaluators.h"
#include "core/text/Format.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"
#include "core/library/Varnolt.h"

namespace {

const QString kIncomplete = QStringLiteral("Before running the equation, complete selection of all parameters.");
const QString kInvalid = QStringLiteral("Check parameter values, invalid results.");

// The deposition curve of the request and the state it gives the results,
// or the message that says why there is none.
struct Evaluation {
    ResultCurve curve;
    int16_t valid = 0;
    QString problem;
    QString name;  // a custom equation's own
};

Evaluation Evaluate(const EmpiricalRequest& r) {
    Evaluation e;
    if (r.option == EmpiricalOption::Custom) {
        e.valid = 3;
        if (!r.savedEqId) {
            e.problem = kIncomplete;
            return e;
        }
        const std::optional<SavedEquation> saved = FindSavedEquation(*r.savedEqId);
        if (!saved) {
            e.problem = kIncomplete;
            return e;
        }
        e.name = saved->eqUserName.trimmed();
        double p[5] = {};
        for (size_t i = 0; i < 5; ++i) {
            bool ok = !saved->params[i].isNull();
            if (ok) p[i] = saved->params[i].toDouble(&ok);
            if (!ok) {
                e.problem = kIncomplete;
                return e;
            }
        }
        if (!EvaluateModel(saved->modName, EquationParams{p[0], p[1], p[2], p[3], p[4]}, e.curve))
            e.problem = kInvalid;
        return e;
    }
    // The established datasets' lines are all log10-log10.
    e.valid = 2;
    double slope = 0, intercept = 0;
    if (!StrictNumber(r.coeffA, slope) || !StrictNumber(r.coeffB, intercept) ||
        !EvalLinearLogLog(slope, intercept, e.curve))
        e.problem = kIncomplete;
    return e;
}

}  // namespace

EmpiricalOutcome RunEmpiricalEquation(const EmpiricalRequest& r) {
    if (RD.Valid != 0 &&
        MsgBox(QStringLiteral("Calculations have already been performed.Do you want to replace existing calculations?"),
               MsgButtons::OKCancel, MsgIcon::Question) != MsgResult::OK)
        return EmpiricalOutcome::Cancelled;
    if (r.option == EmpiricalOption::None) {
        MsgBox(QStringLiteral("You first need to select an Empirical Equation to run."));
        return EmpiricalOutcome::Refused;
    }
    if (r.rateText.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("You need to enter an application rate before proceeding."));
        return EmpiricalOutcome::Refused;
    }

    Evaluation e = Evaluate(r);
    if (!e.problem.isEmpty()) {
        MsgBox(e.problem);
        return EmpiricalOutcome::Failed;
    }
    ResultCurve pond;
    AreaAverageDeposition(e.curve.Count, e.curve.X, e.curve.Y, pond);

    // Only now does anything change. A run after a run keeps the values the
    // first one replaced: those are the scenario's own.
    SprayMaterialData& m = UD.SprayMaterial;
    if (!SavedMaterialReplaced) SaveMaterialValues(m);
    const double rate = LeadingNumber(r.rateText);
    m.ActiveFrac = static_cast<float>(rate * kLbPerAcreToKgPerHa);
    m.SprayVolumeRate = 1.0f;
    m.SGNonvol = 1.0f;
    if (r.sprayedWidthText) {
        const float width = static_cast<float>(LeadingNumber(*r.sprayedWidthText) * kFeetToMetres);
        RD.EffSwathWidth = width;
        UD.Control.SwathWidth = width;
    }
    RD.StreamDepositionAux.Redim(e.curve.Count);
    RD.StreamDeposition = e.curve;
    RD.Deposition = std::move(e.curve);
    RD.PondIntegratedDeposition = std::move(pond);
    RD.Valid = e.valid;
    // Stamped like a model run: a plot or report of these results is headed
    // by the equation, the rate and this time, never by an earlier run's.
    StampResults(RD, QDateTime::currentDateTime());
    const QString name = r.option == EmpiricalOption::Custom ? e.name : r.equationName;
    const QString rateText = FormatValue(rate) + QStringLiteral(" lb/acre");
    RD.CalcLog =
        EquationRunLog(RD.RunDate, RD.RunTime, name.isEmpty() ? rateText : name + QStringLiteral(", ") + rateText);
    ResultsReplaced();
    Prefs.DepUnitsFraction = 1;
    SetDataChanged(true);

    MsgBox(QStringLiteral("Calculation results now available."));
    return EmpiricalOutcome::Done;
}

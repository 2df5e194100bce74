// The empirical run: the equation chosen on a regression tab tabulated
// into the deposition curve, with the pond-integrated and stream curves
// derived from it and the spray material set so that deposition reads as
// an amount of active ingredient. The tabs gather what it needs from their
// controls; it needs no window.
#pragma once

#include <QString>
#include <optional>

// lb/acre to kg/ha.
constexpr double kLbPerAcreToKgPerHa = 1.12085116;
// ft to m.
constexpr double kFeetToMetres = 0.3048;

enum class EmpiricalOption { None, Pell, Sdtf, Custom };

struct EmpiricalRequest {
    EmpiricalOption option = EmpiricalOption::None;
    QString rateText;  // application rate, lb/acre, as typed
    // Established datasets: the slope and intercept of the chosen line.
    QString coeffA, coeffB;
    // The total sprayed width in ft, as shown, when the run stores it as the
    // swath width (the established tab's Run button).
    std::optional<QString> sprayedWidthText;
    // Custom: the key of the saved equation selected in the list.
    std::optional<int> savedEqId;
    // Established datasets: the chosen line as the results' heading names
    // it (a custom equation is named by its saved name).
    QString equationName;
};

enum class EmpiricalOutcome {
    Cancelled,  // the user kept the results there were
    Refused,    // something to choose or enter first (the message said what)
    Failed,     // the equation could not be evaluated (the message said so)
    Done,       // results written, the scenario changed
};

// Runs the request against UD, RD and Prefs. Everything is checked before
// anything changes: unless it returns Done, the scenario, the saved
// material values and the results are as they were. Done marks the data
// changed and stamps the results with the time and a log naming the
// equation and the rate (EquationRunHeading).
EmpiricalOutcome RunEmpiricalEquation(const EmpiricalRequest& request);

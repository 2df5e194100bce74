// The engine calls of a model run that fill the results, and the revert
// file that keeps the last single run.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"

// Drop classes a run may have (the capacity handed to tqlims).
constexpr int kMaxRunClasses = 300;

// One result curve of the engine and where it goes.
struct ResultCode {
    int32_t code;
    ResultCurve ResultData::*curve;
};
// The 30 codes in the order the run fetches them. Code 9 ends a multiple
// application speed and is never fetched here.
extern const std::array<ResultCode, kResultCurveCount> kResultCodes;

// The fetch buffers of a run: the engine's two arrays of one curve.
struct CurveBuffers {
    std::vector<float> first = std::vector<float>(kMaxCurvePoints, 0.0f);
    std::vector<float> second = std::vector<float>(kMaxCurvePoints, 0.0f);
};

// Fetches one curve: Count := n, X and Y hold n + 1 entries, the last 0;
// X gets the first array and Y the second, crossed for code 4 (the swath
// widths go to Y, the coefficients of variation to X). A count outside
// 0..4900 is kept within it.
void FetchResultCurve(int32_t code, ResultCurve& curve, CurveBuffers& buffers);

// The drop classes of the calculation set up last: count within 0..300.
struct DropClasses {
    int32_t count = 0;
    std::array<float, kMaxRunClasses> diameters{};
    std::array<float, kMaxRunClasses> work{};  // cumulative
};
DropClasses FetchDropClasses();

// The spray lines and repetitions the run used, into the scenario (the
// count kept within 0..50).
void FetchSprayLines(UserData& scenario);
// The eight summary numbers of the run.
void FetchSummaryNumbers(ResultData& results);

// The revert file: the program's name + ".rvt" beside the settings file
// (the program folder when it is writable, else the configuration folder).
// A data file whose first line after the layout names the data file the
// run was made from: "RunFile:" and the path's UTF-8 bytes percent-encoded,
// nothing after the colon for a scenario never saved. The second is that
// file as this program knew it at the run (what Save compared it with):
// "RunFileStamp:", its size, a blank and its SHA-256 in lower-case
// hexadecimal; nothing after the colon when nothing was known of it.
// Readers of data files pass over those lines, so the revert file still
// opens as one.
QString RevertFile();
// Keeps a completed single run of the scenario of runFile (empty: never
// saved) in the revert file, without reporting a failure.
// AppState.RevertAvailable becomes -1 when the file was written and 0 when
// it was not, so Revert never brings back an older run than the last one.
bool WriteRevertFile(const UserData& scenario, const ResultData& results, const QString& runFile);
// Why the last run could not be kept, one line, while Revert is not
// available for that reason; else "".
QString RevertUnavailableReason();
// The Revert command's read: the revert file into UD and RD, which change
// only when the whole file was read. It is read only when it is the user's
// own, reached through no link of anyone else: another user who can write
// the program folder must not choose what the next Save overwrites. The
// run's own file becomes the current file (none when it was never saved),
// so that Save never writes the run over a file opened since. A name that
// is not an absolute path, holds a control character (format characters
// such as U+202E and line or paragraph separators among them), an invalid
// escape or text that is not UTF-8, or whose line was cut short, is
// refused: the run comes back without a name, said in a box when
// showErrors is true.
// Save then asks before writing over the run's file once it differs from
// what it was at the run, or when the revert file does not say (an older
// build's). The changed mark is not touched.
bool RevertToLastRun(bool showErrors = false);

// Whether to calculate now, where results are needed and missing: true
// once a run has completed. Core code asks through this hook, which the
// window layer installs at start-up with the run dialog's question; with
// none installed the answer is no.
using CalculateQuery = std::function<bool()>;
void SetCalculateQuery(CalculateQuery query);
bool AskToCalculate();

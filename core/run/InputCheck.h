// The engine's input check and the texts of its messages.
#pragma once

#include <QString>
#include <cstdint>

#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"
#include "engine/CalcMessage.h"

// Where the check lists its lines: the calling window's list box (see
// ListBoxLines in core/ui/ListItems.h) or, in tests, a plain list.
class MessageList {
public:
    virtual ~MessageList() = default;
    virtual void AddLine(const QString& line) = 0;
};

// Lets the event loop run (timers, Stop and Close buttons, repaints).
void DoEvents();

// target := target + addition, then CR LF when newLine is non-zero.
void AppendText(QString& target, const QString& addition, int16_t newLine);

// The current date and time as the calculation log writes them:
// "mm-dd-yyyy hh:mm:ss" (24-hour).
QString CalcTimeStamp();
// Seconds elapsed as the progress windows show them: "hh:mm:ss", the hours
// within a day.
QString ElapsedClock(qint64 seconds);

// Hands the scenario to the engine and plays its messages: lists them,
// logs them in results.CalcLog, asks whether to go on after each warning
// (no boxes in batch mode; warnings without a box when the preference
// suppresses them). -1 when the engine reported the end of its messages
// (AppState.InputCheckPending is then 0); 0 on an error, on the user's No
// or on a status outside 0 to 5. results.MessageLevel holds the worst level
// met. The engine may change the scenario; its changes reach scenario, and
// nothing else of it changes: a value the user typed, even one the check
// refuses, stays as typed. An engine that sends thousands of messages without an end is given up on (0).
int16_t CheckInputData(MessageList& list, UserData& scenario = UD, ResultData& results = RD);

// The engine's lines on the run just computed (after every class, before
// the run completes): its information messages, listed and logged as the
// check's are, until the engine ends them.
void ListRunNotes(MessageList& list, ResultData& results = RD);

// The list line and the box text of one engine message, as the multiple
// application run shows them, a limit warning or error in the input
// check's own words ("Although calculations may continue, ", "is beyond
// recommended range."). Both start empty; every line of longText ends with
// CR LF.
void FormatCalcMessage(int32_t status, int32_t valueKind, const LimitValues& limits,
                       const QString& text, QString& shortLine, QString& longText);

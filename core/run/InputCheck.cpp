#include "core/run/InputCheck.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>

#include "core/platform/AppState.h"
#include "core/text/Format.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// An engine that never ends its messages must not hold the program (the
// check cannot be stopped); no real check comes near this many.
constexpr int kMaxMessages = 10000;

// A whole value: rounded half to even, plain digits. Beyond what a double
// holds exactly as a whole number (and for infinities and NaN) the number
// is shown as FormatValue shows it instead of a long row of invented digits.
QString WholeValueText(float value) {
    const double v = value;
    if (!std::isfinite(v) || std::fabs(v) >= 1e15) return FormatValue(v);
    const double r = std::nearbyint(v);  // the default rounding mode: halves to even
    return QString::number(static_cast<long long>(r));
}

QString ValueText(float value, int32_t valueKind) {
    return valueKind == 3 ? WholeValueText(value) : FormatValue(value);
}

bool HasValue(int32_t valueKind) { return valueKind == 2 || valueKind == 3; }

void AddLine(QString& text, const QString& line) { AppendText(text, line, -1); }

// The box lines of a limit warning or error on quantity (T), with the
// value texts of the minimum, value and maximum. The input check and the
// multiple application run say it in the same words.
void AddLimitText(QString& m, bool warning, const QString& quantity, const QString& min, const QString& value,
                  const QString& max) {
    AddLine(m, warning ? QStringLiteral("Although calculations may continue, ")
                       : QStringLiteral("Calculations cannot continue because"));
    AddLine(m, QLatin1Char('"') + quantity + QLatin1Char('"'));
    AddLine(m, warning ? QStringLiteral("is beyond recommended range. The limits are:")
                       : QStringLiteral("is out of range. The limits are:"));
    AddLine(m, QString());
    AddLine(m, QStringLiteral("Min: ") + min);
    AddLine(m, QStringLiteral("Val: ") + value);
    AddLine(m, QStringLiteral("Max: ") + max);
}

// The list line of a message of statuses 0 to 2: T, or N with the value
// beside it so that the values of consecutive lines stand in one column;
// empty for a ValueKind that has neither.
QString ListLine(const CalcMessage& msg) {
    if (msg.ValueKind == 1) return msg.TrimmedText();
    if (HasValue(msg.ValueKind))
        return msg.FullText() + QLatin1Char(' ') + ValueText(msg.Limits[0], msg.ValueKind);
    return QString();
}

void AddTwoValueLines(QString& m, const CalcMessage& msg) {
    AddLine(m, msg.TrimmedText());
    AddLine(m, QString());
    AddLine(m, QStringLiteral("    TOLMEX:    ") + FormatValue(msg.Limits[1]));
    AddLine(m, QStringLiteral("    DSD Model: ") + FormatValue(msg.Limits[2]));
    AddLine(m, QString());
}

void RaiseLevel(ResultData& results, int16_t level) {
    if (results.MessageLevel < level) results.MessageLevel = level;
}

// Listed and logged: the information lines and the run's own lines.
void ListAndLog(MessageList& list, ResultData& results, const QString& line) {
    list.AddLine(line);
    AppendText(results.CalcLog, line, -1);
}

// A warning's question: true to go on. No box in batch mode or when the
// user asked not to be warned.
bool GoOnAfterWarning(QString m) {
    if (AppState.BatchMode != 0 || Prefs.SuppressTier3Warn != 0) return true;
    AddLine(m, QString());
    AddLine(m, QStringLiteral("Continue with calculations?"));
    return MsgBox(m, MsgButtons::YesNo, MsgIcon::Exclamation) == MsgResult::Yes;
}

void ShowError(const QString& m) {
    if (AppState.BatchMode == 0) MsgBox(m, MsgButtons::OK, MsgIcon::Critical);
}

}  // namespace

void DoEvents() { QCoreApplication::processEvents(); }

void AppendText(QString& target, const QString& addition, int16_t newLine) {
    target += addition;
    if (newLine != 0) target += kCrLf;
}

QString CalcTimeStamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("MM-dd-yyyy HH:mm:ss"));
}

QString ElapsedClock(qint64 seconds) {
    const QTime t = QTime(0, 0).addSecs(static_cast<int>(std::max<qint64>(0, seconds) % 86400));
    return t.toString(QStringLiteral("HH:mm:ss"));
}

int16_t CheckInputData(MessageList& list, UserData& scenario, ResultData& results) {
    ListAndLog(list, results, CalcTimeStamp() + QStringLiteral(" Checking data"));

    {
        EngineImage image = ToEngineImage(scenario);
        int32_t run = 0;
        Engine().tqinit(image.data(), &run);
        TakeEngineChanges(image, scenario);
    }

    results.MessageLevel = 0;
    CalcMessage msg;
    int32_t units = Prefs.Units;

    for (int call = 0; call < kMaxMessages; ++call) {
        Engine().tqread(&units, &msg.Status, &msg.Slot, &msg.ValueKind, msg.Limits.data(),
                        msg.textBuffer(), &msg.TextLength);
        switch (msg.Status) {
        case 0:
            if (msg.ValueKind == 1 || HasValue(msg.ValueKind)) ListAndLog(list, results, ListLine(msg));
            break;
        case 1:
        case 2: {
            const bool warning = msg.Status == 1;
            RaiseLevel(results, warning ? 1 : 2);
            QString m;
            AddLine(m, warning ? QStringLiteral("Warning!") : QStringLiteral("Error!"));
            // Warnings and errors log their box text, not their list line.
            if (msg.ValueKind == 1) {
                list.AddLine(ListLine(msg));
                AddLine(m, msg.FullText());
            } else if (HasValue(msg.ValueKind)) {
                list.AddLine(ListLine(msg));
                AddLimitText(m, warning, msg.TrimmedText(), ValueText(msg.Limits[1], msg.ValueKind),
                             ValueText(msg.Limits[0], msg.ValueKind), ValueText(msg.Limits[2], msg.ValueKind));
            }
            AppendText(results.CalcLog, m, 0);
            if (warning) {
                if (!GoOnAfterWarning(m)) return 0;
                break;
            }
            ShowError(m);
            return 0;
        }
        case 3:
            AppState.InputCheckPending = 0;
            return -1;
        case 4:
        case 5: {
            const bool warning = msg.Status == 4;
            RaiseLevel(results, warning ? 1 : 2);
            QString m;
            AddLine(m, warning ? QStringLiteral("Warning!") : QStringLiteral("Error!"));
            AddTwoValueLines(m, msg);
            list.AddLine(msg.FullText());
            AppendText(results.CalcLog, m, 0);
            if (warning) {
                if (!GoOnAfterWarning(m)) return 0;
                break;
            }
            ShowError(m);
            return 0;
        }
        default:
            return 0;
        }
        DoEvents();
    }
    return 0;
}

void ListRunNotes(MessageList& list, ResultData& results) {
    CalcMessage msg;
    int32_t units = Prefs.Units;
    for (int call = 0; call < kMaxMessages; ++call) {
        Engine().tqread(&units, &msg.Status, &msg.Slot, &msg.ValueKind, msg.Limits.data(), msg.textBuffer(),
                        &msg.TextLength);
        if (msg.Status != 0) return;
        if (msg.ValueKind == 1 || HasValue(msg.ValueKind)) ListAndLog(list, results, ListLine(msg));
    }
}

void FormatCalcMessage(int32_t status, int32_t valueKind, const LimitValues& limits,
                       const QString& text, QString& shortLine, QString& longText) {
    shortLine.clear();
    longText.clear();
    const QString t = TrimBlanks(text);
    const bool hasValue = HasValue(valueKind);
    switch (status) {
    case 0:
        if (valueKind == 1)
            shortLine = t;
        else if (hasValue)
            shortLine = text + QLatin1Char(' ') + FormatValue(limits[0]);
        break;
    case 1:
    case 2: {
        if (valueKind != 1 && !hasValue) break;
        const bool warning = status == 1;
        shortLine = t;
        AddLine(longText, warning ? QStringLiteral("Warning!") : QStringLiteral("Error!"));
        if (valueKind == 1) {
            AddLine(longText, t);
            break;
        }
        AddLimitText(longText, warning, t, FormatValue(limits[1]), FormatValue(limits[0]), FormatValue(limits[2]));
        break;
    }
    case 4:
    case 5:
        AddLine(longText, QStringLiteral("Warning!"));
        AddLine(longText, t);
        AddLine(longText, QString());
        AddLine(longText, QStringLiteral("    TOLMEX:  ") + FormatValue(limits[1]));
        AddLine(longText, QStringLiteral("    QuarFell: ") + FormatValue(limits[2]));
        AddLine(longText, QString());
        break;
    default:
        break;
    }
}

// The run dialog's test fixture: a private program folder, fresh global
// records and the scripted engine, with helpers to read the dialog.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "core/run/ModelRun.h"
#include "core/scenario/ResultData.h"
#include "core/ui/ProgressBox.h"
#include "mainwin/ui/frmCalc.h"
#include "support/QtPrinters.h"
#include "support/RunState.h"
#include "support/ScriptedEngine.h"
#include "support/TempProgramFolder.h"
#include "support/Widgets.h"

inline const QRegularExpression kStamp(QStringLiteral("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d(?= )"));

// The list's lines with their leading date and time shown as "@".
inline QStringList Lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << QString(list->item(i)->text()).replace(kStamp, QStringLiteral("@"));
    return out;
}

inline QStringList Unstamped(const QStringList& lines) {
    QStringList out;
    for (const QString& l : lines) out << QString(l).replace(kStamp, QStringLiteral("@"));
    return out;
}

inline QStringList LogLines(const ResultData& results) {
    QStringList lines = results.CalcLog.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString());  // the log ends with a line end
    return Unstamped(lines);
}

// Runs action once ready() holds, testing it from timers of its own rather
// than from a nested event loop, in which events posted before (such as the
// dialog's activation) may wait until the loop returns. After the time-out
// the failure is recorded and action runs anyway, so it can close the
// dialog and the test ends.
inline void WhenReady(QObject* context, std::function<bool()> ready, std::function<void()> action,
                      int timeoutMs = 5000) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=]() {
        if (ready()) return action();
        if (clock->elapsed() > timeoutMs) {
            ADD_FAILURE() << "the dialog never became ready";
            return action();
        }
        QTimer::singleShot(10, context, *poll);
    };
    QTimer::singleShot(10, context, *poll);
}

inline std::vector<int32_t> AllCodes() {
    std::vector<int32_t> codes;
    for (const ResultCode& rc : kResultCodes) codes.push_back(rc.code);
    return codes;
}

class RunDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRunState(); }

    QListWidget* calcStat(frmCalc& d) { return Child<QListWidget>(&d, QStringLiteral("lstCalcStat")); }
    QPushButton* startStop(frmCalc& d) { return Child<QPushButton>(&d, QStringLiteral("cmdStartStop")); }
    QString status(frmCalc& d, int i) {
        return Child<QLabel>(&d, QStringLiteral("lblStatusMessage_%1").arg(i))->text();
    }
    ProgressBox* therm(frmCalc& d) { return Child<ProgressBox>(&d, QStringLiteral("picTherm")); }

    // Four classes of 100 to 400 µm whose work rises to 8, and the
    // deposition curve that a whole run answers.
    void fourClasses() {
        engine.diameters = {100, 200.5f, 300, 400};
        engine.work = {1, 2, 4, 8};
        engine.curves[0] = {{0, 1}, {1, 0.5f}};
    }

    TempProgramFolder folder;
    ScriptedEngine engine;
};

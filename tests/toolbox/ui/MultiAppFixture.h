// The multiple application tool under test: a private program folder, the
// invented two-location library, the default scenario at tier 3 with fresh
// results in metric units, and the scripted engine (its wind table and wind
// rose functions are the real ones).
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <numeric>

#include "core/platform/AppState.h"
#include "core/text/Format.h"
#include "core/platform/Preferences.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "support/FileBytes.h"
#include "support/QtPrinters.h"
#include "support/RunState.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedEngine.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"
#include "support/TestMAALibrary.h"
#include "support/Widgets.h"
#include "toolbox/ui/frmTBMAACalc.h"
#include "toolbox/ui/frmTBMultiApp.h"

class MultiAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunState();
        AppState.MAALibraryPath = maa.path();
        maa.addTwoTestLocations();
        UseUnits(1);
        UD.Tier = 3;
        RD.Valid = -1;
        engine.diameters = {100, 200};
        engine.work = {1, 2};
    }
    void TearDown() override {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UseUnits(0);
        AppState = ProgramState{};
    }

    void UseUnits(int16_t system) {
        Prefs.Units = system;
        SetUnitsSystem(system);
    }

    // Loaded and shown, once its first activation has come.
    frmTBMultiApp* Open() {
        w = new frmTBMultiApp;
        w->show();
        EXPECT_TRUE(WaitFor([this] { return !C<QLabel>("lblCurrTemp")->text().isEmpty(); }));
        return w;
    }

    template <typename T>
    T* C(const char* name) const {
        return Child<T>(w.data(), QLatin1String(name));
    }
    QComboBox* Combo(const char* name) const { return C<QComboBox>(name); }
    QPushButton* Button(const char* name) const { return C<QPushButton>(name); }
    QString Text(const char* label) const { return C<QLabel>(label)->text(); }
    void Select(const char* combo, int index) const { Combo(combo)->setCurrentIndex(index); }
    // The maximum wind speed list's entries.
    QStringList Speeds() const {
        QStringList out;
        for (int i = 0; i < Combo("cboMaxWS")->count(); ++i) out << Combo("cboMaxWS")->itemText(i);
        return out;
    }
    static QStringList Range(int from, int to) {
        QStringList out;
        for (int s = from; s <= to; ++s) out << QString::number(s);
        return out;
    }
    static double Sum(const WindTableData& t) { return std::accumulate(t.begin(), t.end(), 0.0); }

    // The wind file path of the test's own, with text in it.
    QString WindFile(const QByteArray& text) {
        const QString path = files.filePath(QStringLiteral("wind.txt"));
        EXPECT_TRUE(WriteFileBytes(path, text));
        return path;
    }
    // Opens a wind file through the Open... button.
    void Import(const QString& path) {
        Script().answerFile(path);
        Button("cmdImport")->click();
    }
    // Speeds 1..n, every entry a probability of 1 / (36 n).
    static QByteArray WindText(int n, const char* air = "21.5 55") {
        QByteArray out = QByteArray(air) + "\r\n";
        for (int s = 1; s <= n; ++s) {
            out += QByteArray::number(s);
            for (int j = 0; j < 36; ++j) out += ' ' + QByteArray::number(1.0 / (36.0 * n), 'g', 7);
            out += "\r\n";
        }
        return out;
    }

    // The scripted engine's calls since the last Forget().
    QStringList Calls() const { return engine.calls.mid(m_mark); }
    void Forget() { m_mark = engine.calls.size(); }

    TempProgramFolder folder;
    TestMAALibrary maa;
    ScriptedEngine engine;
    QTemporaryDir files;
    QPointer<frmTBMultiApp> w;

private:
    qsizetype m_mark = 0;
};

// The spray block details window on an engine double: a 3 x 2 grid in a
// block frame turned 90° (terrain x = -Y, y = X), three drop classes, two
// flight lines, receptor deposits of 0.5 per receptor number and a fixed
// area coverage. The boundary check is the linked engine's. Every call is
// recorded; onDrop runs inside each class (to press Stop mid-run).
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "toolbox/ToolboxFixture.h"
#include "toolbox/ui/frmTBSprayBlockDetails.h"

namespace sbfake {

// Holds every call and input that the doubles saw; SetUp assigns a fresh one before each test.
struct Record {
    std::vector<std::string> calls;
    int32_t corners = 0;
    float direction = 0;
    int32_t autoLevels = 0, unitsNum = 0, unitsDen = 0, component = 0;
    std::vector<float> levelsIn;
    std::vector<int32_t> types;
    int32_t areaCorners = 0;
    // tqdrop calls this with the drop class number, so a test can act in the middle of a run.
    std::function<void(int32_t)> onDrop;
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c == name;
        return n;
    }
};

// A function-local static, so the doubles and the tests share one record, which is reset by
// assignment.
inline Record& R() {
    static Record r;
    return r;
}

inline const float kGridX[3] = {0, 12.5f, 25};
inline const float kGridY[2] = {-0.25f, 7.5f};
// Stored row by row with three X values per Y, so dep[k] sits at X[k % 3], Y[k / 3]; dep[2] =
// 1234.567 is at (25, -0.25), terrain (0.25, 25).
inline const float kGridDep[6] = {0.25f, 1.5f, 1234.567f, 0, 0.000012f, 3};

// Records the call, then hands it to the linked engine so the real crossing check decides.
inline void tqsbck(int32_t* n, float* x, float* y, int32_t* crosses) {
    R().calls.push_back("tqsbck");
    LinkedEngine().tqsbck(n, x, y, crosses);
}
// Records the inputs, copies all five levels and reports three classes with diameters 50, 100 and
// 200 and work values 1, 2 and 3.
inline void tqsbin(uint8_t*, int32_t* corners, float*, float*, float* direction, int32_t* autoLevels, float* levels,
                   int32_t* num, int32_t* den, int32_t* component, int32_t* classes, float* diameters, float* work) {
    Record& r = R();
    r.calls.push_back("tqsbin");
    r.corners = *corners;
    r.direction = *direction;
    r.autoLevels = *autoLevels;
    r.levelsIn.assign(levels, levels + 5);
    r.unitsNum = *num;
    r.unitsDen = *den;
    r.component = *component;
    *classes = 3;
    for (int i = 0; i < 3; ++i) {
        diameters[i] = 50.0f * float(1 << i);
        work[i] = float(i + 1);
    }
}
inline void tqswd(float*) { R().calls.push_back("tqswd"); }
// Copies the *n receptor types that the window rounded, for the rounding test.
inline void tqdrin(int32_t* n, int32_t* types, float*, float*, float*, float*, float*, float*, float*) {
    R().calls.push_back("tqdrin");
    R().types.assign(types, types + *n);
}
inline void tqdrop(int32_t* k) {
    R().calls.push_back("tqdrop");
    if (R().onDrop) R().onDrop(*k);
}
// Fills 100 receptor deposits as 0.5 × the receptor number: 0.5, 1.0, 1.5 and so on.
inline void tqdrot(float* dep) {
    R().calls.push_back("tqdrot");
    for (int i = 0; i < 100; ++i) dep[i] = 0.5f * float(i + 1);
}
// A fixed 3 × 2 grid and two flight lines at 2.5 and 7.5, each running from -10 to 35.
inline void tqsgrd(int32_t* nx, int32_t* ny, int32_t* lines, float* startY, float* startX, float* endX) {
    R().calls.push_back("tqsgrd");
    *nx = 3;
    *ny = 2;
    *lines = 2;
    for (int i = 0; i < 2; ++i) {
        startY[i] = 2.5f + 5.0f * float(i);
        startX[i] = -10;
        endX[i] = 35;
    }
}
// Turns (x, y) into (-y, x); for example (12.5, -0.25) becomes (0.25, 12.5). It records no call,
// so it never appears in the call order.
inline void tqrtrn(float* x, float* y) {
    const float tx = -*y, ty = *x;
    *x = tx;
    *y = ty;
}
// The bounds hold the copies to the 3, 2 and 6 entries of the arrays. Levels are overwritten only
// when tqsbin recorded autoLevels == 1, so manual levels pass through unchanged.
inline void tqsend(int32_t* nx, int32_t* ny, float* gx, float* gy, float* dep, float* levels, float* maximum) {
    R().calls.push_back("tqsend");
    for (int i = 0; i < *nx && i < 3; ++i) gx[i] = kGridX[i];
    for (int j = 0; j < *ny && j < 2; ++j) gy[j] = kGridY[j];
    for (int k = 0; k < *nx * *ny && k < 6; ++k) dep[k] = kGridDep[k];
    if (R().autoLevels == 1) {
        const float chosen[5] = {1000, 0, 2, -1, 0.5f};
        for (int i = 0; i < 5; ++i) levels[i] = chosen[i];
    }
    *maximum = 1234.567f;
}
inline void tqarea(int32_t*, int32_t*, float*, float*, float*, int32_t* corners, float*, float*, float* area,
                   float* level) {
    R().calls.push_back("tqarea");
    R().areaCorners = *corners;
    *area = 2500;
    *level = 0.75f;
}

}  // namespace sbfake

class SprayBlockWindowTest : public ToolboxTest {
protected:
    // Kept inputs and the record are reset first; the linked engine is copied, so entries not
    // replaced here stay real, and the table lives in a member for the whole test.
    void SetUp() override {
        ToolboxTest::SetUp();
        frmTBSprayBlockDetails::Kept() = SprayBlockKeptInputs{};
        sbfake::R() = sbfake::Record{};
        m_api = LinkedEngine();
        m_api.tqsbck = &sbfake::tqsbck;
        m_api.tqsbin = &sbfake::tqsbin;
        m_api.tqswd = &sbfake::tqswd;
        m_api.tqdrin = &sbfake::tqdrin;
        m_api.tqdrop = &sbfake::tqdrop;
        m_api.tqdrot = &sbfake::tqdrot;
        m_api.tqsgrd = &sbfake::tqsgrd;
        m_api.tqrtrn = &sbfake::tqrtrn;
        m_api.tqsend = &sbfake::tqsend;
        m_api.tqarea = &sbfake::tqarea;
        SetEngine(&m_api);
    }
    // Deleting the window and processing events clears pending work, and kept inputs are reset so
    // that none leak into the next test.
    void TearDown() override {
        delete w.data();
        QApplication::processEvents();
        frmTBSprayBlockDetails::Kept() = SprayBlockKeptInputs{};
        ToolboxTest::TearDown();
    }

    // Processing events after show lets isVisible checks see the shown state.
    void Open() {
        w = new frmTBSprayBlockDetails();
        w->show();
        QApplication::processEvents();
    }
    template <typename T = QWidget>
    T* C(const QString& name) const {
        return Child<T>(w.data(), name);
    }
    void Click(const QString& name) const { C<QPushButton>(name)->click(); }
    // Selecting everything first makes insert replace the whole text; an empty text clears the
    // box.
    void Type(const QString& box, const QString& text) const {
        C<QLineEdit>(box)->selectAll();
        C<QLineEdit>(box)->insert(text);
    }
    // Looks for a label first and falls back to a line edit, so one helper reads both by name.
    QString Text(const QString& name) const {
        if (auto* l = w->findChild<QLabel*>(name)) return l->text();
        return C<QLineEdit>(name)->text();
    }
    void Select(const QString& combo, int index) const { C<QComboBox>(combo)->setCurrentIndex(index); }

    EngineApi m_api;
    // QPointer becomes null when the window deletes itself, which the tests check with isNull.
    QPointer<frmTBSprayBlockDetails> w;
};

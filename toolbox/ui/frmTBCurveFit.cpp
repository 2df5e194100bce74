/*
 * Holds two pieces: FormulaLabel, a widget that paints a formula with smaller raised exponents and
 * an optional numerator over a fraction line, and frmTBCurveFit, a window that picks one of three
 * formulas, reads coefficients A, B and C and has the engine evaluate the curve. Editing an option
 * or a coefficient sets recalcNeeded through Edited. CalcFitCurve checks the three coefficients,
 * calls tqscf, keeps the points in m_x and m_y and copies them into the shared ToolboxPlotData.
 * Plot, Export and Deposition Assessment all work from the kept vectors rather than the boxes.
 */
#include "toolbox/ui/frmTBCurveFit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/text/Format.h"
#include "core/platform/Prompt.h"
#include "core/text/Units.h"
#include "core/run/UnitsFactors.h"
#include "core/ui/CenterForm.h"
#include "core/ui/TypedNumbers.h"
#include "core/platform/Twips.h"
#include "core/ui/WaitCursor.h"
#include "engine/EngineApi.h"
#include "results/PlotData.h"
#include "toolbox/ToolboxCommon.h"

namespace {

// Identifies this tool's plot to both ToolboxPlot and ToolboxExport, so the plot and the export
// share one description.
constexpr PlotCode kCurveFitPlot = MakePlotCode(0x80319C3Eu);
// The engine's arrays.
constexpr int kFitPoints = 4900;

}  // namespace

// ---------------------------------------------------------------------------
// Formula labels

FormulaLabel::FormulaLabel(const QString& lead, const QString& numerator, std::vector<Run> body, QWidget* parent)
    : QWidget(parent), m_lead(lead), m_numerator(numerator), m_body(std::move(body)) {
    // Set once from the plain text, because the widget only paints its formula and holds no text
    // of its own.
    setAccessibleName(PlainText());
}

QString FormulaLabel::PlainText() const {
    QString body;
    // Each raised run is written after a caret. For the inverse formula this gives "D(x) = C / [1
    // + Ax]^B".
    for (const Run& r : m_body) body += r.raised ? QStringLiteral("^") + r.text : r.text;
    return m_lead + (m_numerator.isEmpty() ? body : m_numerator + QStringLiteral(" / ") + body);
}

QFont FormulaLabel::RaisedFont() const {
    QFont f = font();
    // The raised font is three quarters of the widget font's point size.
    f.setPointSizeF(f.pointSizeF() * 0.75);
    return f;
}

double FormulaLabel::BodyWidth() const {
    const QFontMetricsF normal(font()), raised(RaisedFont());
    double w = 0;
    // Each raised run gets 1 pixel more than its text, the same gap paintEvent leaves after it, so
    // the size hint and the painting agree.
    for (const Run& r : m_body) w += r.raised ? raised.horizontalAdvance(r.text) + 1 : normal.horizontalAdvance(r.text);
    return w;
}

QSize FormulaLabel::sizeHint() const {
    const QFontMetricsF fm(font());
    // Height is 1.6 font lines for a one-line formula and 2.8 for a fraction, plus 2 pixels. With
    // a font height of 15 that gives 26 and 44 pixels; the width adds 4 pixels to lead plus body.
    const double lines = m_numerator.isEmpty() ? 1.6 : 2.8;
    return QSize(static_cast<int>(fm.horizontalAdvance(m_lead) + BodyWidth()) + 4,
                 static_cast<int>(fm.height() * lines) + 2);
}

void FormulaLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF fm(font());
    const QFont raised = RaisedFont();
    // Exponents sit 45% of the ascent above the body's baseline.
    const double raise = fm.ascent() * 0.45;
    // The body's baseline: the middle line, or below the fraction line.
    const double mid = height() / 2.0;
    // Without a numerator the text is centred vertically on the middle line; with one, the body's
    // top sits 1 pixel below the fraction line drawn at mid.
    const double baseline = m_numerator.isEmpty() ? mid + (fm.ascent() - fm.descent()) / 2.0
                                                  : mid + fm.ascent() + 1;
    double x = 1;
    p.setFont(font());
    // The lead is always centred on the middle line, so in a fraction it sits level with the
    // fraction line.
    p.drawText(QPointF(x, mid + (fm.ascent() - fm.descent()) / 2.0), m_lead);
    x += fm.horizontalAdvance(m_lead);
    const double bodyLeft = x;
    for (const Run& r : m_body) {
        if (r.raised) {
            p.setFont(raised);
            p.drawText(QPointF(x, baseline - raise), r.text);
            x += QFontMetricsF(raised).horizontalAdvance(r.text) + 1;
        } else {
            p.setFont(font());
            p.drawText(QPointF(x, baseline), r.text);
            x += fm.horizontalAdvance(r.text);
        }
    }
    if (!m_numerator.isEmpty()) {
        p.setFont(font());
        // The line spans exactly the width the body took as painted; the numerator is centred over
        // it, with its descent 2 pixels above the line.
        p.drawLine(QPointF(bodyLeft, mid), QPointF(x, mid));
        const double nw = fm.horizontalAdvance(m_numerator);
        p.drawText(QPointF(bodyLeft + (x - bodyLeft - nw) / 2.0, mid - fm.descent() - 2), m_numerator);
    }
}

// ---------------------------------------------------------------------------
// The window

frmTBCurveFit::frmTBCurveFit(QWidget* parent)
    : ToolboxWindow(QStringLiteral("frmTBCurveFit"), QStringLiteral("Sprayer Curve-Fit Toolbox"),
                    CloseRule::StaleHide, parent) {
    using Run = FormulaLabel::Run;
    auto* fraFormula = new QGroupBox(QStringLiteral("Curve-Fit Formula Options"), this);
    fraFormula->setObjectName(QStringLiteral("fraFormula"));
    const char* captions[3] = {"Inverse", "Exponential", "Power"};
    lblFormula[0] = new FormulaLabel(QStringLiteral("D(x) = "), QStringLiteral("C"),
                                     {Run{QStringLiteral("[1 + Ax]")}, Run{QStringLiteral("B"), true}}, fraFormula);
    lblFormula[1] = new FormulaLabel(QStringLiteral("D(x) = "), QString(),
                                     {Run{QStringLiteral("exp[A - Bx")}, Run{QStringLiteral("1/2"), true},
                                      Run{QStringLiteral("] + C")}},
                                     fraFormula);
    lblFormula[2] = new FormulaLabel(QStringLiteral("D(x) = "), QString(),
                                     {Run{QStringLiteral("Ax")}, Run{QStringLiteral("B"), true}, Run{QStringLiteral(" + C")}},
                                     fraFormula);
    auto* formulaGrid = new QGridLayout(fraFormula);
    for (int i = 0; i < 3; ++i) {
        optFitType[i] = new QRadioButton(QString::fromLatin1(captions[i]), fraFormula);
        optFitType[i]->setObjectName(QStringLiteral("optFitType_%1").arg(i));
        lblFormula[i]->setObjectName(QStringLiteral("lblFormula_%1").arg(i));
        formulaGrid->addWidget(optFitType[i], i, 0);
        formulaGrid->addWidget(lblFormula[i], i, 1);
        // clicked, unlike toggled, fires only on a user's click, so the setChecked in the load
        // step marks nothing.
        connect(optFitType[i], &QRadioButton::clicked, this, [this] { Edited(); });
    }
    formulaGrid->setColumnMinimumWidth(0, TwipsToPixels(1500));
    formulaGrid->setColumnStretch(2, 1);

    auto* fraCoef = new QGroupBox(QStringLiteral("Curve-Fit Coefficients"), this);
    fraCoef->setObjectName(QStringLiteral("fraCoefficients"));
    auto* coefGrid = new QGridLayout(fraCoef);
    const char* names[3] = {"txtCoefA", "txtCoefB", "txtCoefC"};
    const char* letters[3] = {"A", "B", "C"};
    QLineEdit* boxes[3];
    for (int i = 0; i < 3; ++i) {
        boxes[i] = new QLineEdit(fraCoef);
        boxes[i]->setObjectName(QLatin1String(names[i]));
        boxes[i]->setFixedWidth(TwipsToPixels(1200));
        auto* label = new QLabel(QLatin1String(letters[i]), fraCoef);
        label->setObjectName(QStringLiteral("lblCoef") + QLatin1String(letters[i]));
        WatchTypedNumber(boxes[i], QStringLiteral("Coefficient ") + QLatin1String(letters[i]));
        coefGrid->addWidget(label, 0, 2 * i, Qt::AlignRight);
        coefGrid->addWidget(boxes[i], 0, 2 * i + 1);
        // Every change to a coefficient box, keystroke by keystroke, goes through Edited.
        connect(boxes[i], &QLineEdit::textChanged, this, [this] { Edited(); });
    }
    txtCoefA = boxes[0];
    txtCoefB = boxes[1];
    txtCoefC = boxes[2];

    QPushButton* cmdDeposAssess = AddButton("cmdDeposAssess", QStringLiteral("Deposition Assessment"));
    QPushButton* cmdPlot = AddButton("cmdPlot", QStringLiteral("Plo&t"));
    QPushButton* cmdExport = AddButton("cmdExport", QStringLiteral("&Export"));
    QPushButton* cmdCalc = AddButton("cmdCalc", QStringLiteral("&Calc"));
    cmdCalc->setDefault(true);
    QPushButton* cmdOK = AddButton("cmdOK", QStringLiteral("Clos&e"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDeposAssess);
    buttons->addStretch();
    for (QPushButton* b : {cmdPlot, cmdExport, cmdCalc, cmdOK}) buttons->addWidget(b);

    connect(cmdDeposAssess, &QPushButton::clicked, this, [this] {
        // The lambda is called at hand-off time, so the view points into the vectors as they stand
        // then, with FittedCount as their length.
        HandOffDeposition([this] { return CurveView{FittedCount(), m_x.data(), m_y.data()}; });
    });
    connect(cmdPlot, &QPushButton::clicked, this, [this] {
        // FillPlotData is passed rather than called, so the shared buffers get this curve again
        // right before plotting.
        ToolboxPlot(kCurveFitPlot, {QStringLiteral("Curve Fit Deposition")}, [this] { FillPlotData(); });
    });
    connect(cmdExport, &QPushButton::clicked, this, [this] { ToolboxExport(kCurveFitPlot, [this] { FillPlotData(); }); });
    connect(cmdCalc, &QPushButton::clicked, this, &ToolboxWindow::cmdCalc_Click);
    connect(cmdOK, &QPushButton::clicked, this, &ToolboxWindow::cmdOK_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraFormula);
    layout->addWidget(fraCoef);
    layout->addSpacing(TwipsToPixels(120));
    layout->addLayout(buttons);

    // Load.
    {
        // The defaults, A 0, B 0 and C 1, are written under EventsOff so they do not count as
        // edits.
        EventsOff off(this);
        optFitType[0]->setChecked(true);
        txtCoefA->setText(FormatValue(0));
        txtCoefB->setText(FormatValue(0));
        txtCoefC->setText(FormatValue(1));
    }
    // recalcNeeded is set to -1 so the first Calc, plot or export computes the curve;
    // eventsEnabled -1 lets later edits reach Edited.
    recalcNeeded = -1;
    eventsEnabled = -1;
    setFixedSize(sizeHint());
    CenterForm(this);
}

// exec shows the window modally, so the opener waits until it is closed.
void frmTBCurveFit::ShowWindow(QWidget* opener) { ToolInstance<frmTBCurveFit>::Load(opener)->exec(); }

void frmTBCurveFit::Edited() {
    // Edits count only while eventsEnabled is -1; then the next Calc, plot or export recomputes.
    if (eventsEnabled == -1) recalcNeeded = -1;
}

bool frmTBCurveFit::CalcFitCurve() {
    WaitCursor wait;
    int32_t type = 0;
    // The last checked button wins; auto-exclusive radio buttons in one frame leave only one
    // checked, and type stays 0 if none is.
    for (int i = 0; i < 3; ++i)
        if (optFitType[i]->isChecked()) type = i;
    // A coefficient that is not a number is named, and nothing is computed:
    // reading it as 0 would plot a curve the user never asked for.
    const std::pair<const char*, QLineEdit*> coefs[3] = {{"A", txtCoefA}, {"B", txtCoefB}, {"C", txtCoefC}};
    float values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString text = coefs[i].second->text();
        if (!IsNumeric(text)) {
            MsgBox(QStringLiteral("The coefficient %1 is not a number: \"%2\".").arg(QLatin1String(coefs[i].first), text),
                   MsgButtons::OK, MsgIcon::Exclamation);
            return false;
        }
        values[i] = TypedValue(text);
    }
    // The members change only after all three coefficients pass, so a rejected entry leaves the
    // previous curve and coefficients as they were.
    fitType = type;
    coefA = values[0];
    coefB = values[1];
    coefC = values[2];

    std::vector<float> x(kFitPoints), y(kFitPoints);
    int32_t count = 0;
    // The engine writes up to kFitPoints points into x and y and sets count.
    Engine().tqscf(&fitType, &coefA, &coefB, &coefC, &count, x.data(), y.data());
    // Clamping to 0..4900 keeps resize away from a negative or too large count.
    count = std::clamp(count, 0, kFitPoints);
    x.resize(count);
    y.resize(count);
    m_x = std::move(x);
    m_y = std::move(y);
    FillPlotData();
    // recalcNeeded clears only on success; an early false return leaves it set.
    recalcNeeded = 0;
    return true;
}

// The kept curve in display units; filled again for every plot and export,
// since other tools use the same buffers meanwhile.
void frmTBCurveFit::FillPlotData() const {
    const float factor = DepUnitsFactor();
    // Sized for the largest curve whatever the count; NPts limits the points used, and the int16_t
    // cast holds at most 4900.
    ToolboxPlotData.Redim(1, kFitPoints + 1, true);
    ToolboxPlotData.NSeries = 1;
    ToolboxPlotData.NPts[0] = static_cast<int16_t>(m_x.size());
    for (size_t i = 0; i < m_x.size(); ++i) {
        // X goes to display lengths with code 2, and Y, a fraction of applied, is scaled by
        // DepUnitsFactor into the chosen deposition unit.
        ToolboxPlotData.X[i] = ToUserUnits(m_x[i], 2);
        ToolboxPlotData.Y[i] = m_y[i] * factor;
    }
}

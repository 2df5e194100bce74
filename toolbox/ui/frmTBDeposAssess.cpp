/*
 * Runs the deposition assessment window: from a deposition curve of distance against fraction of
 * applied, it solves for a water body, a single point or a land strip, taking one of distance,
 * average deposition or concentration as typed and computing the others. LoadDeposition copies the
 * curve and bumps a generation counter that SourceState includes, so a new curve marks results
 * stale. The radio buttons, the area boxes and the calculation boxes set bodyType and calcInput,
 * the one box the user typed. CalcDepositionAssessment sends these with the scenario image to
 * tqdapt, writes the answers into the other boxes and keeps the averaged curve in display units
 * for Plot and Export; Print builds a text report from the labels and boxes, and Form_Activate
 * converts typed lengths when the unit system changes.
 */
#include "toolbox/ui/frmTBDeposAssess.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/text/Format.h"
#include "core/text/NumberForm.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/run/UnitsFactors.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TextFit.h"
#include "core/ui/TypedNumbers.h"
#include "core/platform/Twips.h"
#include "core/ui/WaitCursor.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"
#include "results/PlotData.h"
#include "toolbox/ToolboxCommon.h"

namespace {

// Points of a curve and of the averaged curve.
constexpr int kCurvePoints = 4901;
// The default water body: the width of a standard pond, 2 m deep; the land
// strip as wide.
constexpr float kDefaultWidth = 63.613f;
constexpr float kDefaultDepth = 2.0f;
// Written into an answer box when the engine returns a negative value for it.
const QString kOutOfRange = QStringLiteral("out of range!");

// Takes metres and shows them as a display length with code 2.
QString LengthText(float metres) { return FormatValue(ToUserUnits(metres, 2)); }

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Every box gets the same fixed width of 1200 twips, so the area grid and the calculation grid
// line up.
QLineEdit* NamedBox(QWidget* parent, const QString& name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setFixedWidth(TwipsToPixels(1200));
    return b;
}

}  // namespace

frmTBDeposAssess::frmTBDeposAssess(QWidget* parent)
    : ToolboxWindow(QStringLiteral("frmTBDeposAssess"), QStringLiteral("Deposition Assessment"), CloseRule::Hide,
                    parent) {
    // The area.
    auto* fraArea = new QGroupBox(QStringLiteral("Deposition Area Definition"), this);
    fraArea->setObjectName(QStringLiteral("fraAreaDefinition"));
    m_bodyGroup = new QButtonGroup(this);
    const char* bodies[3] = {"Aquatic Area", "Terrestrial Point", "Terrestrial Area"};
    auto* options = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        optBodyType[i] = new QRadioButton(QString::fromLatin1(bodies[i]), fraArea);
        optBodyType[i]->setObjectName(QStringLiteral("optBodyType_") + QString::number(i));
        m_bodyGroup->addButton(optBodyType[i], i);
        options->addWidget(optBodyType[i]);
        // toggled fires for the button turned off as well as the one turned on; only the latter
        // calls optBodyType_Click, so each change is handled once.
        connect(optBodyType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optBodyType_Click(i);
        });
    }
    options->addStretch();
    lblAquaticWidth = NamedLabel(fraArea, "lblAquaticWidth", QStringLiteral("Downwind Water Body Width:"));
    txtAquaticWidth = NamedBox(fraArea, QStringLiteral("txtAquaticWidth"));
    lblAquaticWidthUnits = NamedLabel(fraArea, "lblAquaticWidthUnits", QString());
    lblAquaticDepth = NamedLabel(fraArea, "lblAquaticDepth", QStringLiteral("Average Depth:"));
    txtAquaticDepth = NamedBox(fraArea, QStringLiteral("txtAquaticDepth"));
    lblAquaticDepthUnits = NamedLabel(fraArea, "lblAquaticDepthUnits", QString());
    lblTerrestrialWidth = NamedLabel(fraArea, "lblTerrestrialWidth", QStringLiteral("Downwind Area Average Width:"));
    txtTerrestrialWidth = NamedBox(fraArea, QStringLiteral("txtTerrestrialWidth"));
    lblTerrestrialWidthUnits = NamedLabel(fraArea, "lblTerrestrialWidthUnits", QString());
    auto* areaGrid = new QGridLayout;
    // One row each for water width, water depth and land width: label, box, units.
    const std::array<std::array<QWidget*, 3>, 3> areaRows = {{{lblAquaticWidth, txtAquaticWidth, lblAquaticWidthUnits},
                                                              {lblAquaticDepth, txtAquaticDepth, lblAquaticDepthUnits},
                                                              {lblTerrestrialWidth, txtTerrestrialWidth,
                                                               lblTerrestrialWidthUnits}}};
    WatchTypedNumber(txtAquaticWidth, lblAquaticWidth);
    WatchTypedNumber(txtAquaticDepth, lblAquaticDepth);
    WatchTypedNumber(txtTerrestrialWidth, lblTerrestrialWidth);
    for (int r = 0; r < 3; ++r) {
        areaGrid->addWidget(areaRows[r][0], r, 0, Qt::AlignRight);
        areaGrid->addWidget(areaRows[r][1], r, 1);
        areaGrid->addWidget(areaRows[r][2], r, 2);
    }
    areaGrid->setColumnMinimumWidth(2, TwipsToPixels(900));
    auto* areaLayout = new QHBoxLayout(fraArea);
    areaLayout->addLayout(options);
    areaLayout->addSpacing(TwipsToPixels(300));
    areaLayout->addLayout(areaGrid, 1);

    // The three quantities.
    auto* fraCalc = new QGroupBox(QStringLiteral("Calculations"), this);
    fraCalc->setObjectName(QStringLiteral("fraCalculations"));
    lblResults1 = NamedLabel(
        fraCalc, "lblResults1",
        QStringLiteral("Distance To Water Body, Point, or Area Average From Edge of Application Area:"));
    lblResults1->setWordWrap(true);
    lblResults2 = NamedLabel(fraCalc, "lblResults2", QStringLiteral("Initial Average Deposition:"));
    lblResults3 = NamedLabel(fraCalc, "lblResults3", QStringLiteral("Initial Average Concentration:"));
    for (int i = 0; i < 3; ++i) txtCalc[i] = NamedBox(fraCalc, QStringLiteral("txtCalc_") + QString::number(i));
    lblCalcDistUnits = NamedLabel(fraCalc, "lblCalcDistUnits", QString());
    lblCalcDeposUnits = NamedLabel(fraCalc, "lblCalcDeposUnits", QString());
    lblCalcConcUnits = NamedLabel(fraCalc, "lblCalcConcUnits", QStringLiteral("ng/l (ppt)"));
    auto* calcGrid = new QGridLayout(fraCalc);
    const std::array<QLabel*, 3> resultLabels = {lblResults1, lblResults2, lblResults3};
    const std::array<QLabel*, 3> resultUnits = {lblCalcDistUnits, lblCalcDeposUnits, lblCalcConcUnits};
    for (int r = 0; r < 3; ++r) {
        // The two boxes the calculation fills are answers, not typed values.
        WatchTypedNumber(txtCalc[r], resultLabels[r], [this, r] { return calcInput == r && txtCalc[r]->isEnabled(); });
        resultLabels[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        calcGrid->addWidget(resultLabels[r], r, 0);
        calcGrid->addWidget(txtCalc[r], r, 1);
        calcGrid->addWidget(resultUnits[r], r, 2);
    }
    calcGrid->setColumnStretch(0, 1);
    // Room for "out of range!" and for every deposition unit the
    // preferences can choose.
    for (QLineEdit* box : txtCalc) WidenToShow(box, {kOutOfRange});
    // The units column is at least 1300 twips wide and at least as wide as the longest deposition
    // unit label.
    calcGrid->setColumnMinimumWidth(2, std::max(TwipsToPixels(1300), LabelWidthFor(lblCalcDeposUnits, AllDepUnitsLabels())));
    lblResults1->setMinimumWidth(TwipsToPixels(4200));

    cmdPlot = AddButton("cmdPlot", QStringLiteral("Plo&t"));
    cmdExport = AddButton("cmdExport", QStringLiteral("&Export"));
    cmdPrint = AddButton("cmdPrint", QStringLiteral("&Print"));
    cmdCalc = AddButton("cmdCalc", QStringLiteral("&Calc"));
    cmdCalc->setDefault(true);
    cmdOK = AddButton("cmdOK", QStringLiteral("Clos&e"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdPlot, cmdExport, cmdPrint}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdCalc);
    buttons->addWidget(cmdOK);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraArea);
    layout->addWidget(fraCalc);
    layout->addLayout(buttons);

    for (int i = 0; i < 3; ++i)
        connect(txtCalc[i], &QLineEdit::textChanged, this, [this, i] { txtCalc_Change(i); });
    // Width and depth belong to the aquatic area (0), the land width to the terrestrial area (2);
    // typing in one selects that body type through AreaBox_Change.
    connect(txtAquaticWidth, &QLineEdit::textChanged, this, [this] { AreaBox_Change(0); });
    connect(txtAquaticDepth, &QLineEdit::textChanged, this, [this] { AreaBox_Change(0); });
    connect(txtTerrestrialWidth, &QLineEdit::textChanged, this, [this] { AreaBox_Change(2); });
    connect(cmdPlot, &QPushButton::clicked, this, &frmTBDeposAssess::cmdPlot_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmTBDeposAssess::cmdExport_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmTBDeposAssess::cmdPrint_Click);
    connect(cmdCalc, &QPushButton::clicked, this, &ToolboxWindow::cmdCalc_Click);
    connect(cmdOK, &QPushButton::clicked, this, &ToolboxWindow::cmdOK_Click);

    // Load.
    SetDepositionUnitLabels();
    // The size is fixed before the defaults and SelectBodyType run; they only change texts and
    // which rows are enabled.
    setFixedSize(sizeHint());
    CenterForm(this);
    {
        // Written under EventsOff so AreaBox_Change does not select a body type for each default
        // in turn.
        EventsOff off(this);
        // Held: a unit switch shows them again, not their digits read back.
        ShowNumber(txtAquaticWidth, kDefaultWidth, 2);
        ShowNumber(txtAquaticDepth, kDefaultDepth, 2);
        ShowNumber(txtTerrestrialWidth, kDefaultWidth, 2);
    }
    // Events are turned on before SelectBodyType(0), since optBodyType_Click does nothing while
    // they are off; it then enables the aquatic rows and disables the terrestrial width.
    eventsEnabled = -1;
    calcInput = -1;
    SelectBodyType(0);
    // Written with events on, so its textChanged reaches txtCalc_Change, which makes the distance
    // the typed input and marks its box.
    ShowNumber(txtCalc[0], 0.0f, 2);
    // With unitsShown -1, the first Form_Activate only relabels units and leaves the defaults,
    // which were already written in the current units.
    unitsShown = -1;
}

// ---------------------------------------------------------------------------
// The curve

void frmTBDeposAssess::LoadDeposition(int32_t numd, const float* depd, const float* depv) {
    // Null arrays give an empty curve; a negative count becomes 0 and counts above 4901 are cut to
    // the buffer size.
    const int n = (depd && depv) ? std::clamp(numd, 0, kCurvePoints) : 0;
    m_depd.assign(depd, depd + n);
    m_depv.assign(depv, depv + n);
    // A new generation on every load, even of an identical curve, makes the next activation or
    // Calc treat results as stale.
    ++m_curveGeneration;
}

void frmTBDeposAssess::ShowForResults(QWidget* opener) {
    frmTBDeposAssess* form = ToolInstance<frmTBDeposAssess>::Load(opener);
    // The current results' deposition curve is loaded on each opening, so the window always
    // assesses the latest run.
    const ResultCurve& c = RD.Deposition;
    form->LoadDeposition(c.Count, c.X.constData(), c.Y.constData());
    form->exec();
}

// ---------------------------------------------------------------------------
// Edits

void frmTBDeposAssess::SelectBodyType(int index) { optBodyType[index]->setChecked(true); }

void frmTBDeposAssess::optBodyType_Click(int index) {
    // Ignored while events are off, so quiet writes under EventsOff never switch the body type.
    if (eventsEnabled != -1) return;
    {
        EventsOff off(this);
        // The aquatic rows and the concentration row are enabled only for the water body (0) and
        // the land width only for the terrestrial area (2); the point (1) has neither.
        for (QWidget* w : {static_cast<QWidget*>(lblAquaticWidth), static_cast<QWidget*>(txtAquaticWidth),
                           static_cast<QWidget*>(lblAquaticWidthUnits), static_cast<QWidget*>(lblAquaticDepth),
                           static_cast<QWidget*>(txtAquaticDepth), static_cast<QWidget*>(lblAquaticDepthUnits),
                           static_cast<QWidget*>(lblResults3), static_cast<QWidget*>(txtCalc[2]),
                           static_cast<QWidget*>(lblCalcConcUnits)})
            w->setEnabled(index == 0);
        for (QWidget* w : {static_cast<QWidget*>(lblTerrestrialWidth), static_cast<QWidget*>(txtTerrestrialWidth),
                           static_cast<QWidget*>(lblTerrestrialWidthUnits)})
            w->setEnabled(index == 2);
        // Concentration applies only to a water body, so leaving it with a typed concentration
        // makes deposition the input instead: calcInput 2 becomes 1.
        if (index > 0 && calcInput == 2) calcInput = 1;
        bodyType = static_cast<int16_t>(index);
    }
    MarkCalcInput();
    recalcNeeded = -1;
}

void frmTBDeposAssess::txtCalc_Change(int index) {
    if (eventsEnabled != -1) return;
    {
        EventsOff off(this);
        // Clearing a box leaves no input (-1), and Calc then asks for a value; any text makes this
        // box the input.
        calcInput = static_cast<int16_t>(txtCalc[index]->text().trimmed().isEmpty() ? -1 : index);
    }
    MarkCalcInput();
    recalcNeeded = -1;
}

void frmTBDeposAssess::AreaBox_Change(int bodyTypeOfBox) {
    if (eventsEnabled != -1) return;
    // Selecting an already checked button fires no toggled, so only a change of body type reaches
    // optBodyType_Click.
    SelectBodyType(bodyTypeOfBox);
    MarkCalcInput();
    recalcNeeded = -1;
}

void frmTBDeposAssess::MarkCalcInput() { MarkInputBox(txtCalc, calcInput); }

// ---------------------------------------------------------------------------
// Activation and calculation

void frmTBDeposAssess::SetDepositionUnitLabels() {
    for (QLabel* l : {lblAquaticWidthUnits, lblAquaticDepthUnits, lblTerrestrialWidthUnits, lblCalcDistUnits})
        l->setText(UnitsLabel(2));
}

void frmTBDeposAssess::Form_Activate() {
    // Labels change on every unit switch; box contents are converted only once the window has
    // recorded the units it showed.
    if (UnitSystemChanged()) {
        SetDepositionUnitLabels();
        if (unitsShown != -1) {
            // Rewritten quietly: as edits they would pick the body type of
            // each box in turn, and a terrestrial one would take a typed
            // concentration away from the water body selected.
            {
                EventsOff off(this);
                ConvertUnitBox(txtAquaticWidth, 2);
                ConvertUnitBox(txtAquaticDepth, 2);
                ConvertUnitBox(txtTerrestrialWidth, 2);
                // A typed distance is a length like the others.
                if (calcInput == 0) ConvertUnitBox(txtCalc[0], 2);
            }
            MarkCalcInput();
            recalcNeeded = -1;
        }
        // Records the unit system now shown, so the next switch is measured from it.
        unitsShown = Prefs.Units;
    }
    // Rewritten on every activation, outside the unit system check, from the current deposition
    // unit preference.
    lblCalcDeposUnits->setText(DepUnitsLabel());
    RecalculateOnActivation();
}

QString frmTBDeposAssess::SourceState() const {
    // The curve generation is appended so a newly loaded curve reads as a changed source.
    return ToolboxWindow::SourceState() + QLatin1Char('|') + QString::number(m_curveGeneration);
}

QString frmTBDeposAssess::InputState() const {
    QStringList parts{QString::number(bodyType), QString::number(calcInput),
                      txtAquaticWidth->text(), txtAquaticDepth->text(), txtTerrestrialWidth->text()};
    // Only the typed calculation box counts; the answer boxes, rewritten by each Calc, do not
    // change the input state.
    if (calcInput >= 0) parts << txtCalc[calcInput]->text();
    return parts.join(QLatin1Char('|'));
}

void frmTBDeposAssess::CalcDepositionAssessment() {
    // With no typed box there is nothing to solve for, so Calc only explains what to do.
    if (calcInput == -1) {
        MsgBox(QStringLiteral("Enter a value in one of the boxes in the calculation frame and press Calc."),
               MsgButtons::OK, MsgIcon::Information);
        return;
    }
    WaitCursor wait;
    const float factor = DepUnitsFactor();
    if (!DepositionFactorUsable(factor)) return;

    float waterWidth = FromUserUnits(LeadingNumber(txtAquaticWidth->text()), 2);
    float waterDepth = FromUserUnits(LeadingNumber(txtAquaticDepth->text()), 2);
    float stripWidth = FromUserUnits(LeadingNumber(txtTerrestrialWidth->text()), 2);
    float distance = FromUserUnits(LeadingNumber(txtCalc[0]->text()), 2);
    // The typed deposition is in display units and is divided by the factor back to engine units;
    // the concentration is passed as typed, in ng/l.
    float deposition = static_cast<float>(LeadingNumber(txtCalc[1]->text()) / factor);
    float concentration = static_cast<float>(LeadingNumber(txtCalc[2]->text()));

    // A copy of the inputs before tqdapt overwrites them, used below to tell an unchanged typed
    // value from a computed one.
    const std::array<float, 3> sent{distance, deposition, concentration};

    // Sized for a full curve before X and Y are handed to the engine as output buffers.
    ToolboxPlotData.Redim(1, kCurvePoints, true);
    int32_t count = static_cast<int32_t>(m_depd.size());
    int32_t body = bodyType;
    int32_t input = calcInput;
    int32_t outCount = 0;
    {
        EngineImage image = ToEngineImage(UD);
        Engine().tqdapt(image.data(), &count, m_depd.data(), m_depv.data(), &body, &input, &waterWidth, &waterDepth,
                        &stripWidth, &distance, &deposition, &concentration, &outCount, ToolboxPlotData.X.data(),
                        ToolboxPlotData.Y.data());
        // Reading the image back carries any change the engine made into UD.
        FromEngineImage(image, UD);
    }
    // Clamped so the copy loop and the int16_t cast below stay within the 4901-point buffers.
    outCount = std::clamp(outCount, 0, kCurvePoints);

    // A point is read off the curve itself.
    if (bodyType == 1) {
        outCount = count;
        std::copy(m_depd.begin(), m_depd.end(), ToolboxPlotData.X.begin());
        std::copy(m_depv.begin(), m_depv.end(), ToolboxPlotData.Y.begin());
    }
    ToolboxPlotData.NSeries = 1;
    // The int16_t cast holds, since outCount is at most 4901.
    ToolboxPlotData.NPts[0] = static_cast<int16_t>(outCount);
    m_plotX.resize(outCount);
    m_plotY.resize(outCount);
    for (int i = 0; i < outCount; ++i) {
        // X becomes a display length and Y is scaled into the deposition unit; the m_plot copies
        // let FillPlotData refill the shared buffers after other tools have used them.
        m_plotX[i] = ToolboxPlotData.X[i] = ToUserUnits(ToolboxPlotData.X[i], 2);
        m_plotY[i] = ToolboxPlotData.Y[i] = ToolboxPlotData.Y[i] * factor;
    }

    {
        EventsOff off(this);
        // The typed input stays as typed when the engine gives it back
        // unchanged: a rewrite could round away what the user entered.
        const auto show = [this](int box, float value, float typed, const QString& text) {
            // A typed distance of 100 that comes back as 100 keeps its text; a negative value in
            // any box shows "out of range!" instead.
            if (box == calcInput && value == typed && value >= 0) return;
            txtCalc[box]->setText(value < 0 ? kOutOfRange : text);
        };
        show(0, distance, sent[0], LengthText(distance));
        // Six decimals where they show the deposition, else the program's
        // number display: the default ozf/in² are of the order of 1E-08.
        show(1, deposition, sent[1], FormatFixedOrValue(double(factor) * deposition, QStringLiteral("#####0.######")));
        // Concentration is shown only for a water body; for the other types its box stays disabled
        // and untouched.
        if (bodyType == 0) show(2, concentration, sent[2], FormatValue(concentration));
    }
    // Events are turned on again explicitly after the writes, and recalcNeeded is cleared so
    // activation does not recalculate.
    eventsEnabled = -1;
    recalcNeeded = 0;
}

// ---------------------------------------------------------------------------
// Plot, export, report

QString frmTBDeposAssess::SeriesTitle() const {
    QString title, x, y;
    int32_t help = 0;
    // The base title comes from the plot information, and an area type adds its width as typed
    // with its unit; the point adds nothing.
    GetPlotInfo(kDepositionAssessmentPlot, false, title, x, y, help);
    if (bodyType == 0)
        title += QStringLiteral(", width=") + txtAquaticWidth->text() + QLatin1Char(' ') + lblAquaticWidthUnits->text();
    else if (bodyType == 2)
        title += QStringLiteral(", width=") + txtTerrestrialWidth->text() + QLatin1Char(' ') +
                 lblTerrestrialWidthUnits->text();
    return title;
}

void frmTBDeposAssess::FillPlotData() const {
    const int n = static_cast<int>(m_plotX.size());
    // std::max keeps Redim from receiving a size of 0 when no curve has been calculated, while
    // NPts still says 0.
    ToolboxPlotData.Redim(1, std::max(n, 1), true);
    ToolboxPlotData.NSeries = 1;
    ToolboxPlotData.NPts[0] = static_cast<int16_t>(n);
    std::copy(m_plotX.begin(), m_plotX.end(), ToolboxPlotData.X.begin());
    std::copy(m_plotY.begin(), m_plotY.end(), ToolboxPlotData.Y.begin());
}

void frmTBDeposAssess::cmdPlot_Click() {
    // The title is read once the gate has calculated.
    if (!Gate()) return;
    // FillPlotData refills the shared buffers from the kept curve right before plotting.
    ToolboxPlot(kDepositionAssessmentPlot, {SeriesTitle()}, [this] { FillPlotData(); });
}

void frmTBDeposAssess::cmdExport_Click() {
    ToolboxExport(kDepositionAssessmentPlot, [this] { FillPlotData(); });
}

void frmTBDeposAssess::cmdPrint_Click() {
    // The report is built only when PrintReport calls for it.
    PrintReport([this] { return BuildDepositionReport(); });
}

QString frmTBDeposAssess::ReportLine(const QLabel* label, const QLineEdit* box, const QLabel* units) {
    return QStringLiteral("  ") + label->text() + QLatin1Char(' ') + box->text() + QLatin1Char(' ') + units->text();
}

QString frmTBDeposAssess::BuildDepositionReport() const {
    QStringList lines;
    // bodyType is 0, 1 or 2 and indexes the radio button whose caption names the area.
    lines << QStringLiteral("Deposition Area Definition: ") + optBodyType[bodyType]->text();
    if (bodyType == 0) {
        lines << ReportLine(lblAquaticWidth, txtAquaticWidth, lblAquaticWidthUnits);
        lines << ReportLine(lblAquaticDepth, txtAquaticDepth, lblAquaticDepthUnits);
    } else if (bodyType == 2) {
        lines << ReportLine(lblTerrestrialWidth, txtTerrestrialWidth, lblTerrestrialWidthUnits);
    }
    lines << QString() << QStringLiteral("Calculations:");
    const QString input = QStringLiteral(" (input)");
    // "(input)" marks the box the user typed, so the report separates the given value from those
    // computed.
    lines << ReportLine(lblResults1, txtCalc[0], lblCalcDistUnits) + (calcInput == 0 ? input : QString());
    lines << ReportLine(lblResults2, txtCalc[1], lblCalcDeposUnits) + (calcInput == 1 ? input : QString());
    // The concentration line appears only for a water body, the only type that enables it.
    if (bodyType == 0)
        lines << ReportLine(lblResults3, txtCalc[2], lblCalcConcUnits) + (calcInput == 2 ? input : QString());
    return ToolboxReport(QStringLiteral("TOLMEX Deposition Assessment"), lines);
}

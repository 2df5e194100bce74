/*
 * Assesses what a spray block beside a stream puts into the water, from geometry boxes and one of
 * three control modes: a single point, times over a distance window, or distances over a time
 * window. CalcStreamAssessment reads the boxes, converting lengths from user units. It copies the
 * run's stream deposition curve and its single-pass curve, then calls the engine's tqstrm until
 * HandleStreamStatus reports a result. The curves go into ToolboxPlotData and the summary tables
 * into m_results. The single-point answer, and any values the engine chose, are written back into
 * the boxes. Edits mark recalcNeeded as -1 and clear stale answers; Plot, Export and the EXAMS
 * file then work from the stored results.
 */
#include "toolbox/ui/frmTBStream.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/equipment/CalcVoskDSD.h"
#include "core/text/Common.h"
#include "core/platform/Cp1252.h"
#include "core/platform/FileDialog.h"
#include "core/platform/FileUtil.h"
#include "core/text/Format.h"
#include "core/run/InputCheck.h"
#include "core/text/NumberForm.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/RunID.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NamedControls.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TypedNumbers.h"
#include "core/platform/Twips.h"
#include "core/ui/WaitCursor.h"
#include "engine/CalcMessage.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"
#include "results/PlotData.h"
#include "toolbox/ui/frmRiparian.h"

namespace {

// Points kept per plot curve; the point counts the engine returns are clamped to it before they
// become NPts.
constexpr int kCurvePoints = 1200;
// Most rows the initial-concentration table may hold; StreamExamsText stops with a subscript error
// when the engine reports more.
constexpr int kInitialRows = 50;
// Wording handed to ModelMessageStep for warnings about inputs outside their suggested ranges.
const LimitWarningWords kStreamWords{"Although calculations can continue,",
                                     "is out of the suggested range. The limits are:"};

// Mode 1 (times over a distance window) plots along the stream; any other mode plots over time.
// Plot and Export turn mode 0 away before they get here.
PlotCode StreamPlotCode(int mode) { return mode == 1 ? kStreamAlongPlot : kStreamOverTimePlot; }

// A line edit with its object name and a fixed width given in twips (900 unless stated).
QLineEdit* NamedBox(QWidget* parent, const QString& name, int twips = 900) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setFixedWidth(TwipsToPixels(twips));
    return b;
}

// Joins a name and an index with an underscore: Indexed("txtSingle", 1) gives "txtSingle_1".
QString Indexed(const char* name, int i) { return QLatin1String(name) + QLatin1Char('_') + QString::number(i); }

// A box holding only spaces counts as blank.
bool Blank(const QLineEdit* box) { return box->text().trimmed().isEmpty(); }

// The spray block beside the stream, with the distances the boxes name.
class StreamSketch : public QWidget {
public:
    // The sketch has a fixed size, so the geometry frame lays out the same way every time.
    explicit StreamSketch(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("picGeometry"));
        setFixedSize(TwipsToPixels(3000), TwipsToPixels(2600));
    }

protected:
    // Everything is placed as fractions of the widget size, so the picture scales with the fixed
    // size set in the constructor.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int w = width(), h = height();
        // The block fills 42% of the width and 62% of the height, starting 8% in from the top-left
        // corner.
        const QRectF block(w * 0.08, h * 0.08, w * 0.42, h * 0.62);
        p.fillRect(block, QColor(0, 160, 0));
        p.setPen(QPen(Qt::white, 1.5));
        // Five white lines split the block into six equal strips, one line at each sixth of its
        // width.
        for (int i = 1; i <= 5; ++i) {
            const double x = block.left() + block.width() * i / 6.0;
            p.drawLine(QPointF(x, block.top() + 4), QPointF(x, block.bottom() - 4));
        }
        p.setPen(Qt::white);
        p.save();
        p.translate(block.center());
        // The label is turned a quarter turn so it reads upward along the block's long side.
        p.rotate(-90);
        p.drawText(QRectF(-block.height() / 2, -block.width() / 2, block.height(), block.width() / 3),
                   Qt::AlignCenter, QStringLiteral("Spray Block"));
        p.restore();

        // The stream is a full-height band from 70% to 84% of the width, with brown banks drawn
        // down both of its edges.
        const QRectF stream(w * 0.70, 0, w * 0.14, h);
        p.fillRect(stream, QColor(0, 255, 255));
        p.setPen(QPen(QColor(120, 80, 40), 3));
        p.drawLine(stream.topLeft(), stream.bottomLeft());
        p.drawLine(stream.topRight(), stream.bottomRight());
        p.setPen(Qt::black);
        p.save();
        p.translate(stream.center());
        p.rotate(-90);
        p.drawText(QRectF(-h / 2.0, -stream.width() / 2, h, stream.width()), Qt::AlignCenter,
                   QStringLiteral("Stream"));
        p.restore();

        // The distance to the stream's centre and the spray line length.
        const double y = h * 0.86, cx = stream.center().x();
        // The horizontal arrow runs from the block's right edge to the stream's centre line; the
        // vertical one runs beside the block over its full height.
        Arrow(p, QPointF(block.right(), y), QPointF(cx, y));
        const double x = block.left() - w * 0.04;
        Arrow(p, QPointF(x, block.top()), QPointF(x, block.bottom()));
    }

private:
    // Draws the line once, then a filled head at each end, pointing outward. The loop swaps the
    // ends so that one loop body serves both heads. A zero-length arrow gets no heads, which
    // avoids dividing by zero.
    static void Arrow(QPainter& p, QPointF a, QPointF b) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(a, b);
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            const QPointF d = to - from;
            const double len = std::hypot(d.x(), d.y());
            if (len <= 0) continue;
            const QPointF u = d / len, n(-u.y(), u.x());
            QPainterPath head;
            head.moveTo(from);
            head.lineTo(from + u * 6 + n * 3);
            head.lineTo(from + u * 6 - n * 3);
            head.closeSubpath();
            p.fillPath(head, Qt::black);
        }
    }
};

// Header line of the EXAMS file: the label in 42 characters, a blank, the
// value right-aligned in 37. Longer texts are written whole.
QString HeaderLine(const QString& label, const QString& value) {
    // With short texts this gives 42 + 1 + 37 = 80 characters; leftJustified and rightJustified
    // pad but never truncate.
    return label.leftJustified(42) + QLatin1Char(' ') + value.rightJustified(37);
}

// The row number is right-aligned in rowWidth, and each value follows a space in a 15-wide column;
// row 3 with width 3 starts "  3".
QString TableLine(int row, int rowWidth, std::initializer_list<float> values) {
    QString line = QString::number(row).rightJustified(rowWidth);
    for (float v : values) line += QLatin1Char(' ') + GeneralNumber(v).rightJustified(15);
    return line;
}

// Converts a stored value to the user's unit system for its unit kind, then formats it.
QString Converted(float value, int16_t kind) { return FormatValue(ToUserUnits(value, kind)); }

}  // namespace

// Builds the geometry frame, the mode panels and the buttons, wires the edits to their handlers,
// and then loads the default inputs.
frmTBStream::frmTBStream(QWidget* parent)
    : ToolboxWindow(QStringLiteral("frmTBStream"), QStringLiteral("Stream Assessment"), CloseRule::StaleClearHide,
                    parent) {
    // Geometry.
    auto* fraGeometry = new QGroupBox(QStringLiteral("Geometry"), this);
    fraGeometry->setObjectName(QStringLiteral("fraGeometry"));
    txtSprayLine = NamedBox(fraGeometry, QStringLiteral("txtSprayLine"));
    txtTurnTime = NamedBox(fraGeometry, QStringLiteral("txtTurnTime"));
    txtStreamWidth = NamedBox(fraGeometry, QStringLiteral("txtStreamWidth"));
    txtStreamDepth = NamedBox(fraGeometry, QStringLiteral("txtStreamDepth"));
    txtStreamRate = NamedBox(fraGeometry, QStringLiteral("txtStreamRate"));
    txtStreamDist = NamedBox(fraGeometry, QStringLiteral("txtStreamDist"));
    txtRiparian = NamedBox(fraGeometry, QStringLiteral("txtRiparian"));
    txtDecayFactor = NamedBox(fraGeometry, QStringLiteral("txtDecayFactor"));
    txtRechargeRate = NamedBox(fraGeometry, QStringLiteral("txtRechargeRate"));
    lblSprayLineUnits = NewLabel(QString(), fraGeometry, "lblSprayLineUnits");
    auto* lblTurnTimeUnits = NewLabel(QStringLiteral("sec"), fraGeometry, "lblTurnTimeUnits");
    lblStreamWidthUnits = NewLabel(QString(), fraGeometry, "lblStreamWidthUnits");
    lblStreamDepthUnits = NewLabel(QString(), fraGeometry, "lblStreamDepthUnits");
    lblStreamRateUnits = NewLabel(QString(), fraGeometry, "lblStreamRateUnits");
    lblStreamDistUnits = NewLabel(QString(), fraGeometry, "lblStreamDistUnits");
    lblDecayFactorUnits = NewLabel(QStringLiteral("1/day"), fraGeometry, "lblDecayFactorUnits");
    lblRechargeRateUnits = NewLabel(QString(), fraGeometry, "lblRechargeRateUnits");
    lblStreamSpeed = NewLabel(QString(), fraGeometry, "lblStreamSpeed");
    lblStreamSpeed->setFixedWidth(TwipsToPixels(900));
    lblStreamSpeed->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblStreamSpeedUnits = NewLabel(QString(), fraGeometry, "lblStreamSpeedUnits");
    // Compute sits in the riparian row where the other rows have a unit label.
    cmdCompute = AddButton("cmdCompute", QStringLiteral("Compute"));

    // One row of the geometry grid: its caption, the box or label holding the value, and the
    // widget to its right.
    struct Row {
        const char* label;
        QWidget* value;
        QWidget* units;
    };
    const Row rows[] = {
        {"Spray Line Length:", txtSprayLine, lblSprayLineUnits},
        {"Turn-Around Time:", txtTurnTime, lblTurnTimeUnits},
        {"Width:", txtStreamWidth, lblStreamWidthUnits},
        {"Depth:", txtStreamDepth, lblStreamDepthUnits},
        {"Flow Rate:", txtStreamRate, lblStreamRateUnits},
        {"Flow Speed:", lblStreamSpeed, lblStreamSpeedUnits},
        {"Distance from edge of application area to center of stream:", txtStreamDist, lblStreamDistUnits},
        {"Riparian Interception Factor:", txtRiparian, cmdCompute},
        {"Instream Chemical Decay Rate:", txtDecayFactor, lblDecayFactorUnits},
        {"Recharge Rate:", txtRechargeRate, lblRechargeRateUnits},
    };
    auto* geometryGrid = new QGridLayout;
    int r = 0;
    for (const Row& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.label), fraGeometry);
        // Only line edits are watched for typed numbers; the flow speed is a label that the window
        // fills itself.
        if (auto* box = qobject_cast<QLineEdit*>(row.value)) WatchTypedNumber(box, label);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMaximumWidth(TwipsToPixels(4200));
        geometryGrid->addWidget(label, r, 0);
        geometryGrid->addWidget(row.value, r, 1);
        geometryGrid->addWidget(row.units, r, 2);
        ++r;
    }
    // Keeps the unit column wide enough for its longest labels, so the sketch does not shift when
    // the unit system changes.
    geometryGrid->setColumnMinimumWidth(2, TwipsToPixels(1000));
    auto* geometryLayout = new QHBoxLayout(fraGeometry);
    geometryLayout->addLayout(geometryGrid);
    geometryLayout->addWidget(new StreamSketch(fraGeometry), 0, Qt::AlignTop);

    // Control: the mode and its panel.
    auto* fraControl = new QGroupBox(QStringLiteral("Control"), this);
    fraControl->setObjectName(QStringLiteral("fraControl"));
    // Button ids equal the mode numbers 0 to 2, which is what Mode reads back through checkedId.
    m_modeGroup = new QButtonGroup(this);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(QStringLiteral("Calculate results at:"), fraControl));
    const char* modeCaptions[3] = {"a single point.", "given time(s)", "given distance(s)"};
    for (int i = 0; i < 3; ++i) {
        optCalcType[i] = new QRadioButton(QString::fromLatin1(modeCaptions[i]), fraControl);
        optCalcType[i]->setObjectName(Indexed("optCalcType", i));
        m_modeGroup->addButton(optCalcType[i], i);
        modeRow->addWidget(optCalcType[i]);
        // Only the button being switched on calls the handler, so a change of mode runs
        // optCalcType_Click once, not also for the button switched off.
        connect(optCalcType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optCalcType_Click(i);
        });
    }
    modeRow->addStretch();
    for (int i = 0; i < 3; ++i) {
        // Every panel starts hidden; ShowPanel shows the one that matches the selected mode.
        picCalcType[i] = new QWidget(fraControl);
        picCalcType[i]->setObjectName(Indexed("picCalcType", i));
        picCalcType[i]->hide();
    }

    // Panel 0: a single point.
    {
        QWidget* pic = picCalcType[0];
        for (int i = 0; i < 2; ++i) txtSingle[i] = NamedBox(pic, Indexed("txtSingle", i));
        lblSingleConc = NewLabel(QString(), pic, "lblSingleConc");
        lblSingleConc->setFixedWidth(TwipsToPixels(900));
        lblSingleConc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        lblSingleDistUnits = NewLabel(QString(), pic, "lblSingleDistUnits");
        auto* grid = new QGridLayout(pic);
        grid->setContentsMargins(0, 0, 0, 0);
        // The box not typed in shows the answer.
        QLabel* singleCaptions[2] = {new QLabel(QStringLiteral("Time:"), pic), new QLabel(QStringLiteral("Distance:"), pic)};
        // The extra test is true only while single-point mode is selected and this box is the one
        // typed in (calcInput).
        for (int i = 0; i < 2; ++i)
            WatchTypedNumber(txtSingle[i], singleCaptions[i], [this, i] { return Mode() == 0 && calcInput == i; });
        grid->addWidget(singleCaptions[0], 0, 0, Qt::AlignRight);
        grid->addWidget(txtSingle[0], 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("sec"), pic), 0, 2);
        grid->addWidget(singleCaptions[1], 1, 0, Qt::AlignRight);
        grid->addWidget(txtSingle[1], 1, 1);
        grid->addWidget(lblSingleDistUnits, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Peak Conc.:"), pic), 2, 0, Qt::AlignRight);
        grid->addWidget(lblSingleConc, 2, 1);
        grid->addWidget(new QLabel(QStringLiteral("ng/l (ppt)"), pic), 2, 2);
        auto* note = new QLabel(QStringLiteral("Provide one value and the others will be calculated."), pic);
        note->setWordWrap(true);
        grid->addWidget(note, 0, 3, 3, 1);
        grid->setColumnStretch(3, 1);
    }
    // Panels 1 and 2: a window and up to four values.
    auto buildCurvePanel = [this](QWidget* pic, const QString& windowTitle, std::array<QLineEdit*, 2>& window,
                                  const char* windowName, std::array<QLabel*, 2> windowUnits,
                                  const QString& valuesTitle, std::array<QLineEdit*, 4>& values,
                                  const char* valuesName, QLabel* valuesUnits, int autoIndex,
                                  const QString& autoCaption) {
        auto* grid = new QGridLayout(pic);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(new QLabel(windowTitle, pic), 0, 0, 1, 3);
        const char* ends[2] = {"Begin:", "End:"};
        for (int i = 0; i < 2; ++i) {
            window[i] = NamedBox(pic, Indexed(windowName, i));
            // The caption becomes, for example, "Downstream Distance, Begin", with chopped(1)
            // removing the colon.
            WatchTypedNumber(window[i], windowTitle + QStringLiteral(", ") + QString::fromLatin1(ends[i]).chopped(1));
            grid->addWidget(new QLabel(QString::fromLatin1(ends[i]), pic), i + 1, 0, Qt::AlignRight);
            grid->addWidget(window[i], i + 1, 1);
            grid->addWidget(windowUnits[i], i + 1, 2);
        }
        auto* valueRow = new QHBoxLayout;
        for (int i = 0; i < 4; ++i) {
            values[i] = NamedBox(pic, Indexed(valuesName, i), 800);
            // Trimmed because a caption such as "Time(s) " carries a trailing space.
            WatchTypedNumber(values[i], valuesTitle.trimmed());
            valueRow->addWidget(values[i]);
        }
        valueRow->addWidget(valuesUnits);
        valueRow->addStretch();
        grid->addWidget(new QLabel(valuesTitle, pic), 0, 3);
        grid->addLayout(valueRow, 1, 3);
        cbxAuto[autoIndex] = new QCheckBox(autoCaption, pic);
        cbxAuto[autoIndex]->setObjectName(Indexed("cbxAuto", autoIndex));
        grid->addWidget(cbxAuto[autoIndex], 2, 3);
        grid->setColumnMinimumWidth(2, TwipsToPixels(500));
        grid->setColumnStretch(3, 1);
    };
    // Made before the panel is built because the lambda takes the unit labels by value as an
    // array.
    for (int i = 0; i < 2; ++i) {
        lblTimeDistUnits[i] = NewLabel(QString(), picCalcType[1]);
        lblTimeDistUnits[i]->setObjectName(Indexed("lblTimeDistUnits", i));
    }
    // Panel 1 takes a distance window with times in seconds; panel 2 takes a time window in
    // seconds with distances in length units.
    buildCurvePanel(picCalcType[1], QStringLiteral("Downstream Distance"), txtTimeDist, "txtTimeDist",
                    lblTimeDistUnits, QStringLiteral("Time(s) "), txtTimeTime, "txtTimeTime",
                    new QLabel(QStringLiteral("sec"), picCalcType[1]), 1,
                    QStringLiteral("Automatically set time values"));
    lblDistDistUnits = NewLabel(QString(), picCalcType[2], "lblDistDistUnits");
    buildCurvePanel(picCalcType[2], QStringLiteral("Time"), txtDistTime, "txtDistTime",
                    {new QLabel(QStringLiteral("sec"), picCalcType[2]), new QLabel(QStringLiteral("sec"), picCalcType[2])},
                    QStringLiteral("Downstream Distance(s)"), txtDistDist, "txtDistDist", lblDistDistUnits, 2,
                    QStringLiteral("Automatically set distance values"));

    auto* controlLayout = new QVBoxLayout(fraControl);
    controlLayout->addLayout(modeRow);
    for (QWidget* pic : picCalcType) controlLayout->addWidget(pic);
    // All three panels get the tallest panel's height, so switching modes never changes the window
    // size fixed below.
    int panelHeight = 0;
    for (QWidget* pic : picCalcType) panelHeight = std::max(panelHeight, pic->sizeHint().height());
    for (QWidget* pic : picCalcType) pic->setFixedHeight(panelHeight);

    cmdPlot = AddButton("cmdPlot", QStringLiteral("Plo&t"));
    cmdExport = AddButton("cmdExport", QStringLiteral("&Export"));
    cmdExams = AddButton("cmdExams", QStringLiteral("E&XAMS"));
    cmdExams->setVisible(false);
    cmdCalc = AddButton("cmdCalc", QStringLiteral("&Calc"));
    cmdCalc->setDefault(true);
    cmdOK = AddButton("cmdOK", QStringLiteral("Clos&e"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdPlot, cmdExport, cmdExams}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdCalc);
    buttons->addWidget(cmdOK);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraGeometry);
    layout->addWidget(fraControl);
    layout->addLayout(buttons);

    // These boxes only invalidate the results; the width, depth and flow boxes also refresh the
    // flow speed.
    for (QLineEdit* box : {txtSprayLine, txtTurnTime, txtStreamDist, txtRiparian, txtDecayFactor, txtRechargeRate})
        connect(box, &QLineEdit::textChanged, this, [this] { InputBox_Change(false); });
    for (QLineEdit* box : {txtStreamWidth, txtStreamDepth, txtStreamRate})
        connect(box, &QLineEdit::textChanged, this, [this] { InputBox_Change(true); });
    // A change to a window box clears the engine's chosen values; a change to a value box keeps
    // what the user typed (see ModeBox_Change).
    for (QLineEdit* box : txtTimeDist) connect(box, &QLineEdit::textChanged, this, [this] { ModeBox_Change(1, true); });
    for (QLineEdit* box : txtTimeTime) connect(box, &QLineEdit::textChanged, this, [this] { ModeBox_Change(1, false); });
    for (QLineEdit* box : txtDistTime) connect(box, &QLineEdit::textChanged, this, [this] { ModeBox_Change(2, true); });
    for (QLineEdit* box : txtDistDist) connect(box, &QLineEdit::textChanged, this, [this] { ModeBox_Change(2, false); });
    for (int i = 0; i < 2; ++i)
        connect(txtSingle[i], &QLineEdit::textChanged, this, [this, i] { txtSingle_Change(i); });
    // Only indices 1 and 2 of cbxAuto exist; buildCurvePanel creates them for panels 1 and 2.
    for (int i = 1; i <= 2; ++i) connect(cbxAuto[i], &QCheckBox::toggled, this, [this] { cbxAuto_Click(); });
    connect(cmdPlot, &QPushButton::clicked, this, &frmTBStream::cmdPlot_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmTBStream::cmdExport_Click);
    connect(cmdExams, &QPushButton::clicked, this, &frmTBStream::cmdExams_Click);
    connect(cmdCompute, &QPushButton::clicked, this, &frmTBStream::cmdCompute_Click);
    connect(cmdCalc, &QPushButton::clicked, this, &ToolboxWindow::cmdCalc_Click);
    connect(cmdOK, &QPushButton::clicked, this, &ToolboxWindow::cmdOK_Click);

    // Load. The labels come before the first showing as well, so that the
    // window never shows a box without its unit.
    SetUnitLabels();
    // Events are on from here, so the loads below run their handlers. SelectMode(0) and each
    // ShowNumber set recalcNeeded to -1, and the "0" typed into the time box makes time the
    // single-point input (calcInput 0).
    eventsEnabled = -1;
    SelectMode(0);
    // Held, so that a unit switch shows them again, not their rounded digits
    // read back (0.5 m is 1.64 ft, and 1.64 ft 0.4999 m).
    ShowNumber(txtSprayLine, 100, 2);
    ShowNumber(txtStreamWidth, 3, 2);
    ShowNumber(txtStreamDepth, 0.5f, 2);
    ShowNumber(txtTurnTime, 30);
    ShowNumber(txtStreamRate, 1.5f, 21);
    ShowNumber(txtStreamDist, 50, 2);
    ShowNumber(txtRiparian, 0);
    ShowNumber(txtDecayFactor, 0);
    ShowNumber(txtRechargeRate, 0, 22);
    txtSingle[0]->setText(QStringLiteral("0"));
    setFixedSize(sizeHint());
    CenterForm(this);
    // With -1, the first activation only sets the labels and the speed; it does not convert boxes
    // that were just filled in the current units.
    unitsShown = -1;
}

// Loads the window through ToolInstance and shows it modally.
void frmTBStream::ShowForResults(QWidget* opener) { ToolInstance<frmTBStream>::Load(opener)->exec(); }

// ---------------------------------------------------------------------------
// Edits

int frmTBStream::Mode() const { return std::max(m_modeGroup->checkedId(), 0); }

// Checking a button that is already checked emits no toggled signal, so no handler runs in that
// case.
void frmTBStream::SelectMode(int mode) { optCalcType[mode]->setChecked(true); }

// Exactly one panel is visible: the one whose index equals the mode.
void frmTBStream::ShowPanel(int mode) {
    for (int i = 0; i < 3; ++i) picCalcType[i]->setVisible(i == mode);
}

// The panel is shown even when events are off, so silent calls such as those in txtSingle_Change
// still show the right panel.
void frmTBStream::optCalcType_Click(int index) {
    // The panel follows the option whoever selected it.
    ShowPanel(index);
    if (eventsEnabled != -1) return;
    recalcNeeded = -1;
}

// Switching automatic values on or off invalidates the run and clears any values the engine chose.
void frmTBStream::cbxAuto_Click() {
    if (eventsEnabled != -1) return;
    recalcNeeded = -1;
    ClearStreamResults();
}

// The flow speed follows the width, depth and flow boxes even while events are off.
void frmTBStream::InputBox_Change(bool flow) {
    if (eventsEnabled == -1) {
        recalcNeeded = -1;
        ClearStreamResults();
    }
    if (flow) ShowStreamFlowSpeed();
}

// Typing in a box of panel 1 or 2 selects that mode.
void frmTBStream::ModeBox_Change(int mode, bool window) {
    if (eventsEnabled != -1) return;
    recalcNeeded = -1;
    SelectMode(mode);
    // A new window makes the values chosen in the old one stale; a value
    // typed is the user's own.
    if (window) ClearStreamResults();
}

// Typing in one single-point box makes it the input and the other box the answer. SelectMode runs
// with events off, so selecting the mode does not call the invalidation in optCalcType_Click a
// second time.
void frmTBStream::txtSingle_Change(int index) {
    if (eventsEnabled != -1) return;
    {
        EventsOff off(this);
        SelectMode(0);
        // Blanking the box gives calcInput -1, and Calc then stops with "No control inputs
        // defined!"; typing a distance gives calcInput 1.
        calcInput = static_cast<int16_t>(Blank(txtSingle[index]) ? -1 : index);
        recalcNeeded = -1;
        ClearStreamResults();
    }
}

// Clears only what the engine produced: value boxes whose automatic box is ticked and, in
// single-point mode, the answer boxes. Values the user typed stay.
void frmTBStream::ClearStreamResults() {
    EventsOff off(this);
    // The values the engine chose where it was left to choose them.
    if (cbxAuto[1]->isChecked())
        for (QLineEdit* box : txtTimeTime) box->clear();
    if (cbxAuto[2]->isChecked())
        for (QLineEdit* box : txtDistDist) box->clear();
    // The single-point answers are left alone while another mode is selected.
    if (!optCalcType[0]->isChecked()) return;
    MarkInputBox(txtSingle, calcInput);
    lblSingleConc->clear();
}

// Speed is flow divided by width and depth, each first converted from user units; flow 1.5, width
// 3 and depth 0.5 give 1.0 before conversion for display.
void frmTBStream::ShowStreamFlowSpeed() {
    lblStreamSpeed->clear();
    // No speed from a text that is not a number, or one beyond the box.
    for (const QLineEdit* box : {txtStreamWidth, txtStreamDepth, txtStreamRate})
        if (!BoxTakesText(box)) return;
    const float width = FromUserUnits(LeadingNumber(txtStreamWidth->text()), 2);
    if (width == 0) return;
    const float depth = FromUserUnits(LeadingNumber(txtStreamDepth->text()), 2);
    if (depth == 0) return;
    const float flow = FromUserUnits(LeadingNumber(txtStreamRate->text()), 21);
    const float speed = flow / width / depth;
    lblStreamSpeed->setText(FormatValue(ToUserUnits(speed, 6)));
}

// ---------------------------------------------------------------------------
// Activation

void frmTBStream::SetUnitLabels() {
    // Every length box, spray line, width, depth, distance and the distance fields of the panels,
    // shares the label of unit kind 2.
    for (QLabel* l : {lblSprayLineUnits, lblStreamWidthUnits, lblStreamDepthUnits, lblStreamDistUnits,
                      lblSingleDistUnits, lblTimeDistUnits[0], lblTimeDistUnits[1], lblDistDistUnits})
        l->setText(UnitsLabel(2));
    lblStreamRateUnits->setText(UnitsLabel(21));
    lblStreamSpeedUnits->setText(UnitsLabel(6));
    lblRechargeRateUnits->setText(UnitsLabel(22));
}

// Runs on each activation but acts only when the unit system has changed.
void frmTBStream::Form_Activate() {
    if (!UnitSystemChanged()) return;
    SetUnitLabels();
    if (unitsShown != -1) {
        // Rewritten quietly: as edits they would pick the mode of each box
        // in turn and make a converted distance the single-point input.
        {
            EventsOff off(this);
            // Each box paired with its unit kind; the time boxes are absent because seconds are
            // never converted.
            const std::pair<QLineEdit*, int16_t> boxes[] = {
                {txtSprayLine, 2},   {txtStreamWidth, 2},    {txtStreamDepth, 2}, {txtStreamRate, 21},
                {txtStreamDist, 2},  {txtRechargeRate, 22},  {txtSingle[1], 2},   {txtTimeDist[0], 2},
                {txtTimeDist[1], 2}, {txtDistDist[0], 2},    {txtDistDist[1], 2}, {txtDistDist[2], 2},
                {txtDistDist[3], 2},
            };
            for (const auto& [box, kind] : boxes) ConvertUnitBox(box, kind);
        }
        // Converted inputs invalidate the previous results.
        recalcNeeded = -1;
        ClearStreamResults();
    }
    ShowStreamFlowSpeed();
    // Recording the system now shown lets the next activation convert the boxes from it.
    unitsShown = Prefs.Units;
}

// ---------------------------------------------------------------------------
// Calculation

int16_t frmTBStream::HandleStreamStatus(const CalcMessage& message) {
    // A status outside 0 to 4 is reported and treated as a stop (2).
    if (message.Status < 0 || message.Status > 4) {
        MsgBox(QStringLiteral("Unexpected error level from tqstrm."), MsgButtons::OK, MsgIcon::Critical);
        return 2;
    }
    int16_t level = 0;
    // Maps the message step to 0 (the result is ready), 1 (call the engine again) or 2 (abandon
    // the calculation).
    switch (ModelMessageStep(message, true, level, kStreamWords)) {
    case ModelReply::Result: return 0;
    case ModelReply::Again: return 1;
    default: return 2;
    }
}

// Reads the inputs and runs tqstrm until it reports a result. On success it stores the curves and
// tables and writes the answers back into the boxes. A stop leaves the earlier results in place
// with recalcNeeded unchanged.
void frmTBStream::CalcStreamAssessment() {
    // Lengths, flow and recharge are converted from user units; turn time, riparian factor and
    // decay rate are used as typed.
    float sprayLine = FromUserUnits(LeadingNumber(txtSprayLine->text()), 2);
    float turnTime = static_cast<float>(LeadingNumber(txtTurnTime->text()));
    float width = FromUserUnits(LeadingNumber(txtStreamWidth->text()), 2);
    float depth = FromUserUnits(LeadingNumber(txtStreamDepth->text()), 2);
    float flow = FromUserUnits(LeadingNumber(txtStreamRate->text()), 21);
    float distance = FromUserUnits(LeadingNumber(txtStreamDist->text()), 2);
    float ripFact = static_cast<float>(LeadingNumber(txtRiparian->text()));
    float decay = static_cast<float>(LeadingNumber(txtDecayFactor->text()));
    float recharge = FromUserUnits(LeadingNumber(txtRechargeRate->text()), 22);

    int32_t mode = Mode();
    int32_t given = 0;
    int16_t nSeries = 0;
    bool automatic = false;
    // In mode 0, control[0] holds the single input. Otherwise [0..1] hold the window in ascending
    // order and [2..5] the typed values.
    std::array<float, 6> control{};
    if (mode == 0) {
        if (calcInput < 0) {
            MsgBox(QStringLiteral("No control inputs defined!"), MsgButtons::OK, MsgIcon::Critical);
            return;
        }
        given = calcInput;
        // With calcInput 0 the input is a time in seconds; with 1 it is a distance, converted from
        // user units.
        control[0] = calcInput == 0 ? static_cast<float>(LeadingNumber(txtSingle[0]->text()))
                                    : FromUserUnits(LeadingNumber(txtSingle[1]->text()), 2);
    } else {
        // Mode 1: a distance window and times; mode 2: a time window and distances.
        const auto& window = mode == 1 ? txtTimeDist : txtDistTime;
        const auto& values = mode == 1 ? txtTimeTime : txtDistDist;
        const auto read = [](const QLineEdit* box, bool length) {
            const double v = LeadingNumber(box->text());
            return length ? FromUserUnits(v, 2) : static_cast<float>(v);
        };
        int16_t n = 0;
        // The window ends are sorted, so End 100 and Begin 500 reach the engine as 100, 500; they
        // are lengths only in mode 1.
        for (const QLineEdit* box : window) InsertSorted(read(box, mode == 1), n, control.data());
        automatic = cbxAuto[mode]->isChecked();
        // Four curves are asked for when the engine chooses the values.
        nSeries = 4;
        if (!automatic) {
            std::array<float, 4> list{};
            int16_t k = 0;
            for (const QLineEdit* box : values)
                if (!Blank(box)) InsertSorted(read(box, mode == 2), k, list.data());
            // Typed values 30, blank, 10, 20 become 10, 20, 30, with given and nSeries both 3.
            if (k >= 1) {
                std::copy(list.begin(), list.begin() + k, control.begin() + 2);
                given = k;
                nSeries = k;
            } else {
                // With no value typed, the box is ticked so that the engine chooses the values,
                // and they are written back below.
                cbxAuto[mode]->setChecked(true);
                automatic = true;
            }
        }
    }

    // Room for every curve (one, unused, in single-point mode).
    ToolboxPlotData.Redim(std::max<int16_t>(nSeries, 1), kCurvePoints, false);
    ToolboxPlotData.NSeries = nSeries;

    // The run's curves; the single-pass curve shares the abscissa and is
    // read as far as it, so a shorter one is taken as zero beyond its end.
    const ResultCurve& dep = RD.StreamDeposition;
    // The count is clamped to both vector lengths, so the copies below never read past either one.
    int32_t count = std::clamp<int32_t>(dep.Count, 0, std::min<int32_t>(dep.X.size(), dep.Y.size()));
    std::vector<float> x(dep.X.begin(), dep.X.begin() + count), y(dep.Y.begin(), dep.Y.begin() + count);
    // With a deposition count of 200 and a single-pass count of 150, aux[150..199] stay zero.
    std::vector<float> aux(static_cast<size_t>(std::max(count, 1)), 0.0f);
    const ResultCurve& pass = RD.StreamDepositionAux;
    std::copy_n(pass.Y.begin(), std::clamp<int32_t>(std::min<int32_t>(pass.Count, pass.Y.size()), 0, count),
                aux.begin());
    // At least one element each, so data() still points to storage when the run has no points.
    x.resize(std::max(count, 1));
    y.resize(std::max(count, 1));

    int32_t units = Prefs.Units;
    int32_t continueState = 0;
    int32_t zero = 0;
    CalcMessage message;
    std::array<float, 3> single{};
    std::array<int32_t, 4> pointCounts{};
    Results out;
    bool done = false;
    // At most kMaxModelCalls calls; each one passes the scenario as an engine image and reads it
    // back afterwards.
    for (int call = 0; call < kMaxModelCalls && !done; ++call) {
        message.Status = -1;
        message.TextLength = 0;
        EngineImage image = ToEngineImage(UD);
        {
            // Not over the messages that follow.
            WaitCursor wait;
            Engine().tqstrm(image.data(), &count, x.data(), y.data(), aux.data(), &mode, &given, &width, &depth, &zero,
                            &distance, &flow, &sprayLine, &turnTime, &ripFact, &decay, &recharge, control.data(),
                            &units, &continueState, single.data(), &out.curveCount, out.curveValue.data(),
                            out.curveDischarge.data(), pointCounts.data(), ToolboxPlotData.X.data(),
                            ToolboxPlotData.Y.data(), &out.initialCount, out.initialTime.data(),
                            out.initialDistance.data(), out.initialConc.data(), &message.Status,
                            message.Limits.data(), message.textBuffer(), &message.TextLength);
        }
        FromEngineImage(image, UD);
        switch (HandleStreamStatus(message)) {
        case 0: done = true; break;
        case 1: break;
        // Abandoned: the earlier results stay, and recalcNeeded keeps its value.
        default: return;
        }
    }
    // The call limit ran out before the engine reported a result.
    if (!done) return;

    m_results = out;
    const int32_t curveCount = out.curveCount;
    const auto& curveValue = out.curveValue;
    recalcNeeded = 0;
    // Curves the engine did not make are not offered to the plot.
    if (mode != 0) ToolboxPlotData.NSeries = static_cast<int16_t>(std::clamp<int32_t>(curveCount, 0, nSeries));
    for (int i = 0; i < ToolboxPlotData.NSeries; ++i) {
        const int n = std::clamp(pointCounts[i], 0, kCurvePoints);
        ToolboxPlotData.NPts[i] = static_cast<int16_t>(n);
        // In mode 1 the abscissa is distance and is converted to user units; in mode 2 it is time
        // in seconds.
        if (mode == 1)
            for (int j = 0; j < n; ++j) ToolboxPlotData.XAt(j, i) = ToUserUnits(ToolboxPlotData.XAt(j, i), 2);
    }

    {
        EventsOff off(this);
        // At most four value boxes exist, whatever count the engine reports.
        const int shown = std::clamp<int32_t>(curveCount, 0, 4);
        // single holds time, distance and peak concentration; the box that was not the input
        // receives its answer.
        if (mode == 0 && calcInput == 0) {
            txtSingle[1]->setText(Converted(single[1], 2));
            lblSingleConc->setText(FormatValue(single[2]));
        } else if (mode == 0) {
            txtSingle[0]->setText(FormatValue(single[0]));
            lblSingleConc->setText(FormatValue(single[2]));
        } else if (mode == 1 && automatic) {
            // Values beyond the engine's curve count are cleared, so stale numbers do not stay
            // beside the new ones.
            for (int i = 0; i < 4; ++i) txtTimeTime[i]->setText(i < shown ? FormatValue(curveValue[i]) : QString());
        } else if (mode == 2 && automatic) {
            for (int i = 0; i < 4; ++i) txtDistDist[i]->setText(i < shown ? Converted(curveValue[i], 2) : QString());
        }
    }
    // Events are switched on again once the window's own rewrites are done.
    eventsEnabled = -1;
}

// ---------------------------------------------------------------------------
// Plot, export, riparian barrier

QStringList frmTBStream::SeriesTitles() const {
    // Titles for the plot's series, in the order the engine returns its curves.
    const int mode = Mode();
    if (mode == 0) return {};
    const auto& values = mode == 1 ? txtTimeTime : txtDistDist;
    const QString suffix = mode == 1 ? QStringLiteral(" sec") : QLatin1Char(' ') + UnitsLabel(2);
    // The curves come back in ascending order of their values: so do the
    // titles, each naming its own curve.
    std::vector<const QLineEdit*> filled;
    for (const QLineEdit* box : values)
        if (!Blank(box)) filled.push_back(box);
    std::stable_sort(filled.begin(), filled.end(), [](const QLineEdit* a, const QLineEdit* b) {
        return LeadingNumber(a->text()) < LeadingNumber(b->text());
    });
    QStringList titles;
    for (const QLineEdit* box : filled) {
        // Never more titles than the series the engine produced.
        if (titles.size() >= ToolboxPlotData.NSeries) break;
        titles << box->text() + suffix;
    }
    return titles;
}

// Plots are refused in single-point mode; otherwise the plot code follows the mode.
void frmTBStream::cmdPlot_Click() {
    const int mode = Mode();
    if (mode == 0) {
        MsgBox(QStringLiteral("No Plots for Single-Point Calculations"), MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    // The titles are read once the gate has calculated.
    if (!Gate()) return;
    ToolboxPlot(StreamPlotCode(mode), SeriesTitles());
}

// Export is refused in single-point mode, like Plot.
void frmTBStream::cmdExport_Click() {
    const int mode = Mode();
    if (mode == 0) {
        MsgBox(QStringLiteral("No Export for Single-Point Calculations"), MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    ToolboxExport(StreamPlotCode(mode));
}

// The riparian factor comes from the barrier window, which starts from the current distance text.
void frmTBStream::cmdCompute_Click() {
    // The barrier window takes the distance as it stands.
    if (!TypedNumbersOk(txtStreamDist)) return;
    frmRiparian dialog(txtStreamDist->text(), this);
    dialog.exec();
    // Cancelled equal to 0 means the dialog was accepted; the new factor then goes through
    // InputBox_Change like a typed edit.
    if (dialog.Cancelled == 0) txtRiparian->setText(FormatValue(dialog.RipFact));
}

// ---------------------------------------------------------------------------
// The EXAMS file

void frmTBStream::cmdExams_Click() {
    // Stale results are recalculated first; the file is written only if recalcNeeded is no longer
    // -1 afterwards.
    if (recalcNeeded == -1) Recalculate();
    if (recalcNeeded != -1) WriteStreamExamsFile();
}

// Builds the EXAMS text from m_results, the scenario and the boxes. It returns false with a
// subscript error when any table count exceeds its storage.
bool frmTBStream::StreamExamsText(QString& text, QString* error) const {
    const QString subscript = QStringLiteral("Subscript out of range");
    const Results& r = m_results;
    const SprayMaterialData& m = UD.SprayMaterial;
    const ControlData& c = UD.Control;
    const auto unitLabel = [](const char* what, int16_t kind) {
        return QLatin1String(what) + QStringLiteral(" (") + UnitsLabel(kind) + QStringLiteral("):");
    };
    const auto boxLabel = [](const char* what, const QLabel* units) {
        return QLatin1String(what) + QStringLiteral(" (") + units->text() + QStringLiteral("):");
    };
    QString swathWidth;
    // Swath width is a length for type 0 and a multiple of the wingspan for types 1 and 2; any
    // other type leaves it blank.
    switch (c.SwathWidthType) {
    case 0: swathWidth = Converted(c.SwathWidth, 2) + QLatin1Char(' ') + UnitsLabel(2); break;
    case 1:
    case 2: swathWidth = FormatValue(c.SwathWidth) + QStringLiteral(" x Wingspan"); break;
    default: break;
    }
    QString swathDisp;
    switch (c.SwathDispType) {
    case 0: swathDisp = FormatValue(c.SwathDisp) + QStringLiteral(" x Swath Width"); break;
    case 1: swathDisp = FormatValue(c.SwathDisp) + QStringLiteral(" x Application Rate"); break;
    case 2: swathDisp = Converted(c.SwathDisp, 2) + QLatin1Char(' ') + UnitsLabel(2); break;
    case 3: swathDisp = QStringLiteral("Aircraft Centerline"); break;
    default: break;
    }

    text.clear();
    const auto line = [&text](const QString& l) { AppendText(text, l, 1); };
    line(HeaderLine(QStringLiteral("Title:"), UD.Title));
    line(HeaderLine(QStringLiteral("Run ID:"), RunID()));
    line(QString());
    line(HeaderLine(QStringLiteral("Spray Material Name:"), TruncateText(m.Name, 37)));
    // Active/additive rate is spray volume rate times the nonvolatile fraction times its specific
    // gravity.
    line(HeaderLine(unitLabel("Active/Additive Rate", 11), Converted(m.SprayVolumeRate * m.NonvolFrac * m.SGNonvol, 11)));
    line(HeaderLine(unitLabel("Active Rate", 11), Converted(m.ActiveFrac * m.SprayVolumeRate * m.SGNonvol, 11)));
    line(HeaderLine(unitLabel("Spray Volume Rate", 12), Converted(m.SprayVolumeRate, 12)));
    line(QString());
    line(HeaderLine(QStringLiteral("Aircraft Name:"), TruncateText(UD.Aircraft.Name, 37)));
    line(HeaderLine(QStringLiteral("Number of Nozzles:"), QString::number(UD.Nozzles.NumNozzles)));
    line(QString());
    line(HeaderLine(unitLabel("Temperature", 8), Converted(UD.Meteorology.Temperature, 8)));
    line(HeaderLine(QStringLiteral("Relative Humidity (%):"), FormatValue(UD.Meteorology.Humidity)));
    line(QString());
    line(HeaderLine(unitLabel("Release Height", 2), Converted(c.ReleaseHeight, 2)));
    line(HeaderLine(QStringLiteral("Number of Spray Lines:"), QString::number(c.SprayLines)));
    line(HeaderLine(QStringLiteral("Swath Width:"), swathWidth));
    line(HeaderLine(QStringLiteral("Swath Displacement:"), swathDisp));
    line(QString());
    // Stream inputs are written exactly as typed, labelled with the units shown beside their
    // boxes.
    line(HeaderLine(boxLabel("Stream Width", lblStreamWidthUnits), txtStreamWidth->text()));
    line(HeaderLine(boxLabel("Stream Depth", lblStreamDepthUnits), txtStreamDepth->text()));
    line(HeaderLine(boxLabel("Stream Flow Rate", lblStreamRateUnits), txtStreamRate->text()));
    line(HeaderLine(boxLabel("Spray Line Length", lblSprayLineUnits), txtSprayLine->text()));
    line(HeaderLine(boxLabel("Instream Chemical Decay Rate", lblDecayFactorUnits), txtDecayFactor->text()));
    line(HeaderLine(boxLabel("Recharge Rate", lblRechargeRateUnits), txtRechargeRate->text()));
    line(QString());
    line(QStringLiteral("  #      Time (sec)    Distance (m) Initial Concentration (ng/l)(ppt)"));
    for (int i = 0; i < r.initialCount; ++i) {
        // More than kInitialRows rows stops the text with a subscript error.
        if (i >= kInitialRows) {
            if (error) *error = subscript;
            return false;
        }
        line(TableLine(i + 1, 3, {r.initialTime[i], r.initialDistance[i], r.initialConc[i]}));
    }
    line(QString());
    // Only mode 2, distances over a time window, adds a table for each distance.
    if (Mode() != 2) return true;

    line(HeaderLine(QStringLiteral("Number of Distances:"), QString::number(r.curveCount)));
    for (int j = 0; j < r.curveCount; ++j) {
        // A curve index at or beyond the series count, or beyond four, stops the text.
        if (j >= std::min<int>(ToolboxPlotData.NSeries, 4)) {
            if (error) *error = subscript;
            return false;
        }
        const int points = ToolboxPlotData.NPts[j];
        line(QString());
        line(HeaderLine(unitLabel("Distance", 2), Converted(r.curveValue[j], 2)));
        line(HeaderLine(QStringLiteral("Discharge Rate (m3/s):"), FormatValue(r.curveDischarge[j])));
        line(HeaderLine(QStringLiteral("Number of Times:"), QString::number(points)));
        line(QStringLiteral("    #      Time (sec)    Concentration (ng/l)(ppt)"));
        for (int k = 0; k < points; ++k) {
            // A point index beyond the plot's point capacity stops the text.
            if (k >= ToolboxPlotData.Points) {
                if (error) *error = subscript;
                return false;
            }
            line(TableLine(k + 1, 5, {ToolboxPlotData.XAt(k, j), ToolboxPlotData.YAt(k, j)}));
        }
    }
    return true;
}

bool frmTBStream::WriteStreamExamsFile() {
    QString fileName;
    if (!FileDialog(FileMode::Save, FileKind::Text, fileName)) return false;
    QString text, error;
    // The text is built before any file is touched, so a table overflow only reports the error and
    // writes nothing.
    bool written = StreamExamsText(text, &error);
    // Written whole or not at all: a failure leaves no partial file.
    if (written) written = WriteFileAtomically(fileName, ToCp1252(text), &error) == FileWrite::Ok;
    if (!written)
        MsgBox(QStringLiteral("Error writing file: ") + fileName + QStringLiteral("\r\n") + error, MsgButtons::OK,
               MsgIcon::Critical);
    return written;
}

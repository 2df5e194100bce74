/*
 * Extends the run's near-field deposition curve into the far field through the engine, in a window
 * whose three option frames each choose between the engine's own setting and a typed value:
 * hand-off distance, spray line length and surface layer mixing height. Calc copies the run's
 * curve and passes it with the options to tqgsin. It then steps through each drop size class with
 * tqdrop while keeping the window responsive and stoppable, and collects the far-field curve with
 * tqgsgo. The near curve, the extension and the near points ahead of the hand-off are kept as
 * members: Plot shows the first two, while Export and Deposition Assessment both take the joined
 * curve from ExportCurve. Any option change or typed edit sets recalcNeeded, and only a
 * calculation that runs to its end clears it.
 */
#include "toolbox/ui/frmTBGaussian.h"

#include <QApplication>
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
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/run/UnitsFactors.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TypedNumbers.h"
#include "core/ui/ProgressBox.h"
#include "core/platform/Twips.h"
#include "core/ui/WaitCursor.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"
#include "results/PlotData.h"

namespace {

// Identifies this window's data to ToolboxPlot and ToolboxExport.
constexpr PlotCode kGaussianPlot = MakePlotCode(0x80319C3Au);
// Upper bound on points for every curve buffer here and for the joined curve handed on.
constexpr int kCurvePoints = 4901;
constexpr int kMaxClasses = 200;

}  // namespace

// Builds the three option frames from one table, then the progress area and the button row. It
// then clicks the first option of every pair with events on, so each box starts disabled and a
// calculation is due.
frmTBGaussian::frmTBGaussian(QWidget* parent)
    : ToolboxWindow(QStringLiteral("frmTBGaussian"), QStringLiteral("Gaussian Far-Field Extension"),
                    CloseRule::AskWhenCurrentHide, parent) {
    struct PairText {
        const char* frame;
        const char* caption;
        const char* option;
        const char* first;
        const char* box;
        const char* units;
    };
    // Per frame: object name, caption, first option's caption, box name and units label name; the
    // second option is always "Specified at".
    const PairText pairs[3] = {
        {"fraHandoff", "Handoff Options", "optHandoff", "Automatic", "txtHandoff", "lblHandoffUnits"},
        {"fraSprayLine", "Spray Line Length Options", "optSprayLine", "Infinite", "txtSprayLine", "lblSprayLineUnits"},
        {"fraSurfaceLayer", "Surface Layer Mixing Height Options", "optSurfaceLayer", "Automatic", "txtSurfaceLayer",
         "lblSurfaceLayerUnits"},
    };
    auto* layout = new QVBoxLayout(this);
    for (int k = 0; k < 3; ++k) {
        fraOptions[k] = new QGroupBox(QLatin1String(pairs[k].caption), this);
        fraOptions[k]->setObjectName(QLatin1String(pairs[k].frame));
        auto* grid = new QGridLayout(fraOptions[k]);
        optPair[k][0] = new QRadioButton(QLatin1String(pairs[k].first), fraOptions[k]);
        optPair[k][1] = new QRadioButton(QStringLiteral("Specified at"), fraOptions[k]);
        txtValue[k] = new QLineEdit(fraOptions[k]);
        txtValue[k]->setObjectName(QLatin1String(pairs[k].box));
        txtValue[k]->setFixedWidth(TwipsToPixels(1200));
        lblUnits[k] = new QLabel(fraOptions[k]);
        lblUnits[k]->setObjectName(QLatin1String(pairs[k].units));
        // Read only when "Specified at" is chosen.
        WatchTypedNumber(txtValue[k], QLatin1String(pairs[k].caption), [this, k] { return optPair[k][1]->isChecked(); });
        for (int i = 0; i < 2; ++i) {
            // Object names get the suffix _0 or _1 by option.
            optPair[k][i]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(pairs[k].option)).arg(i));
            connect(optPair[k][i], &QRadioButton::clicked, this, [this, k, i] { optPair_Click(k, i); });
        }
        // Each text change goes through Edited, which marks a recalculation only while events are
        // on.
        connect(txtValue[k], &QLineEdit::textChanged, this, [this] { Edited(); });
        grid->addWidget(optPair[k][0], 0, 0);
        grid->addWidget(optPair[k][1], 1, 0);
        grid->addWidget(txtValue[k], 1, 1);
        grid->addWidget(lblUnits[k], 1, 2);
        grid->setColumnStretch(3, 1);
        grid->setColumnMinimumWidth(2, TwipsToPixels(400));
        layout->addWidget(fraOptions[k]);
    }
    // The engine is always sent an infinite spray line.
    fraOptions[1]->setVisible(false);

    lblProgress = new QLabel(QStringLiteral("Calculating"), this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setAlignment(Qt::AlignCenter);
    picProgress = new ProgressBox(this);
    picProgress->setObjectName(QStringLiteral("picProgress"));
    picProgress->setFixedHeight(TwipsToPixels(330));
    // Room kept for the progress while it is hidden, so nothing moves.
    for (QWidget* w : {static_cast<QWidget*>(lblProgress), static_cast<QWidget*>(picProgress)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        w->setVisible(false);
    }
    layout->addWidget(lblProgress);
    layout->addWidget(picProgress);

    cmdDeposAssess = AddButton("cmdDeposAssess", QStringLiteral("Deposition Assessment"));
    cmdPlot = AddButton("cmdPlot", QStringLiteral("Plo&t"));
    cmdExport = AddButton("cmdExport", QStringLiteral("&Export"));
    cmdCalc = AddButton("cmdCalc", QStringLiteral("&Calc"));
    cmdCalc->setDefault(true);
    cmdStop = AddButton("cmdStop", QStringLiteral("&Stop"));
    cmdStop->setVisible(false);
    cmdOK = AddButton("cmdOK", QStringLiteral("Clos&e"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDeposAssess);
    buttons->addStretch();
    // Stop shows in Calc's place.
    for (QPushButton* b : {cmdPlot, cmdExport, cmdCalc, cmdStop, cmdOK}) buttons->addWidget(b);
    cmdDeposAssess->setMinimumWidth(cmdDeposAssess->sizeHint().width());
    layout->addSpacing(TwipsToPixels(60));
    layout->addLayout(buttons);

    // Deposition Assessment is handed the joined curve of the last calculation: the near points
    // ahead of the hand-off plus the thinned extension.
    connect(cmdDeposAssess, &QPushButton::clicked, this, [this] {
        HandOffDeposition([this] {
            // Kept in the window so the view stays valid while the assessment shows.
            m_handedOff = ExportCurve();
            return CurveView{m_handedOff.Count(), m_handedOff.x.data(), m_handedOff.y.data()};
        });
    });
    connect(cmdPlot, &QPushButton::clicked, this, [this] {
        ToolboxPlot(kGaussianPlot, {QStringLiteral("Gaussian Extension"), QStringLiteral("Deposition")},
                    [this] { FillPlotData(); });
    });
    connect(cmdExport, &QPushButton::clicked, this, [this] { ToolboxExport(kGaussianPlot, [this] { FillExportData(); }); });
    connect(cmdCalc, &QPushButton::clicked, this, &ToolboxWindow::cmdCalc_Click);
    // Stop only lowers calcContinue; the running calculation sees it after its next Yield and ends
    // early.
    connect(cmdStop, &QPushButton::clicked, this, [this] { calcContinue = 0; });
    connect(cmdOK, &QPushButton::clicked, this, &ToolboxWindow::cmdOK_Click);

    // Load.
    for (QLabel* l : lblUnits) l->setText(UnitsLabel(2));
    // Events are on while the first options are clicked, so optPair_Click runs for each pair,
    // disabling every box and clearing the hand-off box.
    eventsEnabled = -1;
    for (int k = 0; k < 3; ++k) optPair[k][0]->click();
    unitsShown = -1;
    // A calculation is due from the start, so the first Calc always runs.
    recalcNeeded = -1;
    // At least 8400 twips wide, otherwise as tall and wide as the layout asks.
    setFixedSize(sizeHint().expandedTo(QSize(TwipsToPixels(8400), 0)));
    CenterForm(this);
}

// Loads the window instance and shows it modally; the curve it extends is read from the run's
// results at Calc time.
void frmTBGaussian::ShowForResults(QWidget* opener) { ToolInstance<frmTBGaussian>::Load(opener)->exec(); }

// ---------------------------------------------------------------------------
// Edits and activation

void frmTBGaussian::optPair_Click(int pair, int option) {
    // Box and units label are usable only under "Specified at" (option 1).
    txtValue[pair]->setEnabled(option == 1);
    lblUnits[pair]->setEnabled(option == 1);
    recalcNeeded = -1;
    // Back to "Automatic": the distance typed is no hand-off found.
    if (pair == 0 && option == 0) ClearComputed();
}

void frmTBGaussian::Edited() {
    // Edits arriving while eventsEnabled is not -1 leave recalcNeeded as it was.
    if (eventsEnabled == -1) recalcNeeded = -1;
}

void frmTBGaussian::ClearComputed() {
    // Under "Automatic" the hand-off box shows where the last calculation
    // handed off, which the run alone decides.
    if (!optPair[0][0]->isChecked()) return;
    // Cleared with events off, so Edited does not count this clear as an edit.
    EventsOff off(this);
    txtValue[0]->clear();
}

void frmTBGaussian::Form_Activate() {
    // Nothing to do unless the unit system changed; then every units caption and box value is
    // converted, and the units now shown are recorded.
    if (!UnitSystemChanged()) return;
    for (int k = 0; k < 3; ++k) {
        lblUnits[k]->setText(UnitsLabel(2));
        ConvertUnitBox(txtValue[k], 2);
    }
    unitsShown = Prefs.Units;
}

// ---------------------------------------------------------------------------
// The calculation

void frmTBGaussian::Yield() { QApplication::processEvents(); }

// Draws p of q, forces the repaint at once, and yields so a Stop click can be seen.
void frmTBGaussian::DrawGaussianProgress(double p, double q) {
    picProgress->ShowProgress(p, q);
    picProgress->repaint();
    Yield();
}

// Returns at once when the last result is current or another calculation is busy. calcContinue is
// -1 while going on and is checked after each Yield. Stop or the busy callback sets it to 0. Only
// a run reaching the end sets recalcNeeded to 0, so a stopped run is redone by the next Calc.
void frmTBGaussian::CalcGaussianExtension() {
    if (recalcNeeded == 0 || Busy()) return;
    BeginBusy([this] { calcContinue = 0; });
    {
        WaitCursor wait;
        for (QPushButton* b : {cmdDeposAssess, cmdPlot, cmdExport}) b->setEnabled(false);
        cmdCalc->setVisible(false);
        cmdStop->setVisible(true);
        calcContinue = -1;
        lblProgress->setText(QStringLiteral("Calculating"));
        lblProgress->setVisible(true);
        picProgress->setVisible(true);
        DrawGaussianProgress(0, 0);

        // For each pair set to "Specified at": flag 1 and the typed value, read with units code 2
        // like its label. For the other pairs the flag and value stay 0.
        int32_t flags[3] = {};
        float values[3] = {};
        for (int k = 0; k < 3; ++k) {
            if (optPair[k][1]->isChecked()) {
                flags[k] = 1;
                values[k] = TypedValue(txtValue[k]->text(), 2);
            }
        }

        std::vector<float> nearX(kCurvePoints), nearY(kCurvePoints);
        const ResultCurve& run = RD.Deposition;
        // The run's curve, at most 4901 points and never more than its X holds; the engine may
        // change nearCount, hence the clamp afterwards.
        int32_t nearCount = std::clamp<int32_t>(run.Count, 0, std::min<int32_t>(kCurvePoints, run.X.size()));
        std::copy_n(run.X.constData(), nearCount, nearX.begin());
        std::copy_n(run.Y.constData(), nearCount, nearY.begin());

        bool stopped = true;
        // First chance to stop before the engine starts; a stop here leaves every kept curve as it
        // was.
        Yield();
        if (calcContinue == -1) {
            std::vector<float> diameters(kMaxClasses + 1), work(kMaxClasses + 1);
            int32_t classes = 0;
            {
                // The user data goes to the engine as an image and is read back after tqgsin. That
                // call also returns the class count, the diameters and the work figures used for
                // progress.
                EngineImage image = ToEngineImage(UD);
                Engine().tqgsin(image.data(), flags, values, &nearCount, nearX.data(), nearY.data(), &classes,
                                diameters.data(), work.data());
                FromEngineImage(image, UD);
            }
            // Engine counts are clamped to the buffers: 4901 points, 200 classes. m_near is
            // replaced here, before any stop inside the loop.
            nearCount = std::clamp(nearCount, 0, kCurvePoints);
            m_near.x.assign(nearX.begin(), nearX.begin() + nearCount);
            m_near.y.assign(nearY.begin(), nearY.begin() + nearCount);
            classes = std::clamp(classes, 0, kMaxClasses);
            DrawGaussianProgress(0, 1);
            stopped = false;
            // One tqdrop per class, numbered from 1. With 0 classes the loop is skipped and
            // completion follows directly. Progress is work[h] against the last class's work.
            for (int32_t h = 0; h < classes; ++h) {
                lblProgress->setText(QStringLiteral("Initial Drop Size: ") + FormatValue(diameters[h]) +
                                     QStringLiteral(" µm"));
                Yield();
                if (calcContinue == 0) {
                    stopped = true;
                    break;
                }
                int32_t number = h + 1;
                Engine().tqdrop(&number);
                DrawGaussianProgress(work[h], work[classes - 1]);
            }
        }
        if (!stopped) {
            lblProgress->setText(QStringLiteral("Completing calculations..."));
            Yield();
            // A Stop during this Yield leaves the previous extension in place and recalcNeeded at
            // -1.
            if (calcContinue == -1) {
                std::vector<float> x(kCurvePoints), y(kCurvePoints);
                int32_t count = 0;
                Engine().tqgsgo(&count, x.data(), y.data());
                count = std::clamp(count, 0, kCurvePoints);
                m_extension.x.assign(x.begin(), x.begin() + count);
                m_extension.y.assign(y.begin(), y.begin() + count);
                // The near field ahead of the hand-off, so that the export
                // and the assessment get the whole curve.
                m_leading = Curve{};
                // Near points up to the first one at or beyond the extension's first distance;
                // with no extension every near point is kept.
                for (int i = 0; i < m_near.Count(); ++i) {
                    if (count > 0 && m_near.x[i] >= m_extension.x[0]) break;
                    m_leading.x.push_back(m_near.x[i]);
                    m_leading.y.push_back(m_near.y[i]);
                }
                // Under Automatic the box shows the extension's first distance in display units.
                if (optPair[0][0]->isChecked() && count > 0) {
                    EventsOff off(this);
                    ShowNumberAs(txtValue[0], m_extension.x[0], GeneralNumber(ToUserUnits(m_extension.x[0], 2)), 2);
                }
                recalcNeeded = 0;
            }
        }

        lblProgress->setVisible(false);
        picProgress->setVisible(false);
    }
    for (QPushButton* b : {cmdDeposAssess, cmdPlot, cmdExport}) b->setEnabled(true);
    cmdCalc->setVisible(true);
    cmdStop->setVisible(false);
    EndBusy();
}

// Joins m_leading with the evenly sampled extension. Example: 100 leading points leave a room of
// 4801. An extension of 10000 points gives step 9998/4800+1 = 3 and samples indices 0, 3, …, 9999.
// That is 3334 points, the last already the extension's last, 3434 points in all.
frmTBGaussian::Curve frmTBGaussian::ExportCurve() const {
    Curve c = m_leading;
    const int ext = m_extension.Count();
    const int room = kCurvePoints - c.Count();
    // The assessment takes at most 4901 points: beyond that the smooth far
    // field is thinned evenly, its first and last points kept.
    const int step = (ext <= room || room < 2) ? 1 : (ext - 2) / (room - 1) + 1;
    for (int i = 0; i < ext; i += step) {
        c.x.push_back(m_extension.x[i]);
        c.y.push_back(m_extension.y[i]);
    }
    if (ext > 0 && c.x.back() != m_extension.x.back()) {
        c.x.push_back(m_extension.x.back());
        c.y.push_back(m_extension.y.back());
    }
    if (c.Count() > kCurvePoints) {
        c.x.resize(kCurvePoints);
        c.y.resize(kCurvePoints);
    }
    return c;
}

// ---------------------------------------------------------------------------
// Plot and export buffers

void frmTBGaussian::FillPlotData() const {
    // Series 0 is the extension and series 1 the near curve, each cut to 4901 points. Distances
    // are in display units (code 2) and depositions are scaled by DepUnitsFactor.
    const float factor = DepUnitsFactor();
    ToolboxPlotData.Redim(2, kCurvePoints, false);
    const Curve* series[2] = {&m_extension, &m_near};
    for (int s = 0; s < 2; ++s) {
        const int n = std::min(series[s]->Count(), kCurvePoints);
        ToolboxPlotData.NPts[s] = static_cast<int16_t>(n);
        for (int i = 0; i < n; ++i) {
            ToolboxPlotData.XAt(i, s) = ToUserUnits(series[s]->x[i], 2);
            ToolboxPlotData.YAt(i, s) = series[s]->y[i] * factor;
        }
    }
}

void frmTBGaussian::FillExportData() const {
    const float factor = DepUnitsFactor();
    const Curve c = ExportCurve();
    // One series of the joined curve, sized for at least one point so an empty curve still gets a
    // buffer, with NPts 0.
    ToolboxPlotData.Redim(1, std::max(c.Count(), 1), true);
    ToolboxPlotData.NPts[0] = static_cast<int16_t>(c.Count());
    for (int i = 0; i < c.Count(); ++i) {
        ToolboxPlotData.X[i] = ToUserUnits(c.x[i], 2);
        ToolboxPlotData.Y[i] = c.y[i] * factor;
    }
}

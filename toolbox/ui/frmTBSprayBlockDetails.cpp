#include "toolbox/ui/frmTBSprayBlockDetails.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "core/text/Errors.h"
#include "core/platform/FileDialog.h"
#include "core/text/Format.h"
#include "core/run/InputCheck.h"
#include "core/text/NumberForm.h"
#include "core/platform/Prompt.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/TypedNumbers.h"
#include "core/ui/ProgressBox.h"
#include "core/platform/Twips.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/clsEditGrid.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"
#include "results/PlotCurves.h"
#include "results/PlotSettings.h"
#include "results/draw/ContourTracer.h"
#include "results/ui/frmPlot.h"
#include "toolbox/SprayBlockFiles.h"
#include "toolbox/ui/frmTBSBDTables.h"

namespace {

constexpr PlotCode kSprayBlockDetailsPlot = MakePlotCode(0x80319C37u);
constexpr int kBoundaryHelp = 1495;
constexpr int kAreaHelp = 1497;

const char* const kUnitsNum[] = {"drops", "ozf", "gal", "lbm", "l", "g", "kg"};
const char* const kUnitsDen[] = {"in²", "ft²", "ac", "cm²", "m²", "ha"};
const char* const kComponents[] = {"Active", "Nonvolatile", "Unevaporated"};
const char* const kPlotIncludes[] = {"Spray Block Boundary", "Flight Lines", "Grid", "Contour Lines",
                                     "Area Coverage Boundary"};

// Whole numbers, halves to the even neighbour.
int32_t RoundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The flight direction as its text box shows it.
QString DirectionText(float degrees) { return GeneralNumber(degrees); }

void AddCorners(int32_t count, const std::array<float, kSBMaxCorners>& x, const std::array<float, kSBMaxCorners>& y) {
    if (count <= 1) return;
    const auto D = [](float v) { return ToUserUnits(v, 2); };
    AddCurvePoint(0, D(x[0]), D(y[0]), kPenMove);
    for (int i = 1; i < count; ++i) AddCurvePoint(0, D(x[i]), D(y[i]), kPenDraw);
    AddCurvePoint(0, D(x[0]), D(y[0]), kPenDraw);
}

}  // namespace

// ---------------------------------------------------------------------------
// The compass: north, the flight direction and the wind relative to it.

class FlightDirectionPicture : public QFrame {
public:
    FlightDirectionPicture(const float& direction, QWidget* parent) : QFrame(parent), m_direction(direction) {
        setObjectName(QStringLiteral("picFlightDir"));
        setFrameShape(QFrame::Box);
        setFixedSize(TwipsToPixels(1800), TwipsToPixels(1440));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(contentsRect(), Qt::white);
        // Drawn in twips, the picture's scale.
        p.scale(1.0 / TwipsPerPixel, 1.0 / TwipsPerPixel);
        const double w = PixelsToTwips(width()), h = PixelsToTwips(height());
        const double cx = std::lround(w / 2 + 100), cy = std::lround(h / 2);
        QFont font = p.font();
        font.setPointSizeF(6);
        p.setFont(font);
        const QFontMetricsF fm(font);
        const double line = fm.height() * TwipsPerPixel;
        const QColor blue(0, 0, 255), red(255, 0, 0);
        const auto text = [&](int row, const QString& s, const QColor& c) {
            p.setPen(c);
            p.save();
            p.scale(TwipsPerPixel, TwipsPerPixel);
            p.drawText(QPointF(2, (row * line) / TwipsPerPixel + fm.ascent()), s);
            p.restore();
        };
        text(0, QStringLiteral("North"), Qt::black);
        text(1, QStringLiteral("Flight Direction"), blue);
        text(2, QStringLiteral("Wind"), red);

        const auto pen = [&](const QColor& c) { p.setPen(QPen(c, 2 * TwipsPerPixel)); };
        const auto through = [&](double L, double degrees) {
            const double t = degrees * 3.141592654 / 180;
            const double c = std::cos(t), s = std::sin(t);
            const QPointF tip(cx + L * c, cy + L * s);
            p.drawLine(QPointF(cx - L * c, cy - L * s), tip);
            p.drawLine(tip, QPointF(cx + 0.5 * L * c + 0.25 * L * s, cy + 0.5 * L * s - 0.25 * L * c));
            p.drawLine(tip, QPointF(cx + 0.5 * L * c - 0.25 * L * s, cy + 0.5 * L * s + 0.25 * L * c));
        };
        pen(blue);
        through(400, m_direction - 90);
        pen(Qt::black);
        through(250, -90);
        pen(red);
        const double L = 400;
        const double t = (UD.Meteorology.WindDir + m_direction - 90) * 3.141592654 / 180;
        const double c = std::cos(t), s = std::sin(t);
        const QPointF P(cx + L * c, cy + L * s);
        p.drawLine(QPointF(cx + (L + 200) * c, cy + (L + 200) * s), P);
        p.drawLine(P, QPointF(P.x() + 100 * c + 50 * s, P.y() + 100 * s - 50 * c));
        p.drawLine(P, QPointF(P.x() + 100 * c - 50 * s, P.y() + 100 * s + 50 * c));
    }

private:
    const float& m_direction;
};

// ---------------------------------------------------------------------------
// Loading

SprayBlockKeptInputs& frmTBSprayBlockDetails::Kept() {
    static SprayBlockKeptInputs kept;
    return kept;
}

frmTBSprayBlockDetails::frmTBSprayBlockDetails(QWidget* parent)
    : ToolboxWindow(QStringLiteral("frmTBSprayBlockDetails"), QStringLiteral("Spray Block Details"),
                    CloseRule::AskWhenResultsUnload, parent) {
    m_caption = windowTitle();
    BuildControls();
    FormLoad();
}

frmTBSprayBlockDetails::~frmTBSprayBlockDetails() {
    calcContinue = 0;
    // Focus moving while the controls go must not run the entry handlers.
    eventsEnabled = 0;
    txtFlightDir->removeEventFilter(this);
}

void frmTBSprayBlockDetails::ShowForScenario(QWidget* opener) {
    ToolInstance<frmTBSprayBlockDetails>::Load(opener)->exec();
}

void frmTBSprayBlockDetails::BuildControls() {
    const auto frame = [this](const char* name, const QString& caption) {
        auto* f = new QGroupBox(caption, this);
        f->setObjectName(QLatin1String(name));
        return f;
    };
    const auto label = [this](const char* name, const QString& caption = QString()) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };

    // Define: the tables, the flight direction and the deposition.
    QGroupBox* fraDefine = frame("fraDefine", QStringLiteral("Define"));
    cmdSBBound = AddButton("cmdSBBound", QStringLiteral("Spray Block Boundary"));
    cmdReceptors = AddButton("cmdReceptors", QStringLiteral("Discrete Receptors"));
    cmdACBound = AddButton("cmdACBound", QStringLiteral("Area Coverage Boundary"));

    QGroupBox* fraFlightDir = frame("fraFlightDir", QStringLiteral("Flight Direction"));
    txtFlightDir = new QLineEdit(this);
    txtFlightDir->setObjectName(QStringLiteral("txtFlightDir"));
    txtFlightDir->setMaxLength(3);
    txtFlightDir->setFixedWidth(TwipsToPixels(600));
    txtFlightDir->installEventFilter(this);
    WatchTypedNumber(txtFlightDir, QStringLiteral("Flight Direction"));
    hscFlightDir = new QScrollBar(Qt::Horizontal, this);
    hscFlightDir->setObjectName(QStringLiteral("hscFlightDir"));
    hscFlightDir->setRange(0, 360);
    hscFlightDir->setPageStep(10);
    picFlightDir = new FlightDirectionPicture(Kept().FlightDirection, this);
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(txtFlightDir);
    dirRow->addWidget(label("lblFlightPath2", QStringLiteral("deg")));
    dirRow->addStretch();
    auto* dirLayout = new QVBoxLayout(fraFlightDir);
    dirLayout->addLayout(dirRow);
    dirLayout->addWidget(hscFlightDir);
    dirLayout->addWidget(picFlightDir, 0, Qt::AlignHCenter);

    QGroupBox* fraContourLevels = frame("fraContourLevels", QStringLiteral("Deposition"));
    QGroupBox* Frame1 = frame("Frame1", QStringLiteral("Contour Levels"));
    cbxAuto = new QCheckBox(QStringLiteral("Auto"), this);
    cbxAuto->setObjectName(QStringLiteral("cbxAuto"));
    auto* levels = new QVBoxLayout(Frame1);
    levels->addWidget(cbxAuto);
    for (int i = 0; i < kSBLevels; ++i) {
        txtContourLevel[i] = new QLineEdit(this);
        txtContourLevel[i]->setObjectName(QStringLiteral("txtContourLevel_%1").arg(i));
        txtContourLevel[i]->setFixedWidth(TwipsToPixels(1100));
        WatchTypedNumber(txtContourLevel[i], QStringLiteral("Contour Levels"));
        levels->addWidget(txtContourLevel[i]);
        connect(txtContourLevel[i], &QLineEdit::textChanged, this, &frmTBSprayBlockDetails::txtContourLevel_Change);
    }
    QGroupBox* Frame2 = frame("Frame2", QStringLiteral("Units"));
    cboUnitsNum = new QComboBox(this);
    cboUnitsNum->setObjectName(QStringLiteral("cboUnitsNum"));
    cboUnitsDen = new QComboBox(this);
    cboUnitsDen->setObjectName(QStringLiteral("cboUnitsDen"));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* units = new QVBoxLayout(Frame2);
    units->addWidget(cboUnitsNum);
    units->addWidget(line);
    units->addWidget(cboUnitsDen);
    QGroupBox* fraComponent = frame("fraComponent", QStringLiteral("Component"));
    cboDepComp = new QComboBox(this);
    cboDepComp->setObjectName(QStringLiteral("cboDepComp"));
    (new QVBoxLayout(fraComponent))->addWidget(cboDepComp);
    lblDepMax = label("lblDepMax");
    lblDepMax->setMinimumWidth(TwipsToPixels(1000));
    auto* maxRow = new QHBoxLayout;
    maxRow->addWidget(label("Label1", QStringLiteral("Maximum Deposition:")));
    maxRow->addWidget(lblDepMax, 1);
    auto* depRight = new QVBoxLayout;
    depRight->addWidget(Frame2);
    depRight->addWidget(fraComponent);
    depRight->addStretch();
    auto* depTop = new QHBoxLayout;
    depTop->addWidget(Frame1);
    depTop->addLayout(depRight);
    auto* depLayout = new QVBoxLayout(fraContourLevels);
    depLayout->addLayout(depTop);
    depLayout->addLayout(maxRow);

    auto* tables = new QVBoxLayout;
    tables->addWidget(cmdSBBound);
    tables->addWidget(cmdReceptors);
    tables->addWidget(cmdACBound);
    tables->addStretch();
    auto* defineTop = new QHBoxLayout;
    defineTop->addLayout(tables);
    defineTop->addWidget(fraFlightDir);
    auto* defineLayout = new QVBoxLayout(fraDefine);
    defineLayout->addLayout(defineTop);
    defineLayout->addWidget(fraContourLevels);

    // Plotting control and the area coverage result.
    QGroupBox* fraPlot = frame("fraPlot", QStringLiteral("Plotting Control"));
    auto* plotLayout = new QVBoxLayout(fraPlot);
    for (int i = 0; i < 5; ++i) {
        cbxPlotIncludes[i] = new QCheckBox(QString::fromUtf8(kPlotIncludes[i]), this);
        cbxPlotIncludes[i]->setObjectName(QStringLiteral("cbxPlotIncludes_%1").arg(i));
        plotLayout->addWidget(cbxPlotIncludes[i]);
        connect(cbxPlotIncludes[i], &QCheckBox::toggled, this,
                [this, i](bool ticked) { cbxPlotIncludes_Click(i, ticked); });
    }
    QGroupBox* fraAreaCoverage = frame("fraAreaCoverage", QStringLiteral("Area Coverage"));
    lblACArea = label("lblACArea");
    lblACAreaUnits = label("lblACAreaUnits");
    lblACAmount = label("lblACAmount");
    lblACDepUnits = label("lblACDepUnits");
    for (QLabel* l : {lblACArea, lblACAmount}) {
        l->setMinimumWidth(TwipsToPixels(900));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    auto* area = new QGridLayout(fraAreaCoverage);
    area->addWidget(label("lblACResults_0", QStringLiteral("Area:")), 0, 0, Qt::AlignRight);
    area->addWidget(lblACArea, 0, 1);
    area->addWidget(lblACAreaUnits, 0, 2);
    area->addWidget(label("lblACResults_1", QStringLiteral("Deposition Level:")), 1, 0, Qt::AlignRight);
    area->addWidget(lblACAmount, 1, 1);
    area->addWidget(lblACDepUnits, 1, 2);
    area->setColumnMinimumWidth(2, TwipsToPixels(800));

    lblProgress = label("lblProgress", QStringLiteral("Calculating"));
    picProgress = new ProgressBox(this);
    picProgress->setObjectName(QStringLiteral("picProgress"));
    picProgress->setFixedHeight(TwipsToPixels(300));
    auto* right = new QVBoxLayout;
    right->addWidget(fraPlot);
    right->addWidget(fraAreaCoverage);
    right->addStretch();
    right->addWidget(lblProgress);
    right->addWidget(picProgress);

    cmdPlot = AddButton("cmdPlot", QStringLiteral("&Plot"));
    cmdExport = AddButton("cmdExport", QStringLiteral("&Export"));
    cmdCalc = AddButton("cmdCalc", QStringLiteral("&Calc"));
    cmdCalc->setDefault(true);
    cmdStop = AddButton("cmdStop", QStringLiteral("&Stop"));
    cmdOK = AddButton("cmdOK", QStringLiteral("Clos&e"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPlot);
    buttons->addWidget(cmdExport);
    buttons->addStretch();
    // Stop takes Calc's place while a calculation runs.
    buttons->addWidget(cmdCalc);
    buttons->addWidget(cmdStop);
    buttons->addWidget(cmdOK);

    auto* columns = new QHBoxLayout;
    columns->addWidget(fraDefine);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    connect(cmdSBBound, &QPushButton::clicked, this, &frmTBSprayBlockDetails::cmdSBBound_Click);
    connect(cmdACBound, &QPushButton::clicked, this, &frmTBSprayBlockDetails::cmdACBound_Click);
    connect(cmdReceptors, &QPushButton::clicked, this, &frmTBSprayBlockDetails::cmdReceptors_Click);
    connect(hscFlightDir, &QScrollBar::valueChanged, this, &frmTBSprayBlockDetails::hscFlightDir_Change);
    connect(cboUnitsNum, &QComboBox::currentIndexChanged, this, &frmTBSprayBlockDetails::cboUnitsNum_Click);
    connect(cboUnitsDen, &QComboBox::currentIndexChanged, this, &frmTBSprayBlockDetails::cboUnitsDen_Click);
    connect(cboDepComp, &QComboBox::currentIndexChanged, this, &frmTBSprayBlockDetails::cboDepComp_Click);
    connect(cbxAuto, &QCheckBox::toggled, this, &frmTBSprayBlockDetails::cbxAuto_Click);
    connect(cmdCalc, &QPushButton::clicked, this, &frmTBSprayBlockDetails::CalcSprayBlock);
    connect(cmdStop, &QPushButton::clicked, this, [this] { calcContinue = 0; });
    connect(cmdPlot, &QPushButton::clicked, this, &frmTBSprayBlockDetails::cmdPlot_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmTBSprayBlockDetails::ExportDepositionGrid);
    connect(cmdOK, &QPushButton::clicked, this, &frmTBSprayBlockDetails::cmdCloseClick);
}

void frmTBSprayBlockDetails::FormLoad() {
    eventsEnabled = 0;
    for (const char* s : kUnitsNum) cboUnitsNum->addItem(QString::fromUtf8(s));
    for (const char* s : kUnitsDen) cboUnitsDen->addItem(QString::fromUtf8(s));
    for (const char* s : kComponents) cboDepComp->addItem(QString::fromUtf8(s));
    // Filling the lists selected their first items: the selections below
    // are the ones that count.
    cboUnitsNum->setCurrentIndex(-1);
    cboUnitsDen->setCurrentIndex(-1);
    cboDepComp->setCurrentIndex(-1);

    plotIncludes = {true, true, false, true, false};
    autoContours = -1;
    depositionComponent = 2;
    unitsNum = 1;
    unitsDen = 1;
    numBlockCorners = 4;
    blockX = {};
    blockY = {};
    blockX[1] = 100;
    blockX[2] = 100;
    blockY[2] = 100;
    blockY[3] = 100;

    SprayBlockKeptInputs& k = Kept();
    hscFlightDir->setValue(RoundHalfEven(k.FlightDirection));
    txtFlightDir->setText(DirectionText(k.FlightDirection));
    cbxAuto->setChecked(true);
    for (int i = 0; i < kSBLevels; ++i)
        txtContourLevel[i]->setText(k.ContourLevel[i] > 0 ? FormatValue(k.ContourLevel[i]) : QString());
    cboUnitsNum->setCurrentIndex(unitsNum);
    cboUnitsDen->setCurrentIndex(unitsDen);
    cboDepComp->setCurrentIndex(depositionComponent);
    UpdateDepositionUnitsLabel();
    for (int i = 0; i < 5; ++i) cbxPlotIncludes[i]->setChecked(plotIncludes[i]);
    lblACAreaUnits->setText(UnitsLabel(3));

    lblProgress->hide();
    picProgress->hide();
    cmdStop->hide();
    setFixedSize(sizeHint());
    CenterForm(this);
    eventsEnabled = -1;
}

// ---------------------------------------------------------------------------
// Input handlers

void frmTBSprayBlockDetails::InvalidateSprayBlockGrid() {
    ++m_gridEdits;
    gridValid = false;
    plotGeometryValid = false;
    lblDepMax->clear();
    numFlightLines = 0;
    InvalidateAreaCoverage();
}

void frmTBSprayBlockDetails::InvalidateAreaCoverage() {
    ++m_areaEdits;
    areaCoverageValid = false;
    lblACArea->clear();
    lblACAmount->clear();
}

void frmTBSprayBlockDetails::UpdateDepositionUnitsLabel() {
    lblACDepUnits->setText(cboUnitsNum->currentText() + QLatin1Char('/') + cboUnitsDen->currentText());
}

void frmTBSprayBlockDetails::cboUnitsNum_Click(int index) {
    if (index < 0) return;
    unitsNum = index;
    UpdateDepositionUnitsLabel();
    if (index == 0) {
        // Drops are counted as they land.
        cboDepComp->setCurrentIndex(2);
        cboDepComp->setEnabled(false);
    } else {
        cboDepComp->setEnabled(true);
    }
    InvalidateSprayBlockGrid();
}

void frmTBSprayBlockDetails::cboUnitsDen_Click(int index) {
    if (index < 0) return;
    unitsDen = index;
    UpdateDepositionUnitsLabel();
    InvalidateSprayBlockGrid();
}

void frmTBSprayBlockDetails::cboDepComp_Click(int index) {
    if (index < 0) return;
    depositionComponent = index;
    InvalidateSprayBlockGrid();
}

void frmTBSprayBlockDetails::cbxAuto_Click(bool ticked) {
    autoContours = ticked ? 1 : 0;
    InvalidateSprayBlockGrid();
}

void frmTBSprayBlockDetails::txtContourLevel_Change() {
    // The grid stays: contours are traced from it.
    if (eventsEnabled == -1) plotGeometryValid = false;
}

void frmTBSprayBlockDetails::cbxPlotIncludes_Click(int index, bool ticked) {
    plotIncludes[index] = ticked;
    plotGeometryValid = false;
}

void frmTBSprayBlockDetails::hscFlightDir_Change() {
    if (eventsEnabled != -1) return;
    EventsOff off(this);
    Kept().FlightDirection = static_cast<float>(hscFlightDir->value());
    DrawFlightDirection();
    if (!(txtFlightDir->text().isEmpty() && hscFlightDir->value() == 0))
        txtFlightDir->setText(DirectionText(Kept().FlightDirection));
    InvalidateSprayBlockGrid();
}

void frmTBSprayBlockDetails::txtFlightDir_LostFocus() {
    // A text that is not a number keeps the direction as it was; the box is
    // marked, and Calc refuses it.
    if (eventsEnabled != -1 || !TypedNumberTaken(txtFlightDir->text())) return;
    EventsOff off(this);
    const double typed = LeadingNumber(txtFlightDir->text());
    if (typed < 0)
        txtFlightDir->setText(QStringLiteral("0"));
    else if (typed > 360)
        txtFlightDir->setText(QStringLiteral("360"));
    Kept().FlightDirection = static_cast<float>(LeadingNumber(txtFlightDir->text()));
    DrawFlightDirection();
    hscFlightDir->setValue(RoundHalfEven(Kept().FlightDirection));
    InvalidateSprayBlockGrid();
}

void frmTBSprayBlockDetails::DrawFlightDirection() { picFlightDir->update(); }

// ---------------------------------------------------------------------------
// The tables

bool frmTBSprayBlockDetails::EditBoundary(const QString& caption, int helpContext, int32_t& count,
                                          std::array<float, kSBMaxCorners>& x, std::array<float, kSBMaxCorners>& y) {
    frmTBSBDBoundary form(this);
    form.setWindowTitle(caption);
    form.SetHelpContextID(helpContext);
    clsEditGrid& eg = *form.eg;
    eg.Setup(form.grdTable, form.txtEditGrid, kSBMaxCorners);
    const QString L = UnitsLabel(2);
    eg.AddColumn(QStringLiteral("Corner X (") + L + QLatin1Char(')'));
    eg.AddColumn(QStringLiteral("Corner Y (") + L + QLatin1Char(')'));
    eg.Resize();
    const auto n = static_cast<int16_t>(std::clamp<int32_t>(count, 0, kSBMaxCorners));
    eg.ArrayToGrid(1, n, x, 2);
    eg.ArrayToGrid(2, n, y, 2);
    form.exec();
    if (form.Cancelled) return false;
    int16_t read = 0;
    eg.GridToArray(1, read, x, 2);
    eg.GridToArray(2, read, y, 2);
    count = read;
    return true;
}

void frmTBSprayBlockDetails::cmdSBBound_Click() {
    if (EditBoundary(QStringLiteral("Spray Block Boundary"), kBoundaryHelp, numBlockCorners, blockX, blockY))
        InvalidateSprayBlockGrid();
}

void frmTBSprayBlockDetails::cmdACBound_Click() {
    SprayBlockKeptInputs& k = Kept();
    if (!EditBoundary(QStringLiteral("Area Coverage Boundary"), kAreaHelp, k.NumAreaCorners, k.AreaX, k.AreaY))
        return;
    InvalidateAreaCoverage();
    if (plotIncludes[4]) plotGeometryValid = false;
}

void frmTBSprayBlockDetails::cmdReceptors_Click() {
    SprayBlockKeptInputs& k = Kept();
    std::array<std::array<float, kSBMaxReceptors>*, 8> fields = {
        &k.ReceptorType,    &k.ReceptorX,       &k.ReceptorY,       &k.ReceptorZ,
        &k.ReceptorNormalX, &k.ReceptorNormalY, &k.ReceptorNormalZ, &k.ReceptorSize};
    frmTBSBDReceptors form(this);
    clsEditGrid& eg = *form.eg;
    eg.Setup(form.grdTable, form.txtEditGrid, kSBMaxReceptors);
    const QString L = QStringLiteral(" (") + UnitsLabel(2) + QLatin1Char(')');
    const QString headers[8] = {QStringLiteral("Type"),
                                QStringLiteral("X Location") + L,
                                QStringLiteral("Y Location") + L,
                                QStringLiteral("Z Location") + L,
                                QStringLiteral("X Normal"),
                                QStringLiteral("Y Normal"),
                                QStringLiteral("Z Normal"),
                                QStringLiteral("Size (") + UnitsLabel(23) + QLatin1Char(')')};
    for (const QString& h : headers) eg.AddColumn(h);
    eg.AddColumn(QStringLiteral("Deposition (") + cboUnitsNum->currentText() + QLatin1Char('/') +
                     cboUnitsDen->currentText() + QLatin1Char(')'),
                 false);
    eg.Resize();
    // The deposition header is the longest: its column takes the width it
    // needs, the others share the rest.
    QTableWidget* grid = form.grdTable;
    const int last = grid->horizontalHeader()->sectionSizeHint(8);
    const int rest = (grid->width() - grid->verticalHeader()->width() - TwipsToPixels(280) - last) / 8;
    if (rest > last / 2) {
        for (int c = 0; c < 8; ++c) grid->setColumnWidth(c, rest);
        grid->setColumnWidth(8, last);
    }
    const auto n = static_cast<int16_t>(std::clamp<int32_t>(k.NumReceptors, 0, kSBMaxReceptors));
    const auto& units = frmTBSBDReceptors::Units();
    for (int c = 0; c < 8; ++c) eg.ArrayToGrid(static_cast<int16_t>(c + 1), n, *fields[c], units[c]);
    if (gridValid) eg.ArrayToGrid(9, n, receptorDeposition);
    form.exec();
    if (form.Cancelled) return;
    int16_t read = 0;
    for (int c = 0; c < 8; ++c) eg.GridToArray(static_cast<int16_t>(c + 1), read, *fields[c], units[c]);
    k.NumReceptors = read;
    InvalidateSprayBlockGrid();
}

// ---------------------------------------------------------------------------
// The calculation

void frmTBSprayBlockDetails::ShowCalcProgress(float done, float total) {
    picProgress->ShowProgress(done, total);
    // Minimised, the caption carries the percentage.
    if (isMinimized()) {
        setWindowTitle(picProgress->Label() + QLatin1Char(' ') + m_caption);
        DoEvents();
    } else if (windowTitle() != m_caption) {
        setWindowTitle(m_caption);
    }
}

bool frmTBSprayBlockDetails::YieldAndTest() {
    DoEvents();
    return calcContinue != 0;
}

void frmTBSprayBlockDetails::SetBusy(bool busy) {
    cmdPlot->setEnabled(!busy);
    cmdExport->setEnabled(!busy);
    cmdCalc->setVisible(!busy);
    cmdStop->setVisible(busy);
    lblProgress->setVisible(busy);
    picProgress->setVisible(busy);
    if (!busy) setWindowTitle(m_caption);
}

void frmTBSprayBlockDetails::CalcSprayBlock() {
    if (gridValid && areaCoverageValid) return;
    // Plot and Export calculate here without the gate.
    if (m_calculating || !TypedNumbersOk(this)) return;
    if (!gridValid) areaCoverageValid = false;
    m_calculating = true;
    ++m_busy;
    {
        WaitCursor wait;
        SetBusy(true);
        calcContinue = -1;
        lblProgress->setText(QStringLiteral("Calculating"));
        ShowCalcProgress(0, 0);
        const int gridEdits = m_gridEdits, areaEdits = m_areaEdits;
        if (RunCalculation()) {
            plotGeometryValid = false;
            // An input changed while the run went on (it computed the values
            // it had been handed): the results shown stay stale.
            gridValid = m_gridEdits == gridEdits;
            areaCoverageValid = gridValid && m_areaEdits == areaEdits;
        }
        SetBusy(false);
    }
    m_calculating = false;
    --m_busy;
    UnloadWhenIdle();
}

bool frmTBSprayBlockDetails::CheckPolygon(int32_t count, const std::array<float, kSBMaxCorners>& x,
                                          const std::array<float, kSBMaxCorners>& y, const QString& name) {
    if (count < 3) {
        MsgBox(QStringLiteral("The ") + name + QStringLiteral(" must contain at least ") +
                   QStringLiteral("three corner points for calculations to proceed."),
               MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    int32_t n = count;
    std::array<float, kSBMaxCorners> cx = x, cy = y;
    int32_t crosses = 0;
    Engine().tqsbck(&n, cx.data(), cy.data(), &crosses);
    if (crosses == 1) {
        MsgBox(QStringLiteral("The ") + name + QStringLiteral(" crosses itself ") +
                   QStringLiteral("and the calculations cannot proceed."),
               MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    return true;
}

bool frmTBSprayBlockDetails::RunCalculation() {
    SprayBlockKeptInputs& k = Kept();
    const bool gridRun = !gridValid;
    if (gridRun && !CheckPolygon(numBlockCorners, blockX, blockY, QStringLiteral("Spray Block Boundary")))
        return false;
    if (!areaCoverageValid && k.NumAreaCorners > 0 &&
        !CheckPolygon(k.NumAreaCorners, k.AreaX, k.AreaY, QStringLiteral("Area Coverage Boundary")))
        return false;

    if (gridRun) {
        for (int i = 0; i < kSBLevels; ++i) k.ContourLevel[i] = static_cast<float>(LeadingNumber(txtContourLevel[i]->text()));
        if (!YieldAndTest()) return false;

        // The engine works on copies: the inputs may change while it runs.
        int32_t corners = numBlockCorners;
        std::array<float, kSBMaxCorners> bx = blockX, by = blockY;
        float direction = k.FlightDirection;
        int32_t autoLevels = autoContours, num = unitsNum, den = unitsDen, component = depositionComponent;
        std::array<float, kSBLevels> levels = k.ContourLevel;
        int32_t classes = 0;
        std::vector<float> diameters(kSBMaxClasses), work(kSBMaxClasses);
        EngineImage image = ToEngineImage(UD);
        Engine().tqsbin(image.data(), &corners, bx.data(), by.data(), &direction, &autoLevels, levels.data(), &num,
                        &den, &component, &classes, diameters.data(), work.data());
        TakeEngineChanges(image, UD);
        Engine().tqswd(&UD.Meteorology.WindDir);

        int32_t receptors = std::clamp<int32_t>(k.NumReceptors, 0, kSBMaxReceptors);
        std::vector<int32_t> types(receptors + 1);
        for (int i = 0; i < receptors; ++i) types[i] = RoundHalfEven(k.ReceptorType[i]);
        auto rx = k.ReceptorX, ry = k.ReceptorY, rz = k.ReceptorZ;
        auto nx = k.ReceptorNormalX, ny = k.ReceptorNormalY, nz = k.ReceptorNormalZ, size = k.ReceptorSize;
        Engine().tqdrin(&receptors, types.data(), rx.data(), ry.data(), rz.data(), nx.data(), ny.data(), nz.data(),
                        size.data());
        ShowCalcProgress(0, 1);

        classes = std::clamp<int32_t>(classes, 0, kSBMaxClasses);
        for (int32_t i = 0; i < classes; ++i) {
            lblProgress->setText(QStringLiteral("Initial Drop Size: ") + FormatValue(diameters[i]) +
                                 QStringLiteral(" µm"));
            if (!YieldAndTest()) return false;
            int32_t number = i + 1;
            Engine().tqdrop(&number);
            ShowCalcProgress(work[i], work[classes - 1]);
        }

        lblProgress->setText(QStringLiteral("Completing calculations..."));
        std::array<float, kSBMaxReceptors> deposits{};
        Engine().tqdrot(deposits.data());
        receptorDeposition = deposits;
        if (!YieldAndTest()) return false;

        int32_t cols = 0, rows = 0, lines = 0;
        std::array<float, kSBMaxLines> startY{}, startX{}, endX{};
        Engine().tqsgrd(&cols, &rows, &lines, startY.data(), startX.data(), endX.data());
        DoEvents();
        numFlightLines = std::clamp<int32_t>(lines, 0, kSBMaxLines);
        for (int i = 0; i < numFlightLines; ++i) {
            lineStartX[i] = startX[i];
            lineStartY[i] = startY[i];
            lineEndX[i] = endX[i];
            lineEndY[i] = startY[i];
            Engine().tqrtrn(&lineStartX[i], &lineStartY[i]);
            Engine().tqrtrn(&lineEndX[i], &lineEndY[i]);
        }

        lblProgress->setText(QStringLiteral("Recovering deposition..."));
        if (!YieldAndTest()) return false;

        gridNX = std::max(cols, 1);
        gridNY = std::max(rows, 1);
        gridX.assign(gridNX, 0);
        gridY.assign(gridNY, 0);
        gridDeposition.assign(size_t(gridNX) * gridNY, 0);
        float maximum = 0;
        Engine().tqsend(&gridNX, &gridNY, gridX.data(), gridY.data(), gridDeposition.data(), levels.data(), &maximum);
        maxDeposition = maximum;
        k.ContourLevel = levels;
        if (!YieldAndTest()) return false;

        EventsOff off(this);
        numLevels = 0;
        for (int i = 0; i < kSBLevels; ++i) {
            const float level = k.ContourLevel[i];
            txtContourLevel[i]->setText(level > 0 ? FormatValue(level) : QString());
            if (level > 0) k.ContourLevel[numLevels++] = level;
        }
        lblDepMax->setText(FormatValue(maxDeposition));
    }

    if (k.NumAreaCorners < 1) {
        lblACArea->clear();
        lblACAmount->clear();
    } else {
        lblProgress->setText(QStringLiteral("Area Coverage..."));
        if (!YieldAndTest()) return false;
        int32_t cols = gridNX, rows = gridNY, corners = std::min<int32_t>(k.NumAreaCorners, kSBMaxCorners);
        std::vector<float> gx = gridX, gy = gridY, dep = gridDeposition;
        auto ax = k.AreaX, ay = k.AreaY;
        float area = 0, level = 0;
        Engine().tqarea(&cols, &rows, gx.data(), gy.data(), dep.data(), &corners, ax.data(), ay.data(), &area, &level);
        coverageArea = area;
        coverageLevel = level;
        lblACArea->setText(FormatValue(ToUserUnits(coverageArea, 3)));
        lblACAmount->setText(FormatValue(coverageLevel));
    }
    return true;
}

// ---------------------------------------------------------------------------
// The map

void frmTBSprayBlockDetails::ToTerrain(float& x, float& y) const {
    float tx = x, ty = y;
    Engine().tqrtrn(&tx, &ty);
    x = tx;
    y = ty;
}

void frmTBSprayBlockDetails::BuildPlotGeometry() {
    ++m_busy;
    {
        WaitCursor wait;
        cmdPlot->setEnabled(false);
        lblProgress->setText(QStringLiteral("Generating plot geometry..."));
        lblProgress->show();
        picProgress->show();
        ShowCalcProgress(0, 0);
        DoEvents();

        ClearAllCurves();
        SetXLog(0);
        SetYLog(0);
        for (int i = 0; i < kPlotSeriesCount; ++i) {
            SetDataSource(i, QString());
            SetDataTitle(i, QString());
        }
        const auto D = [](float v) { return ToUserUnits(v, 2); };
        const auto point = [&](float x, float y, uint8_t pen) {
            ToTerrain(x, y);
            AddCurvePoint(0, D(x), D(y), pen);
        };
        const SprayBlockKeptInputs& k = Kept();
        try {
            if (plotIncludes[0]) AddCorners(numBlockCorners, blockX, blockY);
            if (plotIncludes[1]) {
                for (int i = 0; i < numFlightLines; ++i) {
                    AddCurvePoint(0, D(lineStartX[i]), D(lineStartY[i]), kPenMove);
                    AddCurvePoint(0, D(lineEndX[i]), D(lineEndY[i]), kPenDraw);
                }
            }
            if (plotIncludes[2] && gridValid) {
                for (int i = 0; i < gridNX; ++i) {
                    point(gridX[i], gridY[0], kPenMove);
                    point(gridX[i], gridY[gridNY - 1], kPenDraw);
                }
                for (int j = 0; j < gridNY; ++j) {
                    point(gridX[0], gridY[j], kPenMove);
                    point(gridX[gridNX - 1], gridY[j], kPenDraw);
                }
            }
            if (plotIncludes[3] && gridValid) {
                // The levels as the boxes read now, blank boxes skipped.
                std::array<float, kSBLevels> levels{};
                numLevels = 0;
                for (int i = 0; i < kSBLevels; ++i) {
                    if (txtContourLevel[i]->text().trimmed().isEmpty()) continue;
                    levels[numLevels++] = static_cast<float>(LeadingNumber(txtContourLevel[i]->text()));
                }
                std::copy(levels.begin(), levels.begin() + numLevels, Kept().ContourLevel.begin());
                std::vector<float> x(gridX.size()), y(gridY.size());
                std::transform(gridX.begin(), gridX.end(), x.begin(), D);
                std::transform(gridY.begin(), gridY.end(), y.begin(), D);
                TraceContours(std::span<const float>(levels.data(), numLevels), gridNX, gridNY, x, y, gridDeposition);
            }
            if (plotIncludes[4]) AddCorners(k.NumAreaCorners, k.AreaX, k.AreaY);
            plotGeometryValid = true;
        } catch (const std::exception&) {
            // A map too large for the plot curves: shown as far as it got.
            ShowUnexpectedError(QStringLiteral("BuildPlotGeometry"));
        }

        lblProgress->hide();
        picProgress->hide();
        cmdPlot->setEnabled(true);
    }
    --m_busy;
}

void frmTBSprayBlockDetails::cmdPlot_Click() {
    // The contour levels are read as the plot is drawn.
    if (!TypedNumbersOk(this)) return;
    std::array<QString, kPlotSeriesCount> sources, titles;
    for (int i = 0; i < kPlotSeriesCount; ++i) {
        sources[i] = GetDataSource(i);
        titles[i] = GetDataTitle(i);
    }
    const auto restore = [&] {
        for (int i = 0; i < kPlotSeriesCount; ++i) {
            SetDataSource(i, sources[i]);
            SetDataTitle(i, titles[i]);
        }
    };
    if ((plotIncludes[2] || plotIncludes[3]) && !gridValid) {
        const MsgResult r = MsgBox(QStringLiteral("Calculations must be performed in order to plot the Grid or ") +
                                       QStringLiteral("the Contour Lines. Perform these calculations before continuing?"),
                                   MsgButtons::YesNoCancel, MsgIcon::Question);
        if (r == MsgResult::Cancel) return;
        if (r == MsgResult::Yes) CalcSprayBlock();
        if (m_unloadPending) return;
    }
    if (!plotGeometryValid) BuildPlotGeometry();
    ++m_busy;
    ::ShowPlot(kSprayBlockDetailsPlot);
    --m_busy;
    restore();
    UnloadWhenIdle();
}

// ---------------------------------------------------------------------------
// The grid file

void frmTBSprayBlockDetails::ExportDepositionGrid() {
    if (!gridValid) {
        const MsgResult r = MsgBox(QStringLiteral("Calculations must be performed in order to export the Grid. ") +
                                       QStringLiteral("Perform them now?"),
                                   MsgButtons::YesNoCancel, MsgIcon::Question);
        if (r == MsgResult::Yes) CalcSprayBlock();
        if (!gridValid || m_unloadPending) return;
    }
    QString path;
    if (!FileDialog(FileMode::Save, FileKind::Text, path)) return;
    const size_t n = size_t(gridNX) * gridNY;
    std::vector<float> px(n), py(n);
    for (int j = 0; j < gridNY; ++j) {
        for (int i = 0; i < gridNX; ++i) {
            const size_t at = size_t(j) * gridNX + i;
            px[at] = gridX[i];
            py[at] = gridY[j];
            ToTerrain(px[at], py[at]);
        }
    }
    QString why;
    if (!WriteSprayBlockFile(path, DepositionGridText(gridNX, gridNY, px, py, gridDeposition), why))
        MsgBox(QStringLiteral("Error writing file: ") + path + QStringLiteral("\r\n") + why, MsgButtons::OK,
               MsgIcon::Critical);
}

// ---------------------------------------------------------------------------
// Closing

void frmTBSprayBlockDetails::cmdCloseClick() {
    if ((gridValid || areaCoverageValid) && !QueryExitToolbox()) return;
    calcContinue = 0;
    m_unloadPending = true;
    UnloadWhenIdle();
}

void frmTBSprayBlockDetails::reject() { cmdCloseClick(); }

void frmTBSprayBlockDetails::closeEvent(QCloseEvent* event) {
    calcContinue = 0;
    if (m_busy > 0) {
        // The running calculation ends first; the window goes after it.
        event->ignore();
        m_unloadPending = true;
        return;
    }
    ToolboxWindow::closeEvent(event);
}

void frmTBSprayBlockDetails::UnloadWhenIdle() {
    if (!m_unloadPending || m_busy > 0) return;
    m_unloadPending = false;
    QDialog::done(QDialog::Rejected);
    deleteLater();
}

bool frmTBSprayBlockDetails::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtFlightDir) {
        if (event->type() == QEvent::FocusOut) {
            txtFlightDir_LostFocus();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                txtFlightDir_LostFocus();
                return true;
            }
        }
    }
    return ToolboxWindow::eventFilter(watched, event);
}

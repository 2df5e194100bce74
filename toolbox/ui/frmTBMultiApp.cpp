#include "toolbox/ui/frmTBMultiApp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/platform/AppState.h"
#include "core/platform/Cp1252.h"
#include "core/platform/FileDialog.h"
#include "core/platform/FileUtil.h"
#include "core/text/Format.h"
#include "core/run/InputCheck.h"
#include "core/library/Library.h"
#include "core/text/NumberForm.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/RunID.h"
#include "core/text/Units.h"
#include "core/run/UnitsFactors.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NamedControls.h"
#include "core/ui/TypedNumbers.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"
#include "results/PlotData.h"
#include "toolbox/ExamsFile.h"
#include "results/MultiAppLocation.h"
#include "toolbox/ToolboxCommon.h"
#include "toolbox/ui/frmTBMAACalc.h"

namespace {

constexpr uint32_t kMultiAppPlot = 0x8031FF2Eu;
constexpr uint32_t kWindRosePlot = 0x8031FF33u;
// Median temperature, relative humidity, wind speed; dominant direction.
constexpr uint32_t kMonthlyPlots[4] = {0x8031FF2Fu, 0x8031FF30u, 0x8031FF31u, 0x8031FF32u};

const QStringList kMonths{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
                          QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
                          QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};

// Engine messages a per-speed run may send before its end; an engine that
// sends more never ends.
constexpr int kMaxSpeedRunMessages = 10000;
// The runs a sampling can lack: every speed at 9 angles (straight across and
// 10° to 80° off it); an engine that keeps on making more never ends.
constexpr int kMaxSamplingRuns = kWindSpeeds * 9;

// The busy pointer over one window for as long as a step lasts.
class BusyPointer {
public:
    explicit BusyPointer(QWidget* w) : m_w(w) {
        if (m_w) m_w->setCursor(Qt::WaitCursor);
    }
    ~BusyPointer() {
        if (m_w) m_w->unsetCursor();
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    QPointer<QWidget> m_w;
};

// A whole count typed in a box: its leading number, rounded half to even.
int32_t WholeNumber(const QString& text) {
    const double v = std::nearbyint(LeadingNumber(text));
    return static_cast<int32_t>(std::clamp<double>(v, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

QLabel* NamedLabel(const QString& caption, const char* name, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace

// ---------------------------------------------------------------------------
// Building and loading

frmTBMultiApp::frmTBMultiApp(QWidget* parent)
    : ToolboxWindow(QStringLiteral("frmTBMultiApp"), QStringLiteral("Multiple Application Assessment"),
                    CloseRule::AskWhenCurrentHide, parent) {
    setModal(false);
    BuildControls();
    SetMultiAppLocationSource([this] { return GetLocationName(); });
    SetWindRoseNoteSource([this] { return WindRoseNote(); });
    Form_Load();
}

frmTBMultiApp::~frmTBMultiApp() {
    SetMultiAppLocationSource({});
    SetWindRoseNoteSource({});
    // A window destroyed under a run never lets the run see it again.
    if (m_running) {
        AppState.CalcContinue = 0;
        AppState.Calculating = 0;
    }
}

void frmTBMultiApp::BuildControls() {
    // Wind Rose
    fraWindRose = Named(new QGroupBox(QStringLiteral("Wind Rose"), this), "fraWindRose");
    optType_1 = Named(new QRadioButton(QStringLiteral("Library"), fraWindRose), "optType_1");
    optType_0 = Named(new QRadioButton(QStringLiteral("User-defined"), fraWindRose), "optType_0");
    cboLibrary = Named(new QComboBox(fraWindRose), "cboLibrary");
    cboLibrary->setMinimumWidth(230);
    cboLibPlot = Named(new QComboBox(fraWindRose), "cboLibPlot");
    cboLibPlot->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmdPlotMedian = Named(new QPushButton(QStringLiteral("Plot "), fraWindRose), "cmdPlotMedian");
    cmdImport = Named(new QPushButton(QStringLiteral("Open..."), fraWindRose), "cmdImport");
    cmdPlotWindRose = Named(new QPushButton(QStringLiteral("Plot Wind Rose Probability"), fraWindRose),
                            "cmdPlotWindRose");
    auto* rose = new QGridLayout(fraWindRose);
    rose->addWidget(optType_1, 0, 0);
    rose->addWidget(cboLibrary, 0, 1, 1, 2);
    rose->addWidget(cboLibPlot, 1, 1);
    rose->addWidget(cmdPlotMedian, 1, 2);
    rose->addWidget(optType_0, 2, 0);
    rose->addWidget(cmdImport, 2, 2);
    rose->addWidget(cmdPlotWindRose, 3, 1, 1, 2);

    // Data Selection
    fraDataSel = Named(new QGroupBox(QStringLiteral("Data Selection"), this), "fraDataSel");
    lblMaxWS = NamedLabel(QStringLiteral("Max. Wind Speed:"), "lblMaxWS", fraDataSel);
    cboMaxWS = Named(new QComboBox(fraDataSel), "cboMaxWS");
    lblMaxWSUnits = NamedLabel(QStringLiteral("m/s"), "lblMaxWSUnits", fraDataSel);
    lblMonth_0 = NamedLabel(QStringLiteral("Beginning Month:"), "lblMonth_0", fraDataSel);
    cboMonth_0 = Named(new QComboBox(fraDataSel), "cboMonth_0");
    lblMonth_1 = NamedLabel(QStringLiteral("Ending Month:"), "lblMonth_1", fraDataSel);
    cboMonth_1 = Named(new QComboBox(fraDataSel), "cboMonth_1");
    lblFieldDir = NamedLabel(QStringLiteral("Direction to Sensitive Area:"), "lblFieldDir", fraDataSel);
    cboFieldDir = Named(new QComboBox(fraDataSel), "cboFieldDir");
    lblFieldDirUnits = NamedLabel(QStringLiteral("deg"), "lblFieldDirUnits", fraDataSel);
    auto* sel = new QGridLayout(fraDataSel);
    sel->addWidget(lblMaxWS, 0, 0, Qt::AlignRight);
    sel->addWidget(cboMaxWS, 0, 1);
    sel->addWidget(lblMaxWSUnits, 0, 2);
    sel->addWidget(lblMonth_0, 1, 0, Qt::AlignRight);
    sel->addWidget(cboMonth_0, 1, 1);
    sel->addWidget(lblMonth_1, 2, 0, Qt::AlignRight);
    sel->addWidget(cboMonth_1, 2, 1);
    sel->addWidget(lblFieldDir, 3, 0, Qt::AlignRight);
    sel->addWidget(cboFieldDir, 3, 1);
    sel->addWidget(lblFieldDirUnits, 3, 2);
    sel->setColumnStretch(3, 1);

    // Control
    fraControl = Named(new QGroupBox(QStringLiteral("Control"), this), "fraControl");
    lblEvents = NamedLabel(QStringLiteral("Events per Year:"), "lblEvents", fraControl);
    txtEvents = Named(new QLineEdit(fraControl), "txtEvents");
    lblYears = NamedLabel(QStringLiteral("Years:"), "lblYears", fraControl);
    txtYears = Named(new QLineEdit(fraControl), "txtYears");
    for (QLineEdit* t : {txtEvents, txtYears}) t->setMaximumWidth(80);
    WatchTypedNumber(txtEvents, lblEvents);
    WatchTypedNumber(txtYears, lblYears);
    SetNumberType(txtEvents, NumberType::Whole32);
    SetNumberType(txtYears, NumberType::Whole32);
    auto* control = new QGridLayout(fraControl);
    control->addWidget(lblEvents, 0, 0, Qt::AlignRight);
    control->addWidget(txtEvents, 0, 1);
    control->addWidget(lblYears, 1, 0, Qt::AlignRight);
    control->addWidget(txtYears, 1, 1);
    control->setColumnStretch(2, 1);

    // Meteorology
    fraMet = Named(new QGroupBox(QStringLiteral("Meteorology"), this), "fraMet");
    lblMetHead_0 = NamedLabel(QStringLiteral("Temperature"), "lblMetHead_0", fraMet);
    lblMetHead_1 = NamedLabel(QStringLiteral("Relative Humidity"), "lblMetHead_1", fraMet);
    lblMetSource = NamedLabel(QStringLiteral("Current"), "lblMetSource", fraMet);
    lblCurrTemp = NamedLabel(QString(), "lblCurrTemp", fraMet);
    lblCurrRH = NamedLabel(QString(), "lblCurrRH", fraMet);
    optMetSource_1 = Named(new QRadioButton(QStringLiteral("Generated"), fraMet), "optMetSource_1");
    lblGenTemp = NamedLabel(QString(), "lblGenTemp", fraMet);
    lblGenRH = NamedLabel(QString(), "lblGenRH", fraMet);
    optMetSource_2 = Named(new QRadioButton(QStringLiteral("User-defined"), fraMet), "optMetSource_2");
    txtUserTemp = Named(new QLineEdit(fraMet), "txtUserTemp");
    txtUserRH = Named(new QLineEdit(fraMet), "txtUserRH");
    for (QLineEdit* t : {txtUserTemp, txtUserRH}) t->setMaximumWidth(80);
    // Read only when the user's own air is chosen, above tier 1.
    const auto typedAir = [this] { return UD.Tier > 1 && optMetSource_2->isChecked(); };
    WatchTypedNumber(txtUserTemp, QStringLiteral("User-defined Temperature"), typedAir);
    WatchTypedNumber(txtUserRH, QStringLiteral("User-defined Relative Humidity"), typedAir);
    static const char* const unitNames[6] = {"lblMetUnits_0", "lblMetUnits_1", "lblMetUnits_2",
                                             "lblMetUnits_3", "lblMetUnits_4", "lblMetUnits_5"};
    for (int i = 0; i < 6; ++i)
        lblMetUnits[i] = NamedLabel(i < 3 ? QStringLiteral("deg C") : QStringLiteral("%"), unitNames[i], fraMet);
    for (QLabel* l : {lblCurrTemp, lblCurrRH, lblGenTemp, lblGenRH})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* met = new QGridLayout(fraMet);
    met->addWidget(lblMetHead_0, 0, 1, 1, 2, Qt::AlignCenter);
    met->addWidget(lblMetHead_1, 0, 3, 1, 2, Qt::AlignCenter);
    met->addWidget(lblMetSource, 1, 0);
    met->addWidget(lblCurrTemp, 1, 1);
    met->addWidget(lblMetUnits[0], 1, 2);
    met->addWidget(lblCurrRH, 1, 3);
    met->addWidget(lblMetUnits[3], 1, 4);
    met->addWidget(optMetSource_1, 2, 0);
    met->addWidget(lblGenTemp, 2, 1);
    met->addWidget(lblMetUnits[1], 2, 2);
    met->addWidget(lblGenRH, 2, 3);
    met->addWidget(lblMetUnits[4], 2, 4);
    met->addWidget(optMetSource_2, 3, 0);
    met->addWidget(txtUserTemp, 3, 1);
    met->addWidget(lblMetUnits[2], 3, 2);
    met->addWidget(txtUserRH, 3, 3);
    met->addWidget(lblMetUnits[5], 3, 4);

    // Commands
    cmdDeposAssess = AddButton("cmdDeposAssess", QStringLiteral("Deposition Assessment"));
    cmdPlot = AddButton("cmdPlot", QStringLiteral("Plo&t"));
    cmdExport = AddButton("cmdExport", QStringLiteral("&Export"));
    cmdCalc = AddButton("cmdCalc", QStringLiteral("&Calc"));
    cmdOK = AddButton("cmdOK", QStringLiteral("Clos&e"));
    cmdExams = AddButton("cmdExams", QStringLiteral("E&XAMS"));
    cmdExams->setVisible(false);
    for (QPushButton* b : {cmdPlotMedian, cmdImport, cmdPlotWindRose}) b->setAutoDefault(false);
    cmdCalc->setDefault(true);

    Timer1 = Named(new QTimer(this), "Timer1");

    auto* left = new QVBoxLayout;
    left->addWidget(fraWindRose);
    left->addWidget(fraDataSel);
    auto* right = new QVBoxLayout;
    right->addWidget(fraControl);
    right->addWidget(fraMet);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDeposAssess);
    buttons->addStretch(1);
    for (QPushButton* b : {cmdPlot, cmdExport, cmdCalc, cmdOK}) buttons->addWidget(b);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);

    connect(cboLibrary, &QComboBox::currentIndexChanged, this, [this] { cboLibrary_Click(); });
    connect(cboMonth_0, &QComboBox::currentIndexChanged, this, [this] { cboMonth_Click(0); });
    connect(cboMonth_1, &QComboBox::currentIndexChanged, this, [this] { cboMonth_Click(1); });
    connect(cboFieldDir, &QComboBox::currentIndexChanged, this, [this] { cboFieldDir_Click(); });
    connect(cboMaxWS, &QComboBox::currentIndexChanged, this, [this] { cboMaxWS_Click(); });
    connect(optType_0, &QRadioButton::toggled, this, [this](bool on) { if (on) optType_Click(0); });
    connect(optType_1, &QRadioButton::toggled, this, [this](bool on) { if (on) optType_Click(1); });
    connect(optMetSource_1, &QRadioButton::toggled, this, [this](bool on) { if (on) optMetSource_Click(1); });
    connect(optMetSource_2, &QRadioButton::toggled, this, [this](bool on) { if (on) optMetSource_Click(2); });
    connect(txtUserTemp, &QLineEdit::textChanged, this, [this] { AirChanged(); });
    connect(txtUserRH, &QLineEdit::textChanged, this, [this] { AirChanged(); });
    connect(txtEvents, &QLineEdit::textChanged, this, [this] { RunControlChanged(); });
    connect(txtYears, &QLineEdit::textChanged, this, [this] { RunControlChanged(); });
    connect(cmdImport, &QPushButton::clicked, this, &frmTBMultiApp::cmdImport_Click);
    connect(cmdPlotMedian, &QPushButton::clicked, this, &frmTBMultiApp::cmdPlotMedian_Click);
    connect(cmdPlotWindRose, &QPushButton::clicked, this, &frmTBMultiApp::cmdPlotWindRose_Click);
    connect(cmdPlot, &QPushButton::clicked, this, &frmTBMultiApp::cmdPlot_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmTBMultiApp::cmdExport_Click);
    connect(cmdCalc, &QPushButton::clicked, this, &ToolboxWindow::cmdCalc_Click);
    connect(cmdDeposAssess, &QPushButton::clicked, this, &frmTBMultiApp::cmdDeposAssess_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmTBMultiApp::Close_Click);
    connect(cmdExams, &QPushButton::clicked, this, &frmTBMultiApp::cmdExams_Click);
    connect(Timer1, &QTimer::timeout, this, &frmTBMultiApp::Timer1_Timer);
}

void frmTBMultiApp::Form_Load() {
    adjustSize();
    CenterForm(this);
    eventsEnabled = 0;
    recalcNeeded = -1;
    m_speedsRun = 0;
    m_locationMaxSpeed = 0;

    QStringList names;
    QString damaged;
    {
        Database db;
        QString problem;
        const bool opened = OpenMAALibrary(db);
        if (opened && !ReadWindRoseNames(db, names, &problem, &damaged)) ShowMAALibraryError(problem);
        if (!opened || !problem.isEmpty()) {
            UpdateControlStates();
            return;
        }
    }
    // The other locations serve; only the rows that cannot be named are lost.
    if (!damaged.isEmpty()) MsgBox(damaged, MsgButtons::OK, MsgIcon::Exclamation);
    cboLibrary->addItems(names);
    if (!names.isEmpty()) cboLibrary->setCurrentIndex(0);

    cboLibPlot->addItems({QStringLiteral("Median Temperature"), QStringLiteral("Median Relative Humidity"),
                          QStringLiteral("Median Wind Speed"), QStringLiteral("Dominant Wind Direction")});
    cboLibPlot->setCurrentIndex(0);
    for (QComboBox* c : {cboMonth_0, cboMonth_1}) c->addItems(kMonths);
    cboMonth_0->setCurrentIndex(0);
    cboMonth_1->setCurrentIndex(11);
    cboFieldDir->addItem(QStringLiteral("None"), 0);
    for (int deg = 10; deg <= 360; deg += 10) cboFieldDir->addItem(QString::number(deg), deg);
    cboFieldDir->setCurrentIndex(0);
    txtEvents->setText(QStringLiteral("1"));
    txtYears->setText(QStringLiteral("1"));
    // The lists now hold their entries: the frames, and so the window, take
    // the room the longest of them needs before the window first shows.
    for (QWidget* frame : {fraWindRose, fraDataSel, fraControl, fraMet}) frame->updateGeometry();

    eventsEnabled = -1;
    optMetSource_1->setChecked(true);
    eventsEnabled = 0;

    txtUserTemp->setText(GeneralNumber(UD.Meteorology.Temperature));
    txtUserRH->setText(GeneralNumber(UD.Meteorology.Humidity));

    eventsEnabled = -1;
    // The shipped library holds no location yet: the user's own wind file
    // is then the only wind data there is.
    if (names.isEmpty())
        optType_0->setChecked(true);
    else
        optType_1->setChecked(true);
    UpdateControlStates();
}

// ---------------------------------------------------------------------------
// Activation, enabling and closing

void frmTBMultiApp::Form_Activate() {
    lblCurrTemp->setText(FormatValue(UD.Meteorology.Temperature));
    lblCurrRH->setText(FormatValue(UD.Meteorology.Humidity));
    // Under a run the selections stay as the run took them.
    if (m_running) return;
    UpdateControlStates();
    const int before = cboMaxWS->currentIndex();
    FillMaxWindSpeedList();
    if (cboMaxWS->currentIndex() != before) {
        if (optType_0->isChecked())
            recalcNeeded = -1;
        else
            GenerateWindDistribution();
    }
    m_inputCheckDue = UD.Tier > 1 && RD.Valid != -1 ? -1 : 0;
}

void frmTBMultiApp::UpdateControlStates() {
    const bool idle = !m_running;
    const bool user = optType_0->isChecked();
    const bool tier1 = UD.Tier == 1;

    optType_1->setEnabled(idle && cboLibrary->count() > 0);
    optType_0->setEnabled(idle);
    for (QWidget* w : {static_cast<QWidget*>(cboLibrary), static_cast<QWidget*>(cboLibPlot),
                       static_cast<QWidget*>(cboMonth_0), static_cast<QWidget*>(cboMonth_1)})
        w->setEnabled(idle && !user);
    lblMonth_0->setEnabled(!user);
    lblMonth_1->setEnabled(!user);
    cmdImport->setEnabled(idle && user);
    cboMaxWS->setEnabled(idle);

    const bool direction = UD.Tier == 3;
    lblFieldDir->setEnabled(direction);
    lblFieldDirUnits->setEnabled(direction);
    cboFieldDir->setEnabled(direction && idle);

    txtEvents->setEnabled(idle);
    txtYears->setEnabled(idle);

    fraMet->setEnabled(!tier1);
    for (QWidget* w : {static_cast<QWidget*>(lblMetSource), static_cast<QWidget*>(lblCurrTemp),
                       static_cast<QWidget*>(lblCurrRH), static_cast<QWidget*>(lblMetUnits[0]),
                       static_cast<QWidget*>(lblMetUnits[3]), static_cast<QWidget*>(optMetSource_2),
                       static_cast<QWidget*>(txtUserTemp), static_cast<QWidget*>(txtUserRH),
                       static_cast<QWidget*>(lblMetUnits[2]), static_cast<QWidget*>(lblMetUnits[5])})
        w->setVisible(!tier1);
    optMetSource_1->setEnabled(idle && !tier1);
    optMetSource_2->setEnabled(idle);
    txtUserTemp->setEnabled(idle && optMetSource_2->isChecked());
    txtUserRH->setEnabled(idle && optMetSource_2->isChecked());

    for (QPushButton* b : {cmdCalc, cmdExport, cmdDeposAssess, cmdExams}) b->setEnabled(idle);
    cmdPlot->setEnabled(idle);
    cmdPlotWindRose->setEnabled(idle);
    cmdPlotMedian->setEnabled(idle && !user);
}

void frmTBMultiApp::Close_Click() {
    if (m_running) {
        // The run stops first; the window goes once its loop has ended.
        AppState.CalcContinue = 0;
        if (m_afterRun == AfterRun::Nothing) m_afterRun = AfterRun::Hide;
        return;
    }
    cmdOK_Click();
    // Hidden, the tool starts its speeds again when next calculated.
    if (isHidden()) OutdateAnswers();
}

QString frmTBMultiApp::SourceState() const {
    // The speeds are model runs of the scenario: once it has changed (an
    // edit, a file opened, a run's adjustments) they are run again.
    const EngineImage image = ToEngineImage(UsersScenario());
    return QString::fromLatin1(QCryptographicHash::hash(image.bytes, QCryptographicHash::Sha1).toHex());
}

void frmTBMultiApp::ClearComputed() { m_speedsRun = 0; }

void frmTBMultiApp::closeEvent(QCloseEvent* e) {
    if (m_running) {
        AppState.CalcContinue = 0;
        m_afterRun = AfterRun::Unload;
        e->ignore();
        return;
    }
    ToolboxWindow::closeEvent(e);
}

// ---------------------------------------------------------------------------
// Wind data

QString frmTBMultiApp::GetLocationName() const {
    if (optType_0->isChecked()) return {};
    return optType_1->isChecked() ? cboLibrary->currentText() : QString();
}

QString frmTBMultiApp::WindRoseNote() const {
    if (!optType_1->isChecked() || cboFieldDir->currentIndex() < 0 || cboFieldDir->currentData().toInt() != 0)
        return {};
    return QStringLiteral("Direction None: all winds taken as blowing towards the area");
}

void frmTBMultiApp::ShowGeneratedAir(const QString& temperature, const QString& humidity) {
    lblGenTemp->setText(temperature);
    lblGenRH->setText(humidity);
}

void frmTBMultiApp::LoadWindRoseRecord() {
    BusyPointer busy(this);
    WindRoseRecord record;
    QString problem;
    WindRoseRead read = WindRoseRead::Missing;
    {
        Database db;
        if (!OpenMAALibrary(db)) return;
        read = ReadWindRoseRecord(db, cboLibrary->currentText(), record, problem);
    }
    if (read != WindRoseRead::Found) {
        if (read == WindRoseRead::Damaged) MsgBox(problem, MsgButtons::OK, MsgIcon::Exclamation);
        ClearWindRoseRecord();
        return;
    }
    m_location = record;
    m_locationLoaded = true;
    m_locationMaxSpeed = record.MaxSpeed;
    FillMaxWindSpeedList();
    GenerateWindDistribution();
}

void frmTBMultiApp::ClearWindRoseRecord() {
    m_locationMaxSpeed = 0;
    // Without a location there is no wind: nothing of the last one stays.
    m_locationLoaded = false;
    m_windTable.fill(0.0f);
    recalcNeeded = -1;
    FillMaxWindSpeedList();
    ShowGeneratedAir(QString(), QString());
}

void frmTBMultiApp::FillMaxWindSpeedList(bool selectHighest) {
    const int16_t saved = eventsEnabled;
    eventsEnabled = 0;
    const int limit = MaxWindSpeedLimit(m_locationMaxSpeed, UD.Tier);
    int keep = cboMaxWS->currentIndex();
    if (keep < 0 || selectHighest) keep = limit - kMinMaxWindSpeed;
    cboMaxWS->clear();
    for (int s = kMinMaxWindSpeed; s <= limit; ++s) cboMaxWS->addItem(QString::number(s));
    cboMaxWS->setCurrentIndex(std::min(keep, cboMaxWS->count() - 1));
    eventsEnabled = saved;
}

int frmTBMultiApp::MaxSpeed() const { return cboMaxWS->currentIndex() + kMinMaxWindSpeed; }

void frmTBMultiApp::GenerateWindDistribution() {
    BusyPointer busy(this);
    const int32_t maxSpeed = MaxSpeed();
    int32_t first = cboMonth_0->currentIndex() + 1, last = cboMonth_1->currentIndex() + 1;
    if (last < first) std::swap(first, last);
    if (cboFieldDir->currentIndex() < 0) return;
    const int32_t direction = cboFieldDir->currentData().toInt();
    recalcNeeded = -1;
    if (!m_locationLoaded) {
        m_windTable.fill(0.0f);
        ShowGeneratedAir(QString(), QString());
        return;
    }
    const GeneratedAir air = GenerateWindTable(direction, m_location, maxSpeed, first, last, m_windTable);
    ShowGeneratedAir(FormatValue(air.Temperature), FormatValue(air.Humidity));
}

void frmTBMultiApp::ImportUserWindFile() {
    QString path;
    if (!FileDialog(FileMode::Open, FileKind::Text, path)) return;
    UserWindData data;
    QString error;
    UserWindRead read;
    {
        BusyPointer busy(this);
        read = ReadUserWindFile(path, data, error);
    }
    switch (read) {
    case UserWindRead::OpenFailed:
        MsgBox(QStringLiteral("Error opening file: ") + path + QStringLiteral("\r\n") + error, MsgButtons::OK,
               MsgIcon::Critical);
        return;
    case UserWindRead::ReadFailed:
        MsgBox(QStringLiteral("Error reading file: ") + path + QStringLiteral("\r\n") + error, MsgButtons::OK,
               MsgIcon::Critical);
        return;
    case UserWindRead::Ok:
        break;
    }
    m_windTable = data.Table;
    m_locationMaxSpeed = data.MaxSpeed;
    m_userFileRead = true;
    m_speedsRun = 0;
    // The file's table is sampled up to its own highest speed, not to
    // whatever the list showed before it was read.
    FillMaxWindSpeedList(true);
    ShowGeneratedAir(FormatValue(data.Temperature), FormatValue(data.Humidity));
}

// ---------------------------------------------------------------------------
// Handlers of the selections

void frmTBMultiApp::cboLibrary_Click() {
    if (eventsEnabled == -1) LoadWindRoseRecord();
}

void frmTBMultiApp::cboMonth_Click(int index) {
    if (eventsEnabled != -1) return;
    QComboBox* clicked = index == 0 ? cboMonth_0 : cboMonth_1;
    QComboBox* other = index == 0 ? cboMonth_1 : cboMonth_0;
    if (cboMonth_0->currentIndex() > cboMonth_1->currentIndex()) {
        eventsEnabled = 0;
        other->setCurrentIndex(clicked->currentIndex());
        eventsEnabled = -1;
    }
    GenerateWindDistribution();
}

void frmTBMultiApp::cboFieldDir_Click() {
    if (eventsEnabled == -1 && !optType_0->isChecked()) GenerateWindDistribution();
}

void frmTBMultiApp::cboMaxWS_Click() {
    if (eventsEnabled != -1) return;
    // A user's table is not regenerated, but the speeds sampled changed.
    if (optType_0->isChecked())
        recalcNeeded = -1;
    else
        GenerateWindDistribution();
}

void frmTBMultiApp::optType_Click(int index) {
    UpdateControlStates();
    if (eventsEnabled != -1) return;
    m_userFileRead = false;
    if (index == 0) {
        ShowGeneratedAir(QString(), QString());
        m_locationMaxSpeed = kWindSpeeds;
        FillMaxWindSpeedList();
    } else {
        LoadWindRoseRecord();
    }
}

void frmTBMultiApp::optMetSource_Click(int) {
    UpdateControlStates();
    if (eventsEnabled != -1) return;
    recalcNeeded = -1;
    m_speedsRun = 0;
}

void frmTBMultiApp::AirChanged() {
    if (eventsEnabled != -1) return;
    recalcNeeded = -1;
    m_speedsRun = 0;
}

void frmTBMultiApp::RunControlChanged() {
    if (eventsEnabled == -1) recalcNeeded = -1;
}

void frmTBMultiApp::cmdImport_Click() {
    recalcNeeded = -1;
    ImportUserWindFile();
}

// ---------------------------------------------------------------------------
// The calculation

bool frmTBMultiApp::KeepGoing() {
    DoEvents();
    return AppState.CalcContinue == -1;
}

frmTBMAACalc* frmTBMultiApp::ProgressWindow() const { return m_calc.data(); }

void frmTBMultiApp::Timer1_Timer() {
    if (!m_calc) return;
    m_calc->SetStatus(1,
                      QStringLiteral("Elapsed Time: ") + ElapsedClock(StartTime.secsTo(QDateTime::currentDateTime())));
}

SamplingInputs frmTBMultiApp::RunInputs() const {
    const int16_t tier = UD.Tier;
    // At tier 1 only the generated values are on show.
    const bool typedAir = tier > 1 && optMetSource_2->isChecked();
    SamplingInputs in;
    in.Tier = tier;
    in.Temperature = static_cast<float>(LeadingNumber(typedAir ? txtUserTemp->text() : lblGenTemp->text()));
    in.Humidity = static_cast<float>(LeadingNumber(typedAir ? txtUserRH->text() : lblGenRH->text()));
    in.Events = WholeNumber(txtEvents->text());
    in.Years = WholeNumber(txtYears->text());
    in.MaxSpeed = MaxSpeed();
    return in;
}

void frmTBMultiApp::CalcMultipleApplication() {
    if (m_running) return;
    if (optType_0->isChecked() && !m_userFileRead) {
        MsgBox(QStringLiteral("There are no user-defined wind data yet. Open a wind file first."), MsgButtons::OK,
               MsgIcon::Exclamation);
        return;
    }
    const int n = MaxSpeed();
    const int16_t tier = UD.Tier;
    const SamplingInputs in = RunInputs();
    // The engine samples the user's own material (see below), whatever
    // scenario it was handed last, and says which runs it lacks for it.
    const SamplingRuns lacking = HandSamplingScenario(UsersScenario(), in, m_windTable);
    // Only tier 3 runs the speeds itself; below it the sampling does, with
    // the runs at an angle. Speeds the engine lacks beyond those the window
    // runs are made by the sampling too.
    const int speeds = tier == 3 ? std::max(0, n - m_speedsRun) : 0;
    const int samplingRuns = lacking.Angles + std::max(0, lacking.Speeds - speeds);
    if (tier == 3 && speeds + samplingRuns > 0 &&
        MsgBox(QStringLiteral("To complete the toolbox calculations will require ") +
                   QString::number(speeds + samplingRuns) + QStringLiteral(" TOLMEX runs. Continue?"),
               MsgButtons::OKCancel, MsgIcon::Exclamation) != MsgResult::OK)
        return;

    m_running = true;
    m_afterRun = AfterRun::Nothing;
    // The tool runs the model on the user's own material, also when a
    // regression run has put its stand-in values in the scenario since the
    // window opened; they are put back for the regression's results after.
    const UsersMaterialInPlace own;
    UpdateControlStates();
    m_calc = new frmTBMAACalc(this);
    m_calc->show();
    CenterForm(m_calc);
    m_calc->SetStatus(0, QString());
    m_calc->SetStatus(1, QString());
    m_calc->setCursor(Qt::WaitCursor);
    AppState.CalcContinue = -1;
    AppState.Calculating = -1;
    m_calc->SetStatus(0, QStringLiteral("Starting calculations..."));
    MessageList& list = m_calc->Messages();
    m_progress = {};
    m_progress.runs = speeds + samplingRuns;

    if (tier > 1 && m_inputCheckDue == -1) {
        if (CheckInputData(list) != -1) return FinishRun(false);
        m_inputCheckDue = 0;
    }

    StartTime = QDateTime::currentDateTime();
    Timer1->start(1000);
    if (m_calc) m_calc->DrawProgress(0, 1);
    if (!KeepGoing()) return FinishRun(false);
    list.AddLine(StartTime.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + QStringLiteral(" Calculations starting"));

    const CalcMessage check = CheckSampling(in, m_windTable);
    if (check.Status >= 1) {
        ReportSamplingError(check, list);
        return FinishRun(false);
    }

    // Stopped part way, the engine drops the runs it started ahead.
    auto stop = [this] {
        if (Engine().tqstop) Engine().tqstop();
        FinishRun(false);
    };
    if (tier == 3) {
        bool stopped = false;
        RunSpeeds(n, stopped);
        if (stopped) return stop();
    }
    if (!RunSamplingRuns(samplingRuns)) return stop();

    if (m_calc) {
        m_calc->SetStatus(0, QStringLiteral("Completing calculations..."));
        m_calc->DrawProgress(1, 1);
    }
    if (!KeepGoing()) return FinishRun(false);
    SampleApplicationEvents(m_results);
    FinishRun(true);
}

void frmTBMultiApp::DrawRunProgress() {
    if (m_calc) m_calc->DrawProgress(m_progress.done, double(m_progress.runs) * std::max(m_progress.perRun, 1));
}

void frmTBMultiApp::RunSpeeds(int n, bool& stopped) {
    stopped = true;
    MessageList& list = m_calc->Messages();
    // One message block for the whole run: the engine keeps its slot.
    CalcMessage msg;
    AnsweredWarnings answered;
    int32_t units = Prefs.Units;
    for (int d = m_speedsRun + 1; d <= n; ++d) {
        list.AddLine(CalcTimeStamp() + QStringLiteral(" Wind Speed %1 of %2").arg(d).arg(n));
        if (!KeepGoing()) return;
        {
            EngineImage image = ToEngineImage(UD);
            int32_t speed = d;
            Engine().tqinit(image.data(), &speed);
            TakeEngineChanges(image, UD);
        }
        for (int call = 0;; ++call) {
            if (!KeepGoing() || call >= kMaxSpeedRunMessages) return;
            Engine().tqread(&units, &msg.Status, &msg.Slot, &msg.ValueKind, msg.Limits.data(), msg.textBuffer(),
                            &msg.TextLength);
            const int16_t r = HandleMultiAppStatus(msg, list, answered);
            if (r == -1) return;
            if (r == 1) break;
        }

        int32_t count = 0;
        std::array<float, kMaxSpeedRunClasses> diameters{}, work{};
        Engine().tqlims(&count, diameters.data(), work.data());
        count = std::clamp<int32_t>(count, 0, kMaxSpeedRunClasses);
        // Every run counts as many classes as the first speed's.
        if (m_progress.perRun == 0) m_progress.perRun = count;
        for (int c = 1; c <= count; ++c) {
            if (m_calc)
                m_calc->SetStatus(0, QStringLiteral("Initial Drop Size: ") + FormatValue(diameters[c - 1]) +
                                         QStringLiteral(" µm"));
            if (!KeepGoing()) return;
            int32_t number = c;
            Engine().tqdrop(&number);
            m_progress.done += 1;
            DrawRunProgress();
        }
        if (!KeepGoing()) return;
        int32_t code = 9, unusedCount = 0;
        float unused1 = 0, unused2 = 0;
        Engine().tqends(&code, &unusedCount, &unused1, &unused2);
        if (d > m_speedsRun) m_speedsRun = static_cast<int16_t>(d);
    }
    stopped = false;
}

bool frmTBMultiApp::RunSamplingRuns(int planned) {
    // Counted as a speed's classes each, so that the progress moves on
    // evenly from the speeds into these runs.
    const double perRun = std::max(m_progress.perRun, 1);
    int kept = 0, total = planned;
    if (total > 0 && m_calc)
        m_calc->Messages().AddLine(CalcTimeStamp() + QStringLiteral(" Sampling Runs: %1").arg(total));
    for (int calls = 0; calls <= kMaxSamplingRuns; ++calls) {
        if (m_calc && total > kept)
            m_calc->SetStatus(0, QStringLiteral("Sampling Run %1 of %2").arg(kept + 1).arg(total));
        if (!KeepGoing()) return false;
        const SamplingStep step = KeepNextSamplingRun();
        if (step.Kept) {
            ++kept;
            m_progress.done += perRun;
        }
        // -1: a run cannot be made, and the sampling then gives nothing.
        if (step.Remaining <= 0) return true;
        // The engine's count holds, should it differ from the plan.
        total = kept + step.Remaining;
        m_progress.runs = static_cast<int>(std::lround(m_progress.done / perRun)) + step.Remaining;
        DrawRunProgress();
    }
    return true;
}

void frmTBMultiApp::FinishRun(bool sampled) {
    AppState.Calculating = 0;
    Timer1->stop();
    if (m_calc) {
        m_calc->unsetCursor();
        m_calc->Unload();
    }
    if (sampled) recalcNeeded = 0;
    m_running = false;
    UpdateControlStates();

    const AfterRun after = m_afterRun;
    m_afterRun = AfterRun::Nothing;
    if (after == AfterRun::Unload) {
        close();
        return;
    }
    if (after == AfterRun::Hide) Close_Click();
}

// ---------------------------------------------------------------------------
// Plots, export, hand-off and the EXAMS file

void frmTBMultiApp::SetMultiAppPlotData() {
    // The sampled depositions are of the user's material (see the Calc).
    const float f = DepUnitsFactor(UsersScenario());
    ToolboxPlotData.Redim(2, m_results.SampleCount, true);
    ToolboxPlotData.NPts[0] = static_cast<int16_t>(m_results.SampleCount);
    for (int i = 0; i < m_results.SampleCount; ++i) {
        ToolboxPlotData.XAt(i) = ToUserUnits(m_results.SampleX[static_cast<size_t>(i)], 2);
        ToolboxPlotData.YAt(i, 0) = f * m_results.Controlled(i);
        ToolboxPlotData.YAt(i, 1) = f * m_results.Maximum(i);
    }
}

void frmTBMultiApp::SetWindRosePlotData() {
    const WindRoseCurves c = WindRosePercentiles(m_windTable);
    ToolboxPlotData.Redim(5, kWindDirections + 1, true);
    ToolboxPlotData.NPts[0] = static_cast<int16_t>(c.Count);
    for (int i = 0; i < c.Count; ++i) {
        ToolboxPlotData.XAt(i) = c.X[static_cast<size_t>(i)];
        // The 10th percentile is the last series, the 90th the first.
        for (int k = 0; k < 5; ++k)
            ToolboxPlotData.YAt(i, 4 - k) = ToUserUnits(c.Y[static_cast<size_t>(k)][static_cast<size_t>(i)], 6);
    }
}

void frmTBMultiApp::SetMonthlyPlotData(int entry) {
    const int series = entry == 3 ? 1 : 3;
    ToolboxPlotData.Redim(static_cast<int16_t>(series), kWindMonths, true);
    ToolboxPlotData.NPts[0] = kWindMonths;
    for (int m = 0; m < kWindMonths; ++m) {
        ToolboxPlotData.XAt(m) = static_cast<float>(m + 1);
        if (entry == 3) {
            ToolboxPlotData.YAt(m, 0) = m_location.WD[static_cast<size_t>(m)];
            continue;
        }
        for (int p = 0; p < 3; ++p) {
            const float v = m_location.Percentile(m, p, entry);
            ToolboxPlotData.YAt(m, p) = entry == 0 ? ToUserUnits(v, 8) : entry == 2 ? ToUserUnits(v, 6) : v;
        }
    }
}

void frmTBMultiApp::cmdPlot_Click() {
    ToolboxPlot(MakePlotCode(kMultiAppPlot), {QStringLiteral("Controlled Sample"), QStringLiteral("Maximum Deposition")},
                [this] { SetMultiAppPlotData(); });
}

// The wind data need no calculation: no gate.
void frmTBMultiApp::cmdPlotWindRose_Click() {
    ShowPlot(MakePlotCode(kWindRosePlot),
             {QStringLiteral("90th Percentile"), QStringLiteral("70th Percentile"), QStringLiteral("50th Percentile"),
              QStringLiteral("30th Percentile"), QStringLiteral("10th Percentile")},
             [this] { SetWindRosePlotData(); }, QStringLiteral("cmdPlotWindRose"));
}

void frmTBMultiApp::cmdPlotMedian_Click() {
    const int entry = std::max(0, cboLibPlot->currentIndex());
    const QStringList percentiles{QStringLiteral("25 Percent"), QStringLiteral("50 Percent"),
                                  QStringLiteral("75 Percent")};
    ShowPlot(MakePlotCode(kMonthlyPlots[entry]),
             entry == 3 ? QStringList{QStringLiteral("Dominant Wind Direction")} : percentiles,
             [this, entry] { SetMonthlyPlotData(entry); }, QStringLiteral("cmdPlotMedian"));
}

void frmTBMultiApp::cmdExport_Click() {
    ToolboxExport(MakePlotCode(kMultiAppPlot), [this] { SetMultiAppPlotData(); });
}

void frmTBMultiApp::cmdDeposAssess_Click() {
    HandOffDeposition([this] {
        return CurveView{m_results.AssessCount, m_results.AssessX.data(), m_results.AssessY.data()};
    });
}

void frmTBMultiApp::cmdExams_Click() {
    if (Gate()) WriteMultiAppExamsFile();
}

void frmTBMultiApp::WriteMultiAppExamsFile() {
    QString path;
    if (!FileDialog(FileMode::Save, FileKind::Text, path)) return;
    MultiAppExamsInputs in;
    in.FirstMonth = cboMonth_0->currentIndex() + 1;
    in.LastMonth = cboMonth_1->currentIndex() + 1;
    in.MaxSpeed = MaxSpeed();
    in.Events = txtEvents->text();
    in.Years = txtYears->text();
    QString text = MultiAppExamsHeader(UD, RunID(), in);
    const ExamsEvent positions = FetchExamsEvent(1);
    text += ExamsPositions(positions.Count, positions.Y.data());
    for (int32_t k = 1; k <= m_results.EventCount; ++k) {
        const ExamsEvent e = FetchExamsEvent(k);
        text += ExamsEventBlock(k, e.Value, e.Count, e.Dep.data());
    }
    QString error;
    if (WriteFileAtomically(path, ToCp1252(text), &error) != FileWrite::Ok)
        MsgBox(QStringLiteral("Error writing file: ") + path + QLatin1Char('\r') + error, MsgButtons::OK,
               MsgIcon::Critical);
}

// ---------------------------------------------------------------------------
// The launcher

void frmTBMultiApp::ShowForResults(QWidget* opener) {
    frmTBMultiApp* w = ToolInstance<frmTBMultiApp>::Load(opener);
    w->show();
    w->raise();
    w->activateWindow();
}

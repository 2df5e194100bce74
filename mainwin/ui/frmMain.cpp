// The main window: construction and the model tab.
#include "mainwin/ui/frmMain.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/platform/AppState.h"
#include "core/scenario/FileCommands.h"
#include "core/text/Format.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/Cp1252Input.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TypedNumbers.h"
#include "core/platform/Twips.h"
#include "mainwin/ScenarioFields.h"
#include "mainwin/ui/RegressionTabs.h"
#include "mainwin/ui/frmCalc.h"
#include "core/draw/Fonts.h"
#include "core/ui/NamedControls.h"

namespace {

// Sets the guard flag for the life of the object and restores what it held.
class EventsOff {
public:
    explicit EventsOff(bool& flag) : m_flag(flag), m_saved(flag) { m_flag = false; }
    ~EventsOff() { m_flag = m_saved; }
    EventsOff(const EventsOff&) = delete;
    EventsOff& operator=(const EventsOff&) = delete;

private:
    bool& m_flag;
    bool m_saved;
};

QLabel* Caption(const QString& text) { return new QLabel(text); }

QLineEdit* NumberBox(const char* name) {
    auto* box = Named(new QLineEdit, name);
    box->setMinimumWidth(64);
    box->setMaximumWidth(96);
    return box;
}

// A summary beside an editor button: filled by the code, wrapped when long.
QLabel* Summary(const char* name) {
    auto* label = Named(new QLabel, name);
    label->setWordWrap(true);
    label->setMinimumWidth(110);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

QGroupBox* Frame(const char* name, const QString& caption) { return Named(new QGroupBox(caption), name); }

QString Shown(double held, int16_t kind) { return FormatValue(ToUserUnits(held, kind)); }

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(AppTitle());

    auto* central = new QWidget;
    auto* outer = new QVBoxLayout(central);
    auto* Label2 = Named(new QLabel(tr("Choose TOLMEX or empirical deposition equation by selecting appropriate tab below")),
                         "Label2");
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    outer->addWidget(Label2);

    SSTab1 = Named(new QTabWidget, "SSTab1");
    SSTab1->addTab(BuildModelTab(), tr("TOLMEX 8.26"));
    const char* const pageNames[] = {"SSTab1_1", "SSTab1_2"};
    const QString captions[] = {tr("Established Deposition Dataset"), tr("Custom Deposition Dataset")};
    for (int i = 0; i < 2; ++i) {
        m_regressionTabs[i] = Named(new QWidget, pageNames[i]);
        SSTab1->addTab(m_regressionTabs[i], captions[i]);
    }
    // The window is designed with the first regression tab current.
    SSTab1->setCurrentIndex(1);
    outer->addWidget(SSTab1, 1);
    setCentralWidget(central);

    BuildMenus();
    ConnectModelTab();
    BuildViewerCommands();
    m_regression = new RegressionTabs(m_regressionTabs[0], m_regressionTabs[1], this);
    m_empiricalRun = [this] { m_regression->RunEmpirical(); };
    // A run may change the material and the swath width shown here.
    connect(m_regression, &RegressionTabs::runCompleted, this, [this] {
        DataToForm();
        UpdateCommandStates();
    });
    // The file commands and the changed mark show their caption here.
    s_captionOwner = this;
    SetCaptionHandler([this](const QString& caption) { setWindowTitle(caption); });
    // Every run and save of the scenario, whoever starts it, takes what this
    // tab shows.
    SetScenarioPrecheck([this] { return ModelNumbersOk(); });
    Form_Load();
}

frmMain* frmMain::s_captionOwner = nullptr;

frmMain::~frmMain() {
    if (s_captionOwner == this) {
        SetCaptionHandler(nullptr);
        SetScenarioPrecheck(nullptr);
        s_captionOwner = nullptr;
    }
}

QWidget* frmMain::regressionTab(int index) const {
    return index == 1 || index == 2 ? m_regressionTabs[index - 1] : nullptr;
}

// ---------------------------------------------------------------------------
// Building the model tab

QWidget* frmMain::BuildModelTab() {
    auto* page = Named(new QWidget, "SSTab1_0");
    auto* grid = new QGridLayout(page);

    grid->addWidget(BuildTitleFrame(), 0, 0, 1, 3);

    auto* left = new QVBoxLayout;
    left->addWidget(BuildMethodFrame());
    left->addWidget(BuildTechniqueFrame());
    auto* middle = new QVBoxLayout;
    middle->addWidget(BuildMeteorologyFrame());
    middle->addWidget(BuildSprayFrame());
    middle->addWidget(BuildStabilityFrame());
    auto* right = new QVBoxLayout;
    right->addWidget(BuildSurfaceFrame());
    right->addWidget(BuildTransportFrame());
    grid->addLayout(left, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addLayout(right, 1, 2);

    grid->addWidget(BuildSwathFrame(), 2, 0, 1, 2);
    grid->addWidget(BuildAdvancedFrame(), 2, 2);

    auto* disclaimer = Named(
        new QLabel(tr("*Disclaimer: Tolmex 8.26 has a known bug associated with the conversion from volume to "
                      "mass. To avoid errors, units preferences should be set to Fraction of Applied.")),
        "lblDisclaimer");
    disclaimer->setWordWrap(true);
    grid->addWidget(disclaimer, 3, 0, 1, 2);
    auto* lblLogo = Named(new QLabel(QStringLiteral("TOLMEX")), "lblLogo");
    lblLogo->setFont(NamedFont(QStringLiteral("Times New Roman"), 24, true));
    lblLogo->setAlignment(Qt::AlignCenter);
    grid->addWidget(lblLogo, 3, 2);

    grid->setRowStretch(1, 1);
    for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
    return page;
}

QGroupBox* frmMain::BuildTitleFrame() {
    auto* frame = Frame("fraRunTitle", tr("Title"));
    auto* row = new QHBoxLayout(frame);
    txtRunTitle = Named(new QLineEdit(QStringLiteral("Untitled")), "txtRunTitle");
    txtRunTitle->setValidator(new Cp1252Validator(txtRunTitle));
    QFont f = txtRunTitle->font();
    f.setPointSizeF(9.75);
    txtRunTitle->setFont(f);
    row->addWidget(txtRunTitle);
    return frame;
}

QGroupBox* frmMain::BuildMethodFrame() {
    auto* frame = Frame("fraAircraft", tr("Application Method"));
    auto* g = new QGridLayout(frame);
    cboApplicationMethod = Named(new QComboBox, "cboApplicationMethod");
    g->addWidget(Caption(tr("Method:")), 0, 0);
    g->addWidget(cboApplicationMethod, 0, 1, 1, 2);

    // The aircraft button and the ground nozzle type share one place.
    cmdEditAc = NewButton(tr("Aircraft"), "cmdEditAc");
    lblACDesc = Summary("lblACDesc");
    g->addWidget(cmdEditAc, 1, 0);
    g->addWidget(lblACDesc, 1, 1, 1, 2);
    lblNozzleType = Named(new QLabel(tr("Nozzle Type:")), "lblNozzleType");
    cboNozzleType = Named(new QComboBox, "cboNozzleType");
    g->addWidget(lblNozzleType, 2, 0);
    g->addWidget(cboNozzleType, 2, 1, 1, 2);

    lblBoomPressure = Named(new QLabel(tr("Boom Pressure:")), "lblBoomPressure");
    txtBoomPressure = NumberBox("txtBoomPressure");
    lblBoomPressureUnits = Named(new QLabel, "lblBoomPressureUnits");
    WatchTypedNumber(txtBoomPressure, lblBoomPressure);
    g->addWidget(lblBoomPressure, 3, 0);
    g->addWidget(txtBoomPressure, 3, 1);
    g->addWidget(lblBoomPressureUnits, 3, 2);

    txtReleaseHeight = NumberBox("txtReleaseHeight");
    lblRelHeightUnits = Named(new QLabel, "lblRelHeightUnits");
    g->addWidget(NumberCaption(tr("Release Height:"), txtReleaseHeight), 4, 0);
    g->addWidget(txtReleaseHeight, 4, 1);
    g->addWidget(lblRelHeightUnits, 4, 2);

    txtAcFlightLines = NumberBox("txtAcFlightLines");
    cmdEditFlightLines = NewButton(tr("Reps"), "cmdEditFlightLines");
    g->addWidget(NumberCaption(tr("Spray Lines:"), txtAcFlightLines), 5, 0);
    SetNumberType(txtAcFlightLines, NumberType::Whole16);
    g->addWidget(txtAcFlightLines, 5, 1);
    g->addWidget(cmdEditFlightLines, 5, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(6, 1);
    return frame;
}

QGroupBox* frmMain::BuildTechniqueFrame() {
    auto* frame = Frame("Frame3", tr("Application Technique"));
    auto* g = new QGridLayout(frame);
    optAerialApplicationType = new QButtonGroup(this);
    optAerialApplicationType_0 = Named(new QRadioButton(tr("Liquid")), "optAerialApplicationType_0");
    optAerialApplicationType_1 = Named(new QRadioButton(tr("Dry")), "optAerialApplicationType_1");
    optAerialApplicationType->addButton(optAerialApplicationType_0, 0);
    optAerialApplicationType->addButton(optAerialApplicationType_1, 1);

    cmdEditNozzles = NewButton(tr("Nozzles"), "cmdEditNozzles");
    lblNZDesc = Summary("lblNZDesc");
    cmdEditDSD = NewButton(tr("DSD"), "cmdEditDSD");
    lblDSDDesc = Summary("lblDSDDesc");
    cmdDryDeliveryDetails = NewButton(tr("Details"), "cmdDryDeliveryDetails");
    lblDryDesc = Summary("lblDryDesc");

    g->addWidget(optAerialApplicationType_0, 0, 0, 1, 3);
    g->addWidget(cmdEditNozzles, 1, 1);
    g->addWidget(lblNZDesc, 1, 2);
    g->addWidget(cmdEditDSD, 2, 1);
    g->addWidget(lblDSDDesc, 2, 2);
    g->addWidget(optAerialApplicationType_1, 3, 0, 1, 3);
    g->addWidget(cmdDryDeliveryDetails, 4, 1);
    g->addWidget(lblDryDesc, 4, 2);
    g->setColumnMinimumWidth(0, 12);
    g->setColumnStretch(2, 1);
    g->setRowStretch(5, 1);
    m_techniqueButtons = {{cmdEditNozzles, true}, {cmdEditDSD, true}, {cmdDryDeliveryDetails, false}};
    return frame;
}

QGroupBox* frmMain::BuildSwathFrame() {
    auto* frame = Frame("fraSwath", tr("Swath"));
    auto* row = new QHBoxLayout(frame);
    lblSwathWidth = Named(new QLabel(tr("Swath Width:")), "lblSwathWidth");
    txtSwathWidth = NumberBox("txtSwathWidth");
    lblSwathWidthUnits = Named(new QLabel, "lblSwathWidthUnits");
    lblSwathDisp = Named(new QLabel(tr("Swath Displacement:")), "lblSwathDisp");
    txtSwathDisp = NumberBox("txtSwathDisp");
    lblSwathDispUnits = Named(new QLabel, "lblSwathDispUnits");
    WatchTypedNumber(txtSwathWidth, lblSwathWidth);
    WatchTypedNumber(txtSwathDisp, lblSwathDisp);
    lblSwathWidthUnits->setMinimumWidth(24);
    lblSwathDispUnits->setMinimumWidth(24);
    row->addWidget(lblSwathWidth);
    row->addWidget(txtSwathWidth);
    row->addWidget(lblSwathWidthUnits);
    row->addSpacing(16);
    row->addWidget(lblSwathDisp);
    row->addWidget(txtSwathDisp);
    row->addWidget(lblSwathDispUnits);
    row->addStretch(1);

    // The swath types come only from the defaults and the data file: their
    // lists are kept in step with the record but never shown.
    cboSwathWidthType = Named(new QComboBox(frame), "cboSwathWidthType");
    cboSwathDispType = Named(new QComboBox(frame), "cboSwathDispType");
    cboSwathWidthType->hide();
    cboSwathDispType->hide();
    return frame;
}

QGroupBox* frmMain::BuildMeteorologyFrame() {
    auto* frame = Frame("fraMet", tr("Meteorology"));
    auto* g = new QGridLayout(frame);
    cboWindType = Named(new QComboBox, "cboWindType");
    cboWindType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmdWindDetails = NewButton(tr("Details"), "cmdWindDetails");
    g->addWidget(Caption(tr("Wind Type:")), 0, 0);
    g->addWidget(cboWindType, 0, 1);
    g->addWidget(cmdWindDetails, 0, 2);

    txtMetWindSpeed = NumberBox("txtMetWindSpeed");
    lblWindSpeedUnits = Named(new QLabel, "lblWindSpeedUnits");
    g->addWidget(NumberCaption(tr("Wind Speed:"), txtMetWindSpeed), 1, 0);
    g->addWidget(txtMetWindSpeed, 1, 1);
    g->addWidget(lblWindSpeedUnits, 1, 2);

    txtMetWindDir = NumberBox("txtMetWindDir");
    g->addWidget(NumberCaption(tr("Wind Direction:"), txtMetWindDir), 2, 0);
    g->addWidget(txtMetWindDir, 2, 1);
    g->addWidget(Named(new QLabel(tr("deg")), "lblWindDirUnits"), 2, 2);

    txtMetTemperature = NumberBox("txtMetTemperature");
    lblTemperatureUnits = Named(new QLabel, "lblTemperatureUnits");
    g->addWidget(NumberCaption(tr("Temperature:"), txtMetTemperature), 3, 0);
    g->addWidget(txtMetTemperature, 3, 1);
    g->addWidget(lblTemperatureUnits, 3, 2);

    txtMetHumidity = NumberBox("txtMetHumidity");
    g->addWidget(NumberCaption(tr("Rel. Humidity:"), txtMetHumidity), 4, 0);
    g->addWidget(txtMetHumidity, 4, 1);
    g->addWidget(Named(new QLabel(QStringLiteral("%")), "lblHumidityUnits"), 4, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(5, 1);
    return frame;
}

QGroupBox* frmMain::BuildSprayFrame() {
    auto* frame = Frame("fraSpray", tr("Spray Material"));
    auto* row = new QHBoxLayout(frame);
    cmdEditCarrier = NewButton(tr("Material"), "cmdEditCarrier");
    lblSMDesc = Summary("lblSMDesc");
    row->addWidget(cmdEditCarrier);
    row->addWidget(lblSMDesc, 1);
    return frame;
}

QGroupBox* frmMain::BuildStabilityFrame() {
    auto* frame = Frame("Frame2", tr("Atmospheric Stability"));
    auto* row = new QHBoxLayout(frame);
    cmdStability = NewButton(tr("Stability"), "cmdStability");
    lblStabDesc = Summary("lblStabDesc");
    row->addWidget(cmdStability);
    row->addWidget(lblStabDesc, 1);
    return frame;
}

QGroupBox* frmMain::BuildSurfaceFrame() {
    auto* frame = Frame("Frame1", tr("Surface"));
    auto* g = new QGridLayout(frame);
    txtUpslope = NumberBox("txtUpslope");
    g->addWidget(NumberCaption(tr("Upslope Angle:"), txtUpslope), 0, 0);
    g->addWidget(txtUpslope, 0, 1);
    g->addWidget(Named(new QLabel(tr("deg")), "lblUpslopeUnits"), 0, 2);
    txtSideslope = NumberBox("txtSideslope");
    g->addWidget(NumberCaption(tr("Sideslope Angle:"), txtSideslope), 1, 0);
    g->addWidget(txtSideslope, 1, 1);
    g->addWidget(Named(new QLabel(tr("deg")), "lblSideslopeUnits"), 1, 2);

    cmdEditCanopy = NewButton(tr("Canopy"), "cmdEditCanopy");
    lblCANDesc = Summary("lblCANDesc");
    g->addWidget(cmdEditCanopy, 2, 0);
    g->addWidget(lblCANDesc, 2, 1, 1, 2);
    cmdSurfaceDetails = NewButton(tr("Surface Details"), "cmdSurfaceDetails");
    g->addWidget(cmdSurfaceDetails, 3, 0);
    g->setColumnStretch(2, 1);
    g->setRowStretch(4, 1);
    return frame;
}

QGroupBox* frmMain::BuildTransportFrame() {
    auto* frame = Frame("fraTransport", tr("Transport"));
    auto* g = new QGridLayout(frame);
    lblFluxPlane = Named(new QLabel(tr("Distance:")), "lblFluxPlane");
    txtFluxPlane = NumberBox("txtFluxPlane");
    lblFluxPlaneUnits = Named(new QLabel, "lblFluxPlaneUnits");
    WatchTypedNumber(txtFluxPlane, lblFluxPlane);
    g->addWidget(lblFluxPlane, 0, 0);
    g->addWidget(txtFluxPlane, 0, 1);
    g->addWidget(lblFluxPlaneUnits, 0, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(1, 1);
    return frame;
}

QGroupBox* frmMain::BuildAdvancedFrame() {
    auto* frame = Frame("fraAdvanced", tr("Advanced Settings"));
    auto* row = new QHBoxLayout(frame);
    cmdEditAdvanced = NewButton(tr("Advanced"), "cmdEditAdvanced");
    row->addWidget(cmdEditAdvanced);
    row->addStretch(1);
    return frame;
}

void frmMain::ConnectModelTab() {
    connect(txtRunTitle, &QLineEdit::textChanged, this, &frmMain::txtRunTitle_Change);
    connect(cboApplicationMethod, &QComboBox::currentIndexChanged, this, &frmMain::cboApplicationMethod_Click);
    connect(cboNozzleType, &QComboBox::currentIndexChanged, this, &frmMain::cboNozzleType_Click);
    connect(txtBoomPressure, &QLineEdit::textChanged, this, &frmMain::txtBoomPressure_Change);
    connect(txtReleaseHeight, &QLineEdit::textChanged, this, &frmMain::txtReleaseHeight_Change);
    connect(txtAcFlightLines, &QLineEdit::textChanged, this, &frmMain::txtAcFlightLines_Change);
    connect(optAerialApplicationType, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) optAerialApplicationType_Click(id);
    });
    connect(cboWindType, &QComboBox::currentIndexChanged, this, &frmMain::cboWindType_Click);
    connect(txtMetWindSpeed, &QLineEdit::textChanged, this, &frmMain::txtMetWindSpeed_Change);
    connect(txtMetWindDir, &QLineEdit::textChanged, this, &frmMain::txtMetWindDir_Change);
    connect(txtMetTemperature, &QLineEdit::textChanged, this, &frmMain::txtMetTemperature_Change);
    connect(txtMetHumidity, &QLineEdit::textChanged, this, &frmMain::txtMetHumidity_Change);
    connect(txtUpslope, &QLineEdit::textChanged, this, &frmMain::txtUpslope_Change);
    connect(txtSideslope, &QLineEdit::textChanged, this, &frmMain::txtSideslope_Change);
    connect(txtFluxPlane, &QLineEdit::textChanged, this, &frmMain::txtFluxPlane_Change);
    connect(txtSwathWidth, &QLineEdit::textChanged, this, &frmMain::txtSwathWidth_Change);
    connect(txtSwathDisp, &QLineEdit::textChanged, this, &frmMain::txtSwathDisp_Change);
    connect(cboSwathWidthType, &QComboBox::currentIndexChanged, this, &frmMain::cboSwathWidthType_Click);
    connect(cboSwathDispType, &QComboBox::currentIndexChanged, this, &frmMain::cboSwathDispType_Click);

    for (QPushButton* b : {cmdEditAc, cmdEditNozzles, cmdEditDSD, cmdDryDeliveryDetails, cmdEditCarrier, cmdEditCanopy,
                           cmdSurfaceDetails, cmdWindDetails, cmdStability, cmdEditFlightLines, cmdEditAdvanced})
        connect(b, &QPushButton::clicked, this, [this, b] {
            const auto it = m_launchers.find(b);
            if (it == m_launchers.end() || AppState.Calculating != 0) return;
            // An editor shows and keeps the user's own material, never the
            // values a regression run put in its place.
            const UsersMaterialInPlace own;
            it->second();
        });
}

void frmMain::Form_Load() {
    resize(TwipsToPixels(10530), TwipsToPixels(9210));
    resize(size().expandedTo(sizeHint()));
    CenterForm(this);
    setWindowTitle(AppTitle());

    // A filled list starts with no item selected, so that nothing runs
    // until the record's codes are selected.
    const auto fill = [](QComboBox* list, const QStringList& items) {
        const QSignalBlocker quiet(list);
        list->addItems(items);
        list->setCurrentIndex(-1);
    };
    fill(cboApplicationMethod, {tr("Aerial"), tr("Ground")});
    fill(cboNozzleType, {tr("Flat Fan"), tr("Air Injection")});
    fill(cboWindType, {tr("Single Height"), tr("Table")});
    fill(cboSwathWidthType, {tr("Fixed Width"), tr("1.2 x Wingspan"), tr("Factor x Wingspan")});
    fill(cboSwathDispType, {tr("Fraction of Swath Width"), tr("Fraction of Application Rate"), tr("Fixed Distance"),
                            tr("Aircraft Centerline")});

    UD.Tier = 3;
    UD.FullMode = 1;
    m_eventsEnabled = true;
    UpdateMenus();
    DataToForm();
    if (SSTab1->currentIndex() == 0 || SSTab1->currentIndex() == 2) SSTab1->setCurrentIndex(1);
    UpdateCommandStates();
}

// ---------------------------------------------------------------------------
// Showing the record

void frmMain::SelectItem(QComboBox* list, int index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

void frmMain::DataToForm() {
    KeepingRefusedTexts(SSTab1->widget(0), [this] { FillModelTab(); });
}

void frmMain::ShowMeteorology() {
    KeepingRefusedTexts(SSTab1->widget(0), [this] { FillMeteorology(); });
}

void frmMain::FillModelTab() {
    EventsOff off(m_eventsEnabled);
    setWindowTitle(MainCaption());
    txtRunTitle->setText(UD.Title);
    SelectItem(cboApplicationMethod, UD.ApplicationMethod);
    SelectItem(cboNozzleType, UD.GroundNozzleType);
    ShowNumber(txtBoomPressure, UD.BoomPressure, 9);
    lblBoomPressureUnits->setText(UnitsLabel(9));
    const ControlData& c = UD.Control;
    ShowNumber(txtReleaseHeight, c.ReleaseHeight, 2);
    lblRelHeightUnits->setText(UnitsLabel(2));
    txtAcFlightLines->setText(QString::number(c.SprayLines));
    ShowAircraftDescription();
    UpdateApplicationMethodControls();

    // A type that is neither liquid nor dry (possible only from a file)
    // selects neither option.
    optAerialApplicationType->setExclusive(false);
    optAerialApplicationType_0->setChecked(UD.ApplicationType == 0);
    optAerialApplicationType_1->setChecked(UD.ApplicationType == 1);
    optAerialApplicationType->setExclusive(true);

    ShowNozzleDescription();
    ShowDropSizeDescription();
    ShowDryDescription();
    UpdateApplicationTypeControls();
    ShowSprayMaterialDescription();
    FillMeteorology();
    ShowStabilityDescription();

    SelectItem(cboSwathWidthType, c.SwathWidthType);
    const int16_t widthKind = SwathWidthKind(c.SwathWidthType);
    ShowNumber(txtSwathWidth, c.SwathWidth, widthKind);
    lblSwathWidthUnits->setText(UnitsLabel(widthKind));
    SelectItem(cboSwathDispType, c.SwathDispType);
    const int16_t dispKind = SwathDispKind(c.SwathDispType);
    ShowNumber(txtSwathDisp, c.SwathDisp, dispKind);
    lblSwathDispUnits->setText(UnitsLabel(dispKind));
    ShowNumber(txtFluxPlane, c.FluxPlane, 2);
    lblFluxPlaneUnits->setText(UnitsLabel(2));
    ShowCanopyDescription();
    ShowNumber(txtUpslope, UD.Terrain.Upslope);
    ShowNumber(txtSideslope, UD.Terrain.Sideslope);
    UpdateSwathControls();
}

void frmMain::FillMeteorology() {
    EventsOff off(m_eventsEnabled);
    const MeteorologyData& m = UD.Meteorology;
    SelectItem(cboWindType, m.WindType);
    if (m.WindType != 0) {
        cmdWindDetails->setVisible(true);
        txtMetWindSpeed->setVisible(false);
        lblWindSpeedUnits->setText(LevelsText(m.NumWinds));
    } else {
        cmdWindDetails->setVisible(false);
        txtMetWindSpeed->setVisible(true);
        ShowNumber(txtMetWindSpeed, m.WindSpeed, 6);
        lblWindSpeedUnits->setText(UnitsLabel(6));
    }
    ShowNumber(txtMetWindDir, m.WindDir);
    ShowNumber(txtMetTemperature, m.Temperature, 8);
    lblTemperatureUnits->setText(UnitsLabel(8));
    ShowNumber(txtMetHumidity, m.Humidity);
}

void frmMain::ShowAircraftDescription() { lblACDesc->setText(AircraftDescription(UD.Aircraft)); }
void frmMain::ShowNozzleDescription() { lblNZDesc->setText(NozzleDescription(UD.Nozzles)); }
void frmMain::ShowDropSizeDescription() { lblDSDDesc->setText(DropSizeDescription(UD.DSD[0])); }
void frmMain::ShowDryDescription() { lblDryDesc->setText(DryDescription(UD.DrySpreader)); }
void frmMain::ShowSprayMaterialDescription() { lblSMDesc->setText(SprayMaterialDescription(UD.SprayMaterial)); }
void frmMain::ShowStabilityDescription() { lblStabDesc->setText(StabilityDescription(UD.Meteorology)); }

void frmMain::ShowCanopyDescription() {
    EventsOff off(m_eventsEnabled);
    QString text;
    if (CanopyDescription(UD.Canopy, text)) lblCANDesc->setText(text);
}

void frmMain::UpdateApplicationMethodControls() {
    EventsOff off(m_eventsEnabled);
    const bool aerial = UD.ApplicationMethod == 0;
    const bool ground = UD.ApplicationMethod == 1;
    cmdEditAc->setVisible(aerial);
    lblACDesc->setVisible(aerial);
    for (QWidget* w : std::initializer_list<QWidget*>{lblNozzleType, cboNozzleType, lblBoomPressure, txtBoomPressure,
                                                      lblBoomPressureUnits})
        w->setVisible(ground);
}

void frmMain::UpdateApplicationTypeControls() {
    EventsOff off(m_eventsEnabled);
    const bool liquid = UD.ApplicationType == 0;
    const bool dry = UD.ApplicationType == 1;
    lblNZDesc->setEnabled(liquid);
    lblDSDDesc->setEnabled(liquid);
    lblDryDesc->setEnabled(dry);
    UpdateCommandStates();
}

void frmMain::UpdateSwathControls() {
    const ControlData& c = UD.Control;
    switch (c.SwathWidthType) {
    case 0:
        lblSwathWidth->setText(tr("Swath Width:"));
        txtSwathWidth->setVisible(true);
        lblSwathWidthUnits->setText(UnitsLabel(2));
        break;
    case 1:
        lblSwathWidth->setText(QString());
        txtSwathWidth->setVisible(false);
        // Goes through the box's handler: with events on it stores 1.2.
        txtSwathWidth->setText(QStringLiteral("1.2"));
        lblSwathWidthUnits->setText(UnitsLabel(0));
        break;
    case 2:
        lblSwathWidth->setText(tr("Factor:"));
        txtSwathWidth->setVisible(true);
        lblSwathWidthUnits->setText(UnitsLabel(0));
        break;
    default:
        break;
    }
    const int16_t t = UD.Control.SwathDispType;
    if (t >= 0 && t <= 3) {
        txtSwathDisp->setVisible(t != 3);
        lblSwathDisp->setVisible(t != 3);
        lblSwathDispUnits->setVisible(t == 2);
        if (t == 2) lblSwathDispUnits->setText(UnitsLabel(2));
        for (QWidget* w : std::initializer_list<QWidget*>{lblFluxPlane, txtFluxPlane, lblFluxPlaneUnits})
            w->setEnabled(t != 1);
    }
}

// ---------------------------------------------------------------------------
// Storing edits

void frmMain::txtRunTitle_Change() {
    if (!m_eventsEnabled) return;
    UD.Title = txtRunTitle->text();
    Mark(false);
}

void frmMain::cboApplicationMethod_Click() {
    if (!m_eventsEnabled || cboApplicationMethod->currentIndex() < 0) return;
    UD.ApplicationMethod = static_cast<int16_t>(cboApplicationMethod->currentIndex());
    UpdateApplicationMethodControls();
    UpdateMenus();
    Mark();
}

void frmMain::cboNozzleType_Click() {
    if (!m_eventsEnabled || cboNozzleType->currentIndex() < 0) return;
    UD.GroundNozzleType = static_cast<int16_t>(cboNozzleType->currentIndex());
    Mark();
}

void frmMain::txtBoomPressure_Change() { StoreNumber(txtBoomPressure, UD.BoomPressure, 9); }

void frmMain::txtReleaseHeight_Change() { StoreNumber(txtReleaseHeight, UD.Control.ReleaseHeight, 2); }

void frmMain::txtAcFlightLines_Change() {
    if (!m_eventsEnabled) return;
    m_eventsEnabled = false;
    if (BoxTakesText(txtAcFlightLines)) SetSprayLines(UD.Control, TypedWholeNumber(txtAcFlightLines->text()));
    Mark();
    m_eventsEnabled = true;
}

void frmMain::optAerialApplicationType_Click(int index) {
    if (!m_eventsEnabled) return;
    UD.ApplicationType = static_cast<int16_t>(index);
    UpdateApplicationTypeControls();
    if (index == 1) {
        UD.Control.HalfBoom = 0;
        UpdateSwathControls();
    }
    Mark();
}

void frmMain::cboWindType_Click() {
    if (!m_eventsEnabled || cboWindType->currentIndex() < 0) return;
    UD.Meteorology.WindType = static_cast<int16_t>(cboWindType->currentIndex());
    ShowMeteorology();
    Mark();
}

void frmMain::txtMetWindSpeed_Change() { StoreNumber(txtMetWindSpeed, UD.Meteorology.WindSpeed, 6); }

void frmMain::txtMetWindDir_Change() { StoreNumber(txtMetWindDir, UD.Meteorology.WindDir, kNoUnits); }

void frmMain::txtMetTemperature_Change() { StoreNumber(txtMetTemperature, UD.Meteorology.Temperature, 8); }

void frmMain::txtMetHumidity_Change() { StoreNumber(txtMetHumidity, UD.Meteorology.Humidity, kNoUnits); }

void frmMain::txtUpslope_Change() { StoreNumber(txtUpslope, UD.Terrain.Upslope, kNoUnits); }

void frmMain::txtSideslope_Change() { StoreNumber(txtSideslope, UD.Terrain.Sideslope, kNoUnits); }

void frmMain::txtFluxPlane_Change() { StoreNumber(txtFluxPlane, UD.Control.FluxPlane, 2); }

void frmMain::txtSwathWidth_Change() {
    StoreNumber(txtSwathWidth, UD.Control.SwathWidth, SwathWidthKind(UD.Control.SwathWidthType));
}

void frmMain::StoreEditedSwathWidth() {
    // 60 ft shows as 18.29 m: storing that text back would make it 60.01 ft.
    if (txtSwathWidth->text() != Shown(UD.Control.SwathWidth, SwathWidthKind(UD.Control.SwathWidthType)))
        txtSwathWidth_Change();
    else if (m_eventsEnabled)
        Mark();
}

void frmMain::txtSwathDisp_Change() {
    StoreNumber(txtSwathDisp, UD.Control.SwathDisp, SwathDispKind(UD.Control.SwathDispType));
}

void frmMain::cboSwathWidthType_Click() {
    const int index = cboSwathWidthType->currentIndex();
    if (!m_eventsEnabled || index < 0 || index == UD.Control.SwathWidthType) return;
    UD.Control.SwathWidthType = static_cast<int16_t>(index);
    UpdateSwathControls();
    txtSwathWidth_Change();
    Mark();
}

// Unlike the other handlers this one does not wait for events: it runs
// whenever code selects a type other than the stored one.
void frmMain::cboSwathDispType_Click() {
    const int index = cboSwathDispType->currentIndex();
    if (index < 0 || index == UD.Control.SwathDispType) return;
    if (index == 1 && Prefs.SuppressTier3Warn != -1)
        MsgBox(tr("Selection of Fraction of Application Rate will produce some estimated results and will suppress "
                  "some Flux Plane results."),
               MsgButtons::OK, MsgIcon::Information);
    UD.Control.SwathDispType = static_cast<int16_t>(index);
    txtSwathDisp_Change();
    UpdateSwathControls();
    Mark();
}

void frmMain::StoreNumber(const QLineEdit* box, float& field, int16_t kind) {
    if (!m_eventsEnabled) return;
    // A text that is not a number, or one the field cannot hold, keeps the
    // last number typed: a run refuses it, and a file saved meanwhile holds
    // no number made up from it. A text put back as it was shown gives back
    // the number shown, not its rounded digits.
    if (BoxTakesText(box)) field = BoxNumber(box, kind);
    Mark();
}

bool frmMain::ModelNumbersOk() {
    if (TypedNumbersOk(SSTab1->widget(0))) return true;
    // A run offered from another tab: the box named shows, marked.
    SSTab1->setCurrentIndex(0);
    return false;
}

void frmMain::Mark(bool invalidateResults) {
    SetDataChanged(true);
    if (invalidateResults) RD.Valid = 0;
}

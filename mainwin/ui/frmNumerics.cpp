#include "mainwin/ui/frmNumerics.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/text/Format.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/RunID.h"
#include "core/text/TextReport.h"
#include "core/text/Units.h"
#include "core/run/UnitsFactors.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/PrintText.h"
#include "core/ui/TextFit.h"
#include "core/platform/Twips.h"
#include "engine/EngineApi.h"
#include "results/PlotCodes.h"

namespace {

// Layout in twips. Rows of the accountancy frame stand kAccountRowStep
// apart; without the canopy row everything below its first row moves up
// by that much and the window gets that much lower.
constexpr int kOuterWidth = 4935;
constexpr int kOuterHeight = 6705;
constexpr int kFrameLeft = 90;
constexpr int kFrameWidth = 4635;
constexpr int kDsdTop = 60, kDsdHeight = 2580, kDsdFirstRow = 690, kDsdRowStep = 300;
constexpr int kDeposTop = 2700, kDeposHeight = 960;
constexpr int kAccountTop = 3720, kAccountHeight = 2040, kAccountFirstRow = 270, kAccountRowStep = 360;
constexpr int kButtonTop = 5820, kButtonWidth = 1095, kButtonHeight = 375;
constexpr int kNameLeft = 120, kCaptionWidth = 2160;
constexpr int kValueLeft = 2340, kValueWidth = 1260;
constexpr int kUnitLeft = 3690, kUnitWidth = 840;
constexpr int kRowHeight = 255;

const QString kNeedCalcs = QStringLiteral("need calcs");
const QString kOutOfRange = QStringLiteral("out of range!");
const QString kNotApplicable = QStringLiteral("n/a");
const QString kMicrons = QStringLiteral("\u00B5m");
const QString kPercent = QStringLiteral("%");

// A label that shows a text instead of a number is disabled.
void showText(QLabel* label, const QString& text) {
    label->setText(text);
    label->setEnabled(false);
}
void showNumber(QLabel* label, double value) {
    label->setText(FormatValue(value));
    label->setEnabled(true);
}

struct Entry {
    PlotCode code;
    const char* text;
};
const Entry kEntries[] = {
    {kPlotInitialDSD1, "Initial DSD"},  {kPlotInitialDSD2, "Initial DSD"}, {kPlotInitialDSD3, "Initial DSD"},
    {kPlotDownwindDSD, "Downwind"},     {kPlotAloftDSD, "Transport Aloft"}, {kPlotSprayBlockDSD, "Spray Block"},
    {kPlotCanopyDSD, "Canopy"},         {kPlotPointDSD, "Point"},
};

// A distribution as the engine takes it: class count, diameters and
// fractions (copies, so nothing the engine does reaches the records).
struct Distribution {
    std::vector<float> diam, frac;
};

Distribution fromSlot(const DropSizeData& d) {
    const int n = std::clamp<int>(d.NumDrop, 0, kMaxDropClasses);
    return {std::vector<float>(d.Diam.begin(), d.Diam.begin() + n),
            std::vector<float>(d.Frac.begin(), d.Frac.begin() + n)};
}

Distribution fromCurve(const ResultCurve& c) {
    const qsizetype n = std::clamp<qsizetype>(c.Count, 0, std::min(c.X.size(), c.Y.size()));
    return {std::vector<float>(c.X.begin(), c.X.begin() + n), std::vector<float>(c.Y.begin(), c.Y.begin() + n)};
}

Distribution distributionOf(PlotCode code) {
    switch (static_cast<uint32_t>(code)) {
    case static_cast<uint32_t>(kPlotInitialDSD1): return fromSlot(UD.DSD[0]);
    case static_cast<uint32_t>(kPlotInitialDSD2): return fromSlot(UD.DSD[1]);
    case static_cast<uint32_t>(kPlotInitialDSD3): return fromSlot(UD.DSD[2]);
    case static_cast<uint32_t>(kPlotDownwindDSD): return fromCurve(RD.DownwindDSD);
    case static_cast<uint32_t>(kPlotAloftDSD): return fromCurve(RD.AloftDSD);
    case static_cast<uint32_t>(kPlotSprayBlockDSD): return fromCurve(RD.SprayBlockDSD);
    case static_cast<uint32_t>(kPlotCanopyDSD): return fromCurve(RD.CanopyDSD);
    case static_cast<uint32_t>(kPlotPointDSD): return fromCurve(RD.PointDSD);
    default: return {};
    }
}

void appendLine(QString& text, const QString& line) { text += line + QStringLiteral("\r\n"); }

}  // namespace

frmNumerics::frmNumerics(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNumerics"));
    setWindowTitle(QStringLiteral("Numerical Values"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    fraDSD = new QGroupBox(QStringLiteral("Drop Size Distribution"), this);
    fraDSD->setObjectName(QStringLiteral("fraDSD"));
    fraDSD->setGeometry(TwipsRect(kFrameLeft, kDsdTop, kFrameWidth, kDsdHeight));
    cboDSD = new QComboBox(fraDSD);
    cboDSD->setObjectName(QStringLiteral("cboDSD"));
    cboDSD->setGeometry(TwipsRect(kNameLeft, 270, kFrameWidth - 2 * kNameLeft, 315));
    const auto dsdRow = [](int k) { return kDsdFirstRow + k * kDsdRowStep; };
    m_d10 = AddRow(fraDSD, dsdRow(0), QStringLiteral("D<sub>V0.1</sub>"), QStringLiteral("lblD10"), kMicrons);
    m_vmd = AddRow(fraDSD, dsdRow(1), QStringLiteral("D<sub>V0.5</sub>"), QStringLiteral("lblVMD"), kMicrons);
    m_d90 = AddRow(fraDSD, dsdRow(2), QStringLiteral("D<sub>V0.9</sub>"), QStringLiteral("lblD90"), kMicrons);
    m_span = AddRow(fraDSD, dsdRow(3), QStringLiteral("Relative Span:"), QStringLiteral("lblSpan"), QString());
    m_f141 = AddRow(fraDSD, dsdRow(4), QStringLiteral("< 141 \u00B5m:"), QStringLiteral("lblF141"), kPercent);
    m_drift = AddRow(fraDSD, dsdRow(5), QStringLiteral("Drift Potential:"), QStringLiteral("lblDriftPotential"),
                     QString());

    fraDepos = new QGroupBox(QStringLiteral("Deposition"), this);
    fraDepos->setObjectName(QStringLiteral("fraDepos"));
    fraDepos->setGeometry(TwipsRect(kFrameLeft, kDeposTop, kFrameWidth, kDeposHeight));
    m_cov = AddRow(fraDepos, 270, QStringLiteral("COV:"), QStringLiteral("lblCOV"), QString());
    m_meanDep = AddRow(fraDepos, 570, QStringLiteral("Mean Deposition:"), QStringLiteral("lblMeanDep"), QString(),
                       QStringLiteral("lblMeanDepUnits"));

    fraAccount = new QGroupBox(QStringLiteral("Accountancy of Active"), this);
    fraAccount->setObjectName(QStringLiteral("fraAccount"));
    fraAccount->setGeometry(TwipsRect(kFrameLeft, kAccountTop, kFrameWidth, kAccountHeight));
    const auto accountRow = [](int k) { return kAccountFirstRow + k * kAccountRowStep; };
    m_canDep = AddRow(fraAccount, accountRow(0), QStringLiteral("Canopy Deposition:"), QStringLiteral("lblCanDep"), kPercent);
    m_appEff =
        AddRow(fraAccount, accountRow(1), QStringLiteral("Application Efficiency:"), QStringLiteral("lblAppEff"), kPercent);
    m_downwindDep = AddRow(fraAccount, accountRow(2), QStringLiteral("Downwind Deposition:"),
                           QStringLiteral("lblDownwindDep"), kPercent);
    m_airborneDrift =
        AddRow(fraAccount, accountRow(3), QStringLiteral("Airborne Drift:"), QStringLiteral("lblAirborneDrift"), kPercent);
    m_evapFrac =
        AddRow(fraAccount, accountRow(4), QStringLiteral("Carrier Evaporated:"), QStringLiteral("lblEvapFrac"), kPercent);

    const auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        b->setGeometry(TwipsRect(left, kButtonTop, kButtonWidth, kButtonHeight));
        return b;
    };
    cmdSave = button("cmdSave", "&Save", 1200);
    cmdPrint = button("cmdPrint", "&Print", 2415);
    cmdOk = button("cmdOk", "&OK", 3630);
    cmdOk->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, [this] { SaveTextReportCommand([this] { return NumericsText(); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { PrintTextCommand([this] { return NumericsText(); }); });
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(ClientSizeForOuterTwips(kOuterWidth, kOuterHeight) + QSize(RoomForDepositionUnits(), 0));
    CenterForm(this);
    FillList();
    connect(cboDSD, &QComboBox::currentIndexChanged, this, [this] { ShowDropSizeValues(); });
    if (UD.Tier != 3 || UD.FullMode != 1) HideCanopyRow();
    ShowResultValues();
}

void frmNumerics::Show(QWidget* parent) {
    frmNumerics form(parent);
    form.exec();
}

frmNumerics::Row frmNumerics::AddRow(QWidget* frame, int top, const QString& caption, const QString& valueName,
                                     const QString& unit, const QString& unitName) {
    Row row{};
    row.name = new QLabel(caption, frame);
    row.name->setTextFormat(caption.contains(QStringLiteral("<sub>")) ? Qt::RichText : Qt::PlainText);
    row.name->setObjectName(valueName + QStringLiteral("Caption"));
    row.name->setGeometry(TwipsRect(kNameLeft, top, kCaptionWidth, kRowHeight));
    row.value = new QLabel(frame);
    row.value->setTextFormat(Qt::PlainText);
    row.value->setObjectName(valueName);
    row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.value->setGeometry(TwipsRect(kValueLeft, top, kValueWidth, kRowHeight));
    if (!unit.isEmpty() || !unitName.isEmpty()) {
        row.unit = new QLabel(unit, frame);
        row.unit->setTextFormat(Qt::PlainText);
        row.unit->setObjectName(unitName.isEmpty() ? valueName + QStringLiteral("Units") : unitName);
        row.unit->setGeometry(TwipsRect(kUnitLeft, top, kUnitWidth, kRowHeight));
    }
    return row;
}

void frmNumerics::FillList() {
    cboDSD->clear();
    for (const Entry& e : kEntries) {
        const bool listed = IsResultsPlot(e.code) ? PlotAvailable(e.code) : PlotReady(e.code);
        if (listed) cboDSD->addItem(QString::fromUtf8(e.text), QVariant::fromValue<int>(e.code));
    }
    if (cboDSD->count() > 0) cboDSD->setCurrentIndex(0);
    ShowDropSizeValues();
}

int frmNumerics::RoomForDepositionUnits() {
    // The unit column is as wide as the longest deposition unit, so the
    // window, its frames and the units grow by what that needs beyond it.
    const int extra = std::max(0, LabelWidthFor(m_meanDep.unit, AllDepUnitsLabels()) - TwipsToPixels(kUnitWidth));
    if (extra == 0) return 0;
    for (QWidget* w : std::initializer_list<QWidget*>{fraDSD, fraDepos, fraAccount, cboDSD})
        w->resize(w->width() + extra, w->height());
    for (const Row& r : {m_d10, m_vmd, m_d90, m_span, m_f141, m_drift, m_cov, m_meanDep, m_canDep, m_appEff,
                         m_downwindDep, m_airborneDrift, m_evapFrac})
        if (r.unit) r.unit->resize(r.unit->width() + extra, r.unit->height());
    for (QPushButton* b : {cmdSave, cmdPrint, cmdOk}) b->move(b->x() + extra, b->y());
    return extra;
}

void frmNumerics::HideCanopyRow() {
    const int step = TwipsToPixels(kAccountRowStep);
    for (QLabel* l : {m_canDep.name, m_canDep.value, m_canDep.unit}) l->hide();
    for (const Row& r : {m_appEff, m_downwindDep, m_airborneDrift, m_evapFrac})
        for (QLabel* l : {r.name, r.value, r.unit}) l->move(l->x(), l->y() - step);
    fraAccount->resize(fraAccount->width(), fraAccount->height() - step);
    for (QPushButton* b : {cmdSave, cmdPrint, cmdOk}) b->move(b->x(), b->y() - step);
    setFixedSize(width(), height() - step);
}

void frmNumerics::ShowDropSizeValues() {
    const QList<QLabel*> values{m_d10.value, m_vmd.value, m_d90.value, m_span.value, m_f141.value, m_drift.value};
    if (cboDSD->currentIndex() < 0) {
        for (QLabel* l : values) showText(l, kNotApplicable);
        return;
    }
    const PlotCode code = cboDSD->currentData().toInt();
    if (IsResultsPlot(code) && RD.Valid != -1) {
        for (QLabel* l : values) showText(l, kNeedCalcs);
        return;
    }
    Distribution d = distributionOf(code);
    int32_t mode = 0;
    int32_t n = static_cast<int32_t>(d.diam.size());
    float dv05 = 0, span = 0, dv01 = 0, dv09 = 0, pct141 = 0, drift = 0;
    Engine().tqdsrn(&mode, &n, d.diam.data(), d.frac.data(), &dv05, &span, &dv01, &dv09, &pct141, &drift);
    showNumber(m_d10.value, dv01);
    showNumber(m_vmd.value, dv05);
    showNumber(m_d90.value, dv09);
    showNumber(m_span.value, span);
    showNumber(m_f141.value, pct141);
    showNumber(m_drift.value, drift);
}

void frmNumerics::ShowResultValues() {
    fraDepos->setEnabled(UD.Tier != 1);
    fraAccount->setEnabled(true);
    for (const Row& r : {m_cov, m_meanDep, m_canDep, m_appEff, m_downwindDep, m_airborneDrift, m_evapFrac}) {
        r.name->setEnabled(true);
        r.value->setEnabled(true);
        if (r.unit) r.unit->setEnabled(true);
    }
    for (const Row& r : {m_canDep, m_appEff, m_downwindDep, m_airborneDrift, m_evapFrac}) r.value->clear();
    m_meanDep.unit->clear();

    if (UD.Tier != 3) {
        fraAccount->setEnabled(false);
        for (const Row& r : {m_canDep, m_appEff, m_downwindDep, m_airborneDrift, m_evapFrac}) {
            r.name->setEnabled(false);
            r.unit->setEnabled(false);
            showText(r.value, kNotApplicable);
        }
        showText(m_cov.value, kNotApplicable);
        showText(m_meanDep.value, kNotApplicable);
        m_meanDep.unit->setEnabled(false);
        return;
    }

    const bool valid = RD.Valid == -1;
    const bool outOfRange = RD.RangeFlag == -1.0f;
    // "need calcs", "out of range!" or the number.
    const auto summary = [&](QLabel* label, double value) {
        if (!valid)
            showText(label, kNeedCalcs);
        else if (outOfRange)
            showText(label, kOutOfRange);
        else
            showNumber(label, value);
    };
    // Amounts that have no meaning when the swath displacement is a fraction
    // of the application rate.
    const auto swathDependent = [&](QLabel* label, double value) {
        if (UD.Control.SwathDispType == 1)
            showText(label, kNotApplicable);
        else
            summary(label, value);
    };

    if (!valid || outOfRange) {
        summary(m_cov.value, 0);
        summary(m_meanDep.value, 0);
        m_meanDep.unit->setEnabled(false);
    } else {
        showNumber(m_cov.value, RD.COV);
        showNumber(m_meanDep.value, static_cast<float>(RD.MeanDep * DepUnitsFactor()));
        m_meanDep.unit->setText(DepUnitsLabel());
    }
    swathDependent(m_canDep.value, RD.CanDep);
    summary(m_airborneDrift.value, RD.AirborneDrift);
    swathDependent(m_downwindDep.value, RD.DownwindDep);
    summary(m_evapFrac.value, RD.EvapFrac);
    swathDependent(m_appEff.value, RD.AppEff);
}

QString frmNumerics::NumericsText() const {
    QString text;
    appendLine(text, QStringLiteral("TOLMEX Numerical Values"));
    appendLine(text, QString());
    appendLine(text, fraDSD->title() + QLatin1Char(':'));
    appendLine(text, cboDSD->currentText());
    appendLine(text, QStringLiteral("Dv0.1 ") + m_d10.value->text() + QLatin1Char(' ') + m_d10.unit->text());
    appendLine(text, QStringLiteral("Dv0.5 ") + m_vmd.value->text() + QLatin1Char(' ') + m_vmd.unit->text());
    appendLine(text, QStringLiteral("Dv0.9 ") + m_d90.value->text() + QLatin1Char(' ') + m_d90.unit->text());
    appendLine(text, m_span.name->text() + QLatin1Char(' ') + m_span.value->text());
    appendLine(text, m_f141.name->text() + QLatin1Char(' ') + m_f141.value->text() + QLatin1Char(' ') + m_f141.unit->text());
    appendLine(text, QString());
    appendLine(text, fraAccount->title() + QLatin1Char(':'));
    for (const Row& r : {m_appEff, m_downwindDep, m_airborneDrift, m_evapFrac})
        appendLine(text, r.name->text() + QLatin1Char(' ') + r.value->text() + QLatin1Char(' ') + r.unit->text());
    appendLine(text, QString());
    appendLine(text, QStringLiteral("RunID:"));
    appendLine(text, QStringLiteral("  ") + RunID());
    appendLine(text, QString());
    return text;
}

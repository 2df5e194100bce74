#include "results/ui/frmPlotOpt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "core/platform/AppState.h"
#include "core/platform/FileDialog.h"
#include "core/text/Format.h"
#include "core/text/NumberForm.h"
#include "core/platform/Prompt.h"
#include "core/ui/CenterForm.h"
#include "core/ui/TypedNumbers.h"
#include "libraries/ui/frmDropLib.h"
#include "results/PlotData.h"
#include "results/draw/GraphLayer.h"

namespace {

constexpr int kKindRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;

const char* const kStyles[] = {"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot", "Transparent", "Circles"};

// More intervals than this between the limits of a fixed linear scale are
// refused: the axis would draw a solid smear of ticks.
constexpr double kMaxScaleIntervals = 1000;

// A number typed into a scale box, kept within a 32-bit float.
float ScaleNumber(const QLineEdit* box) {
    const double v = LeadingNumber(box->text());
    if (!std::isfinite(v)) return 0;
    return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// Minor tics: halves to the even neighbour, kept within 16 bits.
int16_t MinorTics(const QLineEdit* box) {
    const double v = std::nearbyint(LeadingNumber(box->text()));
    if (!std::isfinite(v)) return 0;
    return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

void SetSwatch(QLabel* swatch, int32_t rgb) {
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, ColorFromRgb(rgb));
    swatch->setPalette(p);
}

int32_t SwatchColor(const QLabel* swatch) { return RgbOfColor(swatch->palette().color(QPalette::Window)); }

}  // namespace

frmPlotOpt::frmPlotOpt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPlotOpt"));
    setWindowTitle(QStringLiteral("Plot Options"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // The five series.
    auto* fraData = new QGroupBox(QStringLiteral("Data"), this);
    fraData->setObjectName(QStringLiteral("fraData"));
    auto* grid = new QGridLayout(fraData);
    const char* heads[] = {"Data Title", "Data Source", "Color", "Style"};
    for (int c = 0; c < 4; ++c) grid->addWidget(new QLabel(QLatin1String(heads[c]), fraData), 0, c);
    for (int row = 0; row < kPlotSeriesCount; ++row) {
        const QString n = QString::number(row);
        txtDataTitle[row] = new QLineEdit(fraData);
        txtDataTitle[row]->setObjectName(QStringLiteral("txtDataTitle_") + n);
        txtDataTitle[row]->setMinimumWidth(220);
        cboDataSource[row] = new QComboBox(fraData);
        cboDataSource[row]->setObjectName(QStringLiteral("cboDataSource_") + n);
        cboDataSource[row]->setMinimumWidth(190);
        picColor[row] = new QLabel(fraData);
        picColor[row]->setObjectName(QStringLiteral("picColor_") + n);
        picColor[row]->setAutoFillBackground(true);
        picColor[row]->setFrameShape(QFrame::Box);
        picColor[row]->setFixedSize(40, 20);
        picColor[row]->setCursor(Qt::PointingHandCursor);
        picColor[row]->installEventFilter(this);
        cboStyle[row] = new QComboBox(fraData);
        cboStyle[row]->setObjectName(QStringLiteral("cboStyle_") + n);
        cboStyle[row]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        grid->addWidget(txtDataTitle[row], row + 1, 0);
        grid->addWidget(cboDataSource[row], row + 1, 1);
        grid->addWidget(picColor[row], row + 1, 2, Qt::AlignCenter);
        grid->addWidget(cboStyle[row], row + 1, 3);
        connect(cboDataSource[row], &QComboBox::activated, this, [this, row] { cboDataSource_Click(row); });
    }
    cmdClear = new QPushButton(QStringLiteral("&Clear"), fraData);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdClear->setAutoDefault(false);
    grid->addWidget(cmdClear, kPlotSeriesCount + 1, 0, Qt::AlignLeft);

    // Axes and legend.
    auto* axes = new QHBoxLayout;
    axes->addWidget(BuildAxis(m_x, QLatin1Char('X'), QStringLiteral("X axis")));
    axes->addWidget(BuildAxis(m_y, QLatin1Char('Y'), QStringLiteral("Y axis")));

    auto* fraLegend = new QGroupBox(QStringLiteral("Legend"), this);
    fraLegend->setObjectName(QStringLiteral("fraLegend"));
    auto* legend = new QVBoxLayout(fraLegend);
    cbxShowLegend = new QCheckBox(QStringLiteral("Show Legend"), fraLegend);
    cbxShowLegend->setObjectName(QStringLiteral("cbxShowLegend"));
    cmdLegendFont = new QPushButton(QStringLiteral("Legend &Font"), fraLegend);
    cmdLegendFont->setObjectName(QStringLiteral("cmdLegendFont"));
    cmdLegendFont->setAutoDefault(false);
    legend->addWidget(cbxShowLegend);
    legend->addWidget(cmdLegendFont);
    legend->addStretch(1);
    axes->addWidget(fraLegend);

    // Commands.
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdDefaults = button("cmdDefaults", QStringLiteral("&Defaults"));
    cmdSave = button("cmdSave", QStringLiteral("&Save"));
    cmdOK = button("cmdOK", QStringLiteral("&OK"));
    cmdCancel = button("cmdCancel", QStringLiteral("&Cancel"));
    cmdOK->setDefault(true);
    auto* commands = new QHBoxLayout;
    commands->addWidget(cmdDefaults);
    commands->addStretch(1);
    commands->addWidget(cmdSave);
    commands->addWidget(cmdOK);
    commands->addWidget(cmdCancel);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(fraData);
    outer->addLayout(axes);
    outer->addLayout(commands);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdClear, &QPushButton::clicked, this, &frmPlotOpt::cmdClear_Click);
    connect(cmdDefaults, &QPushButton::clicked, this, &frmPlotOpt::cmdDefaults_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmPlotOpt::cmdSave_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPlotOpt::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPlotOpt::cmdCancel_Click);
    connect(m_x.font, &QPushButton::clicked, this, [this] { PickFont(m_work.XScaleFont); });
    connect(m_y.font, &QPushButton::clicked, this, [this] { PickFont(m_work.YScaleFont); });
    connect(cmdLegendFont, &QPushButton::clicked, this, [this] { PickFont(m_work.Legend.Font); });

    InitOptions();
}

QGroupBox* frmPlotOpt::BuildAxis(Axis& axis, QChar name, const QString& caption) {
    const QString n(name);
    axis.frame = new QGroupBox(caption, this);
    axis.frame->setObjectName(QStringLiteral("fra") + n + QStringLiteral("axis"));
    auto* grid = new QGridLayout(axis.frame);
    axis.autoScale = new QRadioButton(QStringLiteral("Auto"), axis.frame);
    axis.autoScale->setObjectName(QStringLiteral("opt") + n + QStringLiteral("AutoSc_0"));
    axis.fixedScale = new QRadioButton(QStringLiteral("Fixed"), axis.frame);
    axis.fixedScale->setObjectName(QStringLiteral("opt") + n + QStringLiteral("AutoSc_1"));
    auto* group = new QButtonGroup(axis.frame);
    group->addButton(axis.autoScale, 0);
    group->addButton(axis.fixedScale, 1);
    grid->addWidget(axis.autoScale, 0, 0);
    grid->addWidget(axis.fixedScale, 0, 1);

    const char* fields[] = {"min", "max", "inc", "minorTics"};
    const char* captions[] = {"Min:", "Max:", "Incr:", "Minor Tics:"};
    QLineEdit** boxes[] = {&axis.min, &axis.max, &axis.inc, &axis.minorTics};
    for (int i = 0; i < 4; ++i) {
        const QString suffix = n + QLatin1String(fields[i]);
        axis.labels[i] = new QLabel(QLatin1String(captions[i]), axis.frame);
        axis.labels[i]->setObjectName(QStringLiteral("lbl") + suffix);
        *boxes[i] = new QLineEdit(axis.frame);
        (*boxes[i])->setObjectName(QStringLiteral("txt") + suffix);
        (*boxes[i])->setMaximumWidth(110);
        WatchTypedNumber(*boxes[i], caption + QStringLiteral(", ") + QLatin1String(captions[i]).chopped(1));
        if (boxes[i] == &axis.minorTics) SetNumberType(axis.minorTics, NumberType::Whole16);
        grid->addWidget(axis.labels[i], i + 1, 0);
        grid->addWidget(*boxes[i], i + 1, 1);
    }
    axis.grid = new QCheckBox(QStringLiteral("Grid"), axis.frame);
    axis.grid->setObjectName(QStringLiteral("cbx") + n + QStringLiteral("grid"));
    axis.log = new QCheckBox(QStringLiteral("Log"), axis.frame);
    axis.log->setObjectName(QStringLiteral("cbx") + n + QStringLiteral("log"));
    axis.font = new QPushButton(QStringLiteral("Scale &Font"), axis.frame);
    axis.font->setObjectName(QStringLiteral("cmd") + n + QStringLiteral("scaleFont"));
    axis.font->setAutoDefault(false);
    grid->addWidget(axis.grid, 5, 0);
    grid->addWidget(axis.log, 5, 1);
    grid->addWidget(axis.font, 6, 0, 1, 2);
    connect(axis.autoScale, &QRadioButton::clicked, this, [this, &axis] { optAutoSc_Click(axis); });
    connect(axis.fixedScale, &QRadioButton::clicked, this, [this, &axis] { optAutoSc_Click(axis); });
    return axis.frame;
}

// ---------------------------------------------------------------------------
// Loading and the two copies

void frmPlotOpt::InitOptions() {
    for (QComboBox* list : cboDataSource) FillDataSourceList(list);
    for (QComboBox* list : cboStyle)
        for (const char* style : kStyles) list->addItem(QLatin1String(style));
    // Sized after the lists are filled, so the style names show whole.
    adjustSize();
    CenterForm(this);
    m_handleEvents = true;
    m_regenNeeded = false;
    m_work = CurrentPlotSettings;
    SettingsToControls();
}

void frmPlotOpt::FillDataSourceList(QComboBox* list) {
    const PlotCode code = AppState.CurrentPlot;
    const auto add = [&](const QString& text, int16_t kind, int column = -1) {
        if (kind != kSourceNone && !IsSourceAllowed(code, kind)) return;
        list->addItem(text);
        list->setItemData(list->count() - 1, kind, kKindRole);
        list->setItemData(list->count() - 1, column, kColumnRole);
    };
    add(QStringLiteral("<none>"), kSourceNone);
    add(QStringLiteral("Current Data"), kSourceCurrent);
    add(QStringLiteral("Saved Results"), kSourceFile);
    add(QStringLiteral("Tier I Library"), kSourceTier1Lib);
    add(QStringLiteral("Dropsize Library Entry"), kSourceLib);
    add(QStringLiteral("Field Trial Prediction"), kSourceTrialPred);
    add(QStringLiteral("Field Trial Measurement"), kSourceTrialMeas);
    for (int n = 0; n < ToolboxPlotData.NSeries; ++n)
        add(QStringLiteral("Toolbox Plot Data Column ") + QString::number(n), kSourceToolbox, n);
}

void frmPlotOpt::SelectSource(int row) {
    QComboBox* list = cboDataSource[row];
    QString f1, f2, f3, f4;
    const int16_t kind = ParseDataSource(m_work.DataSource[row], f1, f2, f3, f4);
    const int column = kind == kSourceToolbox ? ToolboxSeriesNumber(f1) : -1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemData(i, kKindRole).toInt() != kind) continue;
        if (kind == kSourceToolbox && list->itemData(i, kColumnRole).toInt() != column) continue;
        list->setCurrentIndex(i);
        break;
    }
    // A source the plot refuses shows as none; its text stays in the record.
    if (!IsSourceAllowed(AppState.CurrentPlot, kind)) list->setCurrentIndex(0);
}

void frmPlotOpt::SettingsToControls() {
    m_handleEvents = false;
    const PlotSettings& s = m_work;
    for (int row = 0; row < kPlotSeriesCount; ++row) {
        txtDataTitle[row]->setText(s.DataTitle[row]);
        SelectSource(row);
        SetSwatch(picColor[row], s.DataColor[row]);
        const int16_t style = s.DataStyle[row];
        // A style outside the list (a hand-edited file) shows none and is kept.
        cboStyle[row]->setCurrentIndex(style >= 0 && style < cboStyle[row]->count() ? style : -1);
    }
    cbxShowLegend->setChecked(s.Legend.On != 0);
    const auto axis = [this](Axis& a, int16_t autoScale, float min, float max, float inc, int16_t minor, int16_t grid,
                             int16_t log) {
        (autoScale != 0 ? a.autoScale : a.fixedScale)->setChecked(true);
        EnableFixedScale(a, autoScale == 0);
        a.min->setText(GeneralNumber(min));
        a.max->setText(GeneralNumber(max));
        a.inc->setText(GeneralNumber(inc));
        a.minorTics->setText(QString::number(minor));
        a.grid->setChecked(grid != 0);
        a.log->setChecked(log != 0);
    };
    axis(m_x, s.Xauto, s.Xmin, s.Xmax, s.Xinc, s.XminorTics, s.Xgrid, s.Xlog);
    axis(m_y, s.Yauto, s.Ymin, s.Ymax, s.Yinc, s.YminorTics, s.Ygrid, s.Ylog);
    m_handleEvents = true;
}

void frmPlotOpt::ControlsToSettings() {
    PlotSettings& s = m_work;
    for (int row = 0; row < kPlotSeriesCount; ++row) {
        s.DataTitle[row] = txtDataTitle[row]->text();
        s.DataColor[row] = SwatchColor(picColor[row]);
        if (cboStyle[row]->currentIndex() >= 0) s.DataStyle[row] = static_cast<int16_t>(cboStyle[row]->currentIndex());
    }
    s.Legend.On = cbxShowLegend->isChecked() ? -1 : 0;
    const auto axis = [](const Axis& a, int16_t& autoScale, float& min, float& max, float& inc, int16_t& minor,
                         int16_t& grid, int16_t& log) {
        autoScale = a.autoScale->isChecked() ? -1 : 0;
        // A box left disabled by Auto with a text that is not a number keeps
        // the value it had; an enabled one has been refused.
        if (TypedNumberTaken(a.min->text())) min = ScaleNumber(a.min);
        if (TypedNumberTaken(a.max->text())) max = ScaleNumber(a.max);
        if (TypedNumberTaken(a.inc->text())) inc = ScaleNumber(a.inc);
        if (TypedNumberTaken(a.minorTics->text())) minor = MinorTics(a.minorTics);
        grid = a.grid->isChecked() ? 1 : 0;
        log = a.log->isChecked() ? 1 : 0;
        // A log axis labels whole decades.
        if (autoScale == 0 && log != 0) inc = std::floor(inc);
    };
    axis(m_x, s.Xauto, s.Xmin, s.Xmax, s.Xinc, s.XminorTics, s.Xgrid, s.Xlog);
    axis(m_y, s.Yauto, s.Ymin, s.Ymax, s.Yinc, s.YminorTics, s.Ygrid, s.Ylog);
}

bool frmPlotOpt::ValidateScales() {
    const PlotSettings& s = m_work;
    struct Scale {
        bool fixed;
        bool log;
        float min, max, inc;
    };
    const Scale scales[] = {{s.Xauto != -1, s.Xlog != 0, s.Xmin, s.Xmax, s.Xinc},
                            {s.Yauto != -1, s.Ylog != 0, s.Ymin, s.Ymax, s.Yinc}};
    const auto refuse = [](const char* text) { MsgBox(QLatin1String(text), MsgButtons::OK, MsgIcon::Critical); };
    const auto any = [&](const auto& failing) {
        return std::any_of(std::begin(scales), std::end(scales), failing);
    };
    bool ok = true;
    const auto equalLimits = [](const Scale& a) { return std::fabs(a.max - a.min) < 1e-36f; };
    if (any([&](const Scale& a) { return a.fixed && equalLimits(a); })) {
        refuse("Scale minimum and maximum must be different.");
        ok = false;
    }
    if (s.Xlog != CurrentPlotSettings.Xlog || s.Ylog != CurrentPlotSettings.Ylog) m_regenNeeded = true;
    if (any([](const Scale& a) { return a.fixed && a.log && (a.min < 1e-36f || a.max < 1e-36f); })) {
        refuse("Zero or negative axis limits not allowed for log scales.");
        ok = false;
    }
    if (any([](const Scale& a) { return a.fixed && a.log && a.inc < 1; })) {
        refuse("Log scale increment must be an integer greater than 0.");
        ok = false;
    }
    if (any([&](const Scale& a) {
            if (!a.fixed || a.log || equalLimits(a)) return false;
            const double intervals = std::fabs(static_cast<double>(a.max) - a.min) / std::fabs(a.inc);
            return !(intervals <= kMaxScaleIntervals);
        })) {
        refuse("Scale increment is too small for the scale range.");
        ok = false;
    }
    return ok;
}

// ---------------------------------------------------------------------------
// Series

void frmPlotOpt::cboDataSource_Click(int row) {
    if (!m_handleEvents) return;
    QComboBox* list = cboDataSource[row];
    const int16_t kind = static_cast<int16_t>(list->currentData(kKindRole).toInt());
    QString& source = m_work.DataSource[row];
    QLineEdit* title = txtDataTitle[row];
    bool picked = true;
    switch (kind) {
    case kSourceNone:
        source.clear();
        title->clear();
        break;
    case kSourceCurrent:
        source = QStringLiteral("Current Data:");
        title->setText(QStringLiteral("Current Data"));
        break;
    case kSourceFile: {
        QString path;
        picked = PickDataFile(path);
        if (picked) {
            source = QStringLiteral("File: ") + path;
            title->setText(path);
        }
        break;
    }
    case kSourceLib: {
        QString key;
        picked = PickLibraryEntry(key);
        if (picked) {
            source = QStringLiteral("Lib: ") + key;
            title->setText(key);
        }
        break;
    }
    case kSourceToolbox:
        source = QStringLiteral("ToolboxData: ") + QString::number(list->currentData(kColumnRole).toInt());
        title->setText(m_work.DataTitle[row]);
        break;
    default: picked = false; break;
    }
    // A cancelled pick keeps the row's source, and the list shows it again.
    if (!picked) {
        m_handleEvents = false;
        SelectSource(row);
        m_handleEvents = true;
    }
    m_regenNeeded = true;
}

bool frmPlotOpt::PickDataFile(QString& path) {
    QString name;
    if (!FileDialog(FileMode::Open, FileKind::Data, name)) {
        path.clear();
        return false;
    }
    path = name;
    return true;
}

bool frmPlotOpt::PickLibraryEntry(QString& key) {
    key = frmDropLib::Pick(this, QString());
    return !key.isEmpty();
}

void frmPlotOpt::picColor_Click(int row) {
    uint32_t rgb = static_cast<uint32_t>(SwatchColor(picColor[row]));
    if (Prompts().colorDialog(rgb)) SetSwatch(picColor[row], static_cast<int32_t>(rgb & 0xFFFFFFu));
}

bool frmPlotOpt::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const auto swatch = std::find(picColor.begin(), picColor.end(), watched);
        if (swatch != picColor.end()) {
            picColor_Click(static_cast<int>(swatch - picColor.begin()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmPlotOpt::PickFont(PlotFont& font) {
    FontChoice choice;
    choice.family = font.Name;
    choice.pointSize = font.Size;
    choice.bold = font.Bold != 0;
    choice.italic = font.Italic != 0;
    choice.underline = font.Underline != 0;
    choice.strikeout = font.Strikethru != 0;
    choice.color = static_cast<uint32_t>(font.Color) & 0xFFFFFFu;
    if (!Prompts().fontDialog(choice)) return false;
    font.Name = choice.family;
    font.Size = static_cast<float>(choice.pointSize);
    font.Bold = choice.bold ? -1 : 0;
    font.Italic = choice.italic ? -1 : 0;
    font.Underline = choice.underline ? -1 : 0;
    font.Strikethru = choice.strikeout ? -1 : 0;
    font.Color = static_cast<int32_t>(choice.color & 0xFFFFFFu);
    return true;
}

// ---------------------------------------------------------------------------
// Scales

void frmPlotOpt::optAutoSc_Click(Axis& axis) {
    if (!m_handleEvents) return;
    EnableFixedScale(axis, axis.fixedScale->isChecked());
}

void frmPlotOpt::EnableFixedScale(Axis& axis, bool fixed) {
    for (QWidget* w : {static_cast<QWidget*>(axis.min), static_cast<QWidget*>(axis.max),
                       static_cast<QWidget*>(axis.inc), static_cast<QWidget*>(axis.minorTics)})
        w->setEnabled(fixed);
    for (QLabel* label : axis.labels) label->setEnabled(fixed);
}

// ---------------------------------------------------------------------------
// Buttons

void frmPlotOpt::cmdClear_Click() {
    for (int row = 0; row < kPlotSeriesCount; ++row) {
        cboDataSource[row]->setCurrentIndex(0);
        cboDataSource_Click(row);
    }
}

void frmPlotOpt::cmdDefaults_Click() {
    PlotSettings& s = m_work;
    const QString caption = s.Caption;
    const int32_t help = s.HelpContextID;
    const QString texts[] = {s.RunTitle.Text, s.PlotTitle.Text, s.XTitle.Text, s.YTitle.Text};
    DefaultPlotSettings(s);
    s.Caption = caption;
    s.HelpContextID = help;
    s.RunTitle.Text = texts[0];
    s.PlotTitle.Text = texts[1];
    s.XTitle.Text = texts[2];
    s.YTitle.Text = texts[3];
    s.Changed = -1;
    SettingsToControls();
    m_regenNeeded = true;
}

void frmPlotOpt::Accept(bool save) {
    if (!TypedNumbersOk(this)) return;
    ControlsToSettings();
    if (!ValidateScales()) return;
    m_work.Changed = save ? 0 : -1;
    CurrentPlotSettings = m_work;
    // A settings file that cannot be written keeps the changes unsaved, so
    // the program still offers to save them at exit.
    if (save && !SavePlotSettings(CurrentPlotSettings)) CurrentPlotSettings.Changed = -1;
    m_tag = m_regenNeeded ? QStringLiteral("regen") : QStringLiteral("replot");
    accept();
}

void frmPlotOpt::cmdOK_Click() { Accept(false); }
void frmPlotOpt::cmdSave_Click() { Accept(true); }

void frmPlotOpt::cmdCancel_Click() {
    m_tag.clear();
    QDialog::reject();
}

// Esc and the close box are Cancel.
void frmPlotOpt::reject() { cmdCancel_Click(); }

// ---------------------------------------------------------------------------

void ShowPlotOptions(QWidget* parent) {
    QString tag;
    {
        frmPlotOpt options(parent);
        options.exec();
        tag = options.Tag();
    }
    if (tag == QLatin1String("regen") || tag == QLatin1String("replot")) SendPlotCommand(tag);
}

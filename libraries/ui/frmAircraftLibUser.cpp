#include "libraries/ui/frmAircraftLibUser.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>

#include "core/text/Format.h"
#include "core/text/Units.h"
#include "core/ui/CenterForm.h"
#include "core/ui/TextFit.h"
#include "core/platform/Twips.h"
#include "libraries/basUserLib.h"

namespace {

// Layout in twips: the inside of the window, the Properties frame, and the
// two columns of eight rows in it.
constexpr int kWidth = 5865, kHeight = 4200;
constexpr int kFrameTop = 780, kFrameHeight = 2880;
constexpr int kButtonTop = 3765;
constexpr int kFirstRow = 300, kRowStep = 315, kRowHeight = 285;
constexpr int kColumnLeft[2] = {90, 2925};
constexpr int kCaptionWidth = 1380, kValueWidth = 930, kUnitWidth = 435, kGap = 30;

constexpr int16_t kNoUnit = -1;  // shown as stored, without a unit label
constexpr int16_t kFixedWing = 3, kHelicopter = 4;

const QString kSemiSpan = QStringLiteral("Semispan:");
const QString kFixedWingText = QStringLiteral("Fixed-wing");
const QString kHelicopterText = QStringLiteral("Helicopter");
const QString kPropRPM = QStringLiteral("Propeller RPM:");

struct Row {
    const char* caption;
    const char* value;  // the value label's name
    float AircraftData::*field;  // nullptr: the row shows something else
    int16_t kind;
    bool fixedWingOnly;
    int column, row;
};

// "lblEngHoriz" stands for its two value labels, one above the other.
const Row kRows[] = {
    {"Type:", "lblWingType", nullptr, kNoUnit, false, 0, 0},
    {"Semispan:", "lblSemiSpan", &AircraftData::SemiSpan, 2, false, 0, 1},
    {"Weight:", "lblWeight", &AircraftData::Weight, 7, false, 0, 2},
    {"Typ. Speed:", "lblTypSpeed", &AircraftData::TypSpeed, 6, false, 0, 3},
    {"Propeller RPM:", "lblPropRPM", &AircraftData::PropRPM, kNoUnit, false, 0, 4},
    {"Prop Rad.:", "lblPropRad", &AircraftData::PropRad, 2, true, 0, 5},
    {"Biplane Sep.:", "lblBiplSep", &AircraftData::BiplSep, 2, true, 0, 6},
    {"Planform Area:", "lblPlanArea", &AircraftData::PlanArea, 3, true, 0, 7},
    {"Engines.:", "lblNumEng", nullptr, kNoUnit, true, 1, 0},
    {"Engine Vert.:", "lblEngVert", &AircraftData::EngVert, 2, true, 1, 1},
    {"Engine Fwd.:", "lblEngFwd", &AircraftData::EngFwd, 2, true, 1, 2},
    {"Engine Horiz.:", "lblEngHoriz", nullptr, 2, true, 1, 3},
    {"Wing Vert:", "lblWingVert", &AircraftData::WingVert, 2, true, 1, 5},
    {"Boom Vert:", "lblBoomVert", &AircraftData::BoomVert, 2, false, 1, 6},
    {"Boom Fwd:", "lblBoomFwd", &AircraftData::BoomFwd, 2, false, 1, 7},
};

QString number(double v, int16_t kind) { return FormatValue(kind == kNoUnit ? v : ToUserUnits(v, kind)); }

}  // namespace

frmAircraftLibUser::frmAircraftLibUser(QWidget* parent) : UserLibPicker(parent, kWidth, kHeight, kButtonTop) {
    setObjectName(QStringLiteral("frmAircraftLibUser"));
    setWindowTitle(QStringLiteral("Aircraft User Library"));

    auto* fraProperties = new QGroupBox(QStringLiteral("Properties"), this);
    fraProperties->setObjectName(QStringLiteral("fraProperties"));
    fraProperties->setGeometry(TwipsRect(60, kFrameTop, kWidth - 120, kFrameHeight));
    for (const Row& r : kRows) {
        const QString name = QLatin1String(r.value);
        const int left = kColumnLeft[r.column];
        const int top = kFirstRow + r.row * kRowStep;
        QList<QWidget*> row;
        QLabel* caption = NewLabel(fraProperties, name + QStringLiteral("Caption"), QLatin1String(r.caption), left,
                                   top, kCaptionWidth, kRowHeight);
        row << caption;
        if (name == QLatin1String("lblSemiSpan")) m_semiSpanCaption = caption;
        if (name == QLatin1String("lblPropRPM")) m_propRPMCaption = caption;
        const int valueLeft = left + kCaptionWidth;
        const int elements = name == QLatin1String("lblEngHoriz") ? 2 : 1;
        for (int e = 0; e < elements; ++e) {
            const QString valueName = elements > 1 ? name + QStringLiteral("_%1").arg(e) : name;
            QLabel* v = NewLabel(fraProperties, valueName, QString(), valueLeft, top + e * kRowStep, kValueWidth,
                                 kRowHeight, true);
            m_values << v;
            row << v;
        }
        if (r.kind != kNoUnit)
            row << NewLabel(fraProperties, name + QStringLiteral("Units"), QString(), valueLeft + kValueWidth + kGap,
                            top, kUnitWidth, kRowHeight);
        if (r.fixedWingOnly) m_fixedWingOnly << row;
    }
    // The type row has no unit: its value may take the unit's room too,
    // as much as its longest text needs.
    QLabel* type = findChild<QLabel*>(QStringLiteral("lblWingType"));
    type->setAlignment(Qt::AlignCenter);
    const int needed = LabelWidthFor(type, {kFixedWingText, kHelicopterText});
    type->resize(std::clamp(needed, TwipsToPixels(kValueWidth), TwipsToPixels(kValueWidth + kGap + kUnitWidth)),
                 type->height());

    FitWidth();
    CenterForm(this);
    ClearEntryDisplay();
    ShowUnitLabels();
    FillList(kUserAircraftTable);
}

void frmAircraftLibUser::ClearEntryDisplay() {
    for (QLabel* v : m_values) v->clear();
    m_semiSpanCaption->setText(kSemiSpan);
    m_propRPMCaption->setText(kPropRPM);
    for (QWidget* w : m_fixedWingOnly) w->setVisible(true);
}

void frmAircraftLibUser::ShowUnitLabels() {
    for (const Row& r : kRows)
        if (r.kind != kNoUnit)
            findChild<QLabel*>(QLatin1String(r.value) + QStringLiteral("Units"))->setText(UnitsLabel(r.kind));
}

bool frmAircraftLibUser::ReadEntry(const QString& name) { return ReadUserAircraft(name, m_aircraft); }

bool frmAircraftLibUser::DeleteEntry(const QString& name) { return DeleteUserAircraft(name); }

void frmAircraftLibUser::ShowEntry() {
    if (cboName->currentText().trimmed().isEmpty()) {
        ClearEntryDisplay();
        return;
    }
    const AircraftData& a = m_aircraft;
    QLabel* type = findChild<QLabel*>(QStringLiteral("lblWingType"));
    // Any other type keeps the captions and rows as they were.
    if (a.Type == kFixedWing || a.Type == kHelicopter) {
        const bool fixedWing = a.Type == kFixedWing;
        type->setText(fixedWing ? kFixedWingText : kHelicopterText);
        m_semiSpanCaption->setText(fixedWing ? kSemiSpan : QStringLiteral("Rotor Radius:"));
        m_propRPMCaption->setText(fixedWing ? kPropRPM : QStringLiteral("Rotor RPM:"));
        for (QWidget* w : m_fixedWingOnly) w->setVisible(fixedWing);
    }
    for (const Row& r : kRows)
        if (r.field) findChild<QLabel*>(QLatin1String(r.value))->setText(number(a.*(r.field), r.kind));
    findChild<QLabel*>(QStringLiteral("lblNumEng"))->setText(number(a.NumEng, kNoUnit));
    for (int e = 0; e < 2; ++e)
        findChild<QLabel*>(QStringLiteral("lblEngHoriz_%1").arg(e))->setText(number(a.EngHoriz[e], 2));
}

int16_t SelectUserAircraft(AircraftData& aircraft, QWidget* parent) {
    frmAircraftLibUser form(parent);
    form.SelectEntry(aircraft.Name);
    form.exec();
    if (!form.OK) return 0;
    return ReadUserAircraft(form.ACName, aircraft);
}

#include "libraries/ui/frmAircraftLib.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "core/text/Units.h"
#include "libraries/AircraftLibrary.h"

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

struct DisplayRow {
    const char* box;      // the value's box without "lbl"
    const char* caption;
    int column;           // 0 the rows a helicopter keeps, 1 the others
};
// The display's rows; EngHoriz stands for its two boxes.
const DisplayRow kRows[] = {
    {"SemiSpan", "Semispan:", 0},       {"Weight", "Weight:", 0},
    {"TypSpeed", "Typ. Speed:", 0},     {"PropRPM", "Propeller RPM:", 0},
    {"BoomVert", "Boom Vert:", 0},      {"BoomFwd", "Boom Fwd:", 0},
    {"PropRad", "Prop Rad.:", 1},       {"BiplSep", "Biplane Sep.:", 1},
    {"PlanArea", "Planform Area:", 1},  {"NumEng", "Engines.:", 1},
    {"EngVert", "Engine Vert.:", 1},    {"EngFwd", "Engine Fwd.:", 1},
    {"EngHoriz", "Engine Horiz.:", 1},  {"WingVert", "Wing Vert:", 1},
};

const AircraftValue* ValueOf(const QString& box) {
    for (const AircraftValue& v : AircraftValues())
        if (QLatin1String(v.box) == box) return &v;
    return nullptr;
}

}  // namespace

frmAircraftLib::frmAircraftLib(QWidget* parent)
    : LibraryBrowser(parent, QStringLiteral("frmAircraftLib"), QStringLiteral("Aircraft Library"), kFalse, true) {
    QGroupBox* filter = Frame(QStringLiteral("Filter"), QStringLiteral("fraFilter"));
    auto* fgrid = new QGridLayout(filter);
    cboFilter_0 = AddFilter(filter, fgrid, 0, QStringLiteral("Name:"), QStringLiteral("cboFilter_0"));
    cboFilter_0->setMinimumContentsLength(30);

    QGroupBox* browse = Frame(QStringLiteral("Browse Filtered Entries"), QStringLiteral("fraBrowse"));
    auto* grid = new QGridLayout;
    lblName = AddValueRow(browse, grid, 0, 0, QStringLiteral("Name:"), QStringLiteral("lblName")).value;
    lblWingType = AddValueRow(browse, grid, 1, 0, QStringLiteral("Type:"), QStringLiteral("lblWingType")).value;
    grid->removeWidget(lblName);
    grid->addWidget(lblName, 0, 1, 1, 4);
    int rows[2] = {2, 1};
    for (const DisplayRow& d : kRows) {
        const QString box = QLatin1String(d.box);
        const bool pair = box == QLatin1String("EngHoriz");
        const AircraftValue* v = ValueOf(pair ? QStringLiteral("EngHoriz_0") : box);
        const QString unitName = v->kind >= 0 ? QStringLiteral("lbl") + box + QStringLiteral("Units") : QString();
        const ValueRow row = AddValueRow(browse, grid, rows[d.column]++, d.column, QString::fromUtf8(d.caption),
                                         QStringLiteral("lbl") + (pair ? QStringLiteral("EngHoriz_0") : box),
                                         unitName);
        m_values.insert(QLatin1String(v->box), row.value);
        if (row.unit) m_units.push_back({row.unit, v->kind});
        if (pair) {
            row.caption->setObjectName(QStringLiteral("lblEngHorizCaption"));
            // Both elements share the row: one box beside the other.
            QLabel* second = ValueBox(browse, QStringLiteral("lblEngHoriz_1"));
            auto* both = new QWidget(browse);
            auto* h = new QHBoxLayout(both);
            h->setContentsMargins(0, 0, 0, 0);
            grid->removeWidget(row.value);
            row.value->setParent(both);
            second->setParent(both);
            row.value->setMinimumWidth(58);
            second->setMinimumWidth(58);
            h->addWidget(row.value);
            h->addWidget(second);
            grid->addWidget(both, rows[d.column] - 1, 3 * d.column + 1);
            m_values.insert(QStringLiteral("EngHoriz_1"), second);
            if (d.column == 1) m_fixedWingOnly << both;
        }
        if (box == QLatin1String("SemiSpan")) lblSemiSpanCaption = row.caption;
        if (box == QLatin1String("PropRPM")) lblPropRPMCaption = row.caption;
        if (d.column == 1) {
            m_fixedWingOnly << row.caption << row.value;
            if (row.unit) m_fixedWingOnly << row.unit;
        }
    }
    // The hidden rows keep their room, so a helicopter's rows stay put.
    for (QWidget* w : m_fixedWingOnly) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    LayOutBrowse(browse, grid);
    LayOutWindow(filter, browse, Qt::Vertical);
}

bool frmAircraftLib::Pick(QWidget* editor, const QString& table) {
    frmAircraftLib form(editor);
    form.SetTarget(editor);
    form.SelectTable(table);
    form.exec();
    return form.Tag() == kTrue;
}

void frmAircraftLib::SelectTable(const QString& tname) {
    m_table = tname;
    QStringList entries = AircraftFixedChoices();
    for (const QVariant& v : ReadList(tname)) entries << FieldText(v);
    if (LibraryLost()) return;
    m_loading = true;
    cboFilter_0->clear();
    cboFilter_0->addItems(entries);
    cboFilter_0->setCurrentIndex(0);
    m_loading = false;
    ApplyFilter();
    ShowUnitLabels();
}

void frmAircraftLib::ApplyFilter() {
    if (LibraryLost()) return;
    const int i = cboFilter_0->currentIndex();
    const AircraftChoice choice = i < 0 ? AircraftChoice::Any
                                  : i < int(AircraftChoice::Name) ? AircraftChoice(i)
                                                                  : AircraftChoice::Name;
    ApplyQuery(AircraftLibQuery(m_table, choice, cboFilter_0->currentText()));
}

void frmAircraftLib::ShowUnitLabels() {
    for (const auto& [label, kind] : m_units) label->setText(UnitsLabel(kind));
}

void frmAircraftLib::ShowRecord() {
    const QSqlRecord* row = m_set.current();
    if (!row) {
        lblName->clear();
        lblWingType->clear();
        for (QLabel* box : m_values) box->clear();
        ShowWingType(kFixedWing);
        lblWingType->clear();
        return;
    }
    lblName->setText(FieldText(row->value(QStringLiteral("Name"))));
    for (const AircraftValue& v : AircraftValues()) m_values[QLatin1String(v.box)]->setText(AircraftValueText(*row, v));
    ShowWingType(AircraftType(*row));
}

void frmAircraftLib::ShowWingType(int type) {
    // Another type keeps what the display showed.
    if (type != kFixedWing && type != kHelicopter) return;
    const bool helicopter = type == kHelicopter;
    lblWingType->setText(AircraftTypeText(type));
    lblSemiSpanCaption->setText(helicopter ? QStringLiteral("Rotor Radius:") : QStringLiteral("Semispan:"));
    lblPropRPMCaption->setText(helicopter ? QStringLiteral("Rotor RPM:") : QStringLiteral("Propeller RPM:"));
    for (QWidget* w : m_fixedWingOnly) w->setVisible(!helicopter);
}

bool frmAircraftLib::CopyToAircraftForm() { return CopyCurrent(::CopyToAircraftForm); }

bool frmAircraftLib::Accept() { return Copied(CopyToAircraftForm()); }

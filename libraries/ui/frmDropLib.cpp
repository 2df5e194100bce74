#include "libraries/ui/frmDropLib.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "core/text/Format.h"
#include "core/scenario/LibraryLoaders.h"
#include "core/platform/Prompt.h"
#include "core/text/Units.h"
#include "libraries/DropLibrary.h"

namespace {

constexpr int16_t kPressureKind = 9;
constexpr int16_t kSpeedKind = 6;

}  // namespace

frmDropLib::frmDropLib(QWidget* parent)
    : LibraryBrowser(parent, QStringLiteral("frmDropLib"), QStringLiteral("Drop Size Distribution Library"),
                     QString(), true) {
    QGroupBox* filter = Frame(QStringLiteral("Filter"), QStringLiteral("fraFilter"));
    auto* fgrid = new QGridLayout(filter);
    const char* captions[4] = {"Component:", "Nozzle:", "Nozzle Orientation:", "Air Speed:"};
    for (int i = 0; i < 4; ++i)
        cboFilter[i] = AddFilter(filter, fgrid, i, QString::fromUtf8(captions[i]), QStringLiteral("cboFilter_%1").arg(i));
    auto* angleUnits = new QLabel(QStringLiteral("deg"), filter);
    angleUnits->setObjectName(QStringLiteral("lblAngleFilterUnits"));
    fgrid->addWidget(angleUnits, 5, 1);
    lblAirSpeedFilterUnits = new QLabel(filter);
    lblAirSpeedFilterUnits->setObjectName(QStringLiteral("lblAirSpeedFilterUnits"));
    lblAirSpeedFilterUnits->setMinimumWidth(40);
    fgrid->addWidget(lblAirSpeedFilterUnits, 7, 1);
    fgrid->setRowStretch(8, 1);

    QGroupBox* browse = Frame(QStringLiteral("Browse Filtered Entries"), QStringLiteral("fraBrowse"));
    auto* bgrid = new QGridLayout;
    auto row = [&](int r, const char* caption, const char* box, const char* unitName = "", const char* unit = "") {
        return AddValueRow(browse, bgrid, r, 0, QString::fromUtf8(caption), QLatin1String(box),
                           QLatin1String(unitName), QLatin1String(unit));
    };
    lblSubst = row(0, "Component:", "lblSubst").value;
    lblNoz = row(1, "Nozzle:", "lblNoz").value;
    lblNozAng = row(2, "Nozzle Orientation:", "lblNozAng", "lblNozAngUnits", "deg").value;
    lblNozRPM = row(3, "Nozzle RPM:", "lblNozRPM").value;
    const ValueRow pressure = row(4, "Nozzle Pressure:", "lblPress", "lblPressUnits");
    lblPress = pressure.value;
    lblPressUnits = pressure.unit;
    const ValueRow speed = row(5, "Air Speed:", "lblWS", "lblAirSpeedUnits");
    lblWS = speed.value;
    lblAirSpeedUnits = speed.unit;
    lblSprayQuality = row(6, "Drop Size Classification:", "lblSprayQuality").value;
    lblSource = row(7, "Source:", "lblSource").value;
    lblSubst->setMinimumWidth(220);
    LayOutBrowse(browse, bgrid);
    LayOutWindow(filter, browse, Qt::Horizontal);
}

QString frmDropLib::Pick(QWidget* parent, const QString& suffix) {
    frmDropLib form(parent);
    form.SelectTable(suffix);
    // A set with no entries at all has been reported: nothing to browse.
    if (form.LibraryLost() || !form.m_set.hasRow()) return {};
    form.exec();
    return form.Tag();
}

void frmDropLib::SelectTable(const QString& fstr) {
    m_suffix = fstr;
    const QStringList entries[4] = {
        AlphabeticalEntries(ReadList(DropTable(QStringLiteral("SubstanceList"), fstr))),
        AlphabeticalEntries(ReadList(DropTable(QStringLiteral("NozzleList"), fstr))),
        AngleEntries(ReadList(DropTable(QStringLiteral("NozzleAngleList"), fstr))),
        AirSpeedEntries(ReadList(DropTable(QStringLiteral("WindSpeedList"), fstr))),
    };
    if (LibraryLost()) return;
    for (int i = 0; i < 4; ++i) FillFilter(cboFilter[i], entries[i]);
    ApplyFilter();
    lblPressUnits->setText(UnitsLabel(kPressureKind));
    lblAirSpeedUnits->setText(UnitsLabel(kSpeedKind));
    lblAirSpeedFilterUnits->setText(UnitsLabel(kSpeedKind));
}

void frmDropLib::ApplyFilter() {
    if (LibraryLost()) return;
    auto chosen = [this](int i) { return IsAny(cboFilter[i]) ? std::nullopt : std::optional(cboFilter[i]->currentText()); };
    ApplyQuery(DropLibQuery(m_suffix, {chosen(0), chosen(1), chosen(2), chosen(3)}));
}

void frmDropLib::ShowRecord() {
    QLabel* boxes[] = {lblSubst, lblNoz, lblNozAng, lblNozRPM, lblPress, lblWS, lblSprayQuality, lblSource};
    if (!m_set.hasRow()) {
        for (QLabel* b : boxes) b->clear();
        return;
    }
    // A number the row does not hold shows nothing.
    auto shown = [this](const char* field, int16_t kind) {
        const QVariant v = m_set.value(QLatin1String(field));
        if (!FieldIsNumber(v)) return QString();
        return FormatValue(kind < 0 ? v.toDouble() : double(ToUserUnits(v.toDouble(), kind)));
    };
    lblSubst->setText(FieldText(m_set.value(QStringLiteral("Substance"))));
    lblNoz->setText(FieldText(m_set.value(QStringLiteral("Nozzle"))));
    lblNozAng->setText(shown("NozzleAngle", -1));
    lblNozRPM->setText(shown("NozzleRPM", -1));
    lblPress->setText(shown("Pressure", kPressureKind));
    lblWS->setText(shown("WindSpeed", kSpeedKind));
    const QVariant quality = m_set.value(QStringLiteral("SprayQuality"));
    lblSprayQuality->setText(FieldIsNumber(quality) ? BasicDSDName(static_cast<int>(std::lround(quality.toDouble())))
                                                    : QString());
    lblSource->setText(DropSourceText(m_set.value(QStringLiteral("Source"))));
}

void frmDropLib::EmptySet() {
    const bool filtered = std::any_of(std::begin(cboFilter), std::end(cboFilter),
                                      [](const QComboBox* list) { return !IsAny(list); });
    if (filtered) {
        MsgBox(QStringLiteral("No library entries meet the multiple selection criteria!"), MsgButtons::OK,
               MsgIcon::Information);
        return;
    }
    // Not a matter of the filters: the set itself is empty.
    MsgBox(m_suffix.isEmpty()
               ? QStringLiteral("No measured drop size spectra are installed in the library.")
               : QStringLiteral("No measured drop size spectra of the %1 set are installed in the library.").arg(m_suffix),
           MsgButtons::OK, MsgIcon::Information);
}

bool frmDropLib::Accept() {
    SetTag(LibraryEntryKey(m_suffix, *m_set.current()));
    return true;
}

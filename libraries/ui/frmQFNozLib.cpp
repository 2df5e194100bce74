#include "libraries/ui/frmQFNozLib.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "core/text/Units.h"
#include "libraries/MaterialLibraries.h"

frmQFNozLib::frmQFNozLib(QWidget* parent)
    : LibraryBrowser(parent, QStringLiteral("frmQFNozLib"), QStringLiteral("Nozzle Library"),
                     QStringLiteral("False"), false) {
    QGroupBox* filter = Frame(QStringLiteral("Filter"), QStringLiteral("fraFilter"));
    auto* fgrid = new QGridLayout(filter);
    cboNozzle = AddFilter(filter, fgrid, 0, QStringLiteral("Nozzle:"), QStringLiteral("cboNozzle"));
    fgrid->setRowStretch(2, 1);

    QGroupBox* browse = Frame(QStringLiteral("Browse Filtered Entries"), QStringLiteral("fraBrowse"));
    auto* grid = new QGridLayout;
    auto row = [&](int r, const char* caption, const char* box, const char* unitName = "") {
        return AddValueRow(browse, grid, r, 0, QString::fromUtf8(caption), QLatin1String(box),
                           QLatin1String(unitName));
    };
    lblNozzle = row(0, "Nozzle:", "lblNozzle").value;
    const ValueRow vmd = row(1, "", "lblVMD");
    vmd.caption->setTextFormat(Qt::RichText);
    vmd.caption->setText(QString::fromUtf8("D<sub>V0.5</sub> (µm):"));
    lblVMD = vmd.value;
    lblRelSpan = row(2, "Relative Span:", "lblRelSpan").value;
    lblSprayAngle = row(3, "Spray Angle (deg):", "lblSprayAngle").value;
    lblType = row(4, "Type:", "lblType").value;
    lblManufacturer = row(5, "Manufacturer:", "lblManufacturer").value;
    const ValueRow diameter = row(6, "Effective Nozzle Diameter:", "lblDiameter", "lblDiameterUnits");
    lblDiameter = diameter.value;
    lblDiameterUnits = diameter.unit;
    LayOutBrowse(browse, grid);
    LayOutWindow(filter, browse, Qt::Horizontal);
    SetupBrowser();
}

void frmQFNozLib::SetupBrowser() {
    lblDiameterUnits->setText(UnitsLabel(24));
    QStringList entries;
    for (const QVariant& v : ReadList(QStringLiteral("Nozzles"))) entries << FieldText(v);
    if (LibraryLost()) return;
    FillFilter(cboNozzle, entries);
    ApplyFilter();
}

void frmQFNozLib::ApplyFilter() {
    if (LibraryLost()) return;
    ApplyQuery(NozzleLibQuery(IsAny(cboNozzle) ? std::nullopt : std::optional(cboNozzle->currentText())));
}

void frmQFNozLib::ShowRecord() {
    lblNozzle->setText(FieldText(m_set.value(QStringLiteral("Nozzle"))));
    lblVMD->setText(FieldText(m_set.value(QStringLiteral("VMD"))));
    lblRelSpan->setText(FieldText(m_set.value(QStringLiteral("RelSpan"))));
    lblSprayAngle->setText(FieldText(m_set.value(QStringLiteral("SprayAngle"))));
    ShowNozzleDetails();
}

void frmQFNozLib::ShowNozzleDetails() {
    // With no nozzle there is nothing to show: no other nozzle's details stay.
    lblDiameter->clear();
    lblType->clear();
    lblManufacturer->clear();
    const QSqlRecord* row = m_set.current();
    if (!row) return;
    lblDiameter->setText(NozzleDiameterText(*row));
    QVector<QSqlRecord> details;
    if (ReadLibraryRows(NozzleTypMfgQuery(FieldText(row->value(QStringLiteral("Nozzle")))), details) ==
        LibraryRead::Missing) {
        CloseForLostLibrary();
        return;
    }
    if (details.isEmpty()) return;
    lblType->setText(FieldText(details.front().value(QStringLiteral("Type"))));
    lblManufacturer->setText(FieldText(details.front().value(QStringLiteral("Manufacturer"))));
}

bool frmQFNozLib::CopyToNozzleForm() { return CopyCurrent(::CopyToNozzleForm); }

bool frmQFNozLib::Accept() { return Copied(CopyToNozzleForm()); }

/*
 * Implements the shared table window and its boundary and receptor variants. The base constructor
 * builds the grid, a hidden line edit that serves as the cell editor, and a column of buttons.
 * Insert, Delete and Clear call into clsEditGrid, while Import and Export go through each
 * subclass's unit list. OK commits any edit in progress and checks the typed cells before it
 * clears Cancelled and hides the window; every other way out leaves Cancelled true. While the
 * window is shown, it filters key presses for the whole application, so Esc cancels except in
 * NoCancelControls.
 */
#include "toolbox/ui/frmTBSBDTables.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/platform/FileDialog.h"
#include "core/platform/Prompt.h"
#include "core/ui/CenterForm.h"
#include "core/platform/Twips.h"
#include "core/ui/clsEditGrid.h"
#include "core/ui/NamedControls.h"
#include "core/ui/TypedCells.h"
#include "toolbox/SprayBlockFiles.h"

namespace {

// Builds one critical message box: the caption prefix joined to the path, then the reason on its
// own line.
void ReportFileError(const QString& what, const QString& path, const QString& why) {
    MsgBox(what + path + QStringLiteral("\r\n") + why, MsgButtons::OK, MsgIcon::Critical);
}

}  // namespace

frmTBSBDTable::frmTBSBDTable(const QString& name, const QString& caption, QWidget* parent) : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    // CustomizeWindowHint limits the title bar to the hints listed here, which are the title and
    // the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    eg = new clsEditGrid(this);

    grdTable = new QTableWidget(this);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setMinimumSize(TwipsToPixels(5400), TwipsToPixels(3600));
    txtEditGrid = new QLineEdit(this);
    txtEditGrid->setObjectName(QStringLiteral("txtEditGrid"));
    // The editor stays hidden until the grid uses it. It is listed in NoCancelControls below, so
    // Esc inside it restores the cell instead of cancelling.
    txtEditGrid->hide();

    cmdInsert = NewButton(QStringLiteral("&Insert"), "cmdInsert", this);
    cmdDelete = NewButton(QStringLiteral("&Delete"), "cmdDelete", this);
    cmdClear = NewButton(QStringLiteral("Clea&r"), "cmdClear", this);
    cmdImport = NewButton(QStringLiteral("I&mport"), "cmdImport", this);
    cmdExport = NewButton(QStringLiteral("E&xport"), "cmdExport", this);
    cmdOK = NewButton(QStringLiteral("&OK"), "cmdOK", this);
    cmdCancel = NewButton(QStringLiteral("&Cancel"), "cmdCancel", this);

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {cmdInsert, cmdDelete, cmdClear}) side->addWidget(b);
    side->addSpacing(TwipsToPixels(240));
    side->addWidget(cmdImport);
    side->addWidget(cmdExport);
    side->addStretch();
    side->addWidget(cmdOK);
    side->addWidget(cmdCancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grdTable, 1);
    layout->addLayout(side);

    connect(cmdInsert, &QPushButton::clicked, this, [this] { eg->InsertRow(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { eg->DeleteRow(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { eg->ClearSelected(); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { ImportTable(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { ExportTable(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmTBSBDTable::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTBSBDTable::cmdCancel_Click);

    // Load.
    setFixedSize(sizeHint());
    // The size is fixed here for the default grid, so a subclass that widens the grid must fix the
    // size and centre the window again.
    CenterForm(this);
    // Starting true means a window that is never confirmed reads as cancelled.
    Cancelled = true;
    NoCancelControls = {txtEditGrid};
}

void frmTBSBDTable::cmdOK_Click() {
    // A cell still being edited counts.
    eg->TextLostFocus();
    // An invalid cell keeps the window open and leaves Cancelled as it was.
    if (!TypedCellsOk(this)) return;
    Cancelled = false;
    hide();
}

void frmTBSBDTable::cmdCancel_Click() {
    Cancelled = true;
    hide();
}

void frmTBSBDTable::reject() { cmdCancel_Click(); }

void frmTBSBDTable::closeEvent(QCloseEvent* event) {
    // Closing from the title bar counts as Cancel.
    Cancelled = true;
    event->accept();
    QDialog::closeEvent(event);
}

// The window sees key presses before its controls: Esc cancels unless the
// cell editor has it.
void frmTBSBDTable::showEvent(QShowEvent* event) {
    // The opener has titled the window by then.
    WatchTypedCells(grdTable, windowTitle());
    // The filter lives only while the window is shown, so a hidden window never takes Esc away
    // from other windows.
    QDialog::showEvent(event);
    qApp->installEventFilter(this);
}

void frmTBSBDTable::hideEvent(QHideEvent* event) {
    // This must pair with the install in showEvent, or the application would keep filtering
    // through a hidden window.
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

bool frmTBSBDTable::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return QDialog::eventFilter(watched, event);
    auto* target = static_cast<QWidget*>(watched);
    // Keys for other windows' widgets, and every key but Esc, pass through untouched.
    if (target->window() != this || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return QDialog::eventFilter(watched, event);
    // The control the key goes to is the active one.
    if (NoCancelControls.contains(target)) return false;
    // Esc is consumed here and cancels the window.
    cmdCancel_Click();
    return true;
}

// ---- files -----------------------------------------------------------------

void frmTBSBDTable::ImportColumns(const ColumnUnits& units) {
    QString path;
    // A cancelled file dialog leaves the table unchanged.
    if (!FileDialog(FileMode::Open, FileKind::Text, path)) return;
    std::vector<std::vector<float>> columns;
    QString why;
    if (!ReadSprayBlockRecords(path, static_cast<int>(units.size()), columns, why)) {
        ReportFileError(QStringLiteral("Error importing file: "), path, why);
        return;
    }
    eg->TextLostFocus();
    // The row count comes from the file's first column, because the reader filled every requested
    // column.
    const auto n = static_cast<int16_t>(columns.front().size());
    // File column c goes to grid column c + 1, converted by units[c]. For the boundary, X and Y
    // land in grid columns 1 and 2 with kind 2.
    for (size_t c = 0; c < units.size(); ++c) eg->ArrayToGrid(static_cast<int16_t>(c + 1), n, columns[c], units[c]);
    // Columns the file does not carry (the receptor deposits) are blanked.
    for (int c = static_cast<int>(units.size()) + 1; c < eg->Cols(); ++c)
        eg->ArrayToGrid(static_cast<int16_t>(c), 0, {});
}

void frmTBSBDTable::ExportColumns(const ColumnUnits& units) {
    eg->TextLostFocus();
    // The cells are validated before the user is asked for a path.
    if (!TypedCellsOk(this)) return;
    QString path;
    if (!FileDialog(FileMode::Save, FileKind::Text, path)) return;
    std::vector<std::vector<float>> columns(units.size());
    for (size_t c = 0; c < units.size(); ++c) {
        // The buffer has room for the maximum record count. GridToArray reports the rows it filled
        // in n, and the resize trims the rest.
        std::vector<float> values(kSprayBlockMaxRecords);
        int16_t n = 0;
        eg->GridToArray(static_cast<int16_t>(c + 1), n, values, units[c]);
        values.resize(n);
        columns[c] = std::move(values);
    }
    QString why;
    if (!WriteSprayBlockFile(path, SprayBlockRecordsText(columns), why))
        ReportFileError(QStringLiteral("Error exporting file: "), path, why);
}

// ---- the boundary window ---------------------------------------------------

frmTBSBDBoundary::frmTBSBDBoundary(QWidget* parent)
    : frmTBSBDTable(QStringLiteral("frmTBSBDBoundary"), QStringLiteral("Spray Block/Area Coverage Boundary"), parent) {
    // Every control gets the same help ID through SetHelpContextID.
    HelpControls = {cmdInsert, cmdDelete, cmdClear, cmdImport, cmdExport, cmdOK, cmdCancel, grdTable, txtEditGrid};
}

void frmTBSBDBoundary::SetHelpContextID(int HCID) {
    for (QWidget* w : HelpControls) w->setProperty("HelpContextID", HCID);
}

const frmTBSBDTable::ColumnUnits& frmTBSBDBoundary::Units() {
    // The static list is built on the first call and shared by import, export and callers.
    static const ColumnUnits units = {int16_t(2), int16_t(2)};
    return units;
}

void frmTBSBDBoundary::ImportTable() { ImportColumns(Units()); }
void frmTBSBDBoundary::ExportTable() { ExportColumns(Units()); }

// ---- the receptor window ---------------------------------------------------

frmTBSBDReceptors::frmTBSBDReceptors(QWidget* parent)
    : frmTBSBDTable(QStringLiteral("frmTBSBDReceptors"), QStringLiteral("Discrete Receptors"), parent) {
    // The grid is widened for the eight data columns, then the size is fixed again and the window
    // re-centred, because the base constructor already did both for the narrower grid.
    grdTable->setMinimumWidth(TwipsToPixels(14400));
    setFixedSize(sizeHint());
    CenterForm(this);
}

const frmTBSBDTable::ColumnUnits& frmTBSBDReceptors::Units() {
    // The nullopt entries (the type and the normal's components) are copied as typed; the other
    // entries convert through their unit kinds.
    static const ColumnUnits units = {std::nullopt, int16_t(2),   int16_t(2),   int16_t(2),
                                      std::nullopt, std::nullopt, std::nullopt, int16_t(23)};
    return units;
}

void frmTBSBDReceptors::ImportTable() { ImportColumns(Units()); }
void frmTBSBDReceptors::ExportTable() { ExportColumns(Units()); }

// The two table windows of the spray block details tool: the corners of a
// boundary (the spray block's or the area coverage's) and the discrete
// receptors. Each is a thin frame around one clsEditGrid (eg) that the
// opener sets up, fills, shows modally and reads back when Cancelled is
// false; each also imports and exports its table as a text file
// (toolbox/SprayBlockFiles.h). Import only replaces the table's rows:
// nothing reaches the opener before OK.
#pragma once

#include <QDialog>
#include <QList>
#include <cstdint>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;
class clsEditGrid;

class frmTBSBDTable : public QDialog {
    Q_OBJECT
public:
    // True unless the window was closed by OK.
    bool Cancelled = true;
    clsEditGrid* eg = nullptr;

    QTableWidget* grdTable = nullptr;
    QLineEdit* txtEditGrid = nullptr;

    virtual void ImportTable() = 0;
    virtual void ExportTable() = 0;

    // The file's columns: the table's data columns 1 .. size(), each with
    // its unit kind (none: as typed).
    using ColumnUnits = std::vector<std::optional<int16_t>>;

public Q_SLOTS:
    // Esc outside the cell editor, and the window's cancel.
    void reject() override;

protected:
    frmTBSBDTable(const QString& name, const QString& caption, QWidget* parent);

    // Reads a record file into the table's first columns; on failure
    // reports "Error importing file: " and leaves the table as it was.
    void ImportColumns(const ColumnUnits& units);
    // Writes the rows that hold text in an editable cell, in metres.
    void ExportColumns(const ColumnUnits& units);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    // Controls where Esc belongs to the control itself (the cell editor
    // restores its cell).
    QList<QWidget*> NoCancelControls;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
};

class frmTBSBDBoundary : public frmTBSBDTable {
    Q_OBJECT
public:
    explicit frmTBSBDBoundary(QWidget* parent = nullptr);

    // X and Y, both lengths.
    static const ColumnUnits& Units();
    void SetHelpContextID(int HCID);
    void ImportTable() override;
    void ExportTable() override;

private:
    QList<QWidget*> HelpControls;
};

class frmTBSBDReceptors : public frmTBSBDTable {
    Q_OBJECT
public:
    explicit frmTBSBDReceptors(QWidget* parent = nullptr);

    // Type, X, Y, Z (lengths), the normal's three components, size (kind
    // 23); the deposition column is not in the file.
    static const ColumnUnits& Units();

    void ImportTable() override;
    void ExportTable() override;
};

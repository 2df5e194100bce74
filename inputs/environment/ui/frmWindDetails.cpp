#include "inputs/environment/ui/frmWindDetails.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "core/text/Units.h"
#include "core/ui/CenterForm.h"
#include "core/ui/TypedCells.h"
#include "inputs/environment/ui/DialogTable.h"
#include "inputs/environment/ui/FormParts.h"

using envform::Button;
using envform::Named;

frmWindDetails::frmWindDetails(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmWindDetails"));
    setWindowTitle(QStringLiteral("Wind Details"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* frame = Named(new QGroupBox(QStringLiteral("Wind Speed")), "fraWindSpeed");
    grdTable = Named(new QTableWidget, "grdTable");
    txtCellEdit = Named(new QLineEdit(frame), "txtCellEdit");
    auto* commands = new QHBoxLayout;
    auto* cmdInsert = Button(QStringLiteral("&Insert"), "cmdInsert");
    auto* cmdDelete = Button(QStringLiteral("&Delete"), "cmdDelete");
    auto* cmdClear = Button(QStringLiteral("Clea&r"), "cmdClear");
    for (QPushButton* b : {cmdInsert, cmdDelete, cmdClear}) commands->addWidget(b);
    commands->addStretch(1);
    auto* v = new QVBoxLayout(frame);
    v->addWidget(grdTable, 1);
    v->addLayout(commands);

    cmdOK = Button(QStringLiteral("&OK"), "cmdOK");
    cmdCancel = Button(QStringLiteral("&Cancel"), "cmdCancel");
    cmdOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    m_table = new DialogTable(grdTable, txtCellEdit, kMaxWinds, this);
    m_table->Grid().AddColumn(QStringLiteral("Wind Height (") + UnitsLabel(2) + QLatin1Char(')'));
    m_table->Grid().AddColumn(QStringLiteral("Wind Speed (") + UnitsLabel(6) + QLatin1Char(')'));
    m_table->SetGridKeys(cmdOK, cmdCancel);
    WatchTypedCells(grdTable, frame->title());
    connect(m_table, &DialogTable::changed, this, &frmWindDetails::GridToWinds);
    connect(cmdInsert, &QPushButton::clicked, m_table, &DialogTable::InsertRow);
    connect(cmdDelete, &QPushButton::clicked, m_table, &DialogTable::DeleteRow);
    connect(cmdClear, &QPushButton::clicked, m_table, &DialogTable::ClearSelected);
    connect(cmdOK, &QPushButton::clicked, this, &frmWindDetails::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(QSize(360, 380).expandedTo(sizeHint()));
    CenterForm(this);
}

void frmWindDetails::AddWind(float WHeight, float WSpeed) {
    if (m_count >= kMaxWinds) return;
    m_height[m_count] = WHeight;
    m_speed[m_count] = WSpeed;
    ++m_count;
    if (m_filled) WindsToGrid();
}

void frmWindDetails::GetWind(int16_t Index, float& WHeight, float& WSpeed) const {
    if (Index < 0 || Index >= kMaxWinds) return;
    WHeight = m_height[Index];
    WSpeed = m_speed[Index];
}

void frmWindDetails::showEvent(QShowEvent* event) {
    // The pairs are added before the dialog is shown: the table takes them
    // when it first appears.
    if (!m_filled) {
        m_filled = true;
        WindsToGrid();
    }
    QDialog::showEvent(event);
}

void frmWindDetails::WindsToGrid() {
    m_table->Grid().ArrayToGrid(1, m_count, m_height, 2);
    m_table->Grid().ArrayToGrid(2, m_count, m_speed, 6);
}

void frmWindDetails::GridToWinds() {
    m_table->Grid().GridToArray(1, m_count, m_height, 2);
    m_table->Grid().GridToArray(2, m_count, m_speed, 6);
}

void frmWindDetails::cmdOK_Click() {
    m_table->CommitEdit();
    if (!TypedCellsOk(this)) return;
    // Equal heights keep their order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < m_count; ++i) {
            if (m_height[i] > m_height[i + 1]) {
                std::swap(m_height[i], m_height[i + 1]);
                std::swap(m_speed[i], m_speed[i + 1]);
                swapped = true;
            }
        }
    }
    m_cancelled = false;
    accept();
}

/*
 * Builds and runs the spray line repetitions dialog: a one-column grid with one row for each spray
 * line, beside a bar chart of the same counts. The dialog works on its own copy of the repetitions
 * in m_reps. Each committed grid change copies the accepted cells into it and redraws the chart.
 * RepsToGrid writes the copy back into the grid whenever the optimise switch or Reset changes what
 * the grid shows. The chart reads m_reps by reference, so it paints whatever the copy holds at
 * that moment. Only OK writes the copy and the switch back to UD.Control and marks earlier results
 * stale.
 */
#include "inputs/environment/ui/frmFlightLines.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/scenario/FileCommands.h"
#include "core/text/Format.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/TypedCells.h"
#include "core/platform/Twips.h"
#include "inputs/environment/draw/RepsChart.h"
#include "inputs/environment/ui/DialogTable.h"
#include "inputs/environment/ui/FormParts.h"
#include "results/draw/GraphLayer.h"

using envform::Button;
using envform::Named;

namespace {

// A repetition takes at most five digits.
constexpr int kRepDigits = 5;

// The grid's top-left cell shows a caption: the view's corner button draws
// none of its own.
class CornerCaption : public QObject {
public:
    // Parented to the corner button, so the filter is deleted along with the button.
    CornerCaption(QAbstractButton* corner, const QString& text) : QObject(corner), m_text(text) {
        corner->installEventFilter(this);
    }

protected:
    // Returning true for a paint event replaces the button's own painting with a single header
    // section that carries the caption; every other event passes through unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* corner = static_cast<QWidget*>(watched);
        QStyleOptionHeader option;
        option.initFrom(corner);
        option.rect = corner->rect();
        option.text = m_text;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        QPainter painter(corner);
        corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        return true;
    }

private:
    QString m_text;
};

}  // namespace

RepsChartBox::RepsChartBox(const std::vector<int16_t>& reps, QWidget* parent) : QWidget(parent), m_reps(reps) {
    setMinimumSize(120, 100);
}

void RepsChartBox::SetDrawn(bool drawn) {
    m_drawn = drawn;
    update();
}

// Clears the surface on every paint and draws the bars only while SetDrawn(true) is in force,
// reading the dialog's m_reps as it is at paint time.
void RepsChartBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    GraphSurface surface(painter);
    surface.SetFont(font());
    surface.Clear();
    if (m_drawn) ::DrawRepsChart(surface, m_reps);
}

frmFlightLines::frmFlightLines(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFlightLines"));
    setWindowTitle(QStringLiteral("Spray Line Reps"));
    setSizeGripEnabled(true);
    // The dialog relies on its opener for a count the table can hold.
    const int lines = std::clamp<int>(UD.Control.SprayLines, 1, kMaxSprayLines);

    grdTable = Named(new QTableWidget, "grdTable");
    txtEditGrid = Named(new QLineEdit(this), "txtEditGrid");
    txtEditGrid->setMaxLength(kRepDigits);
    txtEditGrid->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtEditGrid));
    chkOptimize = Named(new QCheckBox(QStringLiteral("Optimize Reps for Uniform Deposition")), "chkOptimize");
    picDrawArea = new RepsChartBox(m_reps, this);
    picDrawArea->setObjectName(QStringLiteral("picDrawArea"));
    cmdReset = Button(QStringLiteral("&Reset"), "cmdReset");
    cmdCancel = Button(QStringLiteral("&Cancel"), "cmdCancel");
    cmdOK = Button(QStringLiteral("&OK"), "cmdOK");

    // The table gets one row per line from the clamped count: a SprayLines of 0 still shows one
    // row, and a count above kMaxSprayLines stops at kMaxSprayLines rows.
    m_table = new DialogTable(grdTable, txtEditGrid, static_cast<int16_t>(lines), this);
    m_table->Grid().AddColumn(QStringLiteral("Reps"));
    const QString corner = QStringLiteral("Spray Line");
    // The corner shares the vertical header's width, so the row captions are made wide enough for
    // the corner caption plus 12 pixels.
    grdTable->verticalHeader()->setFixedWidth(grdTable->fontMetrics().horizontalAdvance(corner) + 12);
    if (auto* button = grdTable->findChild<QAbstractButton*>()) new CornerCaption(button, corner);
    // The one column fills the grid beside the wider row captions.
    grdTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The fixed width adds the row captions, a 1200-twip column, room for a vertical scroll bar
    // and the frame on both sides; the chart takes all the width that is left.
    grdTable->setFixedWidth(grdTable->verticalHeader()->width() + TwipsToPixels(1200) +
                            grdTable->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * grdTable->frameWidth());
    // Cells can be edited only while the repetitions are not optimised, and only digits can be
    // typed, which matches the edit box's validator and its five-digit limit.
    m_table->SetEditGate([this] { return m_editable; });
    m_table->SetCharFilter([](QChar c) { return c.isDigit(); });
    m_table->SetGridKeys(nullptr, cmdCancel);
    WatchTypedCells(grdTable, windowTitle());
    SetColumnNumberType(grdTable, 0, NumberType::Whole16);

    auto* body = new QHBoxLayout;
    body->addWidget(grdTable);
    body->addWidget(picDrawArea, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdReset);
    buttons->addSpacing(8);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkOptimize);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    setMinimumSize(TwipsToPixels(3600), TwipsToPixels(3000));

    // Every committed change refreshes m_reps from the grid and repaints the chart.
    connect(m_table, &DialogTable::changed, this, [this] {
        GridToReps();
        DrawRepsChart();
    });
    connect(chkOptimize, &QCheckBox::clicked, this, [this] {
        // A refused text waits while the optimised table shows, and comes
        // back as typed with the user's table.
        if (chkOptimize->isChecked()) m_refused = RefusedCells(grdTable);
        RepsToGrid();
        if (!chkOptimize->isChecked()) PutBackRefusedCells(grdTable, std::exchange(m_refused, {}));
        DrawRepsChart();
    });
    connect(cmdReset, &QPushButton::clicked, this, &frmFlightLines::cmdReset_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmFlightLines::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(TwipsToPixels(7200), TwipsToPixels(5400));
    CenterForm(this);
    // The chart already holds a reference to m_reps, which is filled only here, just before
    // RepsToGrid reads it.
    m_reps.assign(UD.Control.Reps.begin(), UD.Control.Reps.begin() + lines);
    chkOptimize->setChecked(UD.Control.OptimizeReps != 0);
    RepsToGrid();
    DrawRepsChart();
}

// Runs the dialog modally on the stack; Cancel or closing the window returns false and leaves UD
// untouched.
bool frmFlightLines::Show(QWidget* parent) {
    frmFlightLines form(parent);
    return form.exec() == QDialog::Accepted;
}

void frmFlightLines::RepsToGrid() {
    clsEditGrid& grid = m_table->Grid();
    // The current cell is saved and restored because rewriting every text would otherwise move the
    // selection.
    const int row = grid.Row(), col = grid.Col();
    const bool optimize = chkOptimize->isChecked();
    m_editable = !optimize;
    // Optimised repetitions are known only after a model run.
    const bool blank = optimize && RD.Valid != -1;
    // Grid row i, column 1 shows line i from m_reps[i - 1]. With optimisation on, the text stays
    // blank unless RD.Valid is -1.
    for (int i = 1; i < grid.Rows(); ++i)
        grid.SetTextMatrix(i, 1, blank ? QString() : QString::number(m_reps[i - 1]));
    grid.SetCurrentCell(row, col);
}

// Grid row i feeds m_reps[i - 1]; only cells that CellTakesText accepts are converted with
// TypedWholeNumber.
void frmFlightLines::GridToReps() {
    clsEditGrid& grid = m_table->Grid();
    // A refused text leaves its line's repetitions as they were.
    for (int i = 1; i < grid.Rows(); ++i)
        if (CellTakesText(grdTable->item(i - 1, 0))) m_reps[i - 1] = TypedWholeNumber(grid.TextMatrix(i, 1));
}

void frmFlightLines::DrawRepsChart() {
    // The bars show whenever the user's own table is in use. With optimisation on they show only
    // while RD.Valid is non-zero, so results marked stale give an empty chart.
    picDrawArea->SetDrawn(!chkOptimize->isChecked() || RD.Valid != 0);
}

void frmFlightLines::cmdReset_Click() {
    // Reset sets every line to one repetition and drops the saved refused texts, so unchecking the
    // switch later cannot bring them back.
    std::fill(m_reps.begin(), m_reps.end(), int16_t{1});
    m_refused.clear();
    RepsToGrid();
    DrawRepsChart();
}

void frmFlightLines::cmdOK_Click() {
    // The open edit is committed first so its text reaches the grid and m_reps. If any typed cell
    // is refused, the dialog stays open and nothing is stored.
    m_table->CommitEdit();
    if (!TypedCellsOk(this)) return;
    // Only the first N entries of UD.Control.Reps change, and RD.Valid = 0 marks earlier results
    // stale.
    std::copy(m_reps.begin(), m_reps.end(), UD.Control.Reps.begin());
    UD.Control.OptimizeReps = chkOptimize->isChecked() ? 1 : 0;
    SetDataChanged(true);
    RD.Valid = 0;
    accept();
}

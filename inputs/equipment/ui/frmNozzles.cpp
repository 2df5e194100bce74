/*
 * Nozzle layout window that edits NozzleLayoutBuffer, a copy of UD.Nozzles, through a table, a
 * graphic view, a regular-row generator, import, and add, delete and sort buttons. OK ends any
 * cell edit, sorts the copy, stores it into UD.Nozzles and marks the data changed; Cancel leaves
 * UD as it was. An application-wide event filter sees keys first: it maps Enter and Esc to OK and
 * Cancel (except in txtEdit), and it turns typing or a double-click on the table into an edit in
 * txtEdit, a line editor laid over the current cell. m_selected holds the selected nozzle indices
 * shared by the table and the view. ViewReady is lowered while code fills or moves the table, so
 * grdNozzle_SelChange skips those changes.
 */
#include "inputs/equipment/ui/frmNozzles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "core/scenario/FileCommands.h"
#include "core/platform/FileDialog.h"
#include "core/text/Format.h"
#include "core/scenario/NozzleLayoutGen.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TypedCells.h"
#include "core/ui/TypedNumbers.h"
#include "core/platform/Twips.h"
#include "inputs/equipment/NozzleLayoutEdit.h"
#include "inputs/equipment/NozzleLayoutFile.h"
#include "inputs/equipment/ui/NozzleViewArea.h"
#include "inputs/equipment/ui/RegularRowBoxes.h"

namespace {

// The window's inside at first, and the pieces placed in it (twips).
constexpr int kWidth = 10200, kHeight = 7560;
constexpr int kFrameTop = 60, kFrameHeight = 1800;
constexpr int kPropWidth = 4500;
constexpr int kMargin = 60;
constexpr int kMinViewWidth = 8000;
// Buttons follow the bottom edge but never rise above this; together with kMinViewWidth it sets
// the window's minimum size.
constexpr int kHighestButtonTop = 5000;
constexpr int kButtonWidth = 1095, kButtonHeight = 375;
constexpr int kTableWidth = 3700;
constexpr int kTableButtonWidth = 800, kTableButtonGap = 80;
constexpr int kLabelHeight = 255;
constexpr int kNumberColTwips = 360;
// Room kept for the vertical scroll bar when ArrangeTablePanel splits the table width into three
// columns.
constexpr int kScrollAllowanceTwips = 280;

// The table's header cells show the position's axis and unit.
QString Header(const char* axis) { return QLatin1String(axis) + QStringLiteral(" (") + UnitsLabel(2) + QLatin1Char(')'); }

// Draws "#" over the table's corner, where the row numbers' column meets the header row.
class CornerCaption : public QObject {
public:
    using QObject::QObject;

protected:
    // Paints the corner itself as a single header section captioned "#". It returns true so the
    // button's own paint never runs; every other event passes through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* corner = static_cast<QWidget*>(watched);
        QStyleOptionHeader opt;
        opt.initFrom(corner);
        opt.rect = corner->rect();
        opt.text = QStringLiteral("#");
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::OnlyOneSection;
        QPainter p(corner);
        corner->style()->drawControl(QStyle::CE_Header, &opt, &p, corner);
        return true;
    }
};

}  // namespace

frmNozzles::frmNozzles(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNozzles"));
    setWindowTitle(QStringLiteral("Nozzles"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // Every symbol colour starts as the palette's button colour.
    m_symbolColour.fill(palette().color(QPalette::Button));

    BuildProperties();
    BuildGenerator();
    fraView = new QGroupBox(QStringLiteral("Nozzles"), this);
    fraView->setObjectName(QStringLiteral("fraView"));
    BuildTable();
    BuildGraphics();
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmNozzles::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNozzles::cmdCancel_Click);
    // Enter and Esc are the window's own (see eventFilter), never a button's.
    // Its filter on the application sees every key of its controls first.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    // The narrowest view frame plus its margins across, and down to the highest button top plus
    // one button and a margin, both converted from outer twips to a client size.
    setMinimumSize(ClientSizeForOuterTwips(kMinViewWidth + 2 * kMargin + FrameWidthTwips,
                                           kHighestButtonTop + kButtonHeight + kMargin + FrameHeightTwips));
    resize(TwipsToPixels(kWidth), TwipsToPixels(kHeight));

    // Load.
    CenterForm(this);
    // txtEdit is exempt from the window's Enter and Esc, so in it those keys end the cell edit
    // instead of closing the window.
    EnterEscExempt << txtEdit;
    // Filtering the whole application lets eventFilter see each key before the focused control
    // does; the destructor removes the filter.
    qApp->installEventFilter(this);
    // The window works on this copy; UD.Nozzles changes only in SaveLayout.
    NozzleLayoutBuffer = UD.Nozzles;
    // Every loop of the window trusts the count; a damaged one is mended here.
    NozzleLayoutBuffer.NumNozzles = std::clamp<int16_t>(NozzleLayoutBuffer.NumNozzles, 0, kMaxNozzles);
    HalfSpan = LayoutHalfSpan(UD);
    m_scene = {HalfSpan, UD.ApplicationMethod, UD.Aircraft.Type, UD.Aircraft.BoomVert, UD.Aircraft.BoomFwd};
    m_geo.SetHalfSpan(DrawingHalfSpan(HalfSpan, NozzleLayoutBuffer));
    // ViewReady stays false while the controls are loaded; it is raised just before RefreshAll
    // below.
    ViewReady = false;
    m_loadedSymbols = 1;
    m_selected.clear();
    cboView->addItems({QStringLiteral("Rear"), QStringLiteral("Top")});
    cboView->setCurrentIndex(0);

    // ApplicationMethod 1 is shown as a ground sprayer with a half-swath caption, Aircraft.Type 4
    // gets a rotor-radius caption, and anything else a semispan.
    const bool ground = UD.ApplicationMethod == 1;
    lblACNameLbl->setText(ground ? QStringLiteral("Vehicle:") : QStringLiteral("Aircraft:"));
    QString name = UD.Aircraft.Name;
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    lblACName->setText(ground ? QStringLiteral("Ground Sprayer") : name);
    if (ground)
        lblSemiSpanLabel->setText(QStringLiteral("1/2 Swath Width:"));
    else if (UD.Aircraft.Type == 4)
        lblSemiSpanLabel->setText(QStringLiteral("Rotor Radius:"));
    else
        lblSemiSpanLabel->setText(QStringLiteral("Semispan:"));
    lblSemiSpan->setText(FormatValue(ToUserUnits(HalfSpan, 2)));
    lblSemiSpanUnits->setText(UnitsLabel(2));
    lblSpacingUnits->setText(UnitsLabel(2));
    grdNozzle->setHorizontalHeaderLabels({Header("Hor"), Header("Ver"), Header("Fwd")});

    // RefreshAll fills the table and draws the view; FormResize then places the panels for the
    // first size.
    ViewReady = true;
    RefreshAll();
    FormResize();
    ZoomView(0);
}

frmNozzles::~frmNozzles() { qApp->removeEventFilter(this); }

// Runs the window modally; it returns true only when OK closed it, which happens after SaveLayout.
bool frmNozzles::Edit(QWidget* parent) {
    frmNozzles form(parent);
    return form.exec() == QDialog::Accepted;
}

void frmNozzles::BuildProperties() {
    fraProp = new QGroupBox(QStringLiteral("Nozzle Installation Properties"), this);
    fraProp->setObjectName(QStringLiteral("fraProp"));
    fraProp->setGeometry(TwipsRect(kMargin, kFrameTop, kPropWidth, kFrameHeight));
    const auto label = [this](const QString& text, const QString& name) {
        auto* l = new QLabel(text, fraProp);
        l->setObjectName(name);
        return l;
    };
    lblACNameLbl = label(QString(), QStringLiteral("lblACNameLbl"));
    lblACName = label(QString(), QStringLiteral("lblACName"));
    lblSemiSpanLabel = label(QString(), QStringLiteral("lblSemiSpanLabel"));
    lblSemiSpan = label(QString(), QStringLiteral("lblSemiSpan"));
    lblSemiSpanUnits = label(QString(), QStringLiteral("lblSemiSpanUnits"));
    // lblLimit[0] and lblLimit[1] are the left and right extents that ShowExtents fills.
    for (int i = 0; i < 2; ++i) {
        lblLimit[i] = label(QString(), QStringLiteral("lblLimit_%1").arg(i));
        lblLimit[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblLimit[i]->setMinimumWidth(TwipsToPixels(600));
    }
    auto* grid = new QGridLayout(fraProp);
    grid->addWidget(lblACNameLbl, 0, 0);
    grid->addWidget(lblACName, 0, 1, 1, 5);
    grid->addWidget(lblSemiSpanLabel, 1, 0);
    auto* span = new QHBoxLayout;
    span->addWidget(lblSemiSpan);
    span->addWidget(lblSemiSpanUnits);
    span->addStretch(1);
    grid->addLayout(span, 1, 1, 1, 5);
    grid->addWidget(label(QStringLiteral("Nozzle Distribution Extent:"), QStringLiteral("lblExtentCaption")), 2, 0, 1, 6);
    grid->addWidget(label(QStringLiteral("Left:"), QStringLiteral("lblLeftCaption")), 3, 0, Qt::AlignRight);
    grid->addWidget(lblLimit[0], 3, 1);
    grid->addWidget(label(QStringLiteral("%"), QStringLiteral("lblLeftUnits")), 3, 2);
    grid->addWidget(label(QStringLiteral("Right:"), QStringLiteral("lblRightCaption")), 3, 3, Qt::AlignRight);
    grid->addWidget(lblLimit[1], 3, 4);
    grid->addWidget(label(QStringLiteral("%"), QStringLiteral("lblRightUnits")), 3, 5);
    grid->setColumnStretch(5, 1);
}

void frmNozzles::BuildGenerator() {
    fraGenRegDist = new QGroupBox(QStringLiteral("Generate Regular Distribution"), this);
    fraGenRegDist->setObjectName(QStringLiteral("fraGenRegDist"));
    const int left = kMargin + kPropWidth + kMargin;
    fraGenRegDist->setGeometry(TwipsRect(left, kFrameTop, kWidth - left - kMargin, kFrameHeight));
    const RegularRowBoxes boxes = AddRegularRowBoxes(fraGenRegDist);
    txtNozzles = boxes.nozzles;
    txtExtent = boxes.extent;
    txtSpacing = boxes.spacing;
    lblSpacingUnits = boxes.spacingUnits;
    cmdGenRegDist = new QPushButton(QStringLiteral("&Generate"), fraGenRegDist);
    cmdGenRegDist->setObjectName(QStringLiteral("cmdGenRegDist"));
    // The note moves to column 3, rows 0 and 1, which leaves row 2 of that column for the Generate
    // button.
    boxes.grid->removeWidget(boxes.note);
    boxes.grid->addWidget(boxes.note, 0, 3, 2, 1);
    boxes.grid->addWidget(cmdGenRegDist, 2, 3, Qt::AlignRight);
    fraGenRegDist->setLayout(boxes.grid);
    connect(cmdGenRegDist, &QPushButton::clicked, this, &frmNozzles::cmdGenRegDist_Click);
}

void frmNozzles::BuildTable() {
    picTabular = new QWidget(fraView);
    picTabular->setObjectName(QStringLiteral("picTabular"));
    grdNozzle = new QTableWidget(0, 3, picTabular);
    grdNozzle->setObjectName(QStringLiteral("grdNozzle"));
    // The table never opens its own editor: typing and double-clicks reach txtEdit through
    // eventFilter.
    grdNozzle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Contiguous selection means one range, which is what grdNozzle_SelChange reads.
    grdNozzle->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grdNozzle->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdNozzle->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grdNozzle->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdNozzle->horizontalHeader()->setSectionsClickable(false);
    grdNozzle->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grdNozzle->verticalHeader()->setFixedWidth(TwipsToPixels(kNumberColTwips));
    grdNozzle->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdNozzle->verticalHeader()->setDefaultSectionSize(grdNozzle->fontMetrics().height() + 6);
    grdNozzle->verticalHeader()->setSectionsClickable(false);
    grdNozzle->setCornerButtonEnabled(false);
    // The first QAbstractButton child found is taken as the corner; its filter is parented to the
    // table and so lives as long as the table.
    if (auto* corner = grdNozzle->findChild<QAbstractButton*>()) corner->installEventFilter(new CornerCaption(grdNozzle));
    connect(grdNozzle, &QTableWidget::itemSelectionChanged, this, &frmNozzles::grdNozzle_SelChange);
    WatchTypedCells(grdNozzle, QStringLiteral("Nozzles"));
    // The editor stays over its cell while the table scrolls; a cell that
    // scrolls out of view ends the edit.
    const auto scrolled = [this] {
        // If the current cell has left the viewport, the edit ends as a focus loss would end it,
        // committing the typed text.
        if (m_editing && !PositionCellEditor()) txtEdit_LostFocus();
    };
    connect(grdNozzle->verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    connect(grdNozzle->horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);

    // As a child of the viewport, the editor shares visualRect's coordinates, so
    // PositionCellEditor can copy a cell's rectangle directly.
    txtEdit = new QLineEdit(grdNozzle->viewport());
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setFrame(false);
    txtEdit->hide();
    // Any change to the text marks the edit for committing; BeginCellEdit resets this after
    // loading the cell's text.
    connect(txtEdit, &QLineEdit::textChanged, this, [this] { EditChanged = true; });

    cmdAddTable = Button(picTabular, QStringLiteral("&Add"), QStringLiteral("cmdAddTable"));
    cmdDeleteTable = Button(picTabular, QStringLiteral("&Delete"), QStringLiteral("cmdDeleteTable"));
    cmdSort = Button(picTabular, QStringLiteral("&Sort"), QStringLiteral("cmdSort"));
    cmdImport = Button(picTabular, QStringLiteral("&Import"), QStringLiteral("cmdImport"));
    lblNumNozLbl = new QLabel(QStringLiteral("Nozzles:"), picTabular);
    lblNumNozLbl->setObjectName(QStringLiteral("lblNumNozLbl"));
    lblNumNoz = new QLabel(picTabular);
    lblNumNoz->setObjectName(QStringLiteral("lblNumNoz"));
    connect(cmdAddTable, &QPushButton::clicked, this, &frmNozzles::AddNozzle);
    connect(cmdDeleteTable, &QPushButton::clicked, this, &frmNozzles::DeleteSelectedNozzles);
    connect(cmdSort, &QPushButton::clicked, this, &frmNozzles::SortNozzles);
    connect(cmdImport, &QPushButton::clicked, this, &frmNozzles::ImportNozzleLayout);
}

QPushButton* frmNozzles::Button(QWidget* parent, const QString& text, const QString& name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// ---- Refreshing -------------------------------------------------------------

void frmNozzles::RefreshAll() {
    ShowExtents();
    FillTable();
    ShowCount();
    // m_loadedSymbols only grows here, up to at least the count. Selected indices past the end are
    // dropped: with 5 nozzles, {1, 5, 7} becomes {1}.
    const int n = NozzleLayoutBuffer.NumNozzles;
    m_loadedSymbols = static_cast<int16_t>(std::max<int>(m_loadedSymbols, n));
    m_selected.erase(std::remove_if(m_selected.begin(), m_selected.end(), [n](int16_t i) { return i >= n; }),
                     m_selected.end());
    // Drag runs are cleared wherever nozzle positions or indices change, in this method and in the
    // commands below.
    m_dragRuns.Clear();
    DrawView();
}

void frmNozzles::FillTable() {
    // While the table is filled, row changes must not reach grdNozzle_SelChange; the rollback
    // restores ViewReady's old value on return.
    QScopedValueRollback quiet(ViewReady, false);
    const NozzleLayout& b = NozzleLayoutBuffer;
    const int n = std::clamp<int>(b.NumNozzles, 0, kMaxNozzles);
    grdNozzle->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const float values[3] = {b.Hor[r], b.Ver[r], b.Fwd[r]};
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* item = grdNozzle->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                grdNozzle->setItem(r, c, item);
            } else if (MarkedCellNotANumber(item) && values[c] == m_shown[r][c]) {
                // A refused text stays until its nozzle moves.
                continue;
            }
            SetCellNumber(item, values[c], FormatValue(ToUserUnits(values[c], 2)), 2);
            // m_shown remembers what each cell was given, for the check above.
            m_shown[r][c] = values[c];
        }
    }
}

void frmNozzles::ShowExtents() {
    float left = 0;
    float right = 0;
    // LayoutExtents fills left and right, which the labels show as percentages.
    LayoutExtents(NozzleLayoutBuffer, HalfSpan, left, right);
    lblLimit[0]->setText(FormatValue(left));
    lblLimit[1]->setText(FormatValue(right));
}

void frmNozzles::ShowCount() { lblNumNoz->setText(QString::number(NozzleLayoutBuffer.NumNozzles)); }

void frmNozzles::SetLayoutSource(int16_t source) {
    // Once Source is 1 it stays 1. The add, delete, import and cell-edit paths all pass 1.
    if (NozzleLayoutBuffer.Source != 1) NozzleLayoutBuffer.Source = source;
}

void frmNozzles::SelectTableRow(int row) {
    // The selection is cleared before the current cell moves, so the table selects just that cell.
    // The column is kept, or is 0 when there is none.
    QScopedValueRollback quiet(ViewReady, false);
    grdNozzle->clearSelection();
    const int col = std::max(grdNozzle->currentColumn(), 0);
    grdNozzle->setCurrentCell(row, col);
}

bool frmNozzles::IsSelected(int index) const { return m_selected.contains(static_cast<int16_t>(index)); }

void frmNozzles::SetSelection(const QVector<int16_t>& indices) {
    m_selected.clear();
    for (int16_t i : indices)
        if (i >= 0 && i < NozzleLayoutBuffer.NumNozzles && !m_selected.contains(i)) m_selected.append(i);
    ColourAllNozzles();
}

// ---- Commands ---------------------------------------------------------------

void frmNozzles::AddNozzle() {
    // AppendNozzle refusing, as at the nozzle limit, leaves everything unchanged apart from the
    // beep.
    if (!AppendNozzle(NozzleLayoutBuffer)) {
        QApplication::beep();
        return;
    }
    SetLayoutSource(1);
    const int k = NozzleLayoutBuffer.NumNozzles - 1;
    m_loadedSymbols = static_cast<int16_t>(std::max(int(m_loadedSymbols), k + 1));
    // The new nozzle becomes the only selection, both here and in the table row selected below.
    m_selected = {static_cast<int16_t>(k)};
    m_dragRuns.Clear();
    PlaceAllNozzles();
    ShowExtents();
    FillTable();
    SelectTableRow(k);
    ShowCount();
}

void frmNozzles::DeleteSelectedNozzles() {
    // Rows that move would take a typed text to another nozzle.
    if (!TypedCellsOk(grdNozzle)) return;
    if (m_selected.isEmpty()) {
        QApplication::beep();
        return;
    }
    // The smallest removed index decides which row is current afterwards. Deleting rows 2 to 4 of
    // 6 leaves 3 rows and makes row 2 current; deleting the tail makes the new last row current.
    const int first = *std::min_element(m_selected.begin(), m_selected.end());
    if (!RemoveNozzles(NozzleLayoutBuffer, m_selected)) {
        QApplication::beep();
        return;
    }
    const int n = NozzleLayoutBuffer.NumNozzles;
    // After a delete, m_loadedSymbols shrinks to the count instead of only growing.
    m_loadedSymbols = static_cast<int16_t>(n);
    FillTable();
    SelectTableRow(std::min(first, n - 1));
    m_selected = {static_cast<int16_t>(grdNozzle->currentRow())};
    m_dragRuns.Clear();
    PlaceAllNozzles();
    ShowCount();
    ShowExtents();
    SetLayoutSource(1);
}

void frmNozzles::SortNozzles() {
    // Fewer than two nozzles have nothing to sort. Typed texts must be numbers first, because rows
    // are about to move.
    if (NozzleLayoutBuffer.NumNozzles < 2 || !TypedCellsOk(grdNozzle)) return;
    SortNozzlesByHor(NozzleLayoutBuffer);
    m_dragRuns.Clear();
    PlaceAllNozzles();
    FillTable();
}

void frmNozzles::cmdGenRegDist_Click() {
    if (!TypedNumbersOk(this)) return;
    // If MakeRegularNozzles returns false, the table and view are left as they were.
    if (MakeRegularNozzles(NozzleLayoutBuffer, HalfSpan, txtNozzles->text(), txtExtent->text(), txtSpacing->text()))
        ShowNewLayout();
}

void frmNozzles::ImportNozzleLayout() {
    QString path;
    if (!FileDialog(FileMode::Open, FileKind::Text, path)) return;
    QString why;
    if (!ReadNozzleLayoutFile(path, NozzleLayoutBuffer, why)) {
        MsgBox(QStringLiteral("Error importing file: ") + QFileInfo(path).fileName() + QStringLiteral("\r\n") + why,
               MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    SetLayoutSource(1);
    ShowNewLayout();
}

void frmNozzles::ShowNewLayout() {
    // Texts typed over the old positions go with them.
    grdNozzle->clearContents();
    RefreshAll();
}

void frmNozzles::SaveLayout() {
    // An open cell edit is committed before sorting, so it lands on its own nozzle and not on
    // whichever nozzle the sort moves to that row.
    if (m_editing) txtEdit_LostFocus();
    SortNozzles();
    StoreLayout(NozzleLayoutBuffer, UD.Nozzles);
    SetDataChanged(true);
    RD.Valid = 0;
}

void frmNozzles::cmdOK_Click() {
    if (m_editing) txtEdit_LostFocus();
    // Checks every typed number in the window, the generator boxes as well as the table cells, and
    // stays open on a refusal.
    if (!TypedCellsOk(this)) return;
    SaveLayout();
    accept();
}

// The base reject is called by name because the reject override leads back here.
void frmNozzles::cmdCancel_Click() { QDialog::reject(); }

void frmNozzles::reject() { cmdCancel_Click(); }

// ---- The table --------------------------------------------------------------

void frmNozzles::grdNozzle_SelChange() {
    // Selection changes that code makes while ViewReady is false leave m_selected alone.
    if (!ViewReady) return;
    const QList<QTableWidgetSelectionRange> ranges = grdNozzle->selectedRanges();
    m_selected.clear();
    // Only the first range is read. With no selection, the current row alone counts as selected.
    if (!ranges.isEmpty()) {
        const QTableWidgetSelectionRange& r = ranges.first();
        for (int row = std::min(r.topRow(), r.bottomRow()); row <= std::max(r.topRow(), r.bottomRow()); ++row)
            m_selected.append(static_cast<int16_t>(row));
    } else if (grdNozzle->currentRow() >= 0) {
        m_selected.append(static_cast<int16_t>(grdNozzle->currentRow()));
    }
    ColourAllNozzles();
}

bool frmNozzles::PositionCellEditor() {
    const QModelIndex index = grdNozzle->currentIndex();
    const QRect cell = index.isValid() ? grdNozzle->visualRect(index) : QRect();
    // When there is no current cell, or the cell lies outside the viewport, the table takes focus
    // and false tells the caller that no editor can be shown.
    if (cell.isEmpty() || !grdNozzle->viewport()->rect().intersects(cell)) {
        grdNozzle->setFocus();
        return false;
    }
    // The editor is 2 pixels narrower and shorter than the cell, so the grid lines stay visible.
    txtEdit->setGeometry(cell.left(), cell.top(), cell.width() - 2, cell.height() - 2);
    return true;
}

bool frmNozzles::BeginCellEdit(const QString& typed) {
    if (m_editing) txtEdit_LostFocus();
    if (!PositionCellEditor()) return false;
    // EditRow and EditCol are 1-based; txtEdit_LostFocus subtracts one again.
    EditRow = grdNozzle->currentRow() + 1;
    EditCol = grdNozzle->currentColumn() + 1;
    const QTableWidgetItem* item = grdNozzle->item(EditRow - 1, EditCol - 1);
    txtEdit->setText(item ? item->text() : QString());
    txtEdit->setCursorPosition(txtEdit->text().size());
    txtEdit->raise();
    txtEdit->show();
    txtEdit->setFocus();
    EditCancelled = false;
    EditChanged = false;
    m_editing = true;
    // A typed character is added after the cell's text, since the cursor sits at its end: typing 5
    // over 1.2 gives 1.25.
    if (!typed.isEmpty()) txtEdit->insert(typed);
    return true;
}

void frmNozzles::txtEdit_LostFocus() {
    if (!m_editing) return;
    m_editing = false;
    const int row = EditRow - 1;
    QTableWidgetItem* item = grdNozzle->item(row, EditCol - 1);
    // A change commits only when text changed, Esc was not pressed, the cell exists and its row is
    // still a nozzle.
    const bool edited = EditChanged && !EditCancelled && item && row < NozzleLayoutBuffer.NumNozzles;
    if (edited) item->setText(txtEdit->text());
    // A text the cell refuses stays in it, marked; the nozzle keeps the
    // position it had.
    if (edited && CellTakesText(item)) {
        SetLayoutSource(1);
        // A text put back as it was keeps the number the cell showed.
        const float value = CellNumber(item, 2);
        switch (EditCol) {
        case 1: NozzleLayoutBuffer.Hor[row] = value; break;
        case 2: NozzleLayoutBuffer.Ver[row] = value; break;
        case 3: NozzleLayoutBuffer.Fwd[row] = value; break;
        default: break;
        }
        if (EditCol == 1) ShowExtents();
        EditChanged = false;
        m_dragRuns.Clear();
    }
    // The cursor goes back to the start so the next edit does not open scrolled to the old text's
    // end.
    txtEdit->setCursorPosition(0);
    txtEdit->hide();
    PlaceAllNozzles();
}

// ---- Keys -------------------------------------------------------------------

bool frmNozzles::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool escape = key->key() == Qt::Key_Escape;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Keys for other top-level windows pass untouched, even though the filter sees the whole
        // application.
        const bool mine = widget && (widget == this || isAncestorOf(widget));
        // The window sees every key first.
        if (mine && (enter || escape) && !EnterEscExempt.contains(QApplication::focusWidget()) &&
            !EnterEscExempt.contains(widget)) {
            if (enter)
                cmdOK_Click();
            else
                cmdCancel_Click();
            return true;
        }
        if (watched == txtEdit) {
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                const int step = key->key() == Qt::Key_Up ? -1 : 1;
                // Focus moves before txtEdit_LostFocus is called because the FocusOut it causes
                // may already end the edit; the later call then returns at once. Up on the first
                // row, or Down on the last, ends the edit without moving.
                grdNozzle->setFocus();
                txtEdit_LostFocus();
                const int row = grdNozzle->currentRow() + step;
                if (row >= 0 && row < grdNozzle->rowCount()) grdNozzle->setCurrentCell(row, grdNozzle->currentColumn());
                return true;
            }
            if (enter || escape) {
                // EditCancelled is set before focus leaves, so the FocusOut path ending the edit
                // already sees the cancellation.
                if (escape) EditCancelled = true;
                grdNozzle->setFocus();
                txtEdit_LostFocus();
                return true;
            }
            return false;
        }
        if (watched == grdNozzle) {
            // Page Up and Page Down are swallowed, so the table does not page.
            if (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) return true;
            const QString text = key->text();
            // Printable keys and Backspace start an edit, but not when Ctrl, Alt or Meta is held,
            // so shortcuts still work.
            const bool typing = !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\b')) &&
                                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            if (typing) {
                BeginCellEdit(text.at(0) == QLatin1Char('\b') ? QString() : text);
                // Backspace opens the editor on the cell's text and deletes its last character.
                if (text.at(0) == QLatin1Char('\b') && m_editing) txtEdit->backspace();
                return true;
            }
        }
        return false;
    }
    if (watched == txtEdit && type == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost because the window was deactivated or a popup opened keeps the edit open; any
        // other focus loss ends it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) txtEdit_LostFocus();
        return false;
    }
    if (watched == grdNozzle->viewport() && type == QEvent::MouseButtonDblClick) {
        // The double-click edits the current cell, and the event is kept from the table.
        BeginCellEdit();
        return true;
    }
    return false;
}

// ---- Layout -----------------------------------------------------------------

void frmNozzles::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void frmNozzles::FormResize() {
    const int width = PixelsToTwips(this->width());
    const int height = PixelsToTwips(this->height());
    // Cancel sits kMargin from the bottom: at a height of 7560 its top is 7560 - 60 - 375 = 7125
    // twips. Shorter windows keep it at 5000.
    const int buttonTop = std::max(kHighestButtonTop, height - kMargin - kButtonHeight);
    const int cancelLeft = width - kMargin - kButtonWidth;
    cmdCancel->setGeometry(TwipsRect(cancelLeft, buttonTop, kButtonWidth, kButtonHeight));
    cmdOK->setGeometry(TwipsRect(cancelLeft - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight));
    const int viewTop = kFrameTop + kFrameHeight + kMargin;
    // The view frame is never narrower than kMinViewWidth, even when the window is.
    const int viewWidth = std::max(kMinViewWidth, width - kMargin);
    fraView->setGeometry(TwipsRect(kMargin / 2, viewTop, viewWidth, buttonTop - kMargin - viewTop));
    ArrangeTablePanel();
    ArrangeGraphicPanel();
}

void frmNozzles::ArrangeTablePanel() {
    const int frameHeight = PixelsToTwips(fraView->height());
    // Inside the frame the panel is placed from the bottom up: the button row, the count label 100
    // twips above it, and the table filling what is left above.
    const int height = frameHeight - 300;
    picTabular->setGeometry(TwipsRect(100, 200, kTableWidth, height));
    const int buttonTop = height - 100 - kButtonHeight;
    int left = 100;
    for (QPushButton* b : {cmdAddTable, cmdDeleteTable, cmdSort, cmdImport}) {
        b->setGeometry(TwipsRect(left, buttonTop, kTableButtonWidth, kButtonHeight));
        left += kTableButtonWidth + kTableButtonGap;
    }
    const int countTop = buttonTop - 100 - kLabelHeight;
    const int captionWidth = PixelsToTwips(lblNumNozLbl->sizeHint().width());
    lblNumNozLbl->setGeometry(TwipsRect(100, countTop, captionWidth, kLabelHeight));
    lblNumNoz->setGeometry(TwipsRect(100 + captionWidth + 100, countTop, 600, kLabelHeight));
    const int gridWidth = kTableWidth - 200;
    grdNozzle->setGeometry(TwipsRect(100, 100, gridWidth, countTop - 100 - 100));
    // Three equal columns share what the row numbers and scroll bar leave: with the 3500 twip
    // grid, (3500 - 360 - 280) / 3 rounds to 953 twips.
    const int column = static_cast<int>(std::lround((gridWidth - kNumberColTwips - kScrollAllowanceTwips) / 3.0));
    for (int c = 0; c < 3; ++c) grdNozzle->setColumnWidth(c, TwipsToPixels(column));
    // An open editor follows its cell to the cell's new place.
    if (m_editing) PositionCellEditor();
}

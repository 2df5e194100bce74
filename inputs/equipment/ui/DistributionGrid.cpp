#include "inputs/equipment/ui/DistributionGrid.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <array>

#include "core/platform/Cp1252.h"
#include "core/equipment/DistStats.h"
#include "core/platform/FileDialog.h"
#include "core/text/Format.h"
#include "core/platform/Prompt.h"
#include "core/ui/GridSupport.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TypedCells.h"
#include "core/platform/Twips.h"
#include "engine/EngineApi.h"
#include "inputs/equipment/DistributionFile.h"

namespace {

constexpr int kHeadingRowTwips = 650;
constexpr int kNumberColTwips = 360;
constexpr int kScrollAllowanceTwips = 280;
constexpr int kDataCols = 3;

QTableWidgetItem* centred(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

}  // namespace

DistributionGrid::DistributionGrid(QTableWidget* grid, QLineEdit* editor, QLabel* vmd, QLabel* relSpan,
                                   QObject* parent)
    : QObject(parent), m_grid(grid), m_editor(editor), m_vmd(vmd), m_relSpan(relSpan) {
    m_grid->setRowCount(kClassRows);
    m_grid->setColumnCount(kDataCols);
    const char* const headings[kDataCols] = {"Average Diameter (\xC2\xB5m)", "Incremental Volume Fraction",
                                             "Cumulative Volume Fraction"};
    // The headings wrap within their columns.
    const auto wrapped = Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap);
    for (int c = 0; c < kDataCols; ++c) {
        QTableWidgetItem* h = centred(QString::fromUtf8(headings[c]));
        h->setTextAlignment(wrapped);
        m_grid->setHorizontalHeaderItem(c, h);
    }
    m_grid->horizontalHeader()->setDefaultAlignment(wrapped);
    m_grid->horizontalHeader()->setFixedHeight(TwipsToPixels(kHeadingRowTwips));
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->setFixedWidth(TwipsToPixels(kNumberColTwips));
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    m_grid->verticalHeader()->setHighlightSections(false);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setWordWrap(false);

    // A child of the viewport scrolls with the cells it covers.
    m_editor->setParent(m_grid->viewport());
    m_editor->setFrame(false);
    m_editor->setAlignment(Qt::AlignCenter);
    m_editor->hide();

    NumberGridRows();
    Resize();
    SetCurrentCell(1, 1);

    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_editor->installEventFilter(this);
    auto follow = [this] {
        if (m_editing) PlaceCellEditor();
    };
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
}

// ------------------------------------------------------------ cells

QTableWidgetItem* DistributionGrid::cell(int row, int col) const {
    if (row < 1 || row > kClassRows || col < 1 || col > kDataCols) return nullptr;
    return m_grid->item(row - 1, col - 1);
}

QString DistributionGrid::TextMatrix(int row, int col) const {
    if (row == 0 && col >= 1 && col <= kDataCols) return m_grid->horizontalHeaderItem(col - 1)->text();
    if (col == 0 && row >= 1 && row <= kClassRows) {
        const QTableWidgetItem* h = m_grid->verticalHeaderItem(row - 1);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* item = cell(row, col);
    return item ? item->text() : QString();
}

void DistributionGrid::SetTextMatrix(int row, int col, const QString& text) {
    if (row < 1 || row > kClassRows || col < 1 || col > kDataCols) return;
    if (QTableWidgetItem* item = cell(row, col))
        item->setText(text);
    else if (!text.isEmpty())
        m_grid->setItem(row - 1, col - 1, centred(text));
}

float DistributionGrid::value(int row, int col) const { return CellNumber(cell(row, col)); }

void DistributionGrid::setNumber(int row, int col, float v) {
    QTableWidgetItem* item = cell(row, col);
    if (!item) {
        item = centred(QString());
        m_grid->setItem(row - 1, col - 1, item);
    }
    SetCellNumber(item, v, FormatValue(v));
}

bool DistributionGrid::empty(int row, int col) const { return TextMatrix(row, col).isEmpty(); }

int DistributionGrid::Row() const { return m_grid->currentRow() >= 0 ? m_grid->currentRow() + 1 : 1; }
int DistributionGrid::Col() const { return m_grid->currentColumn() >= 0 ? m_grid->currentColumn() + 1 : 1; }

void DistributionGrid::SetCurrentCell(int row, int col) {
    row = std::clamp(row, 1, kClassRows);
    col = std::clamp(col, 1, kDataCols);
    m_grid->setCurrentCell(row - 1, col - 1, QItemSelectionModel::ClearAndSelect);
}

// Reading and recomputing leave the current cell and selection alone:
// setting item texts does not move them, and the rest puts them back.
void DistributionGrid::keepPosition(int row, int col) {
    if (Row() != row || Col() != col) SetCurrentCell(row, col);
}

void DistributionGrid::Select(int row, int col, int rowSel, int colSel) { SelectBlock(m_grid, row, col, rowSel, colSel); }

int DistributionGrid::ColWidthTwips(int col) const {
    if (col == 0) return kNumberColTwips;
    return col >= 1 && col <= kDataCols ? m_dataWidthTwips : 0;
}

void DistributionGrid::Resize() {
    m_dataWidthTwips = (PixelsToTwips(m_grid->width()) - kNumberColTwips - kScrollAllowanceTwips) / kDataCols;
    for (int c = 0; c < kDataCols; ++c) m_grid->setColumnWidth(c, TwipsToPixels(std::max(0, m_dataWidthTwips)));
}

void DistributionGrid::NumberGridRows() {
    for (int r = 1; r <= kClassRows; ++r) m_grid->setVerticalHeaderItem(r - 1, centred(FormatValue(r)));
}

// ------------------------------------------------------------ reading and writing

void DistributionGrid::GridToDistribution(int16_t& n, std::span<float> diam, std::span<float> frac) const {
    n = 0;
    const size_t capacity = std::min(diam.size(), frac.size());
    for (int r = 1; r <= kClassRows; ++r) {
        if (TextMatrix(r, 1).trimmed().isEmpty()) continue;
        if (static_cast<size_t>(n) >= capacity) break;
        diam[n] = value(r, 1);
        frac[n] = value(r, 2);
        ++n;
    }
}

void DistributionGrid::ArrayToGrid(int16_t n, std::span<const float> diam, std::span<const float> frac) {
    const int count = std::clamp<int>(n, 0, std::min<int>(kClassRows, int(std::min(diam.size(), frac.size()))));
    for (int i = 0; i < count; ++i) {
        setNumber(i + 1, 1, diam[i]);
        setNumber(i + 1, 2, frac[i]);
    }
    for (int r = count + 1; r <= kClassRows; ++r) {
        SetTextMatrix(r, 1, QString());
        SetTextMatrix(r, 2, QString());
    }
    UpdateCumulativeColumn();
    ShowDistStats(static_cast<int16_t>(count), diam.data(), frac.data());
}

// A text the user typed that the table refuses stays as typed, marked,
// when the other column is worked out anew.
void DistributionGrid::UpdateCumulativeColumn() {
    float s = 0;
    for (int r = 1; r <= kClassRows; ++r) {
        const bool blank = empty(r, 2);
        if (!blank) s += value(r, 2);
        if (!CellTakesText(cell(r, 3))) continue;
        if (blank)
            SetTextMatrix(r, 3, QString());
        else
            setNumber(r, 3, s);
    }
}

void DistributionGrid::UpdateIncrementalColumn() {
    float p = 0;
    for (int r = 1; r <= kClassRows; ++r) {
        const bool kept = !CellTakesText(cell(r, 2));
        if (empty(r, 3)) {
            if (!kept) SetTextMatrix(r, 2, QString());
            continue;
        }
        const float c = value(r, 3);
        if (!kept) setNumber(r, 2, c - p);
        p = c;
    }
}

void DistributionGrid::ShowDistStats(int16_t n, const float* diam, const float* frac) {
    const DistStatistics s = DistStats(n, diam, frac);
    m_vmd->setText(DistStatText(s.Dv05));
    m_relSpan->setText(DistStatText(s.RelSpan));
}

void DistributionGrid::RefreshDistStats() {
    // They would be those of another distribution than the one shown.
    if (!TypedCellsTaken(m_grid)) {
        m_vmd->clear();
        m_relSpan->clear();
        return;
    }
    std::array<float, kClassRows> diam{}, frac{};
    int16_t n = 0;
    GridToDistribution(n, diam, frac);
    ShowDistStats(n, diam.data(), frac.data());
}

// ------------------------------------------------------------ cell editing

void DistributionGrid::PlaceCellEditor() {
    const QRect r = m_grid->visualRect(m_grid->model()->index(Row() - 1, Col() - 1));
    if (!r.isValid() || !m_grid->viewport()->rect().intersects(r)) {
        focusGrid();
        return;
    }
    // The cell less its grid lines.
    m_editor->setGeometry(r.adjusted(1, 1, -1, -1));
}

void DistributionGrid::BeginCellEdit(int keyAscii) {
    if (m_editing) CommitEdit();
    m_grid->scrollTo(m_grid->model()->index(Row() - 1, Col() - 1));
    m_editRow = Row();
    m_editCol = Col();
    m_editing = true;
    PlaceCellEditor();
    if (!m_editing) return;
    m_editor->setText(TextMatrix(m_editRow, m_editCol));
    m_editor->end(false);
    m_editor->show();
    m_editor->raise();
    m_editor->setFocus();
    Q_EMIT userEdit();
    if (keyAscii != 0 && keyAscii != kKeyEnter && m_editing) {
        TypeInto(m_editor, keyAscii);
    }
}

void DistributionGrid::focusGrid() {
    m_grid->setFocus();
    // Where the window is not active no focus event comes: end the edit here.
    CommitEdit();
}

void DistributionGrid::CommitEdit() {
    if (!m_editing) return;
    m_editing = false;
    const int row = Row(), col = Col();
    SetTextMatrix(m_editRow, m_editCol, m_editor->text());
    m_editor->hide();
    keepPosition(row, col);
    if (m_editCol == 2)
        UpdateCumulativeColumn();
    else if (m_editCol == 3)
        UpdateIncrementalColumn();
    RefreshDistStats();
}

// ------------------------------------------------------------ commands

void DistributionGrid::InsertGridRow() {
    if (m_editing) CommitEdit();
    const int r = Row(), c = Col();
    if (TextMatrix(kClassRows, 1).trimmed().isEmpty() && TextMatrix(kClassRows, 2).trimmed().isEmpty()) {
        m_grid->removeRow(kClassRows - 1);
        m_grid->insertRow(r - 1);
    }
    SetCurrentCell(r, c);
    NumberGridRows();
    Q_EMIT userEdit();
}

void DistributionGrid::DeleteSelectedRows() {
    if (m_editing) CommitEdit();
    const GridBlock b = SelectedBlock(m_grid);
    const int c = Col();
    for (int k = b.top; k <= b.bottom; ++k) {
        m_grid->removeRow(b.top - 1);
        m_grid->insertRow(m_grid->rowCount());
    }
    SetCurrentCell(b.top, c);
    NumberGridRows();
    UpdateCumulativeColumn();
    RefreshDistStats();
    Q_EMIT userEdit();
}

void DistributionGrid::ClearSelectedCells() {
    if (m_editing) CommitEdit();
    const GridBlock b = SelectedBlock(m_grid);
    for (int r = b.top; r <= b.bottom; ++r)
        for (int c = b.left; c <= b.right; ++c) SetTextMatrix(r, c, QString());
    SetCurrentCell(b.top, b.left);
    UpdateCumulativeColumn();
    RefreshDistStats();
    Q_EMIT userEdit();
}

bool DistributionGrid::ImportDistribution(float percentLimit) {
    QString name;
    if (!FileDialog(FileMode::Open, FileKind::Text, name)) return false;
    ImportedDistribution d;
    QString error;
    if (!ReadDistributionFile(name, percentLimit, d, error)) {
        MsgBox(QStringLiteral("Error importing file: ") + QFileInfo(name).fileName() + QLatin1Char('\r') + error,
               MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    ArrayToGrid(d.NumDrop, d.Diam, d.Frac);
    return true;
}

void DistributionGrid::InterpolateDistribution() {
    std::array<float, kInterpolateCapacity> diam{}, frac{};
    int16_t n = 0;
    GridToDistribution(n, diam, frac);
    int32_t mode = 0, count = n, status = 0, length = 0;
    char text[TQ_TEXT_SIZE] = {};
    Engine().tqfill(&mode, &count, diam.data(), frac.data(), &count, diam.data(), frac.data(), &status, text, &length);
    const QString message = FromCp1252(text, std::clamp<int32_t>(length, 0, TQ_TEXT_SIZE));
    // The grid has no row for a class beyond its hundredth.
    const auto shown = static_cast<int16_t>(std::clamp<int32_t>(count, 0, kClassRows));
    switch (status) {
    case 0: ArrayToGrid(shown, diam, frac); break;
    case 4: MsgBox(QStringLiteral("Error! ") + message, MsgButtons::OK, MsgIcon::Critical); break;
    case 5:
        MsgBox(QStringLiteral("Warning! ") + message, MsgButtons::OK, MsgIcon::Information);
        ArrayToGrid(shown, diam, frac);
        break;
    default: break;
    }
}

// ------------------------------------------------------------ events

bool DistributionGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) return true;
        // Esc is the window's: it cancels the editor.
        if (const int ascii = TypedKeyAscii(e); ascii != 0 && ascii != kKeyEscape) {
            BeginCellEdit(ascii);
            return true;
        }
        return false;
    }
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        BeginCellEdit();
        return true;
    }
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            auto* e = static_cast<QKeyEvent*>(event);
            switch (e->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: focusGrid(); return true;
            case Qt::Key_Up:
            case Qt::Key_Down: {
                focusGrid();
                const int row = Row() + (e->key() == Qt::Key_Down ? 1 : -1);
                if (row >= 1 && row <= kClassRows) SetCurrentCell(row, Col());
                return true;
            }
            default: break;
            }
        } else if (event->type() == QEvent::FocusOut) {
            CommitEdit();
        }
    }
    return false;
}

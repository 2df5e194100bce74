#include "core/ui/clsEditGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <cmath>

#include "core/text/Format.h"
#include "core/text/Units.h"
#include "core/ui/GridSupport.h"
#include "core/ui/NumberBox.h"
#include "core/platform/Twips.h"

namespace {

constexpr int kHeaderRowTwips = 430;
constexpr int kNumberColTwips = 500;
constexpr int kScrollAllowanceTwips = 280;

constexpr int kEnter = kKeyEnter;
constexpr int kEscape = kKeyEscape;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kUp = 38;
constexpr int kDown = 40;

int keyCode(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_PageUp: return kPageUp;
    case Qt::Key_PageDown: return kPageDown;
    case Qt::Key_Up: return kUp;
    case Qt::Key_Down: return kDown;
    default: return 0;
    }
}

int shiftState(const QKeyEvent* e) {
    int s = 0;
    if (e->modifiers() & Qt::ShiftModifier) s |= 1;
    if (e->modifiers() & Qt::ControlModifier) s |= 2;
    if (e->modifiers() & Qt::AltModifier) s |= 4;
    return s;
}

}  // namespace

clsEditGrid::clsEditGrid(QObject* parent) : QObject(parent) {}

void clsEditGrid::Setup(QTableWidget* inGrid, QLineEdit* inText, int16_t inMaxRows, bool inNumberedRows,
                        bool inSortedRows, bool inAscendingSort) {
    m_editRow = m_editCol = 0;
    m_firstColumn = true;
    m_editable = {false};
    m_widthTwips = {kNumberColTwips};
    m_grid = inGrid;
    m_text = inText;
    m_maxRows = inMaxRows;
    m_numberedRows = inNumberedRows;
    m_sortedRows = inSortedRows;
    m_ascendingSort = inAscendingSort;
    m_editing = false;

    m_text->hide();
    m_text->setFrame(false);
    m_text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_grid->clear();
    m_grid->setColumnCount(1);
    m_grid->setRowCount(m_maxRows > 0 ? m_maxRows : 1);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->horizontalHeader()->setFixedHeight(TwipsToPixels(kHeaderRowTwips));
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->verticalHeader()->setFixedWidth(TwipsToPixels(kNumberColTwips));
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));

    SetCurrentCell(1, 1);
    m_editRow = m_editCol = 1;
    renumber();

    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_text->installEventFilter(this);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &clsEditGrid::GridScroll,
            Qt::UniqueConnection);
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &clsEditGrid::GridScroll,
            Qt::UniqueConnection);
}

void clsEditGrid::AddColumn(const QString& Header, bool inEditable) {
    if (m_firstColumn)
        m_firstColumn = false;
    else
        m_grid->setColumnCount(m_grid->columnCount() + 1);
    const int c = m_grid->columnCount() - 1;
    auto* item = new QTableWidgetItem(Header);
    item->setTextAlignment(Qt::AlignCenter);
    m_grid->setHorizontalHeaderItem(c, item);
    while (m_editable.size() < Cols()) m_editable.append(true);
    while (m_widthTwips.size() < Cols()) m_widthTwips.append(0);
    m_editable[c + 1] = inEditable;
}

void clsEditGrid::Resize() {
    const int n = Cols() - 1;
    if (n < 1) return;
    const float width = (float(PixelsToTwips(m_grid->width())) - kScrollAllowanceTwips - m_widthTwips[0]) / float(n);
    const int twips = static_cast<int>(std::lround(width));
    for (int c = 1; c <= n; ++c) {
        m_widthTwips[c] = twips;
        m_grid->setColumnWidth(c - 1, TwipsToPixels(twips));
    }
}

int clsEditGrid::ColWidthTwips(int col) const { return m_widthTwips.value(col); }

int clsEditGrid::Rows() const { return m_grid ? m_grid->rowCount() + 1 : 0; }
int clsEditGrid::Cols() const { return m_grid ? m_grid->columnCount() + 1 : 0; }

QString clsEditGrid::TextMatrix(int row, int col) const {
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return {};
    const QTableWidgetItem* item = nullptr;
    if (row == 0 && col == 0) return {};
    if (row == 0)
        item = m_grid->horizontalHeaderItem(col - 1);
    else if (col == 0)
        item = m_grid->verticalHeaderItem(row - 1);
    else
        item = m_grid->item(row - 1, col - 1);
    if (!item) return {};
    return col == 0 ? item->text().trimmed() : item->text();
}

void clsEditGrid::SetTextMatrix(int row, int col, const QString& text) {
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols() || (row == 0 && col == 0)) return;
    if (row == 0) {
        if (auto* h = m_grid->horizontalHeaderItem(col - 1))
            h->setText(text);
        else
            m_grid->setHorizontalHeaderItem(col - 1, new QTableWidgetItem(text));
    } else if (col == 0) {
        // A blank label must stay blank, not show the view's own number.
        m_grid->setVerticalHeaderItem(row - 1, new QTableWidgetItem(text.isEmpty() ? QStringLiteral(" ") : text));
    } else if (QTableWidgetItem* item = m_grid->item(row - 1, col - 1)) {
        item->setText(text);
    } else {
        item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(row - 1, col - 1, item);
    }
}

int clsEditGrid::Row() const { return m_grid && m_grid->currentRow() >= 0 ? m_grid->currentRow() + 1 : 1; }
int clsEditGrid::Col() const { return m_grid && m_grid->currentColumn() >= 0 ? m_grid->currentColumn() + 1 : 1; }

void clsEditGrid::SetCurrentCell(int row, int col) {
    m_grid->setCurrentCell(row - 1, col - 1, QItemSelectionModel::ClearAndSelect);
}

void clsEditGrid::Select(int row, int col, int rowSel, int colSel) { SelectBlock(m_grid, row, col, rowSel, colSel); }

clsEditGrid::Block clsEditGrid::selection() const {
    const GridBlock b = SelectedBlock(m_grid);
    return {b.top, b.left, b.bottom, b.right};
}

void clsEditGrid::renumber() {
    for (int r = 1; r < Rows(); ++r) SetTextMatrix(r, 0, QString::number(r));
}

bool clsEditGrid::rowBlank(int row, bool editableOnly) const {
    for (int c = 1; c < Cols(); ++c) {
        if (editableOnly && !m_editable.value(c)) continue;
        if (!TextMatrix(row, c).trimmed().isEmpty()) return false;
    }
    return true;
}

bool clsEditGrid::currentVisible() const {
    const QRect cell = m_grid->visualRect(m_grid->model()->index(Row() - 1, Col() - 1));
    return cell.isValid() && m_grid->viewport()->rect().intersects(cell);
}

void clsEditGrid::focusGrid() {
    m_grid->setFocus();
    // Where the window is not active no focus event comes: end the edit here.
    if (m_editing) TextLostFocus();
}

void clsEditGrid::position() {
    if (!currentVisible()) {
        focusGrid();
        return;
    }
    const QRect cell = m_grid->visualRect(m_grid->model()->index(Row() - 1, Col() - 1));
    QWidget* parent = m_text->parentWidget();
    const QPoint topLeft = parent ? parent->mapFromGlobal(m_grid->viewport()->mapToGlobal(cell.topLeft()))
                                  : m_grid->viewport()->mapToGlobal(cell.topLeft());
    m_text->setGeometry(QRect(topLeft, cell.size()));
}

void clsEditGrid::EditCell(int KeyAscii) {
    if (!m_editable.value(Col())) {
        QApplication::beep();
        return;
    }
    m_grid->scrollTo(m_grid->model()->index(Row() - 1, Col() - 1));
    position();
    m_editRow = Row();
    m_editCol = Col();
    m_text->setText(TextMatrix(m_editRow, m_editCol));
    m_text->selectAll();
    m_editing = true;
    m_text->show();
    m_text->raise();
    m_text->setFocus();
    if (KeyAscii != 0 && KeyAscii != kEnter) {
        TypeInto(m_text, KeyAscii);
    }
}

void clsEditGrid::GridDblClick() { EditCell(); }

void clsEditGrid::GridKeyDown(int& KeyCode, int) {
    if (KeyCode == kPageUp || KeyCode == kPageDown) KeyCode = 0;
}

void clsEditGrid::GridKeyPress(int KeyAscii) {
    if (KeyAscii == kEnter)
        NextCell();
    else if (KeyAscii != kEscape)
        EditCell(KeyAscii);
}

void clsEditGrid::GridScroll() {
    if (m_editing) position();
}

void clsEditGrid::TextKeyDown(int& KeyCode, int) {
    if (KeyCode != kUp && KeyCode != kDown) return;
    focusGrid();
    const int row = Row() + (KeyCode == kDown ? 1 : -1);
    if (row >= 1 && row < Rows()) SetCurrentCell(row, Col());
}

void clsEditGrid::TextKeyPress(int& KeyAscii) {
    if (KeyAscii == kEnter) {
        focusGrid();
        NextCell();
    } else if (KeyAscii == kEscape) {
        m_text->setText(TextMatrix(m_editRow, m_editCol));
        focusGrid();
    }
}

void clsEditGrid::TextLostFocus() {
    if (!m_editing) return;
    m_editing = false;
    SetTextMatrix(m_editRow, m_editCol, m_text->text());
    m_text->setCursorPosition(0);
    m_text->hide();
}

void clsEditGrid::NextCell() {
    if (Col() < Cols() - 1)
        SetCurrentCell(Row(), Col() + 1);
    else if (Row() < Rows() - 1)
        SetCurrentCell(Row() + 1, 1);
    else
        QApplication::beep();
    SetCurrentCell(Row(), Col());
}

void clsEditGrid::ArrayToGrid(int16_t Col, int16_t nval, std::span<const float> gval, std::optional<int16_t> Units) {
    const int n = std::clamp<int>(nval, 0, std::min<int>(Rows() - 1, static_cast<int>(gval.size())));
    if (Col < 1 || Col >= Cols()) return;
    for (int i = 0; i < n; ++i) {
        const double v = Units ? ToUserUnits(gval[i], *Units) : gval[i];
        const QString text = FormatValue(v);
        SetTextMatrix(i + 1, Col, text);
        SetCellNumber(m_grid->item(i, Col - 1), gval[i], text, Units.value_or(kNoUnits));
    }
    for (int r = n + 1; r < Rows(); ++r) SetTextMatrix(r, Col, QString());
}

void clsEditGrid::GridToArray(int16_t Col, int16_t& nval, std::span<float> gval, std::optional<int16_t> unitsi) const {
    const int16_t kind = unitsi.value_or(kNoUnits);
    nval = 0;
    if (Col < 1 || Col >= Cols()) return;
    for (int r = 1; r < Rows(); ++r) {
        if (rowBlank(r, true)) continue;
        if (nval >= static_cast<int>(gval.size())) break;
        gval[nval++] = CellNumber(m_grid->item(r - 1, Col - 1), kind);
    }
}

void clsEditGrid::ClearAll() {
    for (int r = Rows() - 1; r >= 1; --r)
        for (int c = 0; c < Cols(); ++c) SetTextMatrix(r, c, QString());
}

void clsEditGrid::ClearSelected() {
    const Block b = selection();
    for (int c = b.left; c <= b.right; ++c)
        for (int r = b.top; r <= b.bottom; ++r) SetTextMatrix(r, c, QString());
    SetCurrentCell(b.top, b.left);
}

void clsEditGrid::DeleteRow() {
    const Block b = selection();
    const int col = Col();
    for (int k = b.top; k <= b.bottom; ++k) {
        m_grid->removeRow(b.top - 1);
        m_grid->insertRow(m_grid->rowCount());
    }
    SetCurrentCell(b.top, col);
    renumber();
}

void clsEditGrid::InsertRow() {
    const int r = Row(), col = Col();
    if (rowBlank(Rows() - 1, false)) {
        m_grid->removeRow(m_grid->rowCount() - 1);
        m_grid->insertRow(r - 1);
    }
    SetCurrentCell(r, col);
    renumber();
}

bool clsEditGrid::eventFilter(QObject* watched, QEvent* event) {
    if (!m_grid || !m_text) return false;
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        int code = keyCode(e);
        if (code != 0) {
            GridKeyDown(code, shiftState(e));
            if (code == 0) return true;
        }
        if (const int ascii = TypedKeyAscii(e)) {
            GridKeyPress(ascii);
            return true;
        }
        return false;
    }
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        GridDblClick();
        return true;
    }
    if (watched == m_text) {
        if (event->type() == QEvent::KeyPress) {
            auto* e = static_cast<QKeyEvent*>(event);
            int code = keyCode(e);
            if (code == kUp || code == kDown) {
                TextKeyDown(code, shiftState(e));
                return true;
            }
            int ascii = TypedKeyAscii(e);
            if (ascii == kEnter || ascii == kEscape) {
                TextKeyPress(ascii);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            TextLostFocus();
        }
    }
    return false;
}

#include "core/ui/TypedCells.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QColor>
#include <QTableWidget>
#include <QVariant>
#include <QVariantList>
#include <algorithm>

#include "core/platform/Prompt.h"
#include "core/ui/NumberBox.h"

namespace {

// Beside the roles of the held numbers (core/ui/NumberBox.cpp).
constexpr int kMarkRole = Qt::UserRole + 110;
const QColor kMarkColour(0xff, 0xcc, 0xcc);
const char* const kTypesProperty = "columnNumberTypes";

NumberType TypeOf(const QTableWidgetItem* item) {
    return item->tableWidget() ? ColumnNumberType(item->tableWidget(), item->column()) : NumberType::Single;
}

class CellWatch : public QObject {
public:
    CellWatch(QTableWidget* grid, const QString& table, std::function<bool()> inUse)
        : QObject(grid), m_grid(grid), m_table(table), m_inUse(std::move(inUse)) {
        // An edit ends by setting the cell's text, and code sets a number
        // with the text it shows: the mark follows both.
        QObject::connect(grid->model(), &QAbstractItemModel::dataChanged, this,
                         [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                             if (!roles.isEmpty() && std::all_of(roles.begin(), roles.end(), [](int role) {
                                     return role == kMarkRole || role == Qt::BackgroundRole ||
                                            role == Qt::ToolTipRole;
                                 }))
                                 return;
                             for (int r = from.row(); r <= to.row(); ++r)
                                 for (int c = from.column(); c <= to.column(); ++c) Follow(m_grid->item(r, c));
                         });
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c) Follow(grid->item(r, c));
    }

    bool InUse(const QWidget* scope) const {
        if (m_inUse) return m_inUse();
        return m_grid->isEnabled() && !HiddenWithin(m_grid, scope);
    }

    QString Name(int row, int col) const {
        const QAbstractItemModel* model = m_grid->model();
        QString line = model->headerData(row, Qt::Vertical).toString().trimmed();
        if (line.isEmpty()) line = QString::number(row + 1);
        return QStringLiteral("%1 table, row %2, %3")
            .arg(m_table, line, model->headerData(col, Qt::Horizontal).toString().simplified());
    }

    // The tooltip says why while the mark stays: the text may change from
    // one refused text to another.
    static void SetMarked(QTableWidgetItem* item, bool on) {
        if (!item || (!on && !MarkedCellNotANumber(item))) return;
        if (on) {
            item->setData(kMarkRole, true);
            item->setData(Qt::BackgroundRole, QBrush(kMarkColour));
            item->setToolTip(RefusalTip(item->text(), TypeOf(item)));
        } else {
            item->setData(kMarkRole, QVariant());
            item->setData(Qt::BackgroundRole, QVariant());
            item->setToolTip(QString());
        }
    }

    // Marked while it holds a text it refuses.
    static void Follow(QTableWidgetItem* item) { SetMarked(item, !CellTakesText(item)); }

private:
    QTableWidget* m_grid;
    QString m_table;
    std::function<bool()> m_inUse;
};

CellWatch* WatchOf(const QTableWidget* grid) {
    for (QObject* child : grid->children())
        if (auto* w = dynamic_cast<CellWatch*>(child)) return w;
    return nullptr;
}

}  // namespace

void WatchTypedCells(QTableWidget* grid, const QString& table, std::function<bool()> inUse) {
    delete WatchOf(grid);
    new CellWatch(grid, table, std::move(inUse));
}

void SetColumnNumberType(QTableWidget* grid, int col, NumberType type) {
    if (col < 0) return;
    QVariantList types = grid->property(kTypesProperty).toList();
    while (types.size() <= col) types.append(int(NumberType::Single));
    types[col] = int(type);
    grid->setProperty(kTypesProperty, types);
    // Cells already filled are judged by the type now declared.
    for (int r = 0; r < grid->rowCount(); ++r)
        CellWatch::Follow(grid->item(r, col));
}

NumberType ColumnNumberType(const QTableWidget* grid, int col) {
    const QVariant type = grid->property(kTypesProperty).toList().value(col);
    return type.isValid() ? static_cast<NumberType>(type.toInt()) : NumberType::Single;
}

bool TypedCellsOk(QWidget* scope) {
    if (!scope) return true;
    QList<QTableWidget*> grids = scope->findChildren<QTableWidget*>();
    if (auto* self = qobject_cast<QTableWidget*>(scope)) grids.prepend(self);
    QTableWidget* firstGrid = nullptr;
    QTableWidgetItem* first = nullptr;
    for (QTableWidget* grid : grids) {
        CellWatch* w = WatchOf(grid);
        if (!w || !w->InUse(scope)) continue;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c) {
                QTableWidgetItem* item = grid->item(r, c);
                if (CellTakesText(item)) continue;
                CellWatch::SetMarked(item, true);
                if (!first) {
                    first = item;
                    firstGrid = grid;
                }
            }
    }
    if (!first) return true;
    const QString name = WatchOf(firstGrid)->Name(first->row(), first->column());
    MsgBox(TypedNumberRefusal(name, first->text(), TypeOf(first)), MsgButtons::OK, MsgIcon::Exclamation);
    firstGrid->setCurrentItem(first, QItemSelectionModel::ClearAndSelect);
    firstGrid->scrollToItem(first);
    firstGrid->setFocus();
    return false;
}

bool TypedInputsOk(QWidget* scope) { return TypedNumbersOk(scope) && TypedCellsOk(scope); }

bool CellTakesText(const QTableWidgetItem* item) {
    // A number code put there is the record's, whatever its text reads in
    // the user's units.
    return !item || !CellEdited(item) || TypedNumberTakenAs(item->text(), TypeOf(item));
}

bool TypedCellsTaken(const QTableWidget* grid) {
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!CellTakesText(grid->item(r, c))) return false;
    return true;
}

bool MarkedCellNotANumber(const QTableWidgetItem* item) { return item && item->data(kMarkRole).toBool(); }

std::vector<RefusedCell> RefusedCells(const QTableWidget* grid) {
    std::vector<RefusedCell> cells;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (const QTableWidgetItem* item = grid->item(r, c); !CellTakesText(item))
                cells.push_back({r, c, item->text()});
    return cells;
}

void PutBackRefusedCells(QTableWidget* grid, const std::vector<RefusedCell>& cells) {
    for (const RefusedCell& cell : cells) {
        if (cell.row >= grid->rowCount() || cell.col >= grid->columnCount()) continue;
        QTableWidgetItem* item = grid->item(cell.row, cell.col);
        if (!item) {
            item = new QTableWidgetItem;
            grid->setItem(cell.row, cell.col, item);
        }
        // The mark follows the text.
        item->setText(cell.text);
    }
}

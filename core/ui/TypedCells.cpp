#include "core/ui/TypedCells.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QColor>
#include <QTableWidget>
#include <QVariant>

#include "core/platform/Prompt.h"
#include "core/ui/TypedNumbers.h"

namespace {

// Beside the roles of the held numbers (core/ui/NumberBox.cpp).
constexpr int kMarkRole = Qt::UserRole + 110;
const QColor kMarkColour(0xff, 0xcc, 0xcc);

// The boxes' advice on what to type: their refusal after its first line.
QString Advice() { return NotANumberMessage(QString(), QString()).section(QStringLiteral("\r\n\r\n"), 1); }

// Hidden by the window (another mode's table), not merely not shown yet.
bool HiddenWithin(const QWidget* w, const QWidget* scope) {
    for (; w && w != scope; w = w->parentWidget())
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)) return true;
    return false;
}

bool Taken(const QTableWidgetItem* item) { return !item || TypedNumberTaken(item->text()); }

class CellWatch : public QObject {
public:
    CellWatch(QTableWidget* grid, const QString& table, std::function<bool()> inUse)
        : QObject(grid), m_grid(grid), m_table(table), m_inUse(std::move(inUse)) {
        // An edit ends by setting the cell's text: the mark follows it.
        QObject::connect(grid->model(), &QAbstractItemModel::dataChanged, this,
                         [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                             if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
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

    void SetMarked(QTableWidgetItem* item, bool on) {
        if (!item || MarkedCellNotANumber(item) == on) return;
        item->setData(kMarkRole, on ? QVariant(true) : QVariant());
        item->setData(Qt::BackgroundRole, on ? QVariant(QBrush(kMarkColour)) : QVariant());
        item->setToolTip(on ? QStringLiteral("Not a number. ") + Advice() : QString());
    }

private:
    void Follow(QTableWidgetItem* item) { SetMarked(item, !Taken(item)); }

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
                if (Taken(item)) continue;
                w->SetMarked(item, true);
                if (!first) {
                    first = item;
                    firstGrid = grid;
                }
            }
    }
    if (!first) return true;
    MsgBox(NotANumberMessage(WatchOf(firstGrid)->Name(first->row(), first->column()), first->text()), MsgButtons::OK,
           MsgIcon::Exclamation);
    firstGrid->setCurrentItem(first, QItemSelectionModel::ClearAndSelect);
    firstGrid->scrollToItem(first);
    firstGrid->setFocus();
    return false;
}

bool TypedInputsOk(QWidget* scope) { return TypedNumbersOk(scope) && TypedCellsOk(scope); }

bool TypedCellsTaken(const QTableWidget* grid) {
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!Taken(grid->item(r, c))) return false;
    return true;
}

bool MarkedCellNotANumber(const QTableWidgetItem* item) { return item && item->data(kMarkRole).toBool(); }

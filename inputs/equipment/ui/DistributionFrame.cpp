#include "inputs/equipment/ui/DistributionFrame.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ui/NamedControls.h"
#include "core/ui/TypedCells.h"
#include "core/platform/Twips.h"
#include "inputs/equipment/ui/DistributionGrid.h"

QLabel* ValueLabel(const char* name) {
    auto* label = Named(new QLabel, name);
    label->setMinimumWidth(TwipsToPixels(900));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

DistributionFrame MakeDistributionFrame(const QString& caption, QObject* owner,
                                        std::initializer_list<QPushButton*> more) {
    DistributionFrame f;
    f.frame = Named(new QGroupBox(caption), "fraDrop");
    f.grdDrop = Named(new QTableWidget, "grdDrop");
    f.grdDrop->setFixedSize(TwipsToPixels(6000), TwipsToPixels(4800));
    f.txtEdit = Named(new QLineEdit, "txtEdit");
    f.cmdInsert = NewButton(QStringLiteral("&Insert"), "cmdInsert");
    f.cmdDelete = NewButton(QStringLiteral("&Delete"), "cmdDelete");
    f.cmdClear = NewButton(QStringLiteral("Clea&r"), "cmdClear");
    f.lblVMD = ValueLabel("lblVMD");
    f.lblRelSpan = ValueLabel("lblRelSpan");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {f.cmdInsert, f.cmdDelete, f.cmdClear}) buttons->addWidget(b);
    for (QPushButton* b : more) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* stats = new QHBoxLayout;
    stats->addWidget(Named(new QLabel(QStringLiteral("D<sub>V0.5</sub> :")), "Label1"));
    stats->addWidget(f.lblVMD);
    stats->addWidget(Named(new QLabel(QStringLiteral("\u00B5m")), "Label2"));
    stats->addSpacing(TwipsToPixels(300));
    stats->addWidget(Named(new QLabel(QStringLiteral("Relative Span:")), "Label3"));
    stats->addWidget(f.lblRelSpan);
    stats->addStretch(1);
    auto* column = new QVBoxLayout(f.frame);
    column->addWidget(f.grdDrop);
    column->addLayout(buttons);
    column->addLayout(stats);
    column->addStretch(1);

    f.grid = new DistributionGrid(f.grdDrop, f.txtEdit, f.lblVMD, f.lblRelSpan, owner);
    WatchTypedCells(f.grdDrop, caption);
    QObject::connect(f.cmdInsert, &QPushButton::clicked, f.grid, &DistributionGrid::InsertGridRow);
    QObject::connect(f.cmdDelete, &QPushButton::clicked, f.grid, &DistributionGrid::DeleteSelectedRows);
    QObject::connect(f.cmdClear, &QPushButton::clicked, f.grid, &DistributionGrid::ClearSelectedCells);
    return f;
}

void LayOutEditor(QDialog* window, QLayout* left, QWidget* distribution, QLabel* slotLabel, QPushButton* ok,
                  QPushButton* cancel) {
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(distribution);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(slotLabel);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* outer = new QVBoxLayout(window);
    outer->addLayout(body);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void StoreName(const QString& text, DropSizeData& dsd) {
    QString name = text;
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    SetFixed(dsd.Name, name, kNameWidth);
    dsd.NameLength = static_cast<int16_t>(std::min<qsizetype>(name.size(), kNameWidth));
}

void StoreClasses(const DistributionGrid& grid, DropSizeData& dsd) {
    grid.GridToDistribution(dsd.NumDrop, dsd.Diam, dsd.Frac);
    std::fill(dsd.Diam.begin() + dsd.NumDrop, dsd.Diam.end(), 0.0f);
    std::fill(dsd.Frac.begin() + dsd.NumDrop, dsd.Frac.end(), 0.0f);
}

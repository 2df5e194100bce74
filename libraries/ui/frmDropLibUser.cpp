#include "libraries/ui/frmDropLibUser.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <vector>

#include "core/equipment/DistStats.h"
#include "core/text/Format.h"
#include "core/ui/CenterForm.h"
#include "core/platform/Twips.h"
#include "engine/EngineApi.h"
#include "libraries/basUserLib.h"

namespace {

// Layout in twips: the inside of the window, the distribution frame, the
// grid in it and the statistics under the grid.
constexpr int kWidth = 3720, kHeight = 4905;
constexpr int kFrameTop = 780, kFrameHeight = 3540;
constexpr int kButtonTop = 4425;
constexpr int kGridLeft = 75, kGridTop = 270, kGridWidth = 3450, kGridHeight = 2490;
constexpr int kHeaderHeight = 650, kNumberWidth = 500, kScrollAllowance = 325;
constexpr int kStatsTop = 2880, kStatsStep = 330, kStatsHeight = 285;
constexpr int kValueLeft = 1500, kValueWidth = 900;

QTableWidgetItem* centred(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

}  // namespace

frmDropLibUser::frmDropLibUser(QWidget* parent) : UserLibPicker(parent, kWidth, kHeight, kButtonTop) {
    setObjectName(QStringLiteral("frmDropLibUser"));
    setWindowTitle(QStringLiteral("Drop Size Distribution User Library"));

    auto* fraDrop = new QGroupBox(QStringLiteral("Drop Distribution"), this);
    fraDrop->setObjectName(QStringLiteral("fraDrop"));
    fraDrop->setGeometry(TwipsRect(60, kFrameTop, kWidth - 120, kFrameHeight));

    grdDrop = new QTableWidget(fraDrop);
    grdDrop->setObjectName(QStringLiteral("grdDrop"));
    grdDrop->setGeometry(TwipsRect(kGridLeft, kGridTop, kGridWidth, kGridHeight));
    grdDrop->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The header row and the row numbers are the grid's fixed row and column.
    grdDrop->setColumnCount(3);
    grdDrop->setRowCount(1);
    const char* headers[] = {"Average Diameter (\u00B5m)", "Incremental Volume Fraction", "Cumulative Volume Fraction"};
    // Header items carry no alignment of their own, so the header's, with
    // its word wrap, applies.
    for (int c = 0; c < 3; ++c) grdDrop->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(headers[c])));
    QHeaderView* top = grdDrop->horizontalHeader();
    top->setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    top->setFixedHeight(TwipsToPixels(kHeaderHeight));
    // Three short lines must fit the narrow columns.
    QFont headerFont = top->font();
    headerFont.setPointSizeF(headerFont.pointSizeF() * 0.75);
    top->setFont(headerFont);
    top->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* side = grdDrop->verticalHeader();
    side->setDefaultAlignment(Qt::AlignCenter);
    side->setFixedWidth(TwipsToPixels(kNumberWidth));
    side->setSectionResizeMode(QHeaderView::Fixed);
    side->setDefaultSectionSize(grdDrop->fontMetrics().height() + 6);
    const int column = (kGridWidth - kNumberWidth - kScrollAllowance) / 3;
    for (int c = 0; c < 3; ++c) grdDrop->setColumnWidth(c, TwipsToPixels(column));

    // "D" with "V0.5" set lower between it and the colon.
    const auto stat = [fraDrop](const char* name, const QString& text, int left, int top, int width, bool boxed) {
        return NewLabel(fraDrop, QLatin1String(name), text, left, top, width, kStatsHeight, boxed);
    };
    stat("lblStats_0", QStringLiteral("D          :"), kGridLeft, kStatsTop, 900, false);
    QLabel* subscript = stat("lblStats_1", QStringLiteral("V0.5"), kGridLeft + 120, kStatsTop + 75, 500, false);
    QFont small = subscript->font();
    small.setPointSizeF(small.pointSizeF() * 0.75);
    subscript->setFont(small);
    lblVMD = stat("lblVMD", QString(), kValueLeft, kStatsTop, kValueWidth, true);
    stat("Label1", QStringLiteral("\u00B5m"), kValueLeft + kValueWidth + 60, kStatsTop, 450, false);
    stat("lblStats_2", QStringLiteral("Relative Span:"), kGridLeft, kStatsTop + kStatsStep, 1350, false);
    lblRelSpan = stat("lblRelSpan", QString(), kValueLeft, kStatsTop + kStatsStep, kValueWidth, true);

    FitWidth();
    CenterForm(this);
    ShowNoEntry();
    FillList(kUserDSDTable);
}

bool frmDropLibUser::ReadEntry(const QString& name) {
    QString stored = name;
    return ReadUserDSD(stored, m_numDrop, m_diam, m_frac);
}

void frmDropLibUser::ShowNoEntry() {
    m_numDrop = 0;
    ShowEntry();
}

bool frmDropLibUser::DeleteEntry(const QString& name) { return DeleteUserDSD(name); }

void frmDropLibUser::ShowEntry() {
    const int n = std::clamp<int>(m_numDrop, 0, kMaxDropClasses);
    grdDrop->clearContents();
    grdDrop->setRowCount(n > 0 ? n : 1);
    if (n == 0) grdDrop->setVerticalHeaderItem(0, centred(QStringLiteral(" ")));  // blank, not the view's own 1
    float sum = 0;  // summed as the 32-bit values it shows
    for (int i = 0; i < n; ++i) {
        sum += m_frac[i];
        grdDrop->setVerticalHeaderItem(i, centred(FormatValue(i)));
        grdDrop->setItem(i, 0, centred(FormatValue(m_diam[i])));
        grdDrop->setItem(i, 1, centred(FormatValue(m_frac[i])));
        grdDrop->setItem(i, 2, centred(FormatValue(sum)));
    }
    ShowDistStats();
}

void frmDropLibUser::ShowDistStats() {
    const DistStatistics s = DistStats(std::clamp<int>(m_numDrop, 0, kMaxDropClasses), m_diam.data(), m_frac.data());
    lblVMD->setText(DistStatText(s.Dv05));
    lblRelSpan->setText(DistStatText(s.RelSpan));
}

int16_t SelectUserDSD(QString& name, int16_t& numDrop, std::span<float> diam, std::span<float> frac,
                      QWidget* parent) {
    frmDropLibUser form(parent);
    form.SelectEntry(name);
    form.exec();
    if (!form.OK) return 0;
    QString chosen = form.DSDName;
    if (!ReadUserDSD(chosen, numDrop, diam, frac)) return 0;
    name = form.DSDName;
    return -1;
}

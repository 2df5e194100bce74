#include "toolbox/ui/frmTBSBStats.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/text/Format.h"
#include "core/platform/Preferences.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/run/UnitsFactors.h"
#include "core/ui/CenterForm.h"
#include "core/ui/TextFit.h"
#include "core/ui/TypedNumbers.h"
#include "core/platform/Twips.h"
#include "core/ui/WaitCursor.h"
#include "engine/EngineApi.h"
#include "toolbox/CovStretches.h"
#include "toolbox/ToolboxCommon.h"

namespace {

const QString kOutOfRange = QStringLiteral("out of range!");

QString Shown(double value) { return value < 0 ? kOutOfRange : FormatValue(value); }

}  // namespace

frmTBSBStats::frmTBSBStats(QWidget* parent)
    : ToolboxWindow(QStringLiteral("frmTBSBStats"), QStringLiteral("Spray Block Statistics"),
                    CloseRule::StaleClearHide, parent) {
    const char* labelNames[3] = {"lblCOV", "lblESW", "lblEMD"};
    const char* captions[3] = {"COV:", "Effective Swath Width:", "Mean Deposition:"};
    lblESWUnits = new QLabel(this);
    lblESWUnits->setObjectName(QStringLiteral("lblESWUnits"));
    lblEMDUnits = new QLabel(this);
    lblEMDUnits->setObjectName(QStringLiteral("lblEMDUnits"));
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        lblCalc[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        lblCalc[i]->setObjectName(QLatin1String(labelNames[i]));
        txtCalc[i] = new QLineEdit(this);
        txtCalc[i]->setObjectName(QStringLiteral("txtCalc_") + QString::number(i));
        txtCalc[i]->setFixedWidth(TwipsToPixels(1200));
        WidenToShow(txtCalc[i], {kOutOfRange});
        // The two boxes the calculation fills are answers, not typed values.
        WatchTypedNumber(txtCalc[i], lblCalc[i], [this, i] { return calcInput == i; });
        grid->addWidget(lblCalc[i], i, 0, Qt::AlignRight);
        grid->addWidget(txtCalc[i], i, 1);
        connect(txtCalc[i], &QLineEdit::textChanged, this, [this, i] { txtCalc_Change(i); });
    }
    grid->addWidget(lblESWUnits, 1, 2);
    grid->addWidget(lblEMDUnits, 2, 2);
    // Room for every deposition unit the preferences can choose.
    grid->setColumnMinimumWidth(2, std::max(TwipsToPixels(1300), LabelWidthFor(lblEMDUnits, AllDepUnitsLabels())));

    cmdPrint = AddButton("cmdPrint", QStringLiteral("&Print"));
    cmdCalc = AddButton("cmdCalc", QStringLiteral("&Calc"));
    cmdCalc->setDefault(true);
    cmdOK = AddButton("cmdOK", QStringLiteral("Clos&e"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addStretch();
    buttons->addWidget(cmdCalc);
    buttons->addWidget(cmdOK);
    connect(cmdPrint, &QPushButton::clicked, this, &frmTBSBStats::cmdPrint_Click);
    connect(cmdCalc, &QPushButton::clicked, this, &ToolboxWindow::cmdCalc_Click);
    connect(cmdOK, &QPushButton::clicked, this, &ToolboxWindow::cmdOK_Click);

    lblCovNote = new QLabel(this);
    lblCovNote->setObjectName(QStringLiteral("lblCovNote"));
    lblCovNote->setWordWrap(true);
    lblCovNote->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lblCovNote);
    layout->addSpacing(TwipsToPixels(120));
    layout->addLayout(buttons);

    // Load.
    lblESWUnits->setText(UnitsLabel(2));
    lblEMDUnits->setText(DepUnitsLabel());
    setFixedSize(sizeHint().expandedTo(QSize(TwipsToPixels(4800), 0)));
    lblCovNote->setFixedWidth(width() - layout->contentsMargins().left() - layout->contentsMargins().right());
    CenterForm(this);
    eventsEnabled = -1;
    txtCalc[0]->setText(QStringLiteral("0.3"));
    unitsShown = -1;
}

void frmTBSBStats::ShowForResults(QWidget* opener) { ToolInstance<frmTBSBStats>::Load(opener)->exec(); }

void frmTBSBStats::txtCalc_Change(int index) {
    if (eventsEnabled != -1) return;
    EventsOff off(this);
    calcInput = static_cast<int16_t>(txtCalc[index]->text().trimmed().isEmpty() ? -1 : index);
    recalcNeeded = -1;
    MarkStatisticsInput();
}

void frmTBSBStats::MarkStatisticsInput() {
    MarkInputBox(txtCalc, calcInput);
    ShowCovNote(QString());
}

void frmTBSBStats::ShowCovNote(const QString& text) {
    lblCovNote->setText(text);
    lblCovNote->setFixedHeight(text.isEmpty() ? 0 : lblCovNote->heightForWidth(lblCovNote->width()));
    lblCovNote->setVisible(!text.isEmpty());
    setFixedHeight(sizeHint().height());
}

QString frmTBSBStats::CovNote(float cov, float width) const {
    const int count = std::min(RD.SwathCOV.Count, RD.MeanDeposition.Count);
    if (count <= 0) return QString();
    const std::vector<CovStretch> s =
        CovStretches(count, RD.SwathCOV.X.data(), RD.SwathCOV.Y.data(), RD.MeanDeposition.Y.data(), cov);
    const size_t found = s.size();
    const QString level = FormatValue(cov), unit = lblESWUnits->text();
    const auto shown = [](float metres) { return FormatValue(ToUserUnits(metres, 2)); };
    if (found == 0) return QStringLiteral("The COV exceeds %1 at every width the run computed.").arg(level);
    if (width < 0)
        return QStringLiteral("The COV is still at or below %1 at the widest width the run computed, %2 %3.")
            .arg(level, shown(s.back().to), unit);
    // The answer ends the last stretch; the others lie at narrower widths.
    if (found < 2) return QString();
    const float narrowest = *std::min_element(RD.SwathCOV.Y.begin(), RD.SwathCOV.Y.begin() + count);
    QStringList stretches;
    for (size_t i = 0; i + 1 < found; ++i) {
        if (s[i].from == s[i].to) stretches << shown(s[i].from) + QLatin1Char(' ') + unit;
        else if (s[i].from <= narrowest) stretches << QStringLiteral("up to %1 %2").arg(shown(s[i].to), unit);
        else stretches << QStringLiteral("%1 to %2 %3").arg(shown(s[i].from), shown(s[i].to), unit);
    }
    const QString last = stretches.takeLast();
    const QString list = stretches.isEmpty() ? last : stretches.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return QStringLiteral("The COV is also at or below %1 at narrower widths: %2.").arg(level, list);
}

void frmTBSBStats::Form_Activate() {
    if (UnitSystemChanged()) {
        lblESWUnits->setText(UnitsLabel(2));
        if (unitsShown != -1 && calcInput == 1) ConvertUnitBox(txtCalc[1], 2);
        unitsShown = Prefs.Units;
    }
    lblEMDUnits->setText(DepUnitsLabel());
    RecalculateOnActivation();
}

QString frmTBSBStats::InputState() const {
    QStringList parts{QString::number(calcInput)};
    if (calcInput >= 0) parts << txtCalc[calcInput]->text();
    return parts.join(QLatin1Char('|'));
}

void frmTBSBStats::CalcSprayBlockStatistics() {
    WaitCursor wait;
    // Nothing typed: nothing to find, and the boxes stay empty.
    if (calcInput != -1) {
        const float factor = DepUnitsFactor();
        if (!DepositionFactorUsable(factor)) return;
        float cov = static_cast<float>(LeadingNumber(txtCalc[0]->text()));
        float width = FromUserUnits(LeadingNumber(txtCalc[1]->text()), 2);
        float meanDep = static_cast<float>(LeadingNumber(txtCalc[2]->text()) / factor);
        // The engine reads as many mean depositions as COV points: only the
        // widths both curves hold go in.
        int32_t count = std::min(RD.SwathCOV.Count, RD.MeanDeposition.Count);
        int32_t input = calcInput;
        Engine().tqcov(&count, RD.SwathCOV.X.data(), RD.SwathCOV.Y.data(), RD.MeanDeposition.Y.data(), &input, &cov,
                       &width, &meanDep);
        EventsOff off(this);
        if (calcInput != 0) txtCalc[0]->setText(Shown(cov));
        if (calcInput != 1) txtCalc[1]->setText(width < 0 ? kOutOfRange : FormatValue(ToUserUnits(width, 2)));
        if (calcInput != 2) txtCalc[2]->setText(meanDep < 0 ? kOutOfRange : FormatValue(double(factor) * meanDep));
        ShowCovNote(calcInput == 0 ? CovNote(cov, width) : QString());
    }
    eventsEnabled = -1;
    recalcNeeded = 0;
}

void frmTBSBStats::cmdPrint_Click() {
    // No report of answers for a number other than the one typed.
    if (!TypedNumbersOk(this)) return;
    if (recalcNeeded == -1) Recalculate();
    PrintReport([this] { return StatisticsReportText(); });
}

QString frmTBSBStats::StatisticsReportText() const {
    const QStringList lines{lblCalc[0]->text() + QLatin1Char(' ') + txtCalc[0]->text(),
                            QString(),
                            lblCalc[1]->text() + QLatin1Char(' ') + txtCalc[1]->text() + QLatin1Char(' ') +
                                lblESWUnits->text(),
                            QString(),
                            lblCalc[2]->text() + QLatin1Char(' ') + txtCalc[2]->text() + QLatin1Char(' ') +
                                lblEMDUnits->text()};
    return ToolboxReport(QStringLiteral("TOLMEX Spray Block Statistics Toolbox"), lines);
}

// The regression tabs inside the main window: the Run menu and the tabs'
// Run buttons reach the same run, and the model tab shows what it changed.
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "core/scenario/FileCommands.h"
#include "mainwin/ui/MainWindowFixture.h"
#include "mainwin/ui/RegressionTabs.h"
#include "support/VarnoltFixture.h"

namespace {

void Pick(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
}

}  // namespace

TEST_F(MainWindowTest, RegressionTabsFillTheirPagesAndTheRunMenuRunsTheChosenEquation) {
    ASSERT_TRUE(w->regression());
    EXPECT_TRUE(w->regressionTab(1)->isAncestorOf(Child<QComboBox>(w.get(), "cmbSdtfYear")));
    EXPECT_TRUE(w->regressionTab(2)->isAncestorOf(Child<QTreeWidget>(w.get(), "lstSaved")));

    Child<QRadioButton>(w.get(), "optCustom")->click();
    auto* list = Child<QTreeWidget>(w.get(), "lstSaved");
    list->setCurrentItem(list->topLevelItem(0));
    Box("txtAppRate2")->setText(QStringLiteral("1"));
    auto* run = w->findChild<QAction*>(QStringLiteral("mnuRunEmpirical"));
    ASSERT_TRUE(run && run->isEnabled());
    Script().answer(MsgResult::OK);
    run->trigger();
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("Calculation results now available.")});
    EXPECT_EQ(RD.Valid, 3);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT *"));

    // No second calculation while one runs.
    AppState.Calculating = -1;
    Child<QPushButton>(w.get(), "cmdRunfromTab2")->click();
    EXPECT_EQ(Script().texts().size(), 1);
    AppState.Calculating = 0;
}

TEST_F(MainWindowTest, EstablishedRunShowsTheSprayedWidthAsTheSwathWidth) {
    AddCascadeRows(folder.file(QStringLiteral("varnolt.db")));
    Child<QRadioButton>(w.get(), "optSdtf")->click();
    Pick(Child<QComboBox>(w.get(), "cmbSdtfYear"), QStringLiteral("1992"));
    Pick(Child<QComboBox>(w.get(), "cmbNozzle"), QStringLiteral("XR8003"));
    Box("txtAppRate")->setText(QStringLiteral("1"));
    Script().answer(MsgResult::OK);
    Child<QPushButton>(w.get(), "cmdRunfromTab")->click();
    EXPECT_EQ(RD.Valid, 2);
    EXPECT_EQ(UD.Control.SwathWidth, static_cast<float>(180 * 0.3048));
    EXPECT_EQ(Box("txtSwathWidth")->text(), QStringLiteral("180"));
}

// The plots of the View menu: which items the scenario's tier, method and
// nozzle layout show, the initial drop size items made at each opening, the
// items a fractional swath displacement disables, and the plot each opens.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/run/ModelRun.h"
#include "mainwin/ui/MainWindowFixture.h"
#include "mainwin/ui/frmCalc.h"
#include "results/PlotCodes.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"
#include "support/QtPrinters.h"

namespace {

class PlotMenuTest : public MainWindowTest {
protected:
    // The plot settings as start-up leaves them.
    void SetUp() override {
        MainWindowTest::SetUp();
        m_saved = CurrentPlotSettings;
        CurrentPlotSettings = PlotSettings{};
        DefaultPlotSettings(CurrentPlotSettings);
        SaveDataSources();
    }
    void TearDown() override {
        CurrentPlotSettings = m_saved;
        MainWindowTest::TearDown();
    }
    QMenu* Menu(const char* name) const { return Child<QMenu>(w.get(), QLatin1String(name)); }
    QAction* Item(const char* name) const { return Child<QAction>(w.get(), QLatin1String(name)); }
    // An item or, for a submenu, its entry in the parent menu.
    bool Shown(const QString& name) const {
        if (auto* menu = w->findChild<QMenu*>(name)) return menu->menuAction()->isVisible();
        return Child<QAction>(w.get(), name)->isVisible();
    }
    void OpenViewMenu() const { Q_EMIT Menu("mnuView")->aboutToShow(); }
    static void UseSlots(std::initializer_list<int16_t> slots) {
        UD.Nozzles.NumNozzles = static_cast<int16_t>(slots.size());
        int i = 0;
        for (int16_t s : slots) UD.Nozzles.NozzleType[i++] = s;
    }
    // The Initial submenu's items in menu order: caption and plot code.
    QList<QPair<QString, int32_t>> InitialItems() const {
        QList<QPair<QString, int32_t>> items;
        for (QAction* a : Menu("mnuViewINDSD")->actions()) items.append({a->text(), a->data().toString().toInt()});
        return items;
    }

private:
    PlotSettings m_saved;
};

const QStringList kPlotMenus = {
    QStringLiteral("mnuViewDropDist"), QStringLiteral("mnuViewINDSD"),     QStringLiteral("mnuViewDWDSD"),
    QStringLiteral("mnuViewFXDSD"),    QStringLiteral("mnuViewSBDSD"),     QStringLiteral("mnuViewCNDSD"),
    QStringLiteral("mnuViewPTDSD"),    QStringLiteral("mnuViewSetVel"),    QStringLiteral("mnuViewDepos"),
    QStringLiteral("mnuViewNumberDep"), QStringLiteral("mnuViewTransport"), QStringLiteral("mnuViewConc"),
    QStringLiteral("mnuViewLay"),      QStringLiteral("mnuViewCOV"),       QStringLiteral("mnuViewMeanDep"),
    QStringLiteral("mnuViewFAloft"),   QStringLiteral("mnuViewSB"),        QStringLiteral("mnuViewSBDep"),
    QStringLiteral("mnuViewSBArea"),   QStringLiteral("mnuViewCANDep"),    QStringLiteral("mnuViewTimeACC"),
    QStringLiteral("mnuViewDistACC"),  QStringLiteral("mnuViewHgtACC"),    QStringLiteral("mnuViewTotACC"),
};

// The submenu an item stands in ("mnuView" for the menu itself).
QString ParentOf(const QString& item) {
    if (item == QLatin1String("mnuViewSBDep") || item == QLatin1String("mnuViewSBArea")) return QStringLiteral("mnuViewSB");
    if (item.endsWith(QLatin1String("DSD")) && item != QLatin1String("mnuViewDropDist"))
        return QStringLiteral("mnuViewDropDist");
    return QStringLiteral("mnuView");
}

}  // namespace

TEST_F(PlotMenuTest, ThePlotItemsFollowTierMethodAndLayout) {
    struct Case {
        const char* name;
        int16_t tier, method, full;
        std::initializer_list<int16_t> slots;
        QStringList hidden;  // every other plot item is shown
    };
    const QStringList reducedHidden = {
        QStringLiteral("mnuViewSBDSD"), QStringLiteral("mnuViewCNDSD"),  QStringLiteral("mnuViewPTDSD"),
        QStringLiteral("mnuViewSetVel"), QStringLiteral("mnuViewNumberDep"), QStringLiteral("mnuViewLay"),
        QStringLiteral("mnuViewSB"),     QStringLiteral("mnuViewCANDep"), QStringLiteral("mnuViewTimeACC"),
        QStringLiteral("mnuViewDistACC"), QStringLiteral("mnuViewHgtACC"), QStringLiteral("mnuViewTotACC")};
    QStringList tier1Hidden = kPlotMenus;
    for (const char* shown : {"mnuViewDropDist", "mnuViewINDSD", "mnuViewDepos", "mnuViewTransport"})
        tier1Hidden.removeAll(QLatin1String(shown));
    QStringList tier2Hidden = tier1Hidden;
    for (const char* shown : {"mnuViewConc", "mnuViewTimeACC", "mnuViewHgtACC", "mnuViewTotACC"})
        tier2Hidden.removeAll(QLatin1String(shown));
    QStringList method2Hidden = kPlotMenus;
    for (const char* shown : {"mnuViewDepos", "mnuViewTransport"}) method2Hidden.removeAll(QLatin1String(shown));
    const Case cases[] = {
        {"tier 1", 1, 0, 1, {0}, tier1Hidden},
        {"tier 1, three slots", 1, 0, 1, {0, 1, 2}, tier1Hidden},
        {"tier 2", 2, 0, 1, {0}, tier2Hidden},
        {"tier 2, two slots", 2, 0, 1, {0, 1}, tier2Hidden},
        {"tier 3, one slot", 3, 0, 1, {0}, {}},
        {"tier 3, two slots", 3, 0, 1, {0, 1}, {}},
        {"tier 3, three slots", 3, 0, 1, {0, 1, 2}, {}},
        {"tier 3, reduced inputs", 3, 0, 0, {0}, reducedHidden},
        {"tier 3, ground sprayer", 3, 1, 1, {0}, {}},
        {"tier 3, method 2", 3, 2, 1, {0}, method2Hidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UD.Tier = c.tier;
        UD.ApplicationMethod = c.method;
        UD.FullMode = c.full;
        UseSlots(c.slots);
        w->UpdateViewMenu();
        EXPECT_TRUE(Item("mnuSepView1")->isVisible());
        for (const QString& name : kPlotMenus) {
            // Items of a hidden submenu keep whatever they showed.
            if (!Shown(ParentOf(name))) continue;
            EXPECT_EQ(Shown(name), !c.hidden.contains(name)) << name.toStdString();
        }
    }
}

TEST_F(PlotMenuTest, TheInitialItemsAreMadeForTheSlotsInUseAtEachOpening) {
    using Items = QList<QPair<QString, int32_t>>;
    const auto code = [](uint32_t c) { return MakePlotCode(c); };
    struct Case {
        const char* name;
        int16_t tier;
        std::initializer_list<int16_t> slots;
        Items expected;
    };
    const Items plain1 = {{QStringLiteral("&Incremental"), code(0x8011DF01)},
                          {QStringLiteral("&Cumulative"), code(0x8011DF05)}};
    const Case cases[] = {
        {"tier 3, slots 1 and 3",
         3,
         {2, 0, 2},
         {{QStringLiteral("&Incremental - All"), code(0x8012DC00)},
          {QStringLiteral("Incremental - DSD &1 only"), code(0x8011DF01)},
          {QStringLiteral("Incremental - DSD &3 only"), code(0x8011DC03)},
          {QStringLiteral("&Cumulative - All"), code(0x8012DC04)},
          {QStringLiteral("Cumulative - DSD &1 only"), code(0x8011DF05)},
          {QStringLiteral("Cumulative - DSD &3 only"), code(0x8011DC07)}}},
        {"tier 3, slot 2 only",
         3,
         {1, 1},
         {{QStringLiteral("&Incremental"), code(0x8011DC02)}, {QStringLiteral("&Cumulative"), code(0x8011DC06)}}},
        {"tier 3, all slots",
         3,
         {0, 1, 2},
         {{QStringLiteral("&Incremental - All"), code(0x8012DC00)},
          {QStringLiteral("Incremental - DSD &1 only"), code(0x8011DF01)},
          {QStringLiteral("Incremental - DSD &2 only"), code(0x8011DC02)},
          {QStringLiteral("Incremental - DSD &3 only"), code(0x8011DC03)},
          {QStringLiteral("&Cumulative - All"), code(0x8012DC04)},
          {QStringLiteral("Cumulative - DSD &1 only"), code(0x8011DF05)},
          {QStringLiteral("Cumulative - DSD &2 only"), code(0x8011DC06)},
          {QStringLiteral("Cumulative - DSD &3 only"), code(0x8011DC07)}}},
        {"tier 3, no nozzles", 3, {}, plain1},
        {"tier 2", 2, {1}, plain1},
        {"tier 1", 1, {0, 1, 2}, plain1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UD.Tier = c.tier;
        UseSlots(c.slots);
        OpenViewMenu();
        EXPECT_EQ(InitialItems(), c.expected);
        // The designed elements keep their names; the made ones are numbered on.
        EXPECT_EQ(Menu("mnuViewINDSD")->actions().constFirst()->objectName(), QStringLiteral("mnuDSDinc_0"));
        EXPECT_EQ(static_cast<int>(w->findChildren<QAction*>(QStringLiteral("mnuDSDcumul_0")).size()), 1);
    }
    // Tags are the decimal text of the signed code.
    EXPECT_EQ(Item("mnuDSDinc_0")->data().toString(), QStringLiteral("-2146312447"));
}

TEST_F(PlotMenuTest, AFractionalSwathDisplacementDisablesTransportAndConcentration) {
    for (int16_t type : {1, 0, 1}) {
        UD.Control.SwathDispType = type;
        OpenViewMenu();
        EXPECT_EQ(Item("mnuViewTransport")->isEnabled(), type != 1) << type;
        EXPECT_EQ(Item("mnuViewConc")->isEnabled(), type != 1) << type;
        EXPECT_TRUE(Item("mnuViewDepos")->isEnabled());
    }
}

TEST_F(PlotMenuTest, AnItemOpensItsPlot) {
    UD.Tier = 3;
    UseSlots({0, 2});
    OpenViewMenu();
    struct Case {
        const char* item;
        uint32_t code;
    };
    const Case cases[] = {{"mnuDSDinc_0", 0x8012DC00}, {"mnuDSDcumul_2", 0x8011DC07}, {"mnuViewSetVel", 0x80129C13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QString caption;
        WhenModal([&](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), QStringLiteral("frmPlot"));
            caption = modal->windowTitle();
            modal->close();
        });
        Item(c.item)->trigger();
        EXPECT_EQ(static_cast<uint32_t>(AppState.CurrentPlot), c.code);
        EXPECT_EQ(caption, CurrentPlotSettings.Caption);
    }
    // A result plot without results, the calculation declined: no window.
    SetCalculateQuery([] { return QueryCalculate() != 0; });
    Script().answer(MsgResult::Cancel);
    Item("mnuViewDepos")->trigger();
    SetCalculateQuery(nullptr);
    EXPECT_EQ(Script().texts(),
              QStringList{QStringLiteral("Calculations must be performed before continuing. Perform them now?")});
    EXPECT_EQ(static_cast<uint32_t>(AppState.CurrentPlot), 0x80129C13u);
}

// The main window: the viewers and plots of the View menu, the print,
// preferences and About commands, and the editor buttons of the model tab.
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

#include "core/scenario/NozzleLayoutGen.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/scenario/UserData.h"
#include "core/scenario/FileCommands.h"
#include "core/scenario/ResultData.h"
#include "core/ui/PrintText.h"
#include "inputs/environment/ui/frmCanopy.h"
#include "inputs/environment/ui/frmDryDist.h"
#include "inputs/environment/ui/frmFlightLines.h"
#include "inputs/environment/ui/frmSprayMat.h"
#include "inputs/environment/ui/frmSurfaceDetails.h"
#include "inputs/environment/ui/frmWindDetails.h"
#include "inputs/equipment/ui/frmAircraft.h"
#include "inputs/equipment/ui/frmDropDist.h"
#include "inputs/equipment/ui/frmNozzles.h"
#include "mainwin/ui/frmAbout.h"
#include "mainwin/ui/frmAboutVarnolt.h"
#include "mainwin/ui/frmAdvanced.h"
#include "mainwin/ui/frmCalcLog.h"
#include "mainwin/ui/frmInputSummary.h"
#include "mainwin/ui/frmMain.h"
#include "mainwin/ui/frmNotes.h"
#include "mainwin/ui/frmNumerics.h"
#include "mainwin/ui/frmPrefs.h"
#include "mainwin/ui/frmStability.h"
#include "results/InputSummary.h"
#include "results/PlotCodes.h"
#include "results/ui/frmPlot.h"
#include "results/ui/frmPrintPreview.h"

namespace {

// The hourglass over the main window while a command of it runs; the
// modal window it opens keeps its own pointer.
class Hourglass {
public:
    explicit Hourglass(QWidget* window) : m_window(window) { m_window->setCursor(Qt::WaitCursor); }
    ~Hourglass() { m_window->unsetCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    QWidget* m_window;
};

// The initial distributions of the nozzle-type slots 1 to 3, and of all
// slots together.
constexpr uint32_t kInitialIncremental[3] = {0x8011DF01, 0x8011DC02, 0x8011DC03};
constexpr uint32_t kInitialCumulative[3] = {0x8011DF05, 0x8011DC06, 0x8011DC07};
constexpr uint32_t kInitialIncrementalAll = 0x8012DC00;
constexpr uint32_t kInitialCumulativeAll = 0x8012DC04;

bool Available(uint32_t code) { return PlotAvailable(MakePlotCode(code)); }

// An item's plot code as the decimal text of the signed value.
QString CodeTag(uint32_t code) { return QString::number(MakePlotCode(code)); }

// Whether the plot of an item is offered for the scenario.
bool Offered(const QAction* item) { return PlotAvailable(item->data().toString().toInt()); }

// The drop size and dry delivery editors on the scenario's nozzle-type
// slot 0, shown modally.
template <class Editor>
void EditSlotZero(QWidget* parent) {
    Editor editor(parent);
    editor.DataToForm(0);
    editor.exec();
}

}  // namespace

void frmMain::BuildViewerCommands() {
    nmuViewNotes = AddItem(mnuView, "nmuViewNotes", tr("&Notes"));
    mnuInputSummary = AddItem(mnuView, "mnuInputSummary", tr("&Input Summary"));
    mnuViewNumerics = AddItem(mnuView, "mnuViewNumerics", tr("Numerical &Values"));
    mnuViewCalcLog = AddItem(mnuView, "mnuViewCalcLog", tr("Calculation &Log"));
    mnuView->menuAction()->setEnabled(true);
    const auto viewer = [this](QAction* item, void (*show)(QWidget*)) {
        connect(item, &QAction::triggered, this, [this, show] {
            Hourglass busy(this);
            show(this);
        });
    };
    connect(nmuViewNotes, &QAction::triggered, this, [this] {
        Hourglass busy(this);
        frmNotes::Show(this);
    });
    viewer(mnuInputSummary, &frmInputSummary::Show);
    viewer(mnuViewNumerics, &frmNumerics::Show);
    viewer(mnuViewCalcLog, &frmCalcLog::Show);

    connect(mnuPrintPreview, &QAction::triggered, this, [this] { frmPrintPreview::PreviewInputSummary(this); });
    connect(mnuPrint, &QAction::triggered, this, [this] {
        Hourglass busy(this);
        PrintTextCommand([] { return BuildInputSummary(); });
    });
    connect(mnuPrefs, &QAction::triggered, this, [this] {
        Hourglass busy(this);
        if (frmPrefs::Show(this) && UD.Tier > 1) DataToForm();
    });
    connect(mnuAbout, &QAction::triggered, this, [this] { frmAbout::Show(this); });
    connect(mnuAboutVarnolt, &QAction::triggered, this, [this] { frmAboutVarnolt::Show(this); });
    for (QAction* item : {mnuPrintPreview, mnuPrint, mnuPrefs, mnuAbout, mnuAboutVarnolt}) item->setEnabled(true);

    BuildPlotCommands();

    BuildEditorLaunchers();
}

void frmMain::BuildEditorLaunchers() {
    // The editors below read UD when they open and, on OK, write it back
    // and mark the data changed themselves: the summaries are refreshed
    // whether they were confirmed or not.
    m_launchers[cmdEditAc] = [this] {
        Hourglass busy(this);
        frmAircraft::Edit(this);
        ShowAircraftDescription();
        // OK may have rebuilt the nozzle layout for the new aircraft.
        ShowNozzleDescription();
    };
    m_launchers[cmdEditNozzles] = [this] {
        Hourglass busy(this);
        frmNozzles::Edit(this);
        ShowNozzleDescription();
    };
    m_launchers[cmdEditDSD] = [this] {
        Hourglass busy(this);
        EditSlotZero<frmDropDist>(this);
        ShowDropSizeDescription();
        // The editor may have moved the swath displacement and the drop
        // size fields the tab shows.
        DataToForm();
    };
    m_launchers[cmdDryDeliveryDetails] = [this] {
        Hourglass busy(this);
        EditSlotZero<frmDryDist>(this);
        ShowDryDescription();
    };
    m_launchers[cmdEditCarrier] = [this] {
        Hourglass busy(this);
        frmSprayMat::Show(this);
        ShowSprayMaterialDescription();
    };
    m_launchers[cmdEditCanopy] = [this] {
        Hourglass busy(this);
        frmCanopy::Show(this);
        ShowCanopyDescription();
    };
    m_launchers[cmdSurfaceDetails] = [this] {
        frmSurfaceDetails dialog(this);
        dialog.SetCanopyType(UD.Canopy.Type);
        dialog.SetCanopyHeight(UD.Canopy.CanopyHeight);
        dialog.SetSurfaceRoughness(UD.Meteorology.SurfaceRoughness);
        dialog.SetCanopyRoughness(UD.Canopy.CanopyRoughness);
        dialog.SetCanopyDisplacement(UD.Canopy.CanopyDisplacement);
        dialog.exec();
        if (dialog.Cancelled()) return;
        UD.Meteorology.SurfaceRoughness = dialog.SurfaceRoughness();
        UD.Canopy.CanopyRoughness = dialog.CanopyRoughness();
        UD.Canopy.CanopyDisplacement = dialog.CanopyDisplacement();
        SetDataChanged(true);
        RD.Valid = 0;
    };
    m_launchers[cmdWindDetails] = [this] {
        frmWindDetails dialog(this);
        const int stored = std::clamp<int>(UD.Meteorology.NumWinds, 0, kMaxWinds);
        for (int i = 0; i < stored; ++i) dialog.AddWind(UD.Meteorology.TableHeight[i], UD.Meteorology.TableSpeed[i]);
        dialog.exec();
        if (dialog.Cancelled()) return;
        UD.Meteorology.NumWinds = dialog.NumWinds();
        for (int16_t i = 0; i < dialog.NumWinds(); ++i)
            dialog.GetWind(i, UD.Meteorology.TableHeight[i], UD.Meteorology.TableSpeed[i]);
        SetDataChanged(true);
        RD.Valid = 0;
        ShowMeteorology();
    };
    m_launchers[cmdEditFlightLines] = [this] {
        int16_t& lines = UD.Control.SprayLines;
        if (lines < 1 || lines > kMaxSprayLines) {
            if (MsgBox(QStringLiteral("Spray Lines out of range. Must be from 1 to 50. Fix?"), MsgButtons::YesNo,
                       MsgIcon::Exclamation) != MsgResult::Yes)
                return;
            lines = static_cast<int16_t>(std::clamp<int>(lines, 1, kMaxSprayLines));
            // Shown without its change handling: the clamp is no edit.
            m_eventsEnabled = false;
            txtAcFlightLines->setText(QString::number(lines));
            m_eventsEnabled = true;
        }
        frmFlightLines::Show(this);
    };
    m_launchers[cmdEditAdvanced] = [this] {
        Hourglass busy(this);
        frmAdvanced::Show(this);
    };
    m_launchers[cmdStability] = [this] {
        frmStability::Show(this);
        ShowStabilityDescription();
        // Every class but the one of a new scenario rests on a model
        // feature not validated in this context (OK and Cancel alike).
        if (UD.Meteorology.Stability != 4 && Prefs.SuppressModelFeatureWarnings != -1)
            MsgBox(QStringLiteral("The engineering approach implemented in this feature is based on previous published "
                                  "work but has not been validated in this context."),
                   MsgButtons::OK, MsgIcon::Information);
    };
}

// ---------------------------------------------------------------------------
// Plots

QMenu* frmMain::AddSubmenu(QMenu* menu, const char* name, const QString& caption) {
    QMenu* submenu = menu->addMenu(caption);
    submenu->setObjectName(QLatin1String(name));
    submenu->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Item"));
    return submenu;
}

QAction* frmMain::AddPlotItem(QMenu* menu, const char* name, const QString& caption, uint32_t code) {
    QAction* item = AddItem(menu, name, caption);
    item->setData(CodeTag(code));
    connect(item, &QAction::triggered, this, [code] { ShowPlot(MakePlotCode(code)); });
    return item;
}

QAction* frmMain::AddDropSizeItem(std::vector<QAction*>& items, const char* name, const QString& caption,
                                  QAction* before) {
    auto* item = new QAction(caption, mnuViewINDSD);
    item->setObjectName(QLatin1String(name) + QLatin1Char('_') + QString::number(items.size()));
    mnuViewINDSD->insertAction(before, item);
    connect(item, &QAction::triggered, this, [item] { ShowPlot(item->data().toString().toInt()); });
    items.push_back(item);
    return item;
}

void frmMain::BuildPlotCommands() {
    mnuSepView1 = AddSeparator(mnuView, "mnuSepView1");
    mnuViewDropDist = AddSubmenu(mnuView, "mnuViewDropDist", tr("Drop &Size Distribution"));
    mnuViewINDSD = AddSubmenu(mnuViewDropDist, "mnuViewINDSD", tr("&Initial"));
    AddDropSizeItem(mnuDSDinc, "mnuDSDinc", tr("&Incremental"), nullptr);
    AddDropSizeItem(mnuDSDcumul, "mnuDSDcumul", tr("&Cumulative"), nullptr);
    const auto pair = [this](const char* name, const QString& caption, const char* inc, uint32_t incCode,
                             const char* cumul, uint32_t cumulCode) {
        QMenu* submenu = AddSubmenu(mnuViewDropDist, name, caption);
        AddPlotItem(submenu, inc, tr("&Incremental"), incCode);
        AddPlotItem(submenu, cumul, tr("&Cumulative"), cumulCode);
        return submenu;
    };
    mnuViewDWDSD = pair("mnuViewDWDSD", tr("&Downwind"), "mnuDWDSDinc", 0x8021DC0F, "mnuDWDSDcumul", 0x8021DC10);
    mnuViewFXDSD = pair("mnuViewFXDSD", tr("&Transport Aloft"), "mnuFXDSDinc", 0x8021DC11, "mnuFXDSDcumul", 0x8021DC12);
    mnuViewSBDSD = pair("mnuViewSBDSD", tr("&Spray Block"), "mnuSBDSDinc", 0x80219C25, "mnuSBDSDcumul", 0x80219C26);
    mnuViewCNDSD = pair("mnuViewCNDSD", tr("&Canopy"), "mnuCNDSDinc", 0x80219C27, "mnuCNDSDcumul", 0x80219C28);
    mnuViewPTDSD = pair("mnuViewPTDSD", tr("&Point"), "mnuPTDSDinc", 0x80219C3B, "mnuPTDSDcumul", 0x80219C3C);

    mnuViewSetVel = AddPlotItem(mnuView, "mnuViewSetVel", tr("Settling Velocit&y"), 0x80129C13);
    mnuViewDepos = AddPlotItem(mnuView, "mnuViewDepos", tr("&Deposition"), 0x8021FF08);
    mnuViewNumberDep = AddPlotItem(mnuView, "mnuViewNumberDep", tr("&Number Deposition"), 0x80219C3D);
    mnuViewTransport = AddPlotItem(mnuView, "mnuViewTransport", tr("&Transport Aloft"), 0x8021DE0A);
    mnuViewConc = AddPlotItem(mnuView, "mnuViewConc", tr("&1 Hour Average Concentration"), 0x8021DE0B);
    mnuViewLay = AddPlotItem(mnuView, "mnuViewLay", tr("Application &Layout"), 0x80219C1F);
    mnuViewCOV = AddPlotItem(mnuView, "mnuViewCOV", tr("&Coefficient of Variation"), 0x8021DC0C);
    mnuViewMeanDep = AddPlotItem(mnuView, "mnuViewMeanDep", tr("&Mean Deposition"), 0x8021DC0E);
    mnuViewFAloft = AddPlotItem(mnuView, "mnuViewFAloft", tr("&Fraction Aloft"), 0x8021DC0D);
    mnuViewSB = AddSubmenu(mnuView, "mnuViewSB", tr("Spray &Block"));
    mnuViewSBDep = AddPlotItem(mnuViewSB, "mnuViewSBDep", tr("&Deposition"), 0x80219C29);
    mnuViewSBArea = AddPlotItem(mnuViewSB, "mnuViewSBArea", tr("&Area Coverage"), 0x80219C2A);
    mnuViewCANDep = AddPlotItem(mnuView, "mnuViewCANDep", tr("C&anopy Deposition"), 0x80219C2B);
    mnuViewTimeACC = AddPlotItem(mnuView, "mnuViewTimeACC", tr("&Time Accountancy"), 0x80229E14);
    mnuViewDistACC = AddPlotItem(mnuView, "mnuViewDistACC", tr("&Distance Accountancy"), 0x80229C20);
    mnuViewHgtACC = AddPlotItem(mnuView, "mnuViewHgtACC", tr("&Height Accountancy"), 0x80229E19);
    mnuViewTotACC = AddPlotItem(mnuView, "mnuViewTotACC", tr("T&otal Accountancy"), 0x80259E1D);

    connect(mnuView, &QMenu::aboutToShow, this, &frmMain::mnuView_Click);
    BuildInitialDropSizeMenu();
}

void frmMain::UpdateViewMenu() {
    mnuViewNumerics->setVisible(UD.ApplicationMethod != 2);
    mnuViewCalcLog->setVisible(UD.Tier != 1);
    mnuViewDropDist->menuAction()->setVisible(UpdateDropSizeMenu());
    // Each plot item by its own code; Transport Aloft is always there.
    for (QAction* item : {mnuViewSetVel, mnuViewDepos, mnuViewNumberDep, mnuViewConc, mnuViewLay, mnuViewCOV,
                          mnuViewMeanDep, mnuViewFAloft})
        item->setVisible(Offered(item));
    mnuViewSB->menuAction()->setVisible(UpdateSprayBlockMenu());
    for (QAction* item : {mnuViewCANDep, mnuViewTimeACC, mnuViewDistACC, mnuViewHgtACC, mnuViewTotACC})
        item->setVisible(Offered(item));
}

bool frmMain::UpdateDropSizeMenu() {
    const uint32_t offered[] = {kInitialIncrementalAll, kInitialIncremental[0], kInitialIncremental[1],
                                kInitialIncremental[2], 0x8021DC0F, 0x8021DC11, 0x80219C25, 0x80219C27, 0x80219C3B};
    const bool any = std::any_of(std::begin(offered), std::end(offered), Available);
    if (any) {
        mnuViewINDSD->menuAction()->setVisible(Available(kInitialIncremental[0]) || Available(kInitialIncremental[1]) ||
                                               Available(kInitialIncremental[2]) || Available(kInitialIncrementalAll));
        // Each submenu by its incremental plot, its first item.
        for (QMenu* submenu : {mnuViewDWDSD, mnuViewFXDSD, mnuViewSBDSD, mnuViewCNDSD, mnuViewPTDSD})
            submenu->menuAction()->setVisible(Offered(submenu->actions().constFirst()));
    }
    if (Available(kInitialIncrementalAll)) BuildInitialDropSizeMenu();
    return any;
}

bool frmMain::UpdateSprayBlockMenu() {
    const bool any = Offered(mnuViewSBDep) || Offered(mnuViewSBArea);
    if (any) {
        mnuViewSBDep->setVisible(Offered(mnuViewSBDep));
        mnuViewSBArea->setVisible(Offered(mnuViewSBArea));
    }
    return any;
}

void frmMain::BuildInitialDropSizeMenu() {
    for (std::vector<QAction*>* items : {&mnuDSDinc, &mnuDSDcumul}) {
        for (size_t k = 1; k < items->size(); ++k) delete (*items)[k];
        items->resize(1);
    }
    QAction* inc = mnuDSDinc[0];
    QAction* cumul = mnuDSDcumul[0];
    inc->setText(tr("&Incremental"));
    inc->setData(CodeTag(kInitialIncremental[0]));
    cumul->setText(tr("&Cumulative"));
    cumul->setData(CodeTag(kInitialCumulative[0]));
    if (UD.Tier != 3) return;

    const int16_t used = CountNozzleTypesUsed(UD);
    if (used == 1) {
        for (int16_t slot = 0; slot < 3; ++slot) {
            if (!NozzleTypeUsed(UD, slot)) continue;
            inc->setData(CodeTag(kInitialIncremental[slot]));
            cumul->setData(CodeTag(kInitialCumulative[slot]));
        }
    } else if (used > 1) {
        inc->setText(tr("&Incremental - All"));
        inc->setData(CodeTag(kInitialIncrementalAll));
        cumul->setText(tr("&Cumulative - All"));
        cumul->setData(CodeTag(kInitialCumulativeAll));
        for (int16_t slot = 0; slot < 3; ++slot) {
            if (!NozzleTypeUsed(UD, slot)) continue;
            const QString number = QString::number(slot + 1);
            AddDropSizeItem(mnuDSDinc, "mnuDSDinc", tr("Incremental - DSD &") + number + tr(" only"), cumul)
                ->setData(CodeTag(kInitialIncremental[slot]));
            AddDropSizeItem(mnuDSDcumul, "mnuDSDcumul", tr("Cumulative - DSD &") + number + tr(" only"), nullptr)
                ->setData(CodeTag(kInitialCumulative[slot]));
        }
    }
}

// Each opening of the menu follows the scenario as it is now.
void frmMain::mnuView_Click() {
    // After a regression run only the plots of what it computed are
    // offered: its deposition, shown without a model run. The others would
    // show what a model run left before it, or run the model on the
    // regression's stand-in material.
    const bool regression = RD.HoldsRegression();
    EnableHeldPlots(mnuView, regression);
    // Transport aloft and the concentration need an absolute swath
    // displacement.
    const bool absolute = UD.Control.SwathDispType != 1;
    mnuViewConc->setEnabled(absolute && mnuViewConc->isEnabled());
    mnuViewTransport->setEnabled(absolute && mnuViewTransport->isEnabled());
    BuildInitialDropSizeMenu();
}

bool frmMain::EnableHeldPlots(QMenu* menu, bool regression) {
    bool any = false;
    for (QAction* item : menu->actions()) {
        if (QMenu* submenu = item->menu()) {
            item->setEnabled(EnableHeldPlots(submenu, regression));
        } else if (!item->isSeparator()) {
            const QVariant code = item->data();
            if (code.isValid()) item->setEnabled(!regression || ResultsHold(code.toString().toInt(), RD));
        }
        any = any || (item->isVisible() && item->isEnabled() && !item->isSeparator());
    }
    return any;
}

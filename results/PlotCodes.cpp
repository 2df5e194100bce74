#include "results/PlotCodes.h"

#include <array>

#include "core/text/Format.h"
#include "core/scenario/NozzleLayoutGen.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "results/PlotSettings.h"
#include "results/MultiAppLocation.h"

namespace {

using Suffix = PlotUnitSuffix;
constexpr Suffix None{};
constexpr Suffix Dep{Suffix::Kind::Deposition};
constexpr Suffix Flux{Suffix::Kind::Flux};
constexpr Suffix U(int16_t kind) { return {Suffix::Kind::Units, nullptr, kind}; }
constexpr Suffix T(const char* text) { return {Suffix::Kind::Text, text}; }
constexpr Suffix Microns = T(" (µm)");
constexpr Suffix Seconds = T(" (sec)");
constexpr Suffix Length = U(2);

constexpr bool Loc = true;   // the multiple application location follows the title
constexpr bool Dist = true;  // the flux plane distance follows the series title

// code, title, X title, Y title ('|' the separator), help id, location,
// Y suffix, X suffix, series title, distance.
constexpr PlotCatalogueEntry kCatalogue[] = {
    // Drop size plots computed from the scenario.
    {MakePlotCode(0x8012DC00u), "Incremental Volume Fraction", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Initial DSD", false},
    {MakePlotCode(0x8011DF01u), "Incremental Volume Fraction", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Initial DSD", false},
    {MakePlotCode(0x8011DC02u), "Incremental Volume Fraction DSD 2", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Initial DSD 2", false},
    {MakePlotCode(0x8011DC03u), "Incremental Volume Fraction DSD 3", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Initial DSD 3", false},
    {MakePlotCode(0x8012DC04u), "Cumulative Volume Fraction", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Initial DSD", false},
    {MakePlotCode(0x8011DF05u), "Cumulative Volume Fraction", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Initial DSD", false},
    {MakePlotCode(0x8011DC06u), "Cumulative Volume Fraction DSD 2", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Initial DSD 2", false},
    {MakePlotCode(0x8011DC07u), "Cumulative Volume Fraction DSD 3", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Initial DSD 3", false},
    {MakePlotCode(0x80129C13u), "Settling Velocity", "Drop Size", "Settling|Velocity|", 1467, false, U(6), Microns, "Settling Velocity", false},
    {MakePlotCode(0x80119C38u), "Settling Velocity - Carrier", "Drop Size", "Settling|Velocity|", 1467, false, U(6), Microns, "Carrier", false},
    {MakePlotCode(0x80119C39u), "Settling Velocity - Active/Additive", "Drop Size", "Settling|Velocity|", 1467, false, U(6), Microns, "Active/Additive", false},
    // Results of a model run.
    {MakePlotCode(0x8021FF08u), "Deposition", "Distance", "Deposition|", 1075, false, Dep, Length, "Deposition", false},
    {MakePlotCode(0x8021FF09u), "Pond-Integrated Deposition", "Distance", "Fraction of|Application|Rate", 1225, false, None, Length, "Pond-Integrated Deposition", false},
    {MakePlotCode(0x80219C3Du), "Number Deposition", "Distance", "Deposition|(drops/cm2)", 1571, false, None, Length, "Number Deposition", false},
    {MakePlotCode(0x8021DE0Au), "Transport Aloft", "Transport", "Vertical|Distance|", 1165, false, Length, Flux, "Transport Aloft at ", Dist},
    {MakePlotCode(0x8021DE0Bu), "1 Hour Average Concentration", "Concentration", "Vertical|Distance|", 1074, false, Length, T(" (ng/l)"), "Concentration at ", Dist},
    {MakePlotCode(0x80219C1Fu), "Application Layout", "Distance", "Deposition|", 1463, false, Dep, Length, "Application Layout", false},
    {MakePlotCode(0x8021DC0Cu), "Coefficient of Variation", "Effective Swath Width", "COV", 1072, false, None, Length, "COV", false},
    {MakePlotCode(0x8021DC0Du), "Fraction Aloft", "Distance", "Fraction|of Active|Aloft", 1445, false, None, Length, "Fraction Aloft", false},
    {MakePlotCode(0x8021DC0Eu), "Mean Deposition", "Effective Swath Width", "Deposition|", 1466, false, Dep, Length, "Mean Deposition", false},
    {MakePlotCode(0x8021DC0Fu), "Downwind Incremental DSD", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Downwind Incremental DSD", false},
    {MakePlotCode(0x8021DC10u), "Downwind Cumulative DSD", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Downwind Cumulative DSD", false},
    {MakePlotCode(0x8021DC11u), "Transport Aloft Incremental DSD", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Transport Aloft Incremental DSD at ", Dist},
    {MakePlotCode(0x8021DC12u), "Transport Aloft Cumulative DSD", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Transport Aloft Cumulative DSD at ", Dist},
    {MakePlotCode(0x80219C25u), "Spray Block Incremental DSD", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Spray Block Incremental DSD", false},
    {MakePlotCode(0x80219C26u), "Spray Block Cumulative DSD", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Spray Block Cumulative DSD", false},
    {MakePlotCode(0x80219C27u), "Canopy Incremental DSD", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Canopy Incremental DSD", false},
    {MakePlotCode(0x80219C28u), "Canopy Cumulative DSD", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Canopy Cumulative DSD", false},
    {MakePlotCode(0x80219C3Bu), "Point Incremental DSD", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Point Incremental DSD", false},
    {MakePlotCode(0x80219C3Cu), "Point Cumulative DSD", "Drop Size", "Volume|Fraction", 1110, false, None, Microns, "Point Cumulative DSD", false},
    {MakePlotCode(0x80219C29u), "Spray Block Deposition", "Distance", "Deposition|", 1468, false, Dep, Length, "Spray Block Deposition", false},
    {MakePlotCode(0x80219C2Au), "Spray Block Area Coverage", "Fraction of Application Rate", "Percent|of Area|Covered", 1469, false, None, None, "Area Coverage", false},
    {MakePlotCode(0x80219C2Bu), "Canopy Deposition", "Volume Fraction Remaining", "Vertical|Distance", 1470, false, Length, None, "Canopy Deposition", false},
    {MakePlotCode(0x80229E14u), "Time Accountancy", "Time", "Fraction of|Tank Mix", 1471, false, None, Seconds, "Time Accountancy", false},
    {MakePlotCode(0x80219E15u), "Time Accountancy - Aloft", "Time", "Fraction of|Tank Mix", 1471, false, None, Seconds, "Aloft", false},
    {MakePlotCode(0x80219E16u), "Time Accountancy - Vapor", "Time", "Fraction of|Tank Mix", 1471, false, None, Seconds, "Vapor", false},
    {MakePlotCode(0x80219E17u), "Time Accountancy - Canopy", "Time", "Fraction of|Tank Mix", 1471, false, None, Seconds, "Canopy", false},
    {MakePlotCode(0x80219E18u), "Time Accountancy - Ground", "Time", "Fraction of|Tank Mix", 1471, false, None, Seconds, "Ground", false},
    // The parts carry the length suffix of their composite: their X is a
    // distance in display units.
    {MakePlotCode(0x80229C20u), "Distance Accountancy", "Distance", "Fraction of|Tank Mix", 1473, false, None, Length, "Distance Accountancy", false},
    {MakePlotCode(0x80219C21u), "Distance Accountancy - Aloft", "Distance", "Fraction of|Tank Mix", 1473, false, None, Length, "Aloft", false},
    {MakePlotCode(0x80219C22u), "Distance Accountancy - Vapor", "Distance", "Fraction of|Tank Mix", 1473, false, None, Length, "Vapor", false},
    {MakePlotCode(0x80219C23u), "Distance Accountancy - Canopy", "Distance", "Fraction of|Tank Mix", 1473, false, None, Length, "Canopy", false},
    {MakePlotCode(0x80219C24u), "Distance Accountancy - Ground", "Distance", "Fraction of|Tank Mix", 1473, false, None, Length, "Ground", false},
    {MakePlotCode(0x80229E19u), "Height Accountancy", "Fraction of Tank Mix", "Vertical|Distance|", 1472, false, Length, None, "Height Accountancy", false},
    {MakePlotCode(0x80219E1Au), "Height Accountancy - Aloft", "Fraction of Tank Mix", "Vertical|Distance|", 1472, false, Length, None, "Aloft", false},
    {MakePlotCode(0x80219E1Bu), "Height Accountancy - Vapor", "Fraction of Tank Mix", "Vertical|Distance|", 1472, false, Length, None, "Vapor", false},
    {MakePlotCode(0x80219E1Cu), "Height Accountancy - Canopy", "Fraction of Tank Mix", "Vertical|Distance|", 1472, false, Length, None, "Canopy", false},
    {MakePlotCode(0x80259E1Du), "Total Accountancy", "", "Fraction of|Tank Mix", 1474, false, None, None, "Total Accountancy", false},
    {MakePlotCode(0x80269E1Eu), "Total Accountancy", "", "", 1474, false, None, None, "Total Accountancy", false},
    // Toolbox plots.
    {MakePlotCode(0x80319C37u), "Spray Block Details", "X Distance", "Y|Distance", 1502, false, Length, Length, "Spray Block Details", false},
    {MakePlotCode(0x80319C3Au), "Gaussian Far-Field Extension", "Distance", "Deposition|", 1559, false, Dep, Length, "Gaussian Far-Field Extension", false},
    {MakePlotCode(0x80319C3Eu), "Curve-Fit", "Distance", "Deposition|", 0, false, Dep, Length, "Curve Fit", false},
    {MakePlotCode(0x8031FF2Cu), "Stream Assessment", "Distance", "Concentration|", 1448, false, T(" (ng/l) (ppt)"), Length, "Time=", false},
    {MakePlotCode(0x8031FF2Du), "Stream Assessment", "Time", "Concentration|", 1448, false, T(" (ng/l) (ppt)"), Seconds, "Distance=", false},
    {MakePlotCode(0x8031FF2Eu), "Multiple Application Assessment", "Distance", "Deposition|", 1450, Loc, Dep, Length, "Multiple Application Assessment", false},
    {MakePlotCode(0x8031FF2Fu), "MAA Library Median Temperature", "Month", "Temperature|", 1464, Loc, U(8), None, "Temperature", false},
    {MakePlotCode(0x8031FF30u), "MAA Library Median Relative Humidity", "Month", "Relative|Humidity|", 1464, Loc, U(1), None, "Relative Humidity", false},
    {MakePlotCode(0x8031FF31u), "MAA Library Median Wind Speed", "Month", "Wind Speed|", 1464, Loc, U(6), None, "Wind Speed", false},
    {MakePlotCode(0x8031FF32u), "MAA Library Median Wind Direction", "Month", "Wind|Direction|", 1464, Loc, T(" (deg)"), None, "Wind Direction", false},
    {MakePlotCode(0x8031FF33u), "MAA Wind Rose", "Wind Direction", "Wind Speed|", 1465, Loc, U(6), T(" (deg from)"), nullptr, false},
    {MakePlotCode(0x8031FF34u), "Deposition Assessment", "Distance", "Deposition|", 1512, false, Dep, Length, "Deposition Assessment", false},
    {MakePlotCode(0x8031FF35u), "Area Average Deposition", "Distance", "Fraction of|Application|Rate", 1512, false, None, Length, "Area Average Deposition", false},
    {MakePlotCode(0x8031FF36u), "Spray Block Assessment", "Block Width", "Buffer|Distance", 1437, false, Length, Length, nullptr, false},
};

// Its title may carry the multiple application tool's note.
constexpr PlotCode kWindRose = MakePlotCode(0x8031FF33u);

constexpr PlotCode kIncrementalParts[] = {MakePlotCode(0x8011DF01u), MakePlotCode(0x8011DC02u), MakePlotCode(0x8011DC03u)};
constexpr PlotCode kCumulativeParts[] = {MakePlotCode(0x8011DF05u), MakePlotCode(0x8011DC06u), MakePlotCode(0x8011DC07u)};
constexpr PlotCode kSettlingParts[] = {MakePlotCode(0x80119C38u), MakePlotCode(0x80119C39u)};
constexpr PlotCode kTimeParts[] = {MakePlotCode(0x80219E15u), MakePlotCode(0x80219E16u), MakePlotCode(0x80219E17u),
                                   MakePlotCode(0x80219E18u)};
constexpr PlotCode kDistanceParts[] = {MakePlotCode(0x80219C21u), MakePlotCode(0x80219C22u), MakePlotCode(0x80219C23u),
                                       MakePlotCode(0x80219C24u)};
constexpr PlotCode kHeightParts[] = {MakePlotCode(0x80219E1Au), MakePlotCode(0x80219E1Bu), MakePlotCode(0x80219E1Cu)};

// The bit of the mask that allows value (bits base, base + 1, ...), or true
// for a value outside the mask's range.
bool allows(PlotCode code, int base, int count, int value) {
    if (value < 0 || value >= count) return true;
    return (static_cast<uint32_t>(code) >> (base + value)) & 1u;
}

uint32_t bits(PlotCode code) { return static_cast<uint32_t>(code); }

QString suffixText(const PlotUnitSuffix& s) {
    switch (s.kind) {
    case PlotUnitSuffix::Kind::None: return {};
    case PlotUnitSuffix::Kind::Text: return QString::fromUtf8(s.text);
    case PlotUnitSuffix::Kind::Units: return QStringLiteral(" (") + UnitsLabel(s.unitKind) + QLatin1Char(')');
    case PlotUnitSuffix::Kind::Deposition: return QLatin1Char('(') + DepUnitsLabel() + QLatin1Char(')');
    case PlotUnitSuffix::Kind::Flux: return QStringLiteral(" (") + FluxUnitsLabel() + QLatin1Char(')');
    }
    return {};
}

}  // namespace

std::span<const PlotCatalogueEntry> PlotCatalogue() { return kCatalogue; }

const PlotCatalogueEntry* FindPlot(PlotCode code) {
    for (const PlotCatalogueEntry& e : kCatalogue)
        if (e.code == code) return &e;
    return nullptr;
}

std::span<const PlotCode> CompositeSubCodes(PlotCode code) {
    switch (bits(code)) {
    case 0x8012DC00u: return kIncrementalParts;
    case 0x8012DC04u: return kCumulativeParts;
    case 0x80129C13u: return kSettlingParts;
    case 0x80229E14u: return kTimeParts;
    case 0x80229C20u: return kDistanceParts;
    case 0x80229E19u: return kHeightParts;
    default: return {};
    }
}

PlotFamily FamilyOfPlot(PlotCode code) {
    switch (bits(code) & 0x80300000u) {
    case 0x80100000u: return PlotFamily::DropSize;
    case 0x80200000u: return PlotFamily::Results;
    case 0x80300000u: return PlotFamily::Toolbox;
    default: return PlotFamily::Unknown;
    }
}

bool IsResultsPlot(PlotCode code) { return FamilyOfPlot(code) == PlotFamily::Results; }
bool IsToolboxPlot(PlotCode code) { return FamilyOfPlot(code) == PlotFamily::Toolbox; }
bool IsCompositePlot(PlotCode code) { return (bits(code) & 0x800F0000u) == 0x80020000u; }

bool IsBarChartPlot(PlotCode code) {
    const uint32_t layout = bits(code) & 0x800F0000u;
    return layout == 0x80050000u || layout == 0x80060000u;
}

bool PlotNeedsHeadroom(PlotCode code) { return code == kPlotApplicationLayout; }

bool PlotAvailable(PlotCode code) {
    if (!allows(code, 8, 3, UD.Tier - 1)) return false;
    if (!allows(code, 11, 3, UD.ApplicationMethod)) return false;
    if (!allows(code, 14, 2, UD.FullMode)) return false;
    if (UD.Tier != 3) return true;
    switch (bits(code)) {
    case 0x8011DF01u:
    case 0x8011DF05u: return NozzleTypeUsed(UD, 0);
    case 0x8011DC02u:
    case 0x8011DC06u: return NozzleTypeUsed(UD, 1);
    case 0x8011DC03u:
    case 0x8011DC07u: return NozzleTypeUsed(UD, 2);
    case 0x8012DC00u:
    case 0x8012DC04u: return CountNozzleTypesUsed(UD) >= 2;
    default: return true;
    }
}

bool PlotReady(PlotCode code) {
    if (!PlotAvailable(code)) return false;
    return !IsResultsPlot(code) || RD.Valid == -1;
}

bool ResultsHold(PlotCode code, const ResultData& results) {
    if (!IsResultsPlot(code) || results.Valid == -1) return true;
    if (!results.HoldsRegression()) return false;
    const uint32_t b = bits(code);
    return b == 0x8021FF08u || b == 0x8021FF09u;
}

bool GetPlotInfo(PlotCode code, bool multiLine, QString& title, QString& xTitle, QString& yTitle, int32_t& helpId) {
    const PlotCatalogueEntry* e = FindPlot(code);
    if (!e) return false;
    title = QString::fromUtf8(e->title);
    if (e->forLocation) {
        const QString location = GetMultiAppLocationName();
        if (!location.isEmpty()) title += QStringLiteral(" for ") + location;
    }
    if (code == kWindRose) {
        const QString note = GetWindRoseNote();
        // On the title's own line: a second line would reach into the frame.
        if (!note.isEmpty()) title += QStringLiteral(" - ") + note;
    }
    xTitle = QString::fromUtf8(e->xTitle);
    yTitle = QString::fromUtf8(e->yTitle);
    yTitle.replace(QLatin1Char('|'), multiLine ? QStringLiteral("\r\n") : QStringLiteral(" "));
    helpId = e->helpId;
    return true;
}

namespace {

// What heads a plot: the scenario's title, except over what a regression
// run computed (its results, and the deposition and stream assessments
// made of them), which the equation and its rate head.
QString RunTitleOf(PlotCode code) {
    const QString heading = EquationRunHeading(RD);
    if (heading.isEmpty()) return UD.Title;
    const bool ofResults = IsResultsPlot(code) || code == kDepositionAssessmentPlot || code == kStreamAlongPlot ||
                           code == kStreamOverTimePlot;
    return ofResults ? heading : UD.Title;
}

}  // namespace

bool SetPlotTitles(PlotCode code, bool multiLine) {
    QString title, xTitle, yTitle;
    int32_t helpId = 0;
    if (!GetPlotInfo(code, multiLine, title, xTitle, yTitle, helpId)) return false;
    SetPlotCaption(title);
    SetPlotTitle(title);
    SetXTitle(xTitle);
    SetYTitle(yTitle);
    SetRunTitle(RunTitleOf(code));
    SetPlotHelpContext(helpId);
    return true;
}

bool SetAxisUnits(PlotCode code) {
    const PlotCatalogueEntry* e = FindPlot(code);
    SetYUnits(e ? suffixText(e->yUnits) : QString());
    SetXUnits(e ? suffixText(e->xUnits) : QString());
    return true;
}

bool GetSeriesTitle(const UserData& scenario, PlotCode code, QString& title) {
    const PlotCatalogueEntry* e = FindPlot(code);
    if (!e || !e->seriesTitle) {
        title.clear();
        return false;
    }
    title = QString::fromUtf8(e->seriesTitle);
    if (e->seriesAtFluxPlane)
        title += FormatValue(ToUserUnits(scenario.Control.FluxPlane, 2)) + QLatin1Char(' ') + UnitsLabel(2);
    return true;
}

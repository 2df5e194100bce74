// Plot codes and the plot catalogue.
//
// A plot code is a 32-bit number with bit 31 set: bits 0-7 number the plot,
// bits 8-10 allow it at tiers 1-3, bits 11-13 at application methods 0-2,
// bits 14-15 at full-input flags 0-1, bits 16-19 give its layout and bits
// 20-21 its family (1 drop size, 2 results, 3 toolbox). Every test on the
// code keeps bit 31 in its mask, so a value without it matches nothing.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

struct ResultData;
struct UserData;

using PlotCode = int32_t;

constexpr PlotCode MakePlotCode(uint32_t bits) { return static_cast<PlotCode>(bits); }

// The initial drop size distributions of the three nozzle-type slots and
// the result distributions.
constexpr PlotCode kPlotInitialDSD1 = MakePlotCode(0x8011DF01u);
constexpr PlotCode kPlotInitialDSD2 = MakePlotCode(0x8011DC02u);
constexpr PlotCode kPlotInitialDSD3 = MakePlotCode(0x8011DC03u);
constexpr PlotCode kPlotDownwindDSD = MakePlotCode(0x8021DC0Fu);
constexpr PlotCode kPlotAloftDSD = MakePlotCode(0x8021DC11u);
constexpr PlotCode kPlotSprayBlockDSD = MakePlotCode(0x80219C25u);
constexpr PlotCode kPlotCanopyDSD = MakePlotCode(0x80219C27u);
constexpr PlotCode kPlotPointDSD = MakePlotCode(0x80219C3Bu);
constexpr PlotCode kPlotApplicationLayout = MakePlotCode(0x80219C1Fu);
// The Toolbox's plots of the run's curves.
constexpr PlotCode kDepositionAssessmentPlot = MakePlotCode(0x8031FF34u);
constexpr PlotCode kStreamAlongPlot = MakePlotCode(0x8031FF2Cu);     // curves at given times
constexpr PlotCode kStreamOverTimePlot = MakePlotCode(0x8031FF2Du);  // curves at given distances

// Family and layout. A layout outside 1, 2, 5 and 6 is drawn as 1.
enum class PlotFamily { Unknown = 0, DropSize = 1, Results = 2, Toolbox = 3 };
PlotFamily FamilyOfPlot(PlotCode code);
// True for a plot of the results family (it needs a model run).
bool IsResultsPlot(PlotCode code);
bool IsToolboxPlot(PlotCode code);
bool IsCompositePlot(PlotCode code);
bool IsBarChartPlot(PlotCode code);
// A plot whose curve runs level at its highest value (the application
// layout: each line's repetitions across its swath): an automatic Y scale
// leaves room above it, else the line would lie on the frame.
bool PlotNeedsHeadroom(PlotCode code);

// How a unit suffix of an axis is made in the unit system in force.
struct PlotUnitSuffix {
    enum class Kind {
        None,        // the empty text
        Text,        // text as it stands
        Units,       // " (" + UnitsLabel(unitKind) + ")"
        Deposition,  // "(" + DepUnitsLabel() + ")", no leading blank
        Flux,        // " (" + FluxUnitsLabel() + ")"
    };
    Kind kind = Kind::None;
    const char* text = nullptr;  // UTF-8, for Text
    int16_t unitKind = 0;        // for Units
};

// One plot of the catalogue. Titles are UTF-8; in yTitle a '|' stands for
// the title separator (CR LF in the multi-line form, a blank otherwise).
struct PlotCatalogueEntry {
    PlotCode code;
    const char* title;
    const char* xTitle;
    const char* yTitle;
    int32_t helpId;
    bool forLocation;  // " for " and the multiple application location follow the title
    PlotUnitSuffix yUnits;
    PlotUnitSuffix xUnits;
    const char* seriesTitle;  // nullptr: the code has no series title
    bool seriesAtFluxPlane;   // the flux plane distance follows the series title
};

// Every plot, in the order the plot selector lists them.
std::span<const PlotCatalogueEntry> PlotCatalogue();
// The entry of the code, or nullptr for a code the catalogue does not hold.
const PlotCatalogueEntry* FindPlot(PlotCode code);

// The sub-codes a composite plot is built from, in slot order; empty for
// any other code.
std::span<const PlotCode> CompositeSubCodes(PlotCode code);

// Whether the plot is offered for the scenario UD: its tier, method and
// full-input bits must allow UD's values (values outside their ranges
// pass); at tier 3 an initial drop size plot also needs a nozzle of the
// layout in its slot, and the two composites at least two slots in use.
// The results are not looked at.
bool PlotAvailable(PlotCode code);
// PlotAvailable, and for a results plot a complete model run (RD.Valid -1).
bool PlotReady(PlotCode code);
// Whether results hold what the plot of code shows: a plot outside the
// results family always; a results plot after a model run (Valid -1); and
// after a regression run (Valid 2 or 3) the deposition and pond-integrated
// deposition, the only curves of the family such a run computes.
bool ResultsHold(PlotCode code, const ResultData& results);

// The catalogue's texts of the code. The separator inside titles is CR LF
// when multiLine, else one blank; the multiple application titles end in
// " for " and the location when the tool has one. An unknown code returns
// false and leaves every output as it was.
bool GetPlotInfo(PlotCode code, bool multiLine, QString& title, QString& xTitle, QString& yTitle,
                 int32_t& helpId);
// Writes caption, plot title, axis titles, run title and help id into
// CurrentPlotSettings. The run title is UD.Title, but the equation and rate
// of a regression run (EquationRunHeading) over its own results and the
// deposition and stream assessments of them. An unknown code changes
// nothing (false).
bool SetPlotTitles(PlotCode code, bool multiLine);
// Writes the Y and X unit suffixes of the code into CurrentPlotSettings in
// the units in force now; an unknown code clears both. Always true.
bool SetAxisUnits(PlotCode code);
// The legend title of a series of the code; the flux plane distance it may
// carry is the passed scenario's. Unknown codes and codes without a series
// title give "" and false.
bool GetSeriesTitle(const UserData& scenario, PlotCode code, QString& title);

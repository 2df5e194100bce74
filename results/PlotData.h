// Plot preparation: a plot code becomes titles, unit suffixes, plot type
// and the five series of PlotCurves, each series loaded from the data source
// of its slot in CurrentPlotSettings:
//
//   "Current Data" / "Current Data:"  the scenario UD and results RD
//   "File: " path                     a saved data file, for comparison
//   "Lib: " library key               a measured spectrum of the main library
//   "ToolboxData: " series number     one series of ToolboxPlotData
//
// Composite plots fill the slots from their fixed parts and keep the
// user's own sources and titles aside (SavedDataSources, SavedDataTitles)
// until a single-series plot follows.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "results/PlotCodes.h"
#include "results/PlotSettings.h"

// The kind of a data-source string.
enum DataSourceKind : int16_t {
    kSourceNone = -1,  // empty, or a keyword not below
    kSourceCurrent = 0,
    kSourceFile = 1,
    kSourceTier1Lib = 2,  // no plot accepts the next three
    kSourceLib = 3,
    kSourceTrialPred = 4,
    kSourceTrialMeas = 5,
    kSourceToolbox = 6,
};

// Splits a data-source string: the keyword before the first ':' (blanks
// around it ignored, letter case significant) gives the kind; the rest is
// up to four fields separated by ',', each trimmed, the fourth taking any
// further commas. A "File" source has one field, its path: everything after
// the ':' as written, commas and letter case kept, trimmed.
int16_t ParseDataSource(const QString& text, QString& f1, QString& f2, QString& f3, QString& f4);
// The main library key of a "Lib" source's fields: f1, then each further
// field that is not empty with a ',' before it.
QString LibraryKeyOfFields(const QString& f1, const QString& f2, const QString& f3, const QString& f4);
// Whether a source of that kind may feed a series of the plot. Nothing is
// allowed for a plot not available for UD; a toolbox plot takes only
// toolbox series; other plots take empty, current and file sources, and
// the six single initial drop size plots library spectra from tier 2 on.
bool IsSourceAllowed(PlotCode code, int16_t kind);

// The series a toolbox tool hands to its plot or export. Point indexes vary
// fastest: series s occupies elements s * Points to s * Points + Points - 1
// of Y (and of X unless SharedX).
struct ToolboxSeriesData {
    int16_t SharedX = 0;  // -1: every series uses X[0..NPts[0]-1]
    int16_t NSeries = 0;
    int Points = 0;  // elements per series
    std::vector<int16_t> NPts;  // points of each series; with SharedX only NPts[0] counts
    std::vector<float> X;
    std::vector<float> Y;

    // Room for nSeries series of points elements each, every value 0.
    void Redim(int16_t nSeries, int points, bool sharedX);
    // Element access; an index outside the room throws std::out_of_range.
    float& XAt(int point, int series = 0);
    float& YAt(int point, int series);
};
extern ToolboxSeriesData ToolboxPlotData;

// The series number of a "ToolboxData" source's first field: its leading
// number, halves to even, a blank as 0; -1 beyond the 16-bit range.
int16_t ToolboxSeriesNumber(const QString& field);
// Copies one series of ToolboxPlotData into X and Y (each of at least
// kMaxSeriesPoints elements) and sets n. A series number outside
// 0..NSeries - 1, or a series of more than kMaxSeriesPoints points or more
// than its room holds, gives n = 0.
void GetToolboxSeries(int16_t series, int16_t& n, std::span<float> X, std::span<float> Y);

// The user's sources and titles while a composite occupies the slots.
extern std::array<QString, kPlotSeriesCount> SavedDataSources;
extern std::array<QString, kPlotSeriesCount> SavedDataTitles;
// Copies the five sources and titles of CurrentPlotSettings aside: they are
// the user's (start-up calls it once the plot settings are loaded).
void SaveDataSources();
// Puts the copies back into the slots.
void RestoreDataSources();
// True while a composite plot's series occupy the slots in place of the
// user's, which are then in SavedDataSources/SavedDataTitles.
bool CompositeHoldsDataSources();
// The sources and titles worth keeping: while a composite holds the slots,
// settings gets the user's in place of the composite's. Saving the plot
// settings goes through it.
void PutUserDataSources(PlotSettings& settings);

// Prepares the plot: catalogue titles, unit suffixes, plot type, the data
// sources checked against the plot, the series loaded, and on success the
// code made AppState.CurrentPlot (axes back to automatic scaling when the
// plot changed). False for a code outside the catalogue, and when results
// the plot needs are missing and the user declines to calculate: the
// current code, PlotCurves and the slots' sources and titles then stay as
// they were. An unexpected failure of a step is offered to the user
// ("SetupPlot": abort, retry the step, or ignore it and go on).
bool SetupPlot(PlotCode code);
// Loads the series of every slot for the code (the plot window's "regen"
// calls it after the options changed the sources): the unit suffixes, and
// PlotCurves with the slots' sources and titles as they come out. False
// when a current-data slot's results were declined; the curves, sources and
// titles are then left as they were. A comparison file that cannot be read
// shows the reader's message and leaves its slot empty; the other slots
// load.
bool LoadPlotData(PlotCode code);

#include "results/PlotData.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/text/Errors.h"
#include "core/text/Format.h"
#include "core/scenario/LibraryLoaders.h"
#include "core/scenario/NozzleLayoutGen.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"
#include "results/PlotCurves.h"
#include "results/PlotSeries.h"

ToolboxSeriesData ToolboxPlotData;
std::array<QString, kPlotSeriesCount> SavedDataSources;
std::array<QString, kPlotSeriesCount> SavedDataTitles;

namespace {

// Kept with the saved copy rather than read from AppState.CurrentPlot,
// which a run resets to 0 while a composite may still hold the slots.
bool g_compositeHoldsSlots = false;

constexpr uint32_t kSprayBlockDetails = 0x80319C37u;
const QString kCompositeSource = QStringLiteral("Current Data:");

bool isSingleInitialDSD(PlotCode code) {
    switch (static_cast<uint32_t>(code)) {
    case 0x8011DF01u:
    case 0x8011DC02u:
    case 0x8011DC03u:
    case 0x8011DF05u:
    case 0x8011DC06u:
    case 0x8011DC07u: return true;
    default: return false;
    }
}

bool isCumulativeInitialDSD(PlotCode code) {
    switch (static_cast<uint32_t>(code)) {
    case 0x8011DF05u:
    case 0x8011DC06u:
    case 0x8011DC07u: return true;
    default: return false;
    }
}

bool isDropSizeComposite(PlotCode code) {
    const uint32_t bits = static_cast<uint32_t>(code);
    return bits == 0x8012DC00u || bits == 0x8012DC04u;
}

int16_t kindOfKeyword(const QString& keyword) {
    static const struct {
        const char* keyword;
        int16_t kind;
    } kKeywords[] = {
        {"Current Data", kSourceCurrent}, {"File", kSourceFile},           {"Tier1Lib", kSourceTier1Lib},
        {"Lib", kSourceLib},              {"TrialPred", kSourceTrialPred}, {"TrialMeas", kSourceTrialMeas},
        {"ToolboxData", kSourceToolbox},
    };
    for (const auto& k : kKeywords)
        if (keyword == QLatin1String(k.keyword)) return k.kind;
    return kSourceNone;
}

// The new contents of the slots, put in place only once loading succeeded.
struct StagedSlot {
    int16_t n = 0;
    PlotSeriesBuffers points;
    std::optional<QString> source;
    std::optional<QString> title;
};
using Staging = std::array<StagedSlot, kPlotSeriesCount>;

void commit(Staging& staged) {
    ClearAllCurves();
    for (int i = 0; i < kPlotSeriesCount; ++i) {
        StagedSlot& s = staged[static_cast<size_t>(i)];
        AddCurvePoints(i, s.n, s.points.X.data(), s.points.Y.data(), s.points.Label.data());
        if (s.source) SetDataSource(i, *s.source);
        if (s.title) SetDataTitle(i, *s.title);
    }
}

// Accountancy and settling velocity composites: each part with points
// takes the next slot.
bool loadPartsWithPoints(PlotCode code, Staging& staged) {
    for (StagedSlot& s : staged) {
        s.source = QString();
        s.title = QString();
    }
    size_t next = 0;
    for (PlotCode part : CompositeSubCodes(code)) {
        StagedSlot& s = staged[next];
        s.n = 0;
        if (!GetPlotSeries(UD, RD, part, true, s.n, s.points)) return false;
        if (s.n <= 0) continue;
        s.source = kCompositeSource;
        QString title;
        GetSeriesTitle(UD, part, title);
        s.title = title;
        ++next;
    }
    return true;
}

// Drop size composites: a slot for each nozzle-type slot in use.
void loadDropSizeParts(PlotCode code, Staging& staged) {
    for (StagedSlot& s : staged) {
        s.source = QString();
        s.title = QString();
    }
    const std::span<const PlotCode> parts = CompositeSubCodes(code);
    size_t next = 0;
    for (int16_t slot = 0; slot < static_cast<int16_t>(parts.size()); ++slot) {
        if (!NozzleTypeUsed(UD, slot)) continue;
        StagedSlot& s = staged[next];
        s.n = 0;
        GetPlotSeries(UD, RD, parts[static_cast<size_t>(slot)], true, s.n, s.points);
        s.source = kCompositeSource;
        QString title;
        GetSeriesTitle(UD, parts[static_cast<size_t>(slot)], title);
        s.title = title;
        ++next;
    }
}

void loadFile(PlotCode code, const QString& path, StagedSlot& s) {
    // A scenario and results of the file's own: UD, RD and what a
    // regression run saved of the material stay untouched.
    auto scenario = std::make_unique<UserData>();
    auto results = std::make_unique<ResultData>();
    s.n = 0;
    if (!ReadDataFile(path, *scenario, *results, true)) return;
    if (!GetPlotSeries(*scenario, *results, code, false, s.n, s.points)) s.n = 0;
}

void loadLibrary(PlotCode code, const QString& key, StagedSlot& s) {
    s.n = 0;
    LoadReferenceDSD(key, s.n, s.points.X.data(), s.points.Y.data(), kMaxSeriesPoints);
    s.n = std::clamp<int16_t>(s.n, 0, kMaxSeriesPoints);
    if (isCumulativeInitialDSD(code)) RunningSum(s.points.Y, s.n);
}

bool loadSlots(PlotCode code, Staging& staged) {
    bool result = true;
    for (int i = 0; i < kPlotSeriesCount; ++i) {
        StagedSlot& s = staged[static_cast<size_t>(i)];
        s.n = 0;
        QString f1, f2, f3, f4;
        const int16_t kind = ParseDataSource(GetDataSource(i), f1, f2, f3, f4);
        if (!IsSourceAllowed(code, kind)) continue;
        switch (kind) {
        case kSourceNone: break;
        case kSourceCurrent:
            if (!GetPlotSeries(UD, RD, code, true, s.n, s.points)) {
                s.n = 0;
                result = false;
            } else if (code != AppState.CurrentPlot) {
                QString title;
                GetSeriesTitle(UD, code, title);
                s.title = title;
            }
            break;
        case kSourceFile: loadFile(code, f1, s); break;
        case kSourceLib: loadLibrary(code, LibraryKeyOfFields(f1, f2, f3, f4), s); break;
        case kSourceToolbox:
            if (IsToolboxPlot(code)) GetToolboxSeries(ToolboxSeriesNumber(f1), s.n, s.points.X, s.points.Y);
            break;
        default: result = false; break;
        }
    }
    return result;
}

struct SeriesState {
    std::array<QString, kPlotSeriesCount> sources;
    std::array<QString, kPlotSeriesCount> titles;
    std::array<QString, kPlotSeriesCount> savedSources;
    std::array<QString, kPlotSeriesCount> savedTitles;
    bool compositeHoldsSlots;
};

SeriesState seriesState() {
    return {CurrentPlotSettings.DataSource, CurrentPlotSettings.DataTitle, SavedDataSources, SavedDataTitles,
            g_compositeHoldsSlots};
}

void putBack(const SeriesState& s) {
    CurrentPlotSettings.DataSource = s.sources;
    CurrentPlotSettings.DataTitle = s.titles;
    SavedDataSources = s.savedSources;
    SavedDataTitles = s.savedTitles;
    g_compositeHoldsSlots = s.compositeHoldsSlots;
}

}  // namespace

// ---- data sources -----------------------------------------------------------

int16_t ParseDataSource(const QString& text, QString& f1, QString& f2, QString& f3, QString& f4) {
    f1.clear();
    f2.clear();
    f3.clear();
    f4.clear();
    const qsizetype c = text.indexOf(QLatin1Char(':'));
    if (c < 0) return kindOfKeyword(text.trimmed());
    const int16_t kind = kindOfKeyword(text.left(c).trimmed());
    const QString rest = text.mid(c + 1);
    if (kind == kSourceFile) {
        f1 = rest.trimmed();
        return kind;
    }
    // At most four fields: the fourth keeps any further commas.
    const QStringList parts = rest.split(QLatin1Char(','));
    QString* fields[] = {&f1, &f2, &f3, &f4};
    for (qsizetype k = 0; k < parts.size() && k < 4; ++k)
        *fields[k] = k < 3 ? parts[k].trimmed() : parts.mid(3).join(QLatin1Char(',')).trimmed();
    return kind;
}

QString LibraryKeyOfFields(const QString& f1, const QString& f2, const QString& f3, const QString& f4) {
    QString key = f1;
    for (const QString* f : {&f2, &f3, &f4})
        if (!f->isEmpty()) key += QLatin1Char(',') + *f;
    return key;
}

bool IsSourceAllowed(PlotCode code, int16_t kind) {
    if (!PlotAvailable(code)) return false;
    if (IsToolboxPlot(code)) return kind == kSourceToolbox;
    switch (kind) {
    case kSourceNone:
    case kSourceCurrent:
    case kSourceFile: return true;
    case kSourceLib: return isSingleInitialDSD(code) && UD.Tier >= 2;
    default: return false;
    }
}

// ---- toolbox series ---------------------------------------------------------

void ToolboxSeriesData::Redim(int16_t nSeries, int points, bool sharedX) {
    NSeries = std::max<int16_t>(nSeries, 0);
    Points = std::max(points, 0);
    SharedX = sharedX ? -1 : 0;
    const size_t perSeries = static_cast<size_t>(Points);
    NPts.assign(static_cast<size_t>(std::max<int16_t>(NSeries, 1)), 0);
    X.assign(sharedX ? perSeries : perSeries * static_cast<size_t>(NSeries), 0.0f);
    Y.assign(perSeries * static_cast<size_t>(NSeries), 0.0f);
}

float& ToolboxSeriesData::XAt(int point, int series) {
    if (point < 0 || point >= Points || series < 0) throw std::out_of_range("Subscript out of range");
    return X.at(static_cast<size_t>(SharedX != 0 ? point : series * Points + point));
}

float& ToolboxSeriesData::YAt(int point, int series) {
    if (point < 0 || point >= Points || series < 0) throw std::out_of_range("Subscript out of range");
    return Y.at(static_cast<size_t>(series * Points + point));
}

int16_t ToolboxSeriesNumber(const QString& field) {
    const double v = std::nearbyint(LeadingNumber(field));
    if (!(v >= -32768.0 && v <= 32767.0)) return -1;
    return static_cast<int16_t>(v);
}

void GetToolboxSeries(int16_t series, int16_t& n, std::span<float> X, std::span<float> Y) {
    const ToolboxSeriesData& t = ToolboxPlotData;
    n = 0;
    if (series < 0 || series >= t.NSeries) return;
    const bool shared = t.SharedX != 0;
    const size_t countAt = shared ? 0 : static_cast<size_t>(series);
    if (countAt >= t.NPts.size()) return;
    const int count = t.NPts[countAt];
    if (count <= 0 || count > kMaxSeriesPoints || count > t.Points) return;
    const size_t yStart = static_cast<size_t>(series) * static_cast<size_t>(t.Points);
    const size_t xStart = shared ? 0 : yStart;
    const size_t points = static_cast<size_t>(count);
    if (xStart + points > t.X.size() || yStart + points > t.Y.size()) return;
    if (X.size() < points || Y.size() < points) throw std::out_of_range("Subscript out of range");
    std::copy_n(t.X.begin() + static_cast<std::ptrdiff_t>(xStart), points, X.begin());
    std::copy_n(t.Y.begin() + static_cast<std::ptrdiff_t>(yStart), points, Y.begin());
    n = static_cast<int16_t>(count);
}

// ---- the user's sources around composites ------------------------------------

void SaveDataSources() {
    for (int i = 0; i < kPlotSeriesCount; ++i) SavedDataSources[static_cast<size_t>(i)] = GetDataSource(i);
    for (int i = 0; i < kPlotSeriesCount; ++i) SavedDataTitles[static_cast<size_t>(i)] = GetDataTitle(i);
    g_compositeHoldsSlots = false;
}

void RestoreDataSources() {
    for (int i = 0; i < kPlotSeriesCount; ++i) SetDataSource(i, SavedDataSources[static_cast<size_t>(i)]);
    for (int i = 0; i < kPlotSeriesCount; ++i) SetDataTitle(i, SavedDataTitles[static_cast<size_t>(i)]);
    g_compositeHoldsSlots = false;
}

bool CompositeHoldsDataSources() { return g_compositeHoldsSlots; }

void PutUserDataSources(PlotSettings& settings) {
    if (!g_compositeHoldsSlots) return;
    settings.DataSource = SavedDataSources;
    settings.DataTitle = SavedDataTitles;
}

// ---- preparation ------------------------------------------------------------

bool LoadPlotData(PlotCode code) {
    SetAxisUnits(code);
    // The spray block details tool has drawn the curves itself.
    if (static_cast<uint32_t>(code) == kSprayBlockDetails) return true;

    auto staged = std::make_unique<Staging>();
    bool result = true;
    if (isDropSizeComposite(code))
        loadDropSizeParts(code, *staged);
    else if (!CompositeSubCodes(code).empty())
        result = loadPartsWithPoints(code, *staged);
    else
        result = loadSlots(code, *staged);
    if (result) commit(*staged);
    return result;
}

bool SetupPlot(PlotCode code) {
    const QString where = QStringLiteral("SetupPlot");
    bool found = true;
    RunGuarded(where, [&] { found = SetPlotTitles(code, true); });
    if (!found) return false;

    const SeriesState before = seriesState();
    const bool toolbox = IsToolboxPlot(code);
    const bool composite = IsCompositePlot(code);

    RunGuarded(where, [&] {
        if (toolbox) return;  // the tools keep and put back the sources themselves
        if (composite && !g_compositeHoldsSlots) {
            SaveDataSources();
            g_compositeHoldsSlots = true;
        } else if (!composite && g_compositeHoldsSlots) {
            RestoreDataSources();
        }
    });

    // Sources the plot refuses lose their slot; their curves are emptied
    // with the load, or after it should the load fail unexpectedly.
    std::vector<int> refused;
    RunGuarded(where, [&] {
        refused.clear();
        if (toolbox || code == AppState.CurrentPlot) return;
        for (int i = 0; i < kPlotSeriesCount; ++i) {
            QString f1, f2, f3, f4;
            if (IsSourceAllowed(code, ParseDataSource(GetDataSource(i), f1, f2, f3, f4))) continue;
            SetDataSource(i, QString());
            SetDataTitle(i, QString());
            refused.push_back(i);
        }
    });

    RunGuarded(where, [&] { SetPlotType(IsBarChartPlot(code) ? kPlotTypeBar : kPlotTypeXY); });

    enum class Load { NotDone, Loaded, Declined } load = Load::NotDone;
    bool result = false;
    RunGuarded(where, [&] {
        if (!LoadPlotData(code)) {
            load = Load::Declined;
            return;
        }
        load = Load::Loaded;
        // A run during the load made the current code 0: the plot is new.
        if (code != AppState.CurrentPlot) {
            SetXAuto(-1);
            SetYAuto(-1);
            if (CurrentPlotSettings.PlotType == kPlotTypeBar) {
                SetXLog(0);
                SetYLog(0);
            }
        }
        AppState.CurrentPlot = code;
        result = true;
    });

    if (load == Load::Declined)
        putBack(before);
    else if (load == Load::NotDone)
        for (int i : refused) ClearCurve(i);
    return result;
}

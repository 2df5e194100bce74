#include "transport.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <numeric>

#include "parallel.h"

namespace tq {

using namespace phys;

namespace {
// Index of a bin from a real position, limited to [lo, hi] before the
// conversion (NaN gives lo).
int binIndex(double f, int lo, int hi) {
    if (!(f > lo)) return lo;
    if (f >= hi) return hi;
    return static_cast<int>(f);
}

// The nozzles in the order of their place across the wind: a layout and
// its mirror image (the wind from the other side) are laid out in the same
// order, so their sums come out the same to the bit.
std::vector<int> acrossTheWind(const Scenario& s, double side) {
    std::vector<int> order(static_cast<size_t>(std::max(s.nozzleCount(), 0)));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return side * s.hor[static_cast<size_t>(a)] < side * s.hor[static_cast<size_t>(b)];
    });
    return order;
}

// A path that the propellers' or rotor's columns move by less than this (m)
// in all is laid for the passes flown either way.
constexpr double kSameWay = 0.005;

// One path, made the two ways' mean, stands for both where the other way's
// estimate parts from it (half the difference either side of the mean) by
// at most these shares of its spread: across the wind where it deposits,
// which sets the swath's pattern, in height where the cloud reaches down...
constexpr double kMeanAcross = 0.1, kMeanInHeight = 0.3;
// ...but for the steps that lay no more than this share of the packet in
// all. Against tracing both ways over AT-502 and helicopter set-ups this
// kept deposits and summary numbers within 1 %; at 0.25 and no share the
// low releases' COV moved by 1.3 %.
constexpr double kMeanMislaid = 0.1;

// A flat fan's angle when the nozzle data carry none: the 110° fans of most
// field booms (ISO 10625 size codes 110-xx).
constexpr double kFanAngle = 110.0;
// Sub-sources across a fan, and the spread of each at the nozzle: the sheet
// is thin, its width comes from the sub-sources' directions.
constexpr int kFanSources = 5;
constexpr double kFanSpread = 0.02;
// Nozzle spacing of a boom with a single nozzle (the usual 50 cm).
constexpr double kDefaultSpacing = 0.5;
// Csanady's (1963) crossing-trajectories coefficient: the ratio of the
// Lagrangian to the Eulerian time scale of the turbulence, about 1 near the
// ground.
constexpr double kCrossingBeta = 1.0;
// A class stands for a band of diameters: each of its deposits is laid over
// the stretch of ground that the band's settling speeds give it, so that the
// ridges of neighbouring classes join end to end; blurred by at least this
// share of that stretch, so that the steps between classes of different
// volume join smoothly too.
constexpr double kBandBlur = 0.3;
// A class's path that lays more than this share of its deposits in ridges
// that narrow is followed at more diameters across its band, at most this
// many. Each part of the band stretches the ridges by no more than twice
// their blur; three parts do where the ridges are no narrower than
// kSharpRidge of the band's stretch, since the linear stretch each part lays
// covers what the band's other drops do there. Sharper ridges part ways
// from one diameter to the next (where a wake carries some drops off, which
// of them it carries changes), and are followed in parts no wider than
// kFinestPart in log diameter, so that classes of any width follow the band
// alike: 40 and 100 classes of a spray then agree within a few per cent.
constexpr double kNarrowShare = 0.02;
constexpr int kMostSamples = 15;
constexpr double kSharpRidge = 0.2;
constexpr double kFinestPart = 0.007;

// A step's deposit lands evenly along the way its cloud's place at the
// plane moved during the step, blurred by the cloud's spread there, so the
// deposits of consecutive steps join without gaps or overlaps however long
// the steps. Consecutive deposits that land almost on one place, each no
// longer than its spread, are laid as one Gaussian with their combined mean
// and variance.
struct DepositBatch {
    double m = 0, m1 = 0, m2 = 0, mean = 0, spread = 0, from = 0, to = 0;
    int count = 0;
    static bool compact(double from, double to, double s) { return std::fabs(to - from) <= s; }
    template <class Lay>
    void add(double mass, double a, double b, double s, Lay lay) {
        const double mu = 0.5 * (a + b), len = b - a;
        const double eff = std::sqrt(s * s + len * len / 12.0);
        const bool joins = compact(a, b, s) && compact(from, to, spread) &&
                           std::fabs(mu - mean) <= 0.25 * std::min(eff, spread) && s >= 0.8 * spread &&
                           s <= 1.25 * spread;
        if (m > 0 && !joins) flush(lay);
        if (m == 0) {
            spread = s;
            from = a;
            to = b;
        }
        ++count;
        m += mass;
        m1 += mass * mu;
        m2 += mass * (eff * eff + mu * mu);
        mean = m1 / m;
    }
    template <class Lay>
    void flush(Lay lay) {
        if (m > 0) {
            if (count == 1) lay(m, from, to, spread);
            else lay(m, mean, mean, std::sqrt(std::max(m2 / m - mean * mean, 1e-12)));
        }
        m = m1 = m2 = 0;
        count = 0;
    }
};
}  // namespace

int Bins::index(double x) const { return binIndex((x - x0) / h, 0, n - 1); }

void PartialSum::resize(size_t n) {
    v_.assign(n, 0.0);
    touched_.assign((n >> kShift) + 1, 0);
}

double* PartialSum::mark(size_t from, size_t to) {
    // Mostly one block or two: set by hand, not through a call to memset.
    if (to > from)
        for (size_t b = from >> kShift, last = (to - 1) >> kShift;; ++b) {
            touched_[b] = 1;
            if (b == last) break;
        }
    return v_.data();
}

namespace {
// total += part, part cleared, over count values that do not overlap: a
// whole block's fixed count lets the compiler do two at a time.
template <size_t Fixed>
void addAndClear(double* __restrict total, double* __restrict part, size_t count) {
    const size_t n = Fixed > 0 ? Fixed : count;
    for (size_t i = 0; i < n; ++i) {
        total[i] += part[i];
        part[i] = 0.0;
    }
}
}  // namespace

void PartialSum::addInto(std::vector<double>& total) {
    const size_t n = std::min(total.size(), v_.size());
    constexpr size_t block = size_t{1} << kShift;
    for (size_t b = 0; b < touched_.size(); ++b) {
        if (!touched_[b]) continue;
        touched_[b] = 0;
        const size_t from = b << kShift, to = std::min(n, (b + 1) << kShift);
        if (to <= from) continue;
        if (to - from == block) addAndClear<block>(total.data() + from, v_.data() + from, block);
        else addAndClear<0>(total.data() + from, v_.data() + from, to - from);
    }
}

// A class started on a worker: the thread that asks for it takes it over
// if no worker has begun it yet, else waits for it.
struct RunModel::Ahead {
    enum State { Queued, Running, Done, Dropped };
    std::mutex m;
    std::condition_variable finished;
    State state = Queued;
    std::atomic<bool> abandon{false};
    std::unique_ptr<Work> work;
    ClassResult result;
    bool complete = false;
};

size_t RunModel::timeIndex(int g, int l, int account, int node) const {
    const size_t lines = lineY.size() + 1, nt = timeNodes.size();
    return ((static_cast<size_t>(g) * lines + static_cast<size_t>(l)) * kAccounts + static_cast<size_t>(account)) * nt +
           static_cast<size_t>(node);
}

size_t RunModel::distIndex(int g, int k, int bin) const {
    return (static_cast<size_t>(g) * 5 + static_cast<size_t>(k)) * static_cast<size_t>(distBins.n) +
           static_cast<size_t>(bin);
}

size_t RunModel::transportIndex(int g, int line, int bin) const {
    return (static_cast<size_t>(g) * lineY.size() + static_cast<size_t>(line)) * static_cast<size_t>(heightBins.n) +
           static_cast<size_t>(bin);
}

RunModel::~RunModel() {
    stopAhead();
    recycleWork();
}

bool RunModel::setup(const Scenario& s, int capacity, std::string& why) {
    stopAhead();
    recycleWork();
    sc_ = s;
    classes_ = buildDropClasses(s, capacity);
    results_.assign(classes_.diam.size(), ClassResult{});
    done_ = 0;
    air = airAt(s.temperature, s.pressure);
    // Each class spans half the way (in log diameter) to its neighbours, the
    // end classes as far outwards as inwards; a single class is one size.
    const std::vector<double>& dc = classes_.diam;
    const size_t nc = dc.size();
    bandEdges_.assign(nc + 1, 0.0);
    for (size_t k = 1; k < nc; ++k) bandEdges_[k] = std::sqrt(dc[k - 1] * dc[k]);
    if (nc > 0) {
        bandEdges_[0] = nc > 1 ? dc[0] * dc[0] / bandEdges_[1] : dc[0];
        bandEdges_[nc] = nc > 1 ? dc[nc - 1] * dc[nc - 1] / bandEdges_[nc - 1] : dc[nc - 1];
    }

    // Geometry of the spray lines: the downwind edge of the block is y = 0;
    // the first line lies half a swath inside it (or on it without the
    // offset), moved upwind by the swath displacement; the others follow
    // upwind one swath apart.
    swath = s.swathMetres();
    const int lines = std::clamp(s.sprayLines, 1, 50);
    double first = s.swathOffset == 0 ? -0.5 * swath : 0.0;
    switch (s.swathDispType) {
    case 0: first -= s.swathDisp * swath; break;
    case 2: first -= s.swathDisp; break;
    case 3: first = 0.0; break;  // flown along the edge itself
    default: break;              // fraction of the rate: solved once the footprint is known
    }
    lineY.resize(static_cast<size_t>(lines));
    for (int l = 0; l < lines; ++l) lineY[static_cast<size_t>(l)] = first - l * swath;
    maxDist = s.maxDownwindDist;
    fluxPlane = s.fluxPlane;
    depositionPlane = s.groundRef;

    // The model follows the wind's component across the flight lines; the
    // frame is turned so that it blows towards +y.
    const double theta = s.windDir * Pi / 180.0;
    const double across = -std::sin(theta);
    crossFactor = std::fabs(across);
    const double side = across >= 0 ? 1.0 : -1.0;
    slope = s.sideslope * Pi / 180.0;

    // Material.
    if (s.dry()) {
        rhoNonvol = rhoMix = rhoCarrier = s.sgNonvol * 1000.0;
        nonvolFrac = 1.0;
        evaporates = false;
        // Stokes shape factor of non-spherical particles (Ganser 1993).
        const double k1 = 1.0 / (1.0 / 3.0 + 2.0 / (3.0 * std::sqrt(s.sphericity)));
        shapeDrag = 1.0 / k1;
        activePerArea = s.activePerArea();
    } else {
        rhoCarrier = s.sgCarrier * 1000.0;
        rhoNonvol = s.sgNonvol * 1000.0;
        nonvolFrac = s.nonvolFrac;
        rhoMix = s.mixDensity();
        evaporates = s.evaporates == 1 && s.evapRate > 0 && nonvolFrac < 1.0;
        shapeDrag = 1.0;
        activePerArea = s.activePerArea();
    }
    evapRate = s.evapRate * 1e-12;
    depressionAir = std::max(0.0, s.temperature - wetBulb(s.temperature, s.humidity));
    depressionCanopy = s.hasCanopy()
                           ? std::max(0.0, s.canopyTemperature - wetBulb(s.canopyTemperature, s.canopyHumidity))
                           : depressionAir;

    // Releases.
    releases_.clear();
    jetMomentum = jetFrom = jetTo = nozzleFlow = nozzleSpacing = 0;
    const double H = s.releaseHeight;
    if (s.dry()) {
        Release r;
        r.z = H;
        r.share = 1.0;
        switch (s.spreaderType) {
        case 0: {  // venturi: a sheet across the exit width, thrown out and down
            const double a = s.exitAngle * Pi / 180.0;
            r.sigma0 = s.exitWidth / std::sqrt(12.0);
            r.sigmaV = s.exitSpeed * std::sin(a);
            r.vz = -s.exitSpeed * std::cos(a);
            break;
        }
        case 1:  // spinning disc: thrown to both sides at the rim speed
            r.sigma0 = s.discRadius;
            r.sigmaV = 2.0 * Pi * s.discRPM / 60.0 * s.discRadius;
            break;
        default:  // bucket swung across the swing distance
            r.sigma0 = s.swingDistance / std::sqrt(12.0);
            break;
        }
        releases_.push_back(r);
    } else if (s.aerial()) {
        const int n = s.nozzleCount();
        for (int i : acrossTheWind(s, side)) {
            Release r;
            r.y = side * s.hor[static_cast<size_t>(i)];
            r.z = H + s.ver[static_cast<size_t>(i)];
            r.sigma0 = 0.2;
            r.slot = s.nozzleType[static_cast<size_t>(i)];
            r.group = r.y > 0 ? 1 : 0;
            r.share = 1.0 / n;
            r.nozzle = i;
            releases_.push_back(r);
        }
    } else {
        // A ground nozzle's liquid sheet leaves at 0.85 of Bernoulli's speed
        // across its fan, which lies along the boom: kFanSources sub-sources,
        // each leaving along the middle of its equal share of the fan angle
        // with the volume that a tapered flat fan's pattern (triangular on
        // the ground) puts there.
        const int n = s.nozzleCount();
        double exit = 0.85 * std::sqrt(2.0 * std::max(s.boomPressure, 0.0) * 1e5 / rhoMix);
        if (!std::isfinite(exit)) exit = 0.0;
        const double half = 0.5 * kFanAngle * Pi / 180.0, tanHalf = std::tan(half);
        auto below = [](double u) {  // share of the triangular pattern 1 - |u| below u
            return u < 0 ? 0.5 * (1.0 + u) * (1.0 + u) : 1.0 - 0.5 * (1.0 - u) * (1.0 - u);
        };
        for (int i : acrossTheWind(s, side))
            for (int k = 0; k < kFanSources; ++k) {
                const double a0 = -half + 2.0 * half * k / kFanSources, a1 = a0 + 2.0 * half / kFanSources;
                const double a = 0.5 * (a0 + a1);
                Release r;
                r.y = side * s.hor[static_cast<size_t>(i)];
                r.z = H + s.ver[static_cast<size_t>(i)];
                // The fan is symmetric about the nozzle: mirrored, the same
                // releases, laid out in the same order.
                r.vy = exit * std::sin(a);
                r.vz = -exit * std::cos(a);
                r.sigma0 = kFanSpread;
                // The drops of a share leave across its width of the fan:
                // their cross-wind speeds spread by exit cos(a) × width/sqrt(12).
                r.sigmaV = exit * std::cos(a) * (a1 - a0) / std::sqrt(12.0);
                r.slot = s.nozzleType[static_cast<size_t>(i)];
                r.group = r.y > 0 ? 1 : 0;
                r.share = (below(std::tan(a1) / tanHalf) - below(std::tan(a0) / tanHalf)) / n;
                r.nozzle = i;
                releases_.push_back(r);
            }
        // The sheets carry air down with them: a plane jet whose momentum
        // flux per metre of boom is the liquid's, the flow per metre of boom
        // times the exit speed. A rate per area gives each nozzle the flow
        // rate × travel speed × spacing; a flow rate is shared by the boom.
        double lo = 0, hi = 0;
        for (int i = 0; i < n; ++i) {
            const double y = side * s.hor[static_cast<size_t>(i)];
            lo = i == 0 ? y : std::min(lo, y);
            hi = i == 0 ? y : std::max(hi, y);
        }
        nozzleSpacing = n > 1 && hi > lo ? (hi - lo) / double(n - 1) : kDefaultSpacing;
        jetFrom = lo - 0.5 * nozzleSpacing;
        jetTo = hi + 0.5 * nozzleSpacing;
        const double kgPerLitre = rhoMix / 1000.0;
        const double perNozzle = s.rateUnits == 1 ? s.sprayVolumeRate / 60.0 * kgPerLitre / std::max(n, 1)
                                                  : s.sprayVolumeRate / 1e4 * kgPerLitre * kBoomSpeed * nozzleSpacing;
        nozzleFlow = perNozzle;
        jetMomentum = n > 0 && std::isfinite(perNozzle) ? std::max(0.0, perNozzle * exit / nozzleSpacing) : 0.0;
    }

    groupShare = {0.0, 0.0};
    double zMax = 0, yMax = 0, spreadMax = 0;
    for (const Release& r : releases_) {
        groupShare[static_cast<size_t>(r.group)] += r.share;
        zMax = std::max(zMax, r.z);
        yMax = std::max(yMax, std::fabs(r.y));
        spreadMax = std::max(spreadMax, r.sigma0 + r.sigmaV * 2.0);
    }

    double span = 0, wingZ = H;
    if (s.aerial()) {
        span = 2.0 * s.semiSpan;
        wingZ = H + std::fabs(s.boomVert);
    }
    zMax = std::max(zMax, wingZ);
    if (!atm_.build(s, std::max(100.0, 2.0 * zMax + span + 50.0), why)) return false;
    canopy_ = buildCanopy(s, std::max(depositionPlane, 0.0), 16);
    canopyWind_.clear();
    for (size_t k = 0; k < canopy_.area.size(); ++k)
        canopyWind_.push_back(atm_.at(0.5 * (canopy_.bottom[k] + canopy_.top[k])).u);

    // Wake: a fixed wing, or a helicopter rotor taken as a wing of span equal
    // to its diameter; Γ0 = W g / (ρ V b0), b0 = π/4 × span.
    wake_ = VortexWake();
    if (s.aerial() && span > 0 && s.weight > 0 && s.typSpeed > 0) {
        VortexWake::Params p;
        p.spacing = Pi / 4.0 * span;
        p.circulation = s.weight * Gravity / (air.density * s.typSpeed * p.spacing);
        p.coreRadius = 0.04 * span;
        p.height = wingZ;
        p.decayIGE = s.vortexDecayIGE;
        p.decayOGE = s.vortexDecayOGE;
        p.groundPlane = atm_.hc > 0 ? atm_.d : 0.0;
        const double cf = crossFactor;
        const Atmosphere& at = atm_;
        wake_.build(p, [&at, cf](double z) { return at.at(z).u * cf; }, std::min(600.0, s.maxComputeTime));
    }
    buildSwirl(s, side);

    // The curtain's jet is bent over by the air moving past the boom: its
    // travel and the whole wind, across the line as well as along it. Below
    // the sheets' break-up (a few centimetres) the curtain is drops and the
    // air they drag down, which the wind blows through from any side, so the
    // cross-wind dilutes the entrained air as the travel does. Alternate
    // passes in both directions average to sqrt(V² + U²), U the mean wind
    // over the curtain's depth.
    jet_ = PlaneJet();
    if (jetMomentum > 0) {
        double depth = 0;
        for (const Release& r : releases_) depth = std::max(depth, r.z - depositionPlane);
        double wind = 0;
        const int layers = 20;
        for (int k = 0; k < layers; ++k) wind += atm_.at(depositionPlane + (k + 0.5) / layers * depth).u / layers;
        const double exit = std::hypot(releases_.front().vy, releases_.front().vz);
        jet_ = PlaneJet(jetMomentum, air.density, std::hypot(kBoomSpeed, wind), exit, depth);
    }
    buildFamilies();

    // Relative distances at which each line's flux plane and downwind limit
    // are met (ascending, since line 0 is the downwind one).
    fluxRel_.resize(lineY.size());
    limitRel_.resize(lineY.size());
    for (size_t l = 0; l < lineY.size(); ++l) {
        fluxRel_[l] = fluxPlane - lineY[l];
        limitRel_[l] = maxDist - lineY[l];
    }

    // Grids.
    const double rmin = -(yMax + swath + 2.0 * span + 4.0 * spreadMax + 30.0);
    const double rmax = limitRel_.back() + 2.0 * swath + 20.0;
    double h0 = std::clamp(swath / 80.0, 0.05, 0.5);
    // A whole number of bins to the nozzle spacing of a boom, so that the
    // nozzles' footprints are the same one shifted by whole bins.
    if (nozzleSpacing > 0 && std::isfinite(nozzleSpacing)) h0 = nozzleSpacing / std::ceil(nozzleSpacing / h0);
    h0 = std::max(h0, (rmax - rmin) / 16000.0);
    // The footprint reaches upwind across the whole block too, where the
    // block's cross-section reads it (a cloud tilted by the shear lands
    // behind its middle), as far as the same number of bins allows.
    const double fpMin = std::max(rmin - double(lineY.size()) * swath, rmax - 16000.0 * h0);
    footprintBins = {fpMin, h0, static_cast<int>(std::ceil((rmax - fpMin) / h0))};
    levelCount_ = 1;
    while ((footprintBins.n >> levelCount_) >= 16 && levelCount_ < 20) ++levelCount_;
    // Every coarse bin covers whole fine bins, the last ones too.
    const int top = 1 << (levelCount_ - 1);
    footprintBins.n = (footprintBins.n + top - 1) / top * top;
    const double hd = std::max(0.5, (rmax - rmin) / 4000.0);
    distBins = {rmin, hd, static_cast<int>(std::ceil((rmax - rmin) / hd))};
    const double zTopH = std::max(1.5 * zMax + span + 10.0, atm_.hc + 5.0);
    const double zLow = std::min(depositionPlane, 0.0);
    heightBins = {zLow, (zTopH - zLow) / 200.0, 200};

    const int nt = 301;
    const double tmax = s.maxComputeTime;
    timeNodes.assign(static_cast<size_t>(nt), 0.0);
    const double t1 = std::min(0.05, tmax / (nt - 1));
    for (int j = 1; j < nt; ++j)
        timeNodes[static_cast<size_t>(j)] = t1 * std::pow(tmax / t1, double(j - 1) / (nt - 2));
    timeNodes.back() = tmax;

    const size_t timeSize = static_cast<size_t>(kGroups) * (lineY.size() + 1) * kAccounts * nt;
    timeOpen.assign(timeSize, 0.0);
    timeTail.assign(timeSize, 0.0);
    timeFrozen.assign(timeSize, 0.0);
    distance.assign(static_cast<size_t>(kGroups) * 5 * static_cast<size_t>(distBins.n), 0.0);
    height.assign(2 * static_cast<size_t>(heightBins.n), 0.0);
    canopyCapture.assign(2 * canopy_.area.size(), 0.0);
    transport.assign(static_cast<size_t>(kGroups) * lineY.size() * static_cast<size_t>(heightBins.n), 0.0);
    return true;
}

std::vector<double> RunModel::transportProfile(int g, int line) const {
    std::vector<double> p(static_cast<size_t>(heightBins.n));
    double run = 0;
    for (int b = 0; b < heightBins.n; ++b) {
        run += transport[transportIndex(g, line, b)];
        p[static_cast<size_t>(b)] = std::max(0.0, run);
    }
    return p;
}

void RunModel::splat(Work& w, int g, double mass, double from, double to, double s) const {
    splatInto(w.levels[static_cast<size_t>(g)], &w.levelsTouched[static_cast<size_t>(g)], nullptr, mass, from, to, s);
}

void RunModel::splatInto(std::vector<std::vector<double>>& levels, std::vector<std::array<int, 2>>* touched,
                         std::array<double, 2>* outside, double mass, double from, double to, double s) const {
    if (!(mass > 0) || !std::isfinite(from + to) || !(s >= 0)) return;
    const double lo = std::min(from, to);
    double len = std::fabs(to - from);
    // A segment no longer than its blur is laid as the Gaussian of their
    // combined variance: consecutive ones then join within 1e-9, and the
    // shape differs only in its fourth moment (0.7 % of the variance
    // squared at the longest).
    if (len <= s) {
        s = std::sqrt(s * s + len * len / 12.0);
        len = 0;
    }
    const double eff = std::sqrt(s * s + len * len / 12.0);
    const double h0 = footprintBins.h;
    // The level whose bins are between one and two spreads wide: each
    // deposit covers about a dozen bins there.
    int k = 0;
    const double ratio = eff / h0;
    if (eff > h0 && ratio < HUGE_VAL) {
        // ratio in [2^e, 2^(e+1)): e from its exponent bits (ratio > 1 is normal).
        const int e = static_cast<int>((std::bit_cast<uint64_t>(ratio) >> 52) & 0x7ff) - 1023;
        k = std::clamp(e, 0, levelCount_ - 1);
    }
    std::vector<double>& lv = levels[static_cast<size_t>(k)];
    const int n = static_cast<int>(lv.size());
    const double h = h0 * double(1 << k);
    const double x0 = footprintBins.x0;
    auto touch = [&](int level, int a, int b) {
        if (!touched) return;
        auto& r = (*touched)[static_cast<size_t>(level)];
        r[0] = std::min(r[0], a);
        r[1] = std::max(r[1], b);
    };
    if (!(eff > 1e-6 * h)) {
        const int i = binIndex((lo - x0) / h, 0, n - 1);
        lv[static_cast<size_t>(i)] += mass;
        touch(k, i, i + 1);
        return;
    }
    // Bin masses from the deposit's share below each bin edge; the tails
    // beyond four spreads go to the end bins of that stretch. What lies
    // beyond either end of the grid goes to the finest level's end bins (or
    // is held apart until then): on a coarse level it would bend the
    // profiles handed down next to it.
    const int ia = binIndex(std::floor((lo - 4.0 * s - x0) / h), 0, n - 1);
    const int ib = binIndex(std::ceil((lo + len + 4.0 * s - x0) / h), ia + 1, n);
    double ends[2] = {0.0, 0.0};
    auto lay = [&](auto below) {
        const double beforeGrid = ia == 0 ? below(x0) : 0.0;
        const double withinGrid = ib == n ? below(x0 + footprintBins.n * h0) : 1.0;
        double prev = beforeGrid;
        for (int i = ia; i < ib; ++i) {
            const double c = i + 1 < ib ? below(x0 + (i + 1) * h) : withinGrid;
            if (c > prev) lv[static_cast<size_t>(i)] += mass * (c - prev);
            prev = std::max(prev, c);
        }
        ends[0] = mass * beforeGrid;
        ends[1] = mass * (1.0 - withinGrid);
    };
    if (len == 0) {
        const double inv = 1.0 / s;
        lay([&](double x) { return normalCdf((x - lo) * inv); });
    } else if (s < 1e-9 * len) {
        lay([&](double x) { return std::clamp((x - lo) / len, 0.0, 1.0); });
    } else {
        const double inv = 1.0 / s, across = len * inv, share = s / len;
        lay([&](double x) {
            const double u = (x - lo) * inv;
            return share * (integratedNormalCdf(u) - integratedNormalCdf(u - across));
        });
    }
    touch(k, ia, ib);
    for (int e = 0; e < 2; ++e) {
        if (!(ends[e] > 0)) continue;
        if (outside) {
            (*outside)[static_cast<size_t>(e)] += ends[e];
        } else {
            const int i = e == 0 ? 0 : footprintBins.n - 1;
            levels[0][static_cast<size_t>(i)] += ends[e];
            touch(0, i, i + 1);
        }
    }
}

void RunModel::layShared(Work& w) const {
    // The deposits of the traced path in three parts: before the jet meets
    // the ground, after it, and what it lands itself; each part batched as
    // a release's own deposits are.
    const Track& tr = w.track;
    const int parts = layLanded ? 6 : 3;
    for (int p = 0; p < parts; ++p) {
        sizeLevels(w.shared[static_cast<size_t>(p)]);
        w.sharedTouched[static_cast<size_t>(p)].assign(static_cast<size_t>(levelCount_), {INT32_MAX, -1});
        w.sharedOutside[static_cast<size_t>(p)] = {0.0, 0.0};
    }
    DepositBatch batch[6];
    auto layer = [&](int p) {
        return [this, p, &w](double m, double a, double b, double sp) {
            splatInto(w.shared[static_cast<size_t>(p)], &w.sharedTouched[static_cast<size_t>(p)],
                      &w.sharedOutside[static_cast<size_t>(p)], m, a, b, sp);
        };
    };
    for (size_t k = 0; k < tr.steps.size(); ++k) {
        const Step& st = tr.steps[k];
        const int part = tr.impactStep >= 0 && static_cast<int>(k) > tr.impactStep ? 1 : 0;
        const bool jet = static_cast<int>(k) == tr.impactStep;
        if (!(st.dep > 0) && !jet) continue;
        if (st.dep > 0) {
            const Laid d = banded(tr, st, st.depFrom, st.depAt, st.depSpread);
            batch[part].add(st.dep, d.from, d.to, d.spread, layer(part));
            if (parts == 6) batch[part + 3].add(st.dep * st.r, d.from, d.to, d.spread, layer(part + 3));
        }
        if (jet) {
            const Laid j = banded(tr, st, st.depAt, st.depAt, st.depSpread);
            batch[2].add(st.M, j.from, j.to, j.spread, layer(2));
            if (parts == 6) batch[5].add(st.M * st.r, j.from, j.to, j.spread, layer(5));
        }
    }
    for (int p = 0; p < parts; ++p) batch[p].flush(layer(p));
}

void RunModel::addShared(Work& wk, int g, double offset, double w, double impact) const {
    // Shifted across the wind by the release's offset, shared linearly
    // between the two bins it falls across at each level.
    const double weights[6] = {w, w * (1.0 - impact), w * impact, w, w * (1.0 - impact), w * impact};
    const int parts = layLanded ? 6 : 3;
    for (int p = 0; p < parts; ++p) {
        if (!(weights[p] > 0)) continue;
        const size_t slot = static_cast<size_t>(p < 3 ? g : g + kGroups);
        std::vector<double>& fine = wk.levels[slot][0];
        std::vector<std::array<int, 2>>& touched = wk.levelsTouched[slot];
        auto touch = [&touched](int k, int a, int b) {
            auto& t = touched[static_cast<size_t>(k)];
            t = {std::min(t[0], a), std::max(t[1], b)};
        };
        auto end = [&fine, &touch](int e, double v) {
            const int i = e == 0 ? 0 : static_cast<int>(fine.size()) - 1;
            fine[static_cast<size_t>(i)] += v;
            touch(0, i, i + 1);
        };
        for (int k = 0; k < levelCount_; ++k) {
            const auto& r = wk.sharedTouched[static_cast<size_t>(p)][static_cast<size_t>(k)];
            if (r[1] <= r[0]) continue;
            const std::vector<double>& src = wk.shared[static_cast<size_t>(p)][static_cast<size_t>(k)];
            std::vector<double>& dst = wk.levels[slot][static_cast<size_t>(k)];
            const int n = static_cast<int>(dst.size());
            const double sh = offset / (footprintBins.h * double(1 << k));
            const double fl = std::floor(sh);
            const int i0 = static_cast<int>(fl);
            const double f = sh - fl;
            auto put = [&](int i, double v) {
                if (i >= 0 && i < n) dst[static_cast<size_t>(i)] += v;
                else end(i < 0 ? 0 : 1, v);
            };
            auto shift = [&](int j) {
                const double v = src[static_cast<size_t>(j)] * weights[p];
                if (v == 0.0) return;
                put(j + i0, (1.0 - f) * v);
                put(j + i0 + 1, f * v);
            };
            // Only the bins near the grid's ends need the checks; a whole
            // bin's shift adds nothing to the next.
            const int in0 = std::clamp(-i0, r[0], r[1]), in1 = std::clamp(n - 1 - i0, in0, r[1]);
            for (int j = r[0]; j < in0; ++j) shift(j);
            const double* sv = src.data();
            double* dv = dst.data();
            const double wp = weights[p];
            if (f == 0.0) {
                for (int j = in0; j < in1; ++j) {
                    const double v = sv[j] * wp;
                    if (v != 0.0) dv[j + i0] += v;
                }
            } else {
                for (int j = in0; j < in1; ++j) {
                    const double v = sv[j] * wp;
                    if (v == 0.0) continue;
                    dv[j + i0] += (1.0 - f) * v;
                    dv[j + i0 + 1] += f * v;
                }
            }
            for (int j = in1; j < r[1]; ++j) shift(j);
            touch(k, std::clamp(r[0] + i0, 0, n), std::clamp(r[1] + i0 + 1, 0, n));
        }
        for (int e = 0; e < 2; ++e) end(e, weights[p] * wk.sharedOutside[static_cast<size_t>(p)][static_cast<size_t>(e)]);
    }
}

void RunModel::clearShared(Work& w) const {
    for (int p = 0; p < (layLanded ? 6 : 3); ++p) {
        w.sharedOutside[static_cast<size_t>(p)] = {0.0, 0.0};
        for (int k = 0; k < levelCount_; ++k) {
            auto& r = w.sharedTouched[static_cast<size_t>(p)][static_cast<size_t>(k)];
            if (r[1] > r[0]) {
                auto& lv = w.shared[static_cast<size_t>(p)][static_cast<size_t>(k)];
                std::fill(lv.begin() + r[0], lv.begin() + r[1], 0.0);
            }
            r = {INT32_MAX, -1};
        }
    }
}

void RunModel::collapse(Work& w, int g, int& first, std::vector<float>& out) const {
    auto& lv = w.levels[static_cast<size_t>(g)];
    // Only the bins written are visited: the rest are zero.
    auto& touched = w.levelsTouched[static_cast<size_t>(g)];
    // Hand each coarse level down to the next finer one: each bin's mass
    // splits between its halves as the quartic through the averages of it
    // and two neighbours on either side does (average-interpolating
    // subdivision), which keeps mass and hands smooth profiles down smooth;
    // the split is limited only where a half would turn negative. Beyond the
    // grid's ends the end bins' values stand.
    for (int k = levelCount_ - 1; k >= 1; --k) {
        std::vector<double>& c = lv[static_cast<size_t>(k)];
        std::vector<double>& f = lv[static_cast<size_t>(k - 1)];
        const int n = static_cast<int>(c.size());
        auto& r = touched[static_cast<size_t>(k)];
        const int from = std::max(r[0], 0), to = std::min(r[1], n);
        r = {INT32_MAX, -1};
        if (from >= to) continue;
        auto at = [&](int i) { return c[static_cast<size_t>(std::clamp(i, 0, n - 1))]; };
        const double* cv = c.data();
        for (int i = from; i < to; ++i) {
            const double m = cv[i];
            if (m == 0.0) continue;
            const bool inside = i >= 2 && i + 2 < n;
            const double d = inside ? (22.0 * (cv[i + 1] - cv[i - 1]) - 3.0 * (cv[i + 2] - cv[i - 2])) / 128.0
                                    : (22.0 * (at(i + 1) - at(i - 1)) - 3.0 * (at(i + 2) - at(i - 2))) / 128.0;
            const double split = std::clamp(d, -m, m);
            f[static_cast<size_t>(2 * i)] += 0.5 * (m - split);
            f[static_cast<size_t>(2 * i + 1)] += 0.5 * (m + split);
        }
        auto& below = touched[static_cast<size_t>(k - 1)];
        below = {std::min(below[0], 2 * from), std::max(below[1], 2 * to)};
        std::fill(c.begin() + from, c.begin() + to, 0.0);
    }
    std::vector<double>& fine = lv[0];
    auto& r = touched[0];
    int lo = std::max(r[0], 0), hi = std::min(r[1], static_cast<int>(fine.size()));
    r = {INT32_MAX, -1};
    if (lo >= hi) lo = hi = static_cast<int>(fine.size());
    while (lo < hi && fine[static_cast<size_t>(lo)] == 0.0) ++lo;
    while (hi > lo && fine[static_cast<size_t>(hi - 1)] == 0.0) --hi;
    first = lo;
    out.assign(fine.begin() + lo, fine.begin() + hi);
    std::fill(fine.begin() + lo, fine.begin() + hi, 0.0);
}

void RunModel::buildFamilies() {
    // Releases that differ only in where they start across the wind follow
    // the same path shifted: without a wake nothing in the air depends on
    // the cross-wind position, and the boom's jet acts once, where it meets
    // the ground, on whatever lies under the curtain there.
    families_.clear();
    const bool shiftable = !wake_.active() && !swirl_.active();
    for (size_t i = 0; i < releases_.size(); ++i) {
        const Release& r = releases_[i];
        Family* f = nullptr;
        if (shiftable)
            for (Family& c : families_) {
                const Release& q = releases_[c.members.front()];
                if (q.z == r.z && q.vy == r.vy && q.vz == r.vz && q.sigma0 == r.sigma0 && q.sigmaV == r.sigmaV) {
                    f = &c;
                    break;
                }
            }
        if (!f) {
            families_.push_back(Family{});
            f = &families_.back();
        }
        f->members.push_back(i);
    }
    for (Family& f : families_) {
        const Release& q = releases_[f.members.front()];
        f.behind = 0;
        for (size_t m : f.members) f.behind = std::max(f.behind, q.y - releases_[m].y);
        // The jet reaches the deposition plane below this release: the air of
        // the curtain has meanwhile drifted with the cross-wind, and the
        // curtain spans the fans' reach at that depth.
        f.jetEnd = 0;
        const double depth = q.z - depositionPlane;
        if (jet_.active() && depth > 0) {
            f.jetEnd = jet_.timeToDepth(depth);
            const int n = 100;
            double drift = 0;
            for (int k = 0; k < n; ++k) {
                const double t = f.jetEnd * (k + 0.5) / n;
                drift += atm_.at(std::max(q.z - jet_.depthAt(t), depositionPlane)).u * crossFactor * f.jetEnd / n;
            }
            const double reach = depth * std::tan(0.5 * kFanAngle * Pi / 180.0);
            f.curtainFrom = jetFrom + drift - reach;
            f.curtainTo = jetTo + drift + reach;
            f.jetSpeed = jet_.speed(depth);
            f.jetHalfWidth = PlaneJet::kSpread * depth;
        }
    }
}

namespace {
// Works handed back by runs that are over, clean (every sum and grid zero).
struct WorkStore {
    std::mutex m;
    std::vector<std::unique_ptr<RunModel::Work>> works;
};
// Never destroyed, like the pool: runs kept in statics hand theirs back at exit.
WorkStore& workStore() {
    static WorkStore* s = new WorkStore;
    return *s;
}
}  // namespace

void RunModel::sizeWork(Work& w) const {
    const size_t timeSize = timeOpen.size();
    auto fit = [](PartialSum& p, size_t n) {
        if (p.size() != n) p.resize(n);
    };
    fit(w.timeOpen, timeSize);
    fit(w.timeTail, timeSize);
    fit(w.timeFrozen, timeSize);
    fit(w.distance, distance.size());
    fit(w.height, height.size());
    fit(w.transport, transport.size());
    fit(w.canopy, canopyCapture.size());
    for (int g = 0; g < (layLanded ? 2 * kGroups : kGroups); ++g)
        sizeLevels(w.levels[static_cast<size_t>(g)], w.levelsTouched[static_cast<size_t>(g)]);
}

void RunModel::sizeLevels(std::vector<std::vector<double>>& lv) const {
    lv.resize(static_cast<size_t>(levelCount_));
    for (int k = 0; k < levelCount_; ++k) {
        auto& v = lv[static_cast<size_t>(k)];
        const size_t n = static_cast<size_t>(((footprintBins.n - 1) >> k) + 1);
        if (v.size() != n) v.assign(n, 0.0);
    }
}

void RunModel::sizeLevels(std::vector<std::vector<double>>& lv, std::vector<std::array<int, 2>>& touched) const {
    const bool fits = lv.size() == static_cast<size_t>(levelCount_) && touched.size() == lv.size() &&
                      !lv.empty() && lv[0].size() == static_cast<size_t>(footprintBins.n);
    sizeLevels(lv);
    if (!fits) {
        // Levels that keep their size are zero already; the others start so.
        touched.assign(static_cast<size_t>(levelCount_), {INT32_MAX, -1});
        for (auto& v : lv) std::fill(v.begin(), v.end(), 0.0);
    }
}

std::unique_ptr<RunModel::Work> RunModel::takeWork() {
    std::unique_ptr<Work> w;
    if (!spare_.empty()) {
        w = std::move(spare_.back());
        spare_.pop_back();
    } else {
        WorkStore& store = workStore();
        std::lock_guard lock(store.m);
        if (!store.works.empty()) {
            w = std::move(store.works.back());
            store.works.pop_back();
        }
    }
    if (!w) w = std::make_unique<Work>();
    sizeWork(*w);
    return w;
}

void RunModel::recycleWork() {
    WorkStore& store = workStore();
    std::lock_guard lock(store.m);
    // As many as the workers keep busy at once, and a few over.
    const size_t keep = static_cast<size_t>(parallel::workers()) + 4;
    while (!spare_.empty() && store.works.size() < keep) {
        store.works.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    spare_.clear();
}

RunModel::Band RunModel::band(double d, double lo, double hi) const {
    Band b;
    b.d = d;
    b.settling = terminalVelocity(d * 1e-6, rhoMix, air);
    if (hi > lo) {
        b.logWidth = std::log(hi / lo);
        const double vLo = terminalVelocity(lo * 1e-6, rhoMix, air), vHi = terminalVelocity(hi * 1e-6, rhoMix, air);
        if (vHi > 0) b.nearer = b.settling / vHi;
        if (vLo > 0) b.further = b.settling / vLo;
    }
    return b;
}

double RunModel::bandShare(size_t k, size_t slot, double a, double b) const {
    // The volume of a slot across a class's band, linear in log diameter:
    // the slope from the neighbouring classes' densities (monotonised
    // central differences, none at the ends), held so that it turns
    // negative nowhere in the band.
    const size_t n = classes_.diam.size();
    const double x0 = std::log(bandEdges_[k]), x1 = std::log(bandEdges_[k + 1]), width = x1 - x0;
    const double f = classes_.frac[k][slot];
    if (!(f > 0) || !(width > 0)) return 0.0;
    auto density = [&](size_t i) {
        return classes_.frac[i][slot] / std::log(bandEdges_[i + 1] / bandEdges_[i]);
    };
    const double rho = f / width, xc = std::log(classes_.diam[k]);
    double slope = 0;
    if (k > 0 && k + 1 < n) {
        const double xl = std::log(classes_.diam[k - 1]), xr = std::log(classes_.diam[k + 1]);
        const double left = (rho - density(k - 1)) / (xc - xl), right = (density(k + 1) - rho) / (xr - xc);
        const double central = (density(k + 1) - density(k - 1)) / (xr - xl);
        if (left * right > 0)
            slope = std::copysign(std::min({std::fabs(central), 2.0 * std::fabs(left), 2.0 * std::fabs(right)}), central);
    }
    // Density rho + slope (x - mid) about the band's middle keeps its volume.
    const double mid = 0.5 * (x0 + x1);
    slope = std::clamp(slope, -2.0 * rho / width, 2.0 * rho / width);
    const double u = std::log(a) - mid, v = std::log(b) - mid;
    return (rho * (v - u) + 0.5 * slope * (v * v - u * u)) / f;
}

std::vector<RunModel::Band> RunModel::subBands(int index, int count) const {
    // The class's own diameter first, with the share of the band around it;
    // then count / 2 parts of equal log width on either side of it, each
    // with its share of the band's volume.
    const size_t k = static_cast<size_t>(index);
    const double lo = bandEdges_[k], hi = bandEdges_[k + 1], d = classes_.diam[k];
    const int m = count / 2;
    if (m <= 0 || !(hi > lo) || !(d > lo) || !(hi > d)) return {band(d, lo, hi)};
    const double below = std::log(d / lo) / (m + 0.5), above = std::log(hi / d) / (m + 0.5);
    std::vector<Band> out;
    auto add = [&](double at, double from, double to) {
        Band b = band(at, from, to);
        for (size_t slot = 0; slot < 3; ++slot) b.weight[slot] = bandShare(k, slot, from, to);
        out.push_back(b);
    };
    add(d, d * std::exp(-0.5 * below), d * std::exp(0.5 * above));
    for (int j = 0; j < m; ++j) {
        const double a = d * std::exp(-(j + 0.5) * below), b = d * std::exp(-(j + 1.5) * below);
        add(std::sqrt(a * b), b, a);
        const double c = d * std::exp((j + 0.5) * above), e = d * std::exp((j + 1.5) * above);
        add(std::sqrt(c * e), c, e);
    }
    return out;
}

int RunModel::samplesNeeded(const Track& tr) const {
    // The deposits narrower than half the stretch of ground the band would
    // spread them over if all their descent were settling (a single
    // diameter's ridge shows through there: the band's drops may land
    // elsewhere altogether, as where the wake carries some of them off),
    // and by how much at most.
    double total = 0, narrow = 0, worst = 0;
    const double h0 = tr.z0 - depositionPlane;
    for (const Step& st : tr.steps) {
        if (!(st.dep > 0)) continue;
        total += st.dep;
        const double share = h0 > 0 ? std::clamp(st.settled / h0, 0.0, 1.0) : 1.0;
        const double len = st.depAt - st.depFrom;
        const double band = (tr.further - tr.nearer) * share * std::fabs(0.5 * (st.depFrom + st.depAt) - tr.y0);
        // The blur is never below the spread (in floating point too): a
        // band within twice the spread is not narrow.
        if (!(band > 2.0 * st.depSpread)) continue;
        const double blur = std::sqrt(st.depSpread * st.depSpread + len * len / 12.0);
        if (band > 2.0 * blur) {
            narrow += st.dep;
            worst = std::max(worst, band / std::max(blur, 1e-12));
        }
    }
    if (!(narrow > kNarrowShare * total)) return 1;
    // An odd number, at least three.
    const double parts = finestBands || worst * kSharpRidge > 1.0 ? std::max(0.5 * worst, tr.logWidth / kFinestPart) : 0.5 * worst;
    return 2 * std::clamp(static_cast<int>(std::ceil(0.5 * parts - 0.5)), 1, kMostSamples / 2) + 1;
}

bool RunModel::computeInto(int index, Work& w, ClassResult& cr, const std::atomic<bool>* abandon) const {
    cr = ClassResult{};
    cr.diameter = classes_.diam[static_cast<size_t>(index)];
    cr.aloftAtFlux.assign(lineY.size(), {0.0, 0.0});
    cr.atFlux.assign(lineY.size(), {});
    cr.atLimit.assign(lineY.size(), {});
    cr.landingAtLimit.assign(lineY.size(), {});
    cr.stopped.assign(lineY.size(), {});
    cr.aloftAtTimeLimit.assign(lineY.size(), {0.0, 0.0});
    std::vector<size_t> active;  // the families that release any of this class
    for (size_t fi = 0; fi < families_.size(); ++fi)
        for (size_t m : families_[fi].members) {
            const Release& r = releases_[m];
            if (r.share * classes_.frac[static_cast<size_t>(index)][static_cast<size_t>(std::clamp(r.slot, 0, 2))] > 0) {
                active.push_back(fi);
                break;
            }
        }
    const size_t k = static_cast<size_t>(index);
    const Band whole = band(classes_.diam[k], bandEdges_[k], bandEdges_[k + 1]);
    std::vector<Band> parts;
    // On the caller's thread, with workers to spare (the last classes of a
    // run, a class asked for alone), the families' paths are traced side by
    // side first: a path depends on nothing but its release. They are laid
    // out in turn below, as they would be one by one.
    // With the propellers or a rotor the passes flown out and back differ:
    // each is laid at half its weight, or one path stands for both where
    // they barely part (traceWays).
    const bool twoWays = swirl_.active();
    std::vector<Track> traced, tracedBack;
    std::vector<int> tracedWays;
    if (active.size() > 1 && !parallel::onWorker() && parallel::workers() > 1) {
        traced.resize(active.size());
        tracedWays.resize(active.size());
        if (twoWays) tracedBack.resize(active.size());
        parallel::forEach(active.size(), [&](size_t i) {
            const Family& f = families_[active[i]];
            tracedWays[i] = traceWays(releases_[f.members.front()], f, whole, traced[i],
                                      twoWays ? tracedBack[i] : traced[i]);
        });
    }
    for (size_t ai = 0; ai < active.size(); ++ai) {
        if (abandon && abandon->load(std::memory_order_relaxed)) return false;
        const Family& f = families_[active[ai]];
        const Release& q = releases_[f.members.front()];
        for (size_t m : f.members) {
            const Release& r = releases_[m];
            const double wt = r.share * classes_.frac[k][static_cast<size_t>(std::clamp(r.slot, 0, 2))];
            if (!(wt > 0)) continue;
            if (twoWays && !backMirrors_) {
                cr.released[static_cast<size_t>(r.group)] += 0.5 * wt;
                cr.released[static_cast<size_t>(mirrored(r).group)] += 0.5 * wt;
            } else {
                cr.released[static_cast<size_t>(r.group)] += wt;
            }
        }
        // The pass with the wind on the aircraft's left is traced first
        // (w.track), whichever side the scenario gives it; the other
        // (w.trackBack) where it is needed.
        const Release qb = otherWay(q);
        const Release& qLeft = backFirst_ ? qb : q;
        const Release& qRight = backFirst_ ? q : qb;
        int ways = 1;
        if (traced.empty()) {
            ways = traceWays(q, f, whole, w.track, w.trackBack);
        } else {
            ways = tracedWays[ai];
            std::swap(w.track, traced[ai]);
            if (ways == 2) std::swap(w.trackBack, tracedBack[ai]);
        }
        // Where the class's deposits form ridges narrower than its band
        // stretches them, the band is followed at several diameters: the
        // class's own (traced above) and others across its band. Both ways
        // decide, so that the wind's side does not.
        int count = samplesNeeded(w.track);
        if (ways == 2) count = std::max(count, samplesNeeded(w.trackBack));
        if (count > 1 && static_cast<int>(parts.size()) != count) parts = subBands(index, count);
        if (count <= 1) parts.assign(1, whole);
        // The own path lays its deposits over its own part of the band, on
        // the way back as on the way out.
        for (Track* t : {&w.track, &w.trackBack}) {
            t->nearer = parts[0].nearer;
            t->further = parts[0].further;
            t->logWidth = parts[0].logWidth;
        }
        for (size_t bi = 0; bi < parts.size(); ++bi) {
            if (bi > 0) {
                if (abandon && abandon->load(std::memory_order_relaxed)) return false;
                ways = traceWays(q, f, parts[bi], w.track, w.trackBack);
            }
            const double half = ways == 2 ? 0.5 : 1.0;
            for (int way = 0; way < ways; ++way) {
                if (way == 1) std::swap(w.track, w.trackBack);
                // Where one path stands for both, it is the left one's
                // release: the layout mirrors itself, so q's own.
                const Release& qw = ways == 1 ? q : way == 0 ? qLeft : qRight;
                const bool mirror = ways == 2 && &qw == &qb && !backMirrors_;
                const Track& tr = w.track;
                const bool shared = f.members.size() > 1;
                if (shared) {
                    layShared(w);
                    if (w.members.size() < f.members.size()) w.members.resize(f.members.size());
                    w.memberCount = 0;
                }
                for (size_t m : f.members) {
                    // A family of several releases has no columns: one way.
                    const Release& r = mirror ? qb : releases_[m];
                    const size_t slot = static_cast<size_t>(std::clamp(r.slot, 0, 2));
                    const double wt = half * parts[bi].weight[slot] * r.share * classes_.frac[k][slot];
                    if (!(wt > 0)) continue;
                    const double offset = r.y - qw.y;
                    double impact = 0;
                    if (tr.impactStep >= 0) {
                        const double y = tr.steps[static_cast<size_t>(tr.impactStep)].y + offset;
                        if (y >= f.curtainFrom && y <= f.curtainTo) impact = tr.impactShare;
                    }
                    if (shared) replayMember(w, offset, wt, r.group, impact, cr, w.members[w.memberCount++]);
                    else replay(w, offset, wt, r.group, impact, cr);
                    if (shared) addShared(w, r.group, offset, wt, impact);
                }
                if (shared) {
                    accountShared(w);
                    clearShared(w);
                }
                if (way == 1) std::swap(w.track, w.trackBack);
            }
        }
    }
    for (auto* v : {&cr.atFlux, &cr.atLimit, &cr.landingAtLimit, &cr.stopped})
        for (auto& lineGroups : *v)
            for (ClassResult::Airborne& a : lineGroups) a.finish();
    for (int g = 0; g < kGroups; ++g) {
        const size_t i = static_cast<size_t>(g);
        collapse(w, g, cr.first[i], cr.footprint[i]);
        if (layLanded) collapse(w, g + kGroups, cr.landedFirst[i], cr.landedFootprint[i]);
    }
    return true;
}

int RunModel::traceWays(const Release& q, const Family& f, const Band& band, Track& left, Track& right) const {
    if (!swirl_.active()) {
        tracePath(q, f, band, left);
        return 1;
    }
    const Release qb = otherWay(q);
    // Where the layout mirrors itself, the other way's release is this one
    // (standing for its partner's mirror image): a path the columns never
    // reach is the same both ways, one they barely reach nearly so.
    tracePath(backFirst_ ? qb : q, f, band, left, backFirst_, backMirrors_ && !exactWays);
    if (backMirrors_ && (!left.swirled || (!exactWays && makeMean(left)))) return 1;
    tracePath(backFirst_ ? q : qb, f, band, right, !backFirst_);
    return 2;
}

bool RunModel::makeMean(Track& tr) const {
    const double zg = depositionPlane;
    // Aloft, clear of the canopy and the ground, a shift in height changes
    // nothing the cloud lays.
    const double reach = canopy_.empty() ? 0.0 : canopy_.top.back() - zg;
    double mislaid = 0, before = 1;
    for (const Step& st : tr.steps) {
        const double hz = 0.5 * st.otherZ, hy = 0.5 * st.otherY;
        const double laid = before - st.M;
        before = st.M;
        const double sz = std::sqrt(st.sz2);
        // In height it counts what the step lays on the ground and on the
        // leaves; across the wind, what it lays on the ground.
        if (st.z - zg - 4.0 * sz < reach && std::fabs(hz) > kMeanInHeight * sz) mislaid += laid;
        else if (st.dep > 0 && std::fabs(hy - st.syz / st.sz2 * hz) > kMeanAcross * st.depSpread) mislaid += st.dep;
        if (mislaid > kMeanMislaid) return false;
    }
    // The two ways half the difference either side of the mean: a cloud
    // of their pooled spread.
    double hyP = 0, hzP = 0, depP = tr.steps.empty() ? 0.0 : tr.y0;
    for (Step& st : tr.steps) {
        const double hy = 0.5 * st.otherY, hz = 0.5 * st.otherZ;
        const double sz2 = st.sz2 + hz * hz, syz = st.syz + hy * hz;
        const double cond = hy * hy - syz * syz / sz2 + st.syz * st.syz / st.sz2;
        st.y += hy;
        st.z += hz;
        st.yPrev += hyP;
        st.zPrev += hzP;
        st.sz2 = sz2;
        st.syz = syz;
        st.depFrom = depP;
        st.depAt = depP = st.y - syz / sz2 * (st.z - zg);
        st.depSpread = std::sqrt(std::max(st.depSpread * st.depSpread + cond, 1e-12));
        hyP = hy;
        hzP = hz;
    }
    return true;
}

void RunModel::addToRun(int index, Work& w, ClassResult&& cr) {
    w.timeOpen.addInto(timeOpen);
    w.timeTail.addInto(timeTail);
    w.timeFrozen.addInto(timeFrozen);
    w.distance.addInto(distance);
    w.height.addInto(height);
    w.transport.addInto(transport);
    w.canopy.addInto(canopyCapture);
    ClassResult& into = results_[static_cast<size_t>(index)];
    into = std::move(cr);
    into.done = true;
    ++done_;
}

void RunModel::computeClass(int index) { computeClass(index, {}); }

void RunModel::computeClass(int index, const std::function<void(const Work&, const ClassResult&)>& seen) {
    if (index < 0 || index >= classes_.size()) return;
    if (results_[static_cast<size_t>(index)].done) return;
    std::unique_ptr<Work> w;
    ClassResult cr;
    bool have = false;
    const int workers = parallel::workers();
    if (workers > 1 && !parallel::onWorker()) {
        // Start this class and the next ones: a caller that goes through
        // the classes in turn finds them ready.
        const int last = std::min(classes_.size() - 1, index + workers);
        for (int k = index; k <= last; ++k) {
            if (results_[static_cast<size_t>(k)].done || ahead_.count(k)) continue;
            auto a = std::make_shared<Ahead>();
            a->work = takeWork();
            ahead_[k] = a;
            if (k == index) continue;  // this thread does it, unless a worker gets there first
            parallel::post([this, a, k] {
                {
                    std::lock_guard lock(a->m);
                    if (a->state != Ahead::Queued) return;
                    a->state = Ahead::Running;
                }
                bool complete = false;
                try {
                    complete = computeInto(k, *a->work, a->result, &a->abandon);
                } catch (...) {
                    // Out of memory: the caller computes the class itself.
                }
                std::lock_guard lock(a->m);
                a->complete = complete;
                a->state = Ahead::Done;
                a->finished.notify_all();
            });
        }
        const std::shared_ptr<Ahead> a = ahead_[index];
        ahead_.erase(index);
        bool mine = false;
        {
            std::unique_lock lock(a->m);
            if (a->state == Ahead::Queued) {
                a->state = Ahead::Running;
                mine = true;
            } else {
                a->finished.wait(lock, [&] { return a->state == Ahead::Done; });
            }
        }
        if (mine) {
            a->complete = computeInto(index, *a->work, a->result, nullptr);
            std::lock_guard lock(a->m);
            a->state = Ahead::Done;
        }
        if (a->complete) {
            w = std::move(a->work);
            cr = std::move(a->result);
            have = true;
        }
    }
    if (!have) {
        w = takeWork();
        computeInto(index, *w, cr, nullptr);
    }
    if (seen) seen(*w, cr);
    addToRun(index, *w, std::move(cr));
    spare_.push_back(std::move(w));
}

void RunModel::releaseWork() {
    stopAhead();
    recycleWork();
}

void RunModel::stopAhead() {
    for (auto& [k, a] : ahead_) {
        a->abandon = true;
        std::unique_lock lock(a->m);
        if (a->state == Ahead::Queued) a->state = Ahead::Dropped;
        a->finished.wait(lock, [&] { return a->state != Ahead::Running; });
    }
    ahead_.clear();
}

std::vector<PathPoint> RunModel::trace(int release, int ci) {
    std::vector<PathPoint> path;
    if (release < 0 || release >= static_cast<int>(releases_.size()) || ci < 0 || ci >= classes_.size()) return path;
    const Release& r = releases_[static_cast<size_t>(release)];
    Family alone;
    alone.members = {static_cast<size_t>(release)};
    for (const Family& f : families_)
        if (std::find(f.members.begin(), f.members.end(), static_cast<size_t>(release)) != f.members.end()) {
            alone.jetEnd = f.jetEnd;
            alone.jetSpeed = f.jetSpeed;
            alone.jetHalfWidth = f.jetHalfWidth;
            alone.curtainFrom = f.curtainFrom;
            alone.curtainTo = f.curtainTo;
        }
    const double d0 = classes_.diam[static_cast<size_t>(ci)] * 1e-6;
    Track tr;
    tracePath(r, alone, band(classes_.diam[static_cast<size_t>(ci)], bandEdges_[static_cast<size_t>(ci)], bandEdges_[static_cast<size_t>(ci) + 1]), tr);
    path.reserve(tr.steps.size() + 1);
    path.push_back({0.0, tr.y0, tr.z0, d0, rhoMix});
    // The path ends as it passes every line's downwind limit: the steps
    // beyond only finish laying its deposits.
    for (const Step& st : tr.steps) {
        path.push_back({st.t, st.y, st.z, st.d, st.rho});
        if (st.y >= limitRel_.back()) break;
    }
    return path;
}

double RunModel::travelSpeed() const { return sc_.travelSpeed(); }

int RunModel::nozzleRelease(int nozzle) const {
    // A ground nozzle's sheet stands for it by its middle release.
    int found = -1, count = 0;
    for (size_t i = 0; i < releases_.size(); ++i)
        if (releases_[i].nozzle == nozzle) {
            if (count++ == kFanSources / 2 || found < 0) found = static_cast<int>(i);
        }
    return found;
}

template <class Layer>
void RunModel::forCanopyLayers(double h, double sz, double d, double rhoD, double vs, Layer layer,
                               LayerEfficiency* kept) const {
    if (kept && (kept->d != d || kept->rho != rhoD || kept->e.size() != canopy_.area.size())) {
        kept->d = d;
        kept->rho = rhoD;
        kept->e.assign(canopy_.area.size(), -1.0);
    }
    const double zg = depositionPlane, ah = std::fabs(h);
    auto below = [&](double zz) {
        const double qq = zz - zg;
        return normalCdf((qq - ah) / sz) - normalCdf((-qq - ah) / sz);
    };
    double lowCdf = below(canopy_.bottom[0]);
    for (size_t k = 0; k < canopy_.area.size(); ++k) {
        const double hiCdf = below(canopy_.top[k]);
        const double share = std::max(0.0, hiCdf - lowCdf);
        lowCdf = hiCdf;
        if (share <= 0 || canopy_.area[k] <= 0) continue;
        const double u = canopyWind_[k];
        double eff;
        if (kept && kept->e[k] >= 0) {
            eff = kept->e[k];
        } else {
            eff = impactionEfficiency(d, rhoD, u, sc_.elementSize, air);
            if (kept) kept->e[k] = eff;
        }
        layer(k, share, canopy_.area[k] * (eff * u + 0.5 * vs));
    }
}

double RunModel::canopyUptake(double h, double sz, double d, double rhoD, double vs, LayerEfficiency* kept) const {
    if (canopy_.empty() || !(sz > 0) || std::fabs(h) - 4.0 * sz >= canopy_.top.back() - depositionPlane) return 0.0;
    double rate = 0;
    forCanopyLayers(
        h, sz, d, rhoD, vs, [&rate](size_t, double share, double r) { rate += std::min(1.0, share) * r; }, kept);
    return rate;
}

void RunModel::tracePath(const Release& rel, const Family& fam, const Band& band, Track& tr, bool back,
                         bool estimate) const {
    tr.steps.clear();
    tr.captures.clear();
    tr.impactStep = -1;
    tr.impactShare = 0;
    tr.swirled = false;
    const SwirlColumns& columns = back ? swirlBack_ : swirl_;
    const double zg = depositionPlane;
    const double tMax = sc_.maxComputeTime;
    const double mu = air.viscosity, rhoA = air.density;
    const double d0 = band.d * 1e-6;
    const double settling = band.settling;
    const double dnv = evaporates ? d0 * std::cbrt(nonvolFrac * rhoMix / rhoNonvol) : d0;
    const double d0c = d0 * d0 * d0, dnvc = dnv * dnv * dnv;
    const double m0 = rhoMix * d0c;
    auto ratio = [&](double dd) {
        if (!evaporates) return 1.0;
        return (rhoCarrier * (dd * dd * dd - dnvc) + rhoNonvol * dnvc) / m0;
    };
    const double sinS = std::sin(slope), cosS = std::cos(slope);
    const bool hasCanopy = !canopy_.empty();
    LayerEfficiency efficiency;
    const double hc = hasCanopy ? canopy_.top.back() : 0.0;
    // The path ends once the release furthest upwind of the family has
    // passed every line's downwind limit and its deposits, spread along the
    // wind, no longer reach back before it: without them the last metres of
    // the curves would lack up to half their deposit.
    const double yEnd = limitRel_.back() + fam.behind;
    const double h0 = rel.z - zg;

    // State of the packet: mean path, velocity, diameter, cloud moments and
    // the split of its mass (fractions of the packet's initial mass).
    double t = 0, y = rel.y, z = rel.z, vy = rel.vy, vz = rel.vz, d = d0;
    const double sigma0 = sc_.aerial() || sc_.dry() ? std::max(rel.sigma0, 0.05) : rel.sigma0 > 0 ? rel.sigma0 : 0.05;
    double sy2 = sigma0 * sigma0, sz2 = sy2, syz = 0;
    double M = 1, r = 1;
    double relSpeed = settling, slipY = rel.vy, slipZ = rel.vz;
    if (std::hypot(slipY, slipZ) < settling) {
        slipY = 0;
        slipZ = settling;
    }
    double settled = 0, prevRate = 0, depAt = y, fallen = 0, reach = 0;
    // How far the columns moved the air that carried the packet, and the
    // variance their turbulence added (either way alike, to first order).
    double turned = 0, stirred = 0;
    // With estimate: how far the pass flown the other way would be from
    // this one, to first order. Its columns turn the other way, so the air
    // differs by twice theirs, and the wake's and the wind's gradients
    // stretch the difference as the paths part.
    double oy = 0, oz = 0, ovy = 0, ovz = 0;
    tr.y0 = y;
    tr.z0 = z;
    tr.sz20 = sz2;
    tr.d0 = d0;
    tr.nearer = band.nearer;
    tr.further = band.further;
    tr.logWidth = band.logWidth;
    // A packet gets a bounded number of steps (a few hundred are usual); one
    // that has not finished by then stays aloft. The time limit ends only
    // what is built to it (the wake, the slipstreams, the boom's jet): a
    // cloud still airborne then goes on as a plume in the wind, settling,
    // spreading and depositing as before, so that what it lays inside the
    // downwind limit does not depend on the limit.
    tr.limitStep = -1;
    for (int step = 0; step < 20000; ++step) {
        // Wind and turbulence act on the cloud as a whole: averaged over its
        // height, reflected at the deposition plane.
        const double szStart = std::sqrt(sz2);
        const Atmosphere::Point ap = atm_.overCloud(zg, z - zg, szStart);
        double ay = ap.u * crossFactor, az = 0;
        double wakeDist = 1e30, wakeSpeed = 0;
        double grad[4] = {0, 0, 0, 0};
        if (wake_.active() && t < wake_.endTime()) {
            double wy, wz;
            wake_.induced(y, z, t, wy, wz, &wakeDist, estimate ? grad : nullptr);
            ay += wy;
            az += wz;
            wakeSpeed = std::sqrt(wy * wy + wz * wz);
        }
        // The propellers' slipstreams (or the rotor's column) turn the air
        // and, a jet's turbulence, spread the cloud.
        SwirlColumns::Local swirl;
        if (columns.active()) {
            columns.local(y, z, sy2, sz2, t, swirl);
            ay += swirl.uy;
            az += swirl.uz;
        }
        const double rhoD = evaporates ? r * m0 / (d * d * d) : rhoMix;
        const double re = rhoA * relSpeed * d / mu;
        const double tau = rhoD * d * d / (18.0 * mu * dragFactorFast(re) * shapeDrag);
        const double vs = Gravity * tau * (1.0 - rhoA / rhoD);
        const double ey = ay - vs * sinS, ez = az - vs * cosS;

        // Step size: resolve the start, the approach to the ground, the
        // vortex cores, the horizontal spread of deposits and evaporation.
        // Past every line's downwind limit after the time limit a plume only
        // lays the deposits that reach back before the limits: its steps
        // grow by half and approach the ground ten times as fast (at 795 m
        // in the scenario of a new file within 0.2 % of the finer steps,
        // with 2.6 times fewer of them).
        const bool chase = t >= tMax && y >= yEnd;
        double dt = std::max(0.02, (chase ? 0.5 : 0.25) * t);
        {
            // Approach the plane in steps of a tenth of the height or of the
            // cloud's spread.
            const double above = std::max(std::fabs(z - zg), 0.5 * szStart);
            const double vzMax = std::max(std::max(std::fabs(vz), std::fabs(ez)), 1e-4);
            dt = std::min(dt, std::max((chase ? 1.0 : 0.1) * above / vzMax, 2e-4));
        }
        if (wakeSpeed > 0)
            dt = std::min(dt, 0.25 * std::max(wakeDist, wake_.params().coreRadius) / (wakeSpeed + 0.1));
        // At most a sixth of a radian of the swirl's turn per step.
        if (swirl.rate > 0) dt = std::min(dt, 0.33 / swirl.rate);
        const double vyMax = std::max(std::max(std::fabs(vy), std::fabs(ey)), 1e-3);
        // Across the wind a step moves the cloud by its spread at most.
        dt = std::min(dt, std::max(1.0, std::sqrt(sy2)) / vyMax);
        // The jet's meeting with the ground falls on a step boundary.
        if (fam.jetEnd > t) dt = std::min(dt, fam.jetEnd - t);
        double evap = 0;
        if (evaporates && d > dnv) {
            const double dT = (hasCanopy && z < hc) ? depressionCanopy : depressionAir;
            evap = evaporationRate(evapRate, dT, re);
            if (evap > 0) dt = std::min(dt, std::max(0.2 * d * d / evap, 1e-3));
        }
        dt = std::max(dt, 1e-4);
        // A step ends at the time limit: the accounts by time end there.
        if (t < tMax) dt = std::min(dt, tMax - t);
        if (!(dt > 0)) break;

        // Drop velocity relaxes exponentially towards the air velocity plus
        // settling: exact for a frozen drag over the step, stable for any tau.
        const double e = dt > 40.0 * tau ? 0.0 : std::exp(-dt / tau);
        const double ge = tau * (1.0 - e);
        const double yPrev = y, zPrev = z;
        // Most steps meet no column: no square root for them (nor hypot's
        // care for overflow, which speeds of a few m/s never need).
        if (swirl.uy != 0 || swirl.uz != 0) turned += std::sqrt(swirl.uy * swirl.uy + swirl.uz * swirl.uz) * dt;
        stirred += 2.0 * swirl.k * dt;
        if (estimate) {
            const double oay = -2.0 * swirl.uy + grad[0] * oy + (grad[1] + ap.dudz * crossFactor) * oz;
            const double oaz = -2.0 * swirl.uz + grad[2] * oy + grad[3] * oz;
            oy += oay * dt + (ovy - oay) * ge;
            oz += oaz * dt + (ovz - oaz) * ge;
            ovy = oay + (ovy - oay) * e;
            ovz = oaz + (ovz - oaz) * e;
        }
        y += ey * dt + (vy - ey) * ge;
        z += ez * dt + (vz - ez) * ge;
        vy = ey + (vy - ey) * e;
        vz = ez + (vz - ez) * e;
        slipY = vy - ay;
        slipZ = vz - az;
        relSpeed = std::sqrt(slipY * slipY + slipZ * slipZ);
        if (relSpeed < 0.5 * vs) {
            relSpeed = vs;
            slipY = 0;
            slipZ = vs;
        }

        Step& st = tr.steps.emplace_back();
        if (evap > 0) {
            const double d2 = std::max(d * d - evap * dt, dnv * dnv);
            d = std::sqrt(d2);
            const double rNew = ratio(d);
            st.dVap = M * (r - rNew);
            r = rNew;
        }

        // Spread about the mean path (Taylor), reduced for drops that cross
        // eddies by their slip through the air (Csanady 1963): along the slip
        // by 1/sqrt(1 + (beta s/sigma_w)²), across it by
        // 1/sqrt(1 + 4 (beta s/sigma_w)²); and the shear that tilts the cloud.
        {
            const double q = kCrossingBeta * kCrossingBeta / (ap.sigw * ap.sigw);
            const double s2 = slipY * slipY + slipZ * slipZ;
            const double cz = 1.0 / std::sqrt(1.0 + q * (s2 + 3.0 * slipY * slipY));
            const double cy = 1.0 / std::sqrt(1.0 + q * (s2 + 3.0 * slipZ * slipZ));
            const double tl = ap.K / (ap.sigw * ap.sigw);
            const double th = t + 0.5 * dt;
            auto ramp = [](double x) { return x > 40.0 ? 1.0 : 1.0 - std::exp(-x); };
            const double rampZ = ramp(th / (tl * cz));
            const double rampY = cy == cz ? rampZ : ramp(th / (tl * cy));
            // Integrated exactly over the step for its rates: the tilt grows
            // with the vertical spread as it grows, the along-wind spread
            // with the tilt.
            const double shear = ap.dudz * crossFactor;
            double a = 2.0 * ap.K * cz * rampZ, b = 2.0 * ap.Ku * cy * rampY;
            if (swirl.k > 0) {
                // The slipstream's own turbulence, isotropic, crossed as the
                // air's is by drops that slip through it.
                const double cj = 2.0 * swirl.k / std::sqrt(1.0 + s2 / (swirl.sigma * swirl.sigma));
                a += cj;
                b += cj;
            }
            sy2 += b * dt + 2.0 * shear * (syz * dt + shear * (0.5 * sz2 * dt * dt + a * dt * dt * dt / 6.0));
            syz += shear * (sz2 * dt + 0.5 * a * dt * dt);
            sz2 += a * dt;
        }
        t += dt;
        if (!std::isfinite(y + z + vy + vz + sy2 + sz2 + syz + d)) {
            tr.steps.pop_back();
            break;
        }
        st.d = d;
        st.rho = rhoD;
        const double sz = std::sqrt(sz2);

        // Descent relative to the air: what the cloud has settled.
        settled = std::max(0.0, settled + az * dt - (z - zPrev));
        // The part of the descent that the settling speed set (not the
        // nozzle's throw, the wake or the jet), and the way across the wind
        // made meanwhile: what a drop settling at another speed changes.
        if (z < zPrev) {
            const double bySettling = std::min(zPrev - z, vs * cosS * dt);
            reach += bySettling / (zPrev - z) * (y - yPrev);
            fallen += bySettling;
        }
        const double h = z - zg;
        // Capture by the canopy: the cloud's share in each layer (the cloud
        // reflected at the deposition plane) meets leaves by impaction and
        // sedimentation at the rate a (E U + 0.5 vs). The cloud keeps its
        // shape as it loses mass (as it does to the ground), so over the step
        // it decays at the sum of the layers' rates times their shares: a
        // step no longer caps the catch at the share inside the canopy, which
        // made the catch of a cloud lying in a crop depend on the step (a
        // quarter of the steps took up several times as much of 100 µm drops
        // by 800 m).
        st.captureFrom = static_cast<int>(tr.captures.size());
        if (hasCanopy && std::fabs(h) - 4.0 * sz < hc - zg && M > 0) {
            double captured = 0, total = 0;
            const size_t first = tr.captures.size();
            forCanopyLayers(
                h, sz, d, rhoD, vs,
                [&](size_t k, double share, double rate) {
                    const double c = std::min(1.0, share) * rate;
                    total += c;
                    tr.captures.push_back({static_cast<int>(k), c, 0.0});
                },
                &efficiency);
            if (total > 0) {
                // Shared among the layers by their rates.
                const double f = M * (1.0 - std::exp(-total * dt)) / total;
                for (size_t k = first; k < tr.captures.size(); ++k) {
                    tr.captures[k].active *= f;
                    tr.captures[k].mix = tr.captures[k].active * r;
                    captured += tr.captures[k].active;
                }
                captured = std::min(captured, M);
            }
            if (captured > 0) {
                M -= captured;
                st.dCan = captured * r;
            }
        }
        st.captureTo = static_cast<int>(tr.captures.size());

        // Deposition: the cloud settles onto the deposition plane where it
        // deposits at its settling speed (Ermak's solution, normalised to the
        // part still airborne); its mean path may pass below the plane while
        // the rest of it comes down. Deposits land at the cloud's conditional
        // position at the plane.
        const double sCond2 = std::max(sy2 - syz * syz / sz2, 1e-6);
        const double ballistic = rel.sigmaV > 0 ? rel.sigmaV * tau * (1.0 - std::exp(-t / tau)) : 0.0;
        st.depSpread = std::sqrt(sCond2 + ballistic * ballistic);
        st.depFrom = depAt;
        st.depAt = depAt = y - syz / sz2 * h;
        {
            const SettlingCloud sc = settlingCloud(settled / sz, (h + settled) / sz);
            // The rate at the step's end, averaged with its start's (trapezoid).
            const double rateEnd = sc.airborne > 1e-12 ? vs * cosS * sc.density / (sz * sc.airborne) : 1e30;
            const double rate = rateEnd < 1e29 && prevRate < 1e29 ? 0.5 * (rateEnd + prevRate) : rateEnd;
            prevRate = rateEnd;
            // The last millionth of a packet lands with the rest.
            double dep = (rate * dt > 20.0 || sc.airborne < 1e-6 || M < 1e-6) ? M
                         : rate > 0                                             ? M * (1.0 - std::exp(-rate * dt))
                                                                                : 0.0;
            dep = std::clamp(dep, 0.0, M);
            M -= dep;
            st.dep = dep;
        }
        // The boom's jet meets the ground: drops that cannot follow the air
        // turning along it land there, the share a slot impactor takes from
        // its jet; the rest turn with the air and stay in it. Whether the
        // packet is under the curtain depends on where its nozzle is, so the
        // share is applied per nozzle when the path is laid out.
        if (tr.impactStep < 0 && fam.jetEnd > 0 && fam.jetEnd <= tMax && t >= fam.jetEnd * (1.0 - 1e-12)) {
            tr.impactStep = static_cast<int>(tr.steps.size()) - 1;
            const double stokes = tau * fam.jetSpeed / fam.jetHalfWidth;
            tr.impactShare = jetImpaction(stokes);
        }
        st.t = t;
        st.dt = dt;
        st.y = y;
        st.z = z;
        st.yPrev = yPrev;
        st.zPrev = zPrev;
        st.sz2 = sz2;
        st.syz = syz;
        st.settled = settled;
        // Where all of the descent so far was settling, a drop that settles
        // slower by a factor lands further by that factor of the way it
        // made meanwhile; where the eddies brought the cloud down, in
        // proportion.
        st.reach = (h0 > 0 ? std::min(1.0, fallen / h0) : 1.0) * reach;
        st.M = M;
        st.r = r;
        st.otherY = oy;
        st.otherZ = oz;
        if (tr.limitStep < 0 && t >= tMax) tr.limitStep = static_cast<int>(tr.steps.size()) - 1;
        if (M <= 0.0 || (y >= yEnd && std::min(st.depFrom, st.depAt) - 4.0 * st.depSpread >= yEnd)) break;
    }
    // Flown the other way, such a path moves by twice what the columns moved
    // it at most: below a centimetre it is the same path.
    tr.swirled = turned > kSameWay || stirred > kSameWay * kSameWay;
    // Time nodes within each step, and where within it they fall: worked
    // out once for the releases that share the path.
    tr.nodeEnd.clear();
    if (fam.members.size() < 2) return;
    const int nt = static_cast<int>(timeNodes.size());
    tr.nodeEnd.resize(tr.steps.size());
    tr.nodeF.assign(static_cast<size_t>(nt), 1.0);
    int node = 1;
    for (size_t k = 0; k < tr.steps.size(); ++k) {
        const Step& st = tr.steps[k];
        while (node < nt && timeNodes[static_cast<size_t>(node)] <= st.t) {
            const double tn = timeNodes[static_cast<size_t>(node)];
            tr.nodeF[static_cast<size_t>(node)] = st.dt > 0 ? std::clamp((tn - (st.t - st.dt)) / st.dt, 0.0, 1.0) : 1.0;
            ++node;
        }
        tr.nodeEnd[k] = node;
    }
}

inline RunModel::Laid RunModel::banded(const Track& tr, const Step& st, double from, double to, double spread) const {
    // The band's drops land from nearer to further times the reach beyond
    // the deposit's place.
    const double reach = st.reach;
    const double mid = 0.5 * (from + to), len = std::fabs(to - from);
    const double band = (tr.further - tr.nearer) * std::fabs(reach);
    const double blur2 = spread * spread + len * len / 12.0;
    // Blurred by half the band or more, the band's stretch is as smooth
    // laid as a Gaussian of its variance.
    if (band <= len || blur2 >= 0.25 * band * band) return {from, to, std::sqrt(spread * spread + band * band / 12.0)};
    return {mid + (tr.nearer - 1.0) * reach, mid + (tr.further - 1.0) * reach,
            std::sqrt(std::max(blur2, kBandBlur * kBandBlur * band * band))};
}

std::pair<double, double> RunModel::addCaptures(Work& wk, const Step& st, double ws) const {
    const Track& tr = wk.track;
    double active = 0, mix = 0;
    const size_t layers = canopy_.area.size();
    for (int c = st.captureFrom; c < st.captureTo; ++c) {
        const Capture& cp = tr.captures[static_cast<size_t>(c)];
        // By layer: the curves over height read the layers smoothly.
        wk.canopy[static_cast<size_t>(cp.layer)] += ws * cp.mix;
        wk.canopy[layers + static_cast<size_t>(cp.layer)] += ws * cp.active;
        active += cp.active;
        mix += cp.mix;
    }
    return {mix, active};
}

void RunModel::replay(Work& wk, double offset, double w, int g, double impact, ClassResult& cr) const {
    const Track& tr = wk.track;
    PartialSum &timeOpen = wk.timeOpen, &timeTail = wk.timeTail, &timeFrozen = wk.timeFrozen;
    PartialSum &distance = wk.distance, &height = wk.height;
    const int lines = static_cast<int>(lineY.size());
    const int nt = static_cast<int>(timeNodes.size());
    const double hz = heightBins.h, hzInv = 1.0 / hz;
    auto hbin = [&](double zz) { return binIndex((zz - heightBins.x0) * hzInv, 0, heightBins.n - 1); };
    auto dbin = [&](double yy) { return distBins.index(yy); };
    const int nh = heightBins.n;

    // The packet's mass splits into aloft, vapour, canopy and ground; what
    // the jet takes at its meeting with the ground scales all that follows.
    double scale = 1, vap = 0, can = 0, gnd = 0;
    double Hprev[kAccounts] = {w, 0, 0, 0}, Hnow[kAccounts];
    double y = tr.y0 + offset, z = tr.z0, sz2 = tr.sz20, syz = 0, M = 1, d = tr.d0, sunk = 0, land2 = tr.sz20;
    // The state at the start of the step in progress: a cloud crossing a
    // plane within the step is recorded as it was there.
    double yP = y, zP = z, sz2P = sz2, syzP = syz, dP = d, sunkP = sunk, mP = w, land2P = land2;
    auto cloudAt = [&](double X, ClassResult::Airborne& into) {
        const double f = y > yP ? std::clamp((X - yP) / (y - yP), 0.0, 1.0) : 1.0;
        auto at = [f](double a, double b) { return a + f * (b - a); };
        into.add(at(mP, w * scale * M), X, at(zP, z), at(sz2P, sz2), at(dP, d), at(sunkP, sunk), at(syzP, syz),
                 at(land2P, land2));
    };
    int frozen = 0, node = 0;
    auto freeze = [&](const double H[kAccounts], int nodeFrom) {
        if (nodeFrom < nt)
            for (int a = 0; a < kAccounts; ++a) timeFrozen[timeIndex(g, frozen, a, nodeFrom)] += H[a];
        const double X = limitRel_[static_cast<size_t>(frozen)];
        const double f = y > yP ? std::clamp((X - yP) / (y - yP), 0.0, 1.0) : 1.0;
        auto& into = zP + f * (z - zP) > depositionPlane ? cr.atLimit : cr.landingAtLimit;
        cloudAt(X, into[static_cast<size_t>(frozen)][static_cast<size_t>(g)]);
        ++frozen;
    };
    while (frozen < lines && y >= limitRel_[static_cast<size_t>(frozen)]) freeze(Hprev, 0);
    for (int a = 0; a < kAccounts; ++a) timeOpen[timeIndex(g, frozen, a, 0)] += Hprev[a];
    node = 1;
    int nextFlux = 0;
    while (nextFlux < lines && fluxRel_[static_cast<size_t>(nextFlux)] <= y) ++nextFlux;
    // The next flux plane and limit ahead (beyond all once all are passed).
    const double inf = std::numeric_limits<double>::infinity();
    double fluxAt = nextFlux < lines ? fluxRel_[static_cast<size_t>(nextFlux)] : inf;

    DepositBatch pending, pendingLanded;
    auto layDeposit = [&](double pm, double a, double b, double sp) { splat(wk, g, pm, a, b, sp); };
    auto layLandedMix = [&](double pm, double a, double b, double sp) { splat(wk, g + kGroups, pm, a, b, sp); };
    for (size_t k = 0; k < tr.steps.size(); ++k) {
        const Step& st = tr.steps[k];
        // Past every line's downwind limit only the deposits count, for
        // their spread reaches back before the limits.
        const bool past = frozen >= lines;
        const double yPrev = y, zPrev = z;
        if (!past) {
            yP = y;
            zP = z;
            sz2P = sz2;
            syzP = syz;
            land2P = land2;
            dP = d;
            sunkP = sunk;
            mP = w * scale * M;
            y = st.y + offset;
            z = st.z;
            sz2 = st.sz2;
            syz = st.syz;
            land2 = st.depSpread * st.depSpread;
            d = st.d;
            sunk = st.settled;
            const double ws = w * scale;
            if (st.dVap > 0) {
                vap += scale * st.dVap;
                distance[distIndex(g, 2, dbin(y))] += ws * st.dVap;
                height[static_cast<size_t>(nh + hbin(z))] += ws * st.dVap;
            }
            if (st.captureTo > st.captureFrom) {
                const auto [mix, active] = addCaptures(wk, st, ws);
                can += scale * st.dCan;
                cr.canopy[static_cast<size_t>(g)] += ws * active;
                distance[distIndex(g, 1, dbin(y))] += ws * mix;
                distance[distIndex(g, 4, dbin(y))] += ws * active;
            }
        }
        const double dep = scale * st.dep;
        double landed = 0;
        if (static_cast<int>(k) == tr.impactStep && impact > 0) {
            // The jet's share of what is still airborne lands here too, where
            // it meets the ground (past the limits as well: a nozzle may
            // start beyond them), and scales all that follows.
            landed = scale * impact * st.M;
            scale *= 1.0 - impact;
        }
        if (dep + landed > 0) {
            const double at = st.depAt + offset;
            if (dep > 0) {
                const Laid d = banded(tr, st, st.depFrom, st.depAt, st.depSpread);
                pending.add(w * dep, d.from + offset, d.to + offset, d.spread, layDeposit);
                if (layLanded) pendingLanded.add(w * dep * st.r, d.from + offset, d.to + offset, d.spread, layLandedMix);
            }
            if (landed > 0) {
                const Laid j = banded(tr, st, st.depAt, st.depAt, st.depSpread);
                pending.add(w * landed, j.from + offset, j.to + offset, j.spread, layDeposit);
                if (layLanded) pendingLanded.add(w * landed * st.r, j.from + offset, j.to + offset, j.spread, layLandedMix);
            }
            distance[distIndex(g, 0, dbin(at))] += w * (dep + landed) * st.r;
            distance[distIndex(g, 3, dbin(at))] += w * (dep + landed);
            if (!past) {
                gnd += (dep + landed) * st.r;
                height[static_cast<size_t>(hbin(z))] += w * (dep + landed) * st.r;
            }
        }
        if (past) continue;
        M = st.M;

        // Flux planes passed during the step: the airborne mass there, spread
        // over height as the cloud above the deposition plane.
        while (y >= fluxAt) {
            const double X = fluxAt;
            const double f = y > yPrev ? std::clamp((X - yPrev) / (y - yPrev), 0.0, 1.0) : 1.0;
            const double zc = zPrev + f * (z - zPrev);
            const double m = w * scale * M;
            if (m > 0) {
                cr.aloftAtFlux[static_cast<size_t>(nextFlux)][static_cast<size_t>(g)] += m;
                cloudAt(X, cr.atFlux[static_cast<size_t>(nextFlux)][static_cast<size_t>(g)]);
                addTransport(wk, g, nextFlux, m, zc, std::sqrt(sz2));
            }
            ++nextFlux;
            fluxAt = nextFlux < lines ? fluxRel_[static_cast<size_t>(nextFlux)] : inf;
        }

        Hnow[Aloft] = w * scale * M * st.r;
        Hnow[Vapour] = w * vap;
        Hnow[Canopy] = w * can;
        Hnow[Ground] = w * gnd;
        // Downwind limits passed: those lines keep this state from here on.
        const int nodeFrom = node;
        while (frozen < lines && y >= limitRel_[static_cast<size_t>(frozen)]) freeze(Hnow, nodeFrom);
        if (static_cast<int>(k) == tr.limitStep)
            for (int l = frozen; l < lines; ++l) cr.aloftAtTimeLimit[static_cast<size_t>(l)][static_cast<size_t>(g)] += w * scale * M;
        // Time nodes passed during the step.
        int nodeEnd = node;
        if (!tr.nodeEnd.empty()) nodeEnd = tr.nodeEnd[k];
        else
            while (nodeEnd < nt && timeNodes[static_cast<size_t>(nodeEnd)] <= st.t) ++nodeEnd;
        if (node < nodeEnd) {
            const size_t row = timeIndex(g, frozen, 0, 0);
            double* open = nullptr;
            for (size_t a = 0; a < kAccounts; ++a)
                open = timeOpen.mark(row + a * static_cast<size_t>(nt) + static_cast<size_t>(node),
                                     row + a * static_cast<size_t>(nt) + static_cast<size_t>(nodeEnd)) + row;
            const double d0 = Hnow[0] - Hprev[0], d1 = Hnow[1] - Hprev[1], d2 = Hnow[2] - Hprev[2],
                         d3 = Hnow[3] - Hprev[3];
            for (; node < nodeEnd; ++node) {
                const double f = tr.nodeEnd.empty()
                                     ? (st.dt > 0 ? std::clamp((timeNodes[static_cast<size_t>(node)] - (st.t - st.dt)) / st.dt, 0.0, 1.0) : 1.0)
                                     : tr.nodeF[static_cast<size_t>(node)];
                double* p = open + node;
                p[0] += Hprev[0] + f * d0;
                p[nt] += Hprev[1] + f * d1;
                p[2 * nt] += Hprev[2] + f * d2;
                p[3 * nt] += Hprev[3] + f * d3;
            }
        }
        for (int a = 0; a < kAccounts; ++a) Hprev[a] = Hnow[a];
        if (M * scale <= 0.0) break;
    }
    pending.flush(layDeposit);
    pendingLanded.flush(layLandedMix);
    // Ended by the step limit short of some lines' downwind limits: a
    // far-field model continues it from where it stopped.
    if (M * scale > 0 && frozen < lines && std::isfinite(y + z + sz2 + d))
        for (int l = frozen; l < lines; ++l)
            cr.stopped[static_cast<size_t>(l)][static_cast<size_t>(g)].add(w * M * scale, y, z, sz2, d, sunk, syz, land2);
    if (node < nt)
        for (int a = 0; a < kAccounts; ++a) timeTail[timeIndex(g, frozen, a, node)] += Hprev[a];
}

void RunModel::accountShared(Work& wk) const {
    // The time and height accounts of a family's releases differ only by
    // their weights, whether the jet lands its share, and the row of spray
    // lines passed: added once per step for each group of them, with their
    // summed weight, as replay adds them for each release.
    const Track& tr = wk.track;
    const size_t count = wk.memberCount;
    int lastStep = -1;
    for (size_t m = 0; m < count; ++m) lastStep = std::max(lastStep, wk.members[m].last);
    if (lastStep < 0) return;
    const int lines = static_cast<int>(lineY.size()), rows = lines + 1;
    const int nt = static_cast<int>(timeNodes.size()), nh = heightBins.n;
    const double hzInv = 1.0 / heightBins.h;
    auto hbin = [&](double zz) { return binIndex((zz - heightBins.x0) * hzInv, 0, heightBins.n - 1); };
    // Steps at which a release changes row or stops being followed.
    std::vector<uint8_t>& change = wk.memberChange;
    change.assign(static_cast<size_t>(lastStep) + 2, 0);
    change[0] = 1;
    for (size_t m = 0; m < count; ++m) {
        const Work::Member& mb = wk.members[m];
        for (const auto& r : mb.rows) change[static_cast<size_t>(r[0])] = 1;
        change[static_cast<size_t>(mb.last + 1)] = 1;
    }
    std::vector<int>& at = wk.memberAt;
    at.assign(count, 0);
    // Summed weights by group, jet and row (nonzero ones), and by jet.
    struct Sum {
        int g, jet, row;
        double w;
    };
    std::vector<Sum> sums;
    std::vector<double>& cell = wk.memberSums;
    double byJet[2] = {0, 0};
    // Each of the two kinds of release through the steps, per unit weight.
    struct Kind {
        double scale = 1, vap = 0, can = 0, gnd = 0;
        double Hprev[kAccounts] = {1, 0, 0, 0}, Hnow[kAccounts] = {0, 0, 0, 0};
    } kind[2];
    for (int k = 0; k <= lastStep; ++k) {
        const Step& st = tr.steps[static_cast<size_t>(k)];
        if (change[static_cast<size_t>(k)]) {
            cell.assign(static_cast<size_t>(kGroups * 2 * rows), 0.0);
            byJet[0] = byJet[1] = 0;
            for (size_t m = 0; m < count; ++m) {
                const Work::Member& mb = wk.members[m];
                if (mb.last < k) continue;
                int& i = at[m];
                while (i + 1 < static_cast<int>(mb.rows.size()) && mb.rows[static_cast<size_t>(i + 1)][0] <= k) ++i;
                cell[static_cast<size_t>((mb.g * 2 + mb.jet) * rows + mb.rows[static_cast<size_t>(i)][1])] += mb.w;
                byJet[mb.jet] += mb.w;
            }
            sums.clear();
            for (int g = 0; g < kGroups; ++g)
                for (int j = 0; j < 2; ++j)
                    for (int l = 0; l < rows; ++l) {
                        const double w = cell[static_cast<size_t>((g * 2 + j) * rows + l)];
                        if (w != 0.0) sums.push_back({g, j, l, w});
                    }
        }
        const int zb = hbin(st.z);
        for (int j = 0; j < 2; ++j) {
            Kind& q = kind[j];
            const double W = byJet[j];
            const double impact = j ? tr.impactShare : 0.0;
            if (st.dVap > 0) {
                q.vap += q.scale * st.dVap;
                if (W > 0) wk.height[static_cast<size_t>(nh + zb)] += W * q.scale * st.dVap;
            }
            if (st.captureTo > st.captureFrom) q.can += q.scale * st.dCan;
            const double dep = q.scale * st.dep;
            double landed = 0;
            if (k == tr.impactStep && impact > 0) {
                landed = q.scale * impact * st.M;
                q.scale *= 1.0 - impact;
            }
            if (dep + landed > 0) {
                q.gnd += (dep + landed) * st.r;
                if (W > 0) wk.height[static_cast<size_t>(zb)] += W * (dep + landed) * st.r;
            }
            q.Hnow[Aloft] = q.scale * st.M * st.r;
            q.Hnow[Vapour] = q.vap;
            q.Hnow[Canopy] = q.can;
            q.Hnow[Ground] = q.gnd;
        }
        const int from = k == 0 ? 1 : tr.nodeEnd[static_cast<size_t>(k - 1)], to = tr.nodeEnd[static_cast<size_t>(k)];
        if (from < to)
            for (const Sum& s : sums) {
                const Kind& q = kind[s.jet];
                const size_t row = timeIndex(s.g, s.row, 0, 0);
                double* open = nullptr;
                for (size_t a = 0; a < kAccounts; ++a)
                    open = wk.timeOpen.mark(row + a * static_cast<size_t>(nt) + static_cast<size_t>(from),
                                            row + a * static_cast<size_t>(nt) + static_cast<size_t>(to)) + row;
                double hp[kAccounts], dh[kAccounts];
                for (int a = 0; a < kAccounts; ++a) {
                    hp[a] = s.w * q.Hprev[a];
                    dh[a] = s.w * q.Hnow[a] - hp[a];
                }
                for (int node = from; node < to; ++node) {
                    const double f = tr.nodeF[static_cast<size_t>(node)];
                    double* p = open + node;
                    p[0] += hp[0] + f * dh[0];
                    p[nt] += hp[1] + f * dh[1];
                    p[2 * nt] += hp[2] + f * dh[2];
                    p[3 * nt] += hp[3] + f * dh[3];
                }
            }
        for (Kind& q : kind)
            for (int a = 0; a < kAccounts; ++a) q.Hprev[a] = q.Hnow[a];
    }
}

void RunModel::replayMember(Work& wk, double offset, double w, int g, double impact, ClassResult& cr,
                            Work::Member& mb) const {
    // As replay does for a release of a family, its steps gone through
    // once with only what depends on where it starts: the distance
    // accounts, and the records where it crosses the lines' flux planes and
    // limits, those from the path's state at either end of the step.
    const Track& tr = wk.track;
    PartialSum& timeFrozen = wk.timeFrozen;
    const int lines = static_cast<int>(lineY.size());
    const int nt = static_cast<int>(timeNodes.size());
    const int steps = static_cast<int>(tr.steps.size());
    const double inf = std::numeric_limits<double>::infinity();
    auto dbin = [&](double yy) { return distBins.index(yy); };
    // The group's distance accounts, all marked written at once: the
    // release writes to most of them.
    const size_t dn = static_cast<size_t>(distBins.n);
    double* const dist = wk.distance.mark(distIndex(g, 0, 0), distIndex(g, 4, 0) + dn) + distIndex(g, 0, 0);
    mb.g = g;
    mb.jet = impact > 0 ? 1 : 0;
    mb.w = w;
    mb.last = -1;
    mb.rows.clear();

    struct State {
        double y, z, sz2, syz, land2, d, sunk;
    };
    // At the end of step k; k = -1 at the release.
    auto stateAt = [&](int k) -> State {
        if (k < 0) return {tr.y0 + offset, tr.z0, tr.sz20, 0.0, tr.sz20, tr.d0, 0.0};
        const Step& s = tr.steps[static_cast<size_t>(k)];
        return {s.y + offset, s.z, s.sz2, s.syz, s.depSpread * s.depSpread, s.d, s.settled};
    };
    double scale = 1, vap = 0, can = 0, gnd = 0, M = 1;
    double y = tr.y0 + offset;
    // A cloud crossing a plane within step k, as it was there: mP its mass
    // at the step's start, m at its end.
    auto cloudAt = [&](int k, double mP, double m, double X, ClassResult::Airborne& into) {
        const State p = stateAt(k - 1), c = k < 0 ? p : stateAt(k);
        const double f = c.y > p.y ? std::clamp((X - p.y) / (c.y - p.y), 0.0, 1.0) : 1.0;
        auto at = [f](double a, double b) { return a + f * (b - a); };
        into.add(at(mP, m), X, at(p.z, c.z), at(p.sz2, c.sz2), at(p.d, c.d), at(p.sunk, c.sunk), at(p.syz, c.syz),
                 at(p.land2, c.land2));
        return p.z + f * (c.z - p.z);
    };
    int frozen = 0;
    auto freeze = [&](int k, double mP, double m, const double H[kAccounts], int nodeFrom) {
        if (nodeFrom < nt)
            for (int a = 0; a < kAccounts; ++a) timeFrozen[timeIndex(g, frozen, a, nodeFrom)] += H[a];
        const double X = limitRel_[static_cast<size_t>(frozen)];
        const State p = stateAt(k - 1), c = k < 0 ? p : stateAt(k);
        const double f = c.y > p.y ? std::clamp((X - p.y) / (c.y - p.y), 0.0, 1.0) : 1.0;
        auto& into = p.z + f * (c.z - p.z) > depositionPlane ? cr.atLimit : cr.landingAtLimit;
        cloudAt(k, mP, m, X, into[static_cast<size_t>(frozen)][static_cast<size_t>(g)]);
        ++frozen;
    };
    double H[kAccounts] = {w, 0, 0, 0};
    while (frozen < lines && y >= limitRel_[static_cast<size_t>(frozen)]) freeze(-1, w, w, H, 0);
    for (int a = 0; a < kAccounts; ++a) wk.timeOpen[timeIndex(g, frozen, a, 0)] += H[a];
    int node = 1, nextFlux = 0;
    while (nextFlux < lines && fluxRel_[static_cast<size_t>(nextFlux)] <= y) ++nextFlux;
    double limitAt = frozen < lines ? limitRel_[static_cast<size_t>(frozen)] : inf;
    double fluxAt = nextFlux < lines ? fluxRel_[static_cast<size_t>(nextFlux)] : inf;

    // Step k's deposit, with the share the jet lands where it meets the
    // ground, into the distance accounts; returns it.
    auto land = [&](int k, const Step& st) {
        const double dep = scale * st.dep;
        double landed = 0;
        if (k == tr.impactStep && impact > 0) {
            landed = scale * impact * st.M;
            scale *= 1.0 - impact;
        }
        if (dep + landed > 0) {
            const double at = st.depAt + offset;
            dist[static_cast<size_t>(dbin(at))] += w * (dep + landed) * st.r;
            dist[3 * dn + static_cast<size_t>(dbin(at))] += w * (dep + landed);
        }
        return dep + landed;
    };

    // Until the release has passed every line's downwind limit.
    int k = 0;
    int lastStep = -1;
    double lastScale = 1;
    bool ended = false;
    for (; frozen < lines && k < steps; ++k) {
        const Step& st = tr.steps[static_cast<size_t>(k)];
        const double scaleP = scale, MP = M;
        y = st.y + offset;
        const double ws = w * scale;
        if (st.dVap > 0) {
            vap += scale * st.dVap;
            dist[2 * dn + static_cast<size_t>(dbin(y))] += ws * st.dVap;
        }
        if (st.captureTo > st.captureFrom) {
            const auto [mix, active] = addCaptures(wk, st, ws);
            can += scale * st.dCan;
            cr.canopy[static_cast<size_t>(g)] += ws * active;
            dist[dn + static_cast<size_t>(dbin(y))] += ws * mix;
            dist[4 * dn + static_cast<size_t>(dbin(y))] += ws * active;
        }
        if (const double laid = land(k, st); laid > 0) gnd += laid * st.r;
        M = st.M;
        while (y >= fluxAt) {
            const double m = w * scale * M;
            if (m > 0) {
                cr.aloftAtFlux[static_cast<size_t>(nextFlux)][static_cast<size_t>(g)] += m;
                const double zc =
                    cloudAt(k, w * scaleP * MP, m, fluxAt, cr.atFlux[static_cast<size_t>(nextFlux)][static_cast<size_t>(g)]);
                addTransport(wk, g, nextFlux, m, zc, std::sqrt(st.sz2));
            }
            ++nextFlux;
            fluxAt = nextFlux < lines ? fluxRel_[static_cast<size_t>(nextFlux)] : inf;
        }
        if (y >= limitAt) {
            const double Hnow[kAccounts] = {w * scale * M * st.r, w * vap, w * can, w * gnd};
            while (frozen < lines && y >= limitRel_[static_cast<size_t>(frozen)])
                freeze(k, w * scaleP * MP, w * scale * M, Hnow, node);
            limitAt = frozen < lines ? limitRel_[static_cast<size_t>(frozen)] : inf;
            if (!mb.rows.empty() && mb.rows.back()[1] != frozen) mb.rows.push_back({k, frozen});
        }
        if (k == tr.limitStep)
            for (int l = frozen; l < lines; ++l) cr.aloftAtTimeLimit[static_cast<size_t>(l)][static_cast<size_t>(g)] += w * scale * M;
        if (mb.rows.empty()) mb.rows.push_back({k, frozen});
        node = std::max(node, tr.nodeEnd[static_cast<size_t>(k)]);
        lastStep = k;
        lastScale = scale;
        if (M * scale <= 0.0) {
            ended = true;
            ++k;
            break;
        }
    }
    mb.last = lastStep;
    if (lastStep >= 0) {
        const Step& st = tr.steps[static_cast<size_t>(lastStep)];
        H[Aloft] = w * lastScale * st.M * st.r;
        H[Vapour] = w * vap;
        H[Canopy] = w * can;
        H[Ground] = w * gnd;
    }
    // Beyond them only the deposits count, for their spread reaches back
    // before the limits.
    if (!ended)
        for (; k < steps; ++k) land(k, tr.steps[static_cast<size_t>(k)]);
    // Ended by the step limit short of some lines' downwind limits.
    if (frozen < lines) {
        const State c = stateAt(lastStep);
        if (M * scale > 0 && std::isfinite(c.y + c.z + c.sz2 + c.d))
            for (int l = frozen; l < lines; ++l)
                cr.stopped[static_cast<size_t>(l)][static_cast<size_t>(g)].add(w * M * scale, c.y, c.z, c.sz2, c.d, c.sunk,
                                                                             c.syz, c.land2);
    }
    if (node < nt)
        for (int a = 0; a < kAccounts; ++a) wk.timeTail[timeIndex(g, frozen, a, node)] += H[a];
}

void RunModel::addTransport(Work& w, int g, int line, double m, double zc, double sz) const {
    const double zg = depositionPlane;
    const double hz = heightBins.h, hzInv = 1.0 / hz;
    auto hbin = [&](double zz) { return binIndex((zz - heightBins.x0) * hzInv, 0, heightBins.n - 1); };
    const double hcz = std::max(zc - zg, 0.0);
    const bool image = hcz < 6.0 * sz;  // the reflection adds nothing to a cloud well clear of the plane
    auto below = [&](double zz) {
        const double qq = zz - zg;
        return normalCdf((qq - hcz) / sz) - (image ? normalCdf((-qq - hcz) / sz) : 0.0);
    };
    // The cloud lies within five spreads of its middle.
    const int b0 = std::max(hbin(zg), image ? hbin(zg) : hbin(zc - 5 * sz));
    const int b1 = std::max(b0, std::min(heightBins.n - 1, hbin(zc + 5 * sz)));
    // The profile on steps of about half a spread, each step's mass shared
    // evenly among its bins.
    const int stride = std::max(1, binIndex(0.5 * sz / hz, 1, heightBins.n));
    double prev = b0 > hbin(zg) ? below(heightBins.x0 + b0 * hz) : 0.0;
    const size_t row = transportIndex(g, line, 0);
    double* trp = w.transport.mark(row, row + static_cast<size_t>(heightBins.n)) + row;
    for (int b = b0; b <= b1; b += stride) {
        const int e = std::min(b + stride, b1 + 1);
        const double c = e > b1 ? 1.0 : below(heightBins.x0 + e * hz);
        const double share = m * std::max(0.0, c - prev) / (e - b);
        trp[b] += share;  // held as differences: summed over height when read
        if (e < heightBins.n) trp[e] -= share;
        prev = std::max(prev, c);
    }
}

}  // namespace tq

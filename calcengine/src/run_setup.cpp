// Setting up a run: the drop classes' bands, the spray lines, the material,
// the releases from the nozzles (a ground nozzle's fan as several), the
// wake, the boom's jet, the families of releases that share a path, and
// the grids and run-wide sums the classes add to.
#include "transport.h"

#include <numeric>

namespace tq {

using namespace phys;

namespace {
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

// A flat fan's angle when the nozzle data carry none: the 110° fans of most
// field booms (ISO 10625 size codes 110-xx).
constexpr double kFanAngle = 110.0;
// Sub-sources across a fan, and the spread of each at the nozzle: the sheet
// is thin, its width comes from the sub-sources' directions.
constexpr int kFanSources = 5;
constexpr double kFanSpread = 0.02;
// Nozzle spacing of a boom with a single nozzle (the usual 50 cm).
constexpr double kDefaultSpacing = 0.5;
}  // namespace

bool RunModel::setup(const Scenario& s, int capacity, std::string& why) {
    stopAhead();
    recycleWork();
    sc_ = s;
    setClasses(s, capacity);
    placeLines(s);
    // The model follows the wind's component across the flight lines; the
    // frame is turned so that it blows towards +y.
    const double theta = s.windDir * Pi / 180.0;
    const double across = -std::sin(theta);
    crossFactor = std::fabs(across);
    const double side = across >= 0 ? 1.0 : -1.0;
    slope = s.sideslope * Pi / 180.0;
    setMaterial(s);
    releases_ = placeReleases(s, side);
    setBoomFlow(s);
    const Reach reach = releaseReach(s);
    if (!buildAir(s, reach, why)) return false;
    buildWake(s, reach);
    buildSwirl(s, side);
    buildCurtain();
    sizeGrids(reach);
    // The passes flown back, from the layout's mirror image, and the
    // families of releases that share a path.
    setWays(placeReleases(s, -side));
    buildFamilies();
    setTimeNodes(s);
    clearSums();
    return true;
}

void RunModel::setClasses(const Scenario& s, int capacity) {
    classes_ = buildDropClasses(s, capacity);
    results_.assign(classes_.diam.size(), ClassResult{});
    done_ = 0;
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
}

void RunModel::placeLines(const Scenario& s) {
    // The downwind edge of the block is y = 0; the first line lies half a
    // swath inside it (or on it without the offset), moved upwind by the
    // swath displacement; the others follow upwind one swath apart.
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
    // Relative distances at which each line's flux plane and downwind limit
    // are met (ascending, since line 0 is the downwind one).
    fluxRel_.resize(lineY.size());
    limitRel_.resize(lineY.size());
    for (size_t l = 0; l < lineY.size(); ++l) {
        fluxRel_[l] = fluxPlane - lineY[l];
        limitRel_[l] = maxDist - lineY[l];
    }
}

void RunModel::setMaterial(const Scenario& s) {
    air = airAt(s.temperature, s.pressure);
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
}

void RunModel::setBoomFlow(const Scenario& s) {
    jetMomentum = jetFrom = jetTo = nozzleFlow = nozzleSpacing = 0;
    if (s.dry() || s.aerial()) return;
    // The sheets carry air down with them: a plane jet whose momentum flux
    // per metre of boom is the liquid's, the flow per metre of boom times
    // the exit speed. A rate per area gives each nozzle the flow rate ×
    // travel speed × spacing; a flow rate is shared by the boom.
    const int n = s.nozzleCount();
    const double exit = sheetSpeed(s);
    const auto [lo, hi] = acrossExtent(releases_);
    nozzleSpacing = n > 1 && hi > lo ? (hi - lo) / double(n - 1) : kDefaultSpacing;
    jetFrom = lo - 0.5 * nozzleSpacing;
    jetTo = hi + 0.5 * nozzleSpacing;
    const double kgPerLitre = rhoMix / 1000.0;
    const double perNozzle = s.rateUnits == 1 ? s.sprayVolumeRate / 60.0 * kgPerLitre / std::max(n, 1)
                                              : s.sprayVolumeRate / 1e4 * kgPerLitre * kBoomSpeed * nozzleSpacing;
    nozzleFlow = perNozzle;
    jetMomentum = n > 0 && std::isfinite(perNozzle) ? std::max(0.0, perNozzle * exit / nozzleSpacing) : 0.0;
}

RunModel::Reach RunModel::releaseReach(const Scenario& s) const {
    Reach r;
    r.wingZ = s.releaseHeight;
    for (const Release& q : releases_) {
        r.zMax = std::max(r.zMax, q.z);
        r.yMax = std::max(r.yMax, std::fabs(q.y));
        r.spreadMax = std::max(r.spreadMax, q.sigma0 + q.sigmaV * 2.0);
    }
    if (s.aerial()) {
        r.span = 2.0 * s.semiSpan;
        r.wingZ = s.releaseHeight + std::fabs(s.boomVert);
    }
    r.zMax = std::max(r.zMax, r.wingZ);
    return r;
}

bool RunModel::buildAir(const Scenario& s, const Reach& reach, std::string& why) {
    if (!atm_.build(s, std::max(100.0, 2.0 * reach.zMax + reach.span + 50.0), why)) return false;
    canopy_ = buildCanopy(s, std::max(depositionPlane, 0.0), 16);
    canopyWind_.clear();
    for (size_t k = 0; k < canopy_.area.size(); ++k)
        canopyWind_.push_back(atm_.at(0.5 * (canopy_.bottom[k] + canopy_.top[k])).u);
    return true;
}

void RunModel::buildWake(const Scenario& s, const Reach& reach) {
    // A fixed wing, or a helicopter rotor taken as a wing of span equal to
    // its diameter; Γ0 = W g / (ρ V b0), b0 = π/4 × span.
    wake_ = VortexWake();
    const double span = reach.span;
    if (!(s.aerial() && span > 0 && s.weight > 0 && s.typSpeed > 0)) return;
    VortexWake::Params p;
    p.spacing = Pi / 4.0 * span;
    p.circulation = s.weight * Gravity / (air.density * s.typSpeed * p.spacing);
    p.coreRadius = 0.04 * span;
    p.height = reach.wingZ;
    p.decayIGE = s.vortexDecayIGE;
    p.decayOGE = s.vortexDecayOGE;
    p.groundPlane = atm_.hc > 0 ? atm_.d : 0.0;
    const double cf = crossFactor;
    const Atmosphere& at = atm_;
    wake_.build(p, [&at, cf](double z) { return at.at(z).u * cf; }, std::min(600.0, s.maxComputeTime));
}

void RunModel::buildCurtain() {
    // The curtain's jet is bent over by the air moving past the boom: its
    // travel and the whole wind, across the line as well as along it. Below
    // the sheets' break-up (a few centimetres) the curtain is drops and the
    // air they drag down, which the wind blows through from any side, so the
    // cross-wind dilutes the entrained air as the travel does. Alternate
    // passes in both directions average to sqrt(V² + U²), U the mean wind
    // over the curtain's depth.
    jet_ = PlaneJet();
    if (!(jetMomentum > 0)) return;
    double depth = 0;
    for (const Release& r : releases_) depth = std::max(depth, r.z - depositionPlane);
    double wind = 0;
    const int layers = 20;
    for (int k = 0; k < layers; ++k) wind += atm_.at(depositionPlane + (k + 0.5) / layers * depth).u / layers;
    const double exit = std::hypot(releases_.front().vy, releases_.front().vz);
    jet_ = PlaneJet(jetMomentum, air.density, std::hypot(kBoomSpeed, wind), exit, depth);
}

void RunModel::sizeGrids(const Reach& reach) {
    const double span = reach.span;
    const double rmin = -(reach.yMax + swath + 2.0 * span + 4.0 * reach.spreadMax + 30.0);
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
    const double zTopH = std::max(1.5 * reach.zMax + span + 10.0, atm_.hc + 5.0);
    const double zLow = std::min(depositionPlane, 0.0);
    heightBins = {zLow, (zTopH - zLow) / 200.0, 200};
    // A cloud far downwind may have spread well above the release: the
    // transport's bins go on, each 5 % wider than the one below, as far as
    // asked (by default to the top of the troposphere, which no spray
    // reaches). The clouds standing on the plane are kept by their spread,
    // in classes 3 % apart, from a quarter of a fine bin.
    constexpr double kGrowth = 1.05, kSpreadGrowth = 1.03;
    transportBins.build(heightBins.x0, heightBins.h, heightBins.n, kGrowth, transportCeiling);
    transportGround = transportBins.index(depositionPlane);
    const bool wider = transportBins.n > transportBins.uniform;
    planeSpreads.build(wider ? 0.25 * heightBins.h : 0.0, kSpreadGrowth, transportCeiling);
}

void RunModel::setTimeNodes(const Scenario& s) {
    // From the release to the time limit, ever further apart.
    const int nt = 301;
    const double tmax = s.maxComputeTime;
    timeNodes.assign(static_cast<size_t>(nt), 0.0);
    const double t1 = std::min(0.05, tmax / (nt - 1));
    for (int j = 1; j < nt; ++j)
        timeNodes[static_cast<size_t>(j)] = t1 * std::pow(tmax / t1, double(j - 1) / (nt - 2));
    timeNodes.back() = tmax;
}

void RunModel::clearSums() {
    const size_t timeSize = static_cast<size_t>(kGroups) * (lineY.size() + 1) * kAccounts * timeNodes.size();
    timeOpen.assign(timeSize, 0.0);
    timeTail.assign(timeSize, 0.0);
    timeFrozen.assign(timeSize, 0.0);
    distance.assign(static_cast<size_t>(kGroups) * 5 * static_cast<size_t>(distBins.n), 0.0);
    height.assign(2 * static_cast<size_t>(heightBins.n), 0.0);
    canopyCapture.assign(2 * canopy_.area.size(), 0.0);
    transport.assign(static_cast<size_t>(kGroups) * lineY.size() * static_cast<size_t>(transportBins.n), 0.0);
    planeClouds.assign(static_cast<size_t>(kGroups) * lineY.size() * static_cast<size_t>(planeSpreads.n), 0.0);
}

std::vector<Release> RunModel::placeReleases(const Scenario& s, double side) const {
    std::vector<Release> out;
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
        out.push_back(r);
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
            out.push_back(r);
        }
    } else {
        // A ground nozzle's liquid sheet leaves at 0.85 of Bernoulli's speed
        // across its fan, which lies along the boom: kFanSources sub-sources,
        // each leaving along the middle of its equal share of the fan angle
        // with the volume that a tapered flat fan's pattern (triangular on
        // the ground) puts there.
        const int n = s.nozzleCount();
        const double exit = sheetSpeed(s);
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
                out.push_back(r);
            }
    }
    return out;
}

double RunModel::sheetSpeed(const Scenario& s) const {
    // 0.85 of Bernoulli's speed.
    const double exit = 0.85 * std::sqrt(2.0 * std::max(s.boomPressure, 0.0) * 1e5 / rhoMix);
    return std::isfinite(exit) ? exit : 0.0;
}

std::vector<double> RunModel::transportProfile(int g, int line) const {
    std::vector<double> p(static_cast<size_t>(transportBins.n));
    double run = 0;
    for (int b = 0; b < transportBins.n; ++b) {
        run += transport[transportIndex(g, line, b)];
        p[static_cast<size_t>(b)] = std::max(0.0, run);
    }
    return p;
}

void RunModel::addPlaneClouds(const std::vector<double>& masses, std::vector<double>& perMetre) const {
    const StretchedBins& tb = transportBins;
    const double zg = depositionPlane;
    for (int k = 0; k < planeSpreads.n && k < static_cast<int>(masses.size()); ++k) {
        const double m = masses[static_cast<size_t>(k)];
        if (!(m > 0)) continue;
        // A half Gaussian on the plane: below z lies 2 Phi((z - zg)/s) - 1.
        const double inv = 1.0 / planeSpreads.spread(k);
        double prev = 0;
        for (int b = transportGround; b < tb.n; ++b) {
            const double up = tb.edges[static_cast<size_t>(b) + 1] - zg;
            const double c = b + 1 == tb.n || up * inv >= kNormalCdfRange ? 1.0 : 2.0 * normalCdf(up * inv) - 1.0;
            perMetre[static_cast<size_t>(b)] += m * std::max(0.0, c - prev) / tb.width(b);
            prev = std::max(prev, c);
            if (c >= 1.0) break;
        }
    }
}

void RunModel::buildFamilies() {
    // Releases that differ only in where they start across the wind follow
    // the same path shifted: without a wake nothing in the air depends on
    // the cross-wind position, and the boom's jet acts once, where it meets
    // the ground, on whatever lies under the curtain there.
    families_.clear();
    const bool shiftable = !wake_.active() && !swirl_.active();
    for (size_t i = 0; i < laid_.size(); ++i) {
        const Release& r = laid_[i];
        Family* f = nullptr;
        if (shiftable)
            for (Family& c : families_) {
                const Release& q = laid_[c.members.front()];
                if (q.sharesPath(r)) {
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
        const Release& q = laid_[f.members.front()];
        f.behind = 0;
        for (size_t m : f.members) f.behind = std::max(f.behind, q.y - laid_[m].y);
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
            for (size_t w = 0; w < f.curtainFrom.size(); ++w) {
                f.curtainFrom[w] = jetSpanFrom_[w] + drift - reach;
                f.curtainTo[w] = jetSpanTo_[w] + drift + reach;
            }
            f.jetSpeed = jet_.speed(depth);
            f.jetHalfWidth = PlaneJet::kSpread * depth;
        }
    }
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

}  // namespace tq

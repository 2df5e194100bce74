// The spray transport model of a run. Every pass along a spray line is an
// infinitely long line source, so each drop class is followed once, in the
// plane across the flight line, from every nozzle: a mean trajectory (drag,
// gravity, evaporation, wind profile, aircraft wake) carrying a Gaussian cloud
// whose spread grows with the turbulence. The cloud deposits where it crosses
// the deposition plane and is captured by the canopy on its way; the result
// is a single-pass footprint per class plus the mass accountancy, from which
// the spray lines and their repetitions are assembled afterwards.
//
// Its parts, one idea to a file: run_setup.cpp (the run set up, phase by
// phase), class_compute.cpp (a class computed and added to the run),
// class_work.cpp (the memory it is computed in), class_band.cpp (its band
// of diameters), two_ways.cpp (the passes flown out and back: which are
// traced apart, and one path made their mean), path_trace.cpp (a packet's
// path, step by step, and what each step lays on the leaves and the
// ground), canopy_uptake (the canopy's uptake), path_laying.cpp (a path
// laid out for its releases: its deposits laid on the grids, its accounts,
// and its clouds where they cross each line's flux plane, what a barrier
// meets, and its downwind limit, what the far field carries on),
// deposit_grid.cpp (the deposit grids, and the two ways' grids parted into
// their sum and half their difference as a class is handed down), bins.h
// (their bins), and slipstream.cpp (the propellers' and rotor's columns).
//
// The two ways are folded into the results where the block is read, not
// here: results.cpp lays the block as it is flown back and forth (the
// spray block curve, the choice of repetitions) and folds the passes into
// the COV (swathCurves), spray_block.cpp the same over a block of any
// shape.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "atmosphere.h"
#include "bins.h"
#include "dropclasses.h"
#include "physics.h"
#include "scenario.h"
#include "slipstream.h"

namespace tq {

// Nozzles on the upwind half of the boom are group 0, the downwind half
// group 1 (the half boom turns group 1 off on the edge line).
constexpr int kGroups = 2;
// Accountancy of the tank mix: each packet's mass is aloft, vapour, in the
// canopy or on the ground.
enum Account { Aloft = 0, Vapour = 1, Canopy = 2, Ground = 3, kAccounts = 4 };

struct Release {
    double y = 0, z = 0;    // start, m (y downwind from the flight line centre)
    double vy = 0, vz = 0;  // initial velocity, m/s
    double sigma0 = 0;      // initial spread, m
    double sigmaV = 0;      // spread of the initial lateral velocity (dry spreaders), m/s
    int slot = 0, group = 0;
    double share = 0;       // fraction of a pass's release
    int nozzle = 0;         // the nozzle it leaves (a ground nozzle's fan has several releases)
    // The way it is laid as where both ways' releases are laid from one
    // family's path (its share then the way's part): 0 with the wind on
    // the aircraft's left, 1 the other; -1 for both (the scenario's pass,
    // or the two ways' releases at their mean places).
    int way = -1;

    // True where o follows the same path up to a shift across the wind:
    // released at one height with the same velocity and spreads.
    bool sharesPath(const Release& o) const {
        return z == o.z && vy == o.vy && vz == o.vz && sigma0 == o.sigma0 && sigmaV == o.sigmaV;
    }
};

// The same release from the aircraft flown the other way along its line.
inline Release mirrored(Release r) {
    r.y = -r.y;
    r.vy = -r.vy;
    r.group = r.y > 0 ? 1 : 0;
    return r;
}

// The least and the greatest start across the wind of the releases (0 and
// 0 for none).
inline std::pair<double, double> acrossExtent(const std::vector<Release>& set) {
    double lo = 0, hi = 0;
    for (size_t i = 0; i < set.size(); ++i) {
        lo = i == 0 ? set[i].y : std::min(lo, set[i].y);
        hi = i == 0 ? set[i].y : std::max(hi, set[i].y);
    }
    return {lo, hi};
}

struct ClassResult {
    bool done = false;
    double diameter = 0;  // initial diameter, µm
    // Ground deposit of one pass, a fraction of the pass's whole release per
    // footprint bin, from bin first[g] on.
    std::array<int, kGroups> first{};
    std::array<std::vector<float>, kGroups> footprint;
    // The same deposits weighted by the tank mix they land with over their
    // active, laid alike (only when the model is asked to lay them).
    std::array<int, kGroups> landedFirst{};
    std::array<std::vector<float>, kGroups> landedFootprint;
    // What the two ways' mean (footprint) hides: half the pass flown with
    // the wind on the aircraft's left less the pass flown the other way,
    // from the paths laid both ways, laid as footprint (signed). Empty
    // where one path stands for both ways everywhere.
    std::array<int, kGroups> halfDifferenceFirst{};
    std::array<std::vector<float>, kGroups> halfDifference;
    std::array<int, kGroups> landedHalfDifferenceFirst{};
    std::array<std::vector<float>, kGroups> landedHalfDifference;
    std::array<double, kGroups> released{};  // the class's share of a pass
    std::array<double, kGroups> canopy{};    // captured by the canopy
    // Active mass aloft at the flux plane, by spray line and group.
    std::vector<std::array<double, kGroups>> aloftAtFlux;
    // Clouds still airborne, by spray line and group, merged over the
    // nozzles: as they cross the line's flux plane ("atFlux", what a
    // barrier there meets) and its downwind limit ("atLimit", what a far
    // field continues), and packets that the step limit ended short of that
    // limit ("stopped"). Each with its active mass, mean position (y
    // relative to the flight line), mean height, height spread, drop
    // diameter (m), how far its drops have sunk through the air since
    // their release (m), which the ground's uptake of a settling cloud
    // depends on, the covariance of its spread across the wind and in
    // height (m², the shear's tilt: a cloud deposits behind its middle),
    // the spread across the wind of where its deposits land (m) and the
    // time since its release (s), on which its spread's growth still
    // depends while it is young against the eddies' time scale.
    struct Airborne {
        double mass = 0, y = 0, height = 0, sigma = 0, diameter = 0, settled = 0, tilt = 0, landing = 0, inner = 0;
        double age = 0;
        void add(double m, double atY, double z, double variance, double d, double sunk, double covariance = 0,
                 double landingVariance = 0, double t = 0) {
            mass += m;
            y += m * atY;
            height += m * z;
            sigma += m * (z * z + variance);
            diameter += m * d;
            settled += m * sunk;
            tilt += m * (atY * z + covariance);
            landing += m * landingVariance;
            inner += m * variance;
            age += m * t;
        }
        void finish() {
            if (!(mass > 0)) return;
            y /= mass;
            height /= mass;
            sigma = std::sqrt(std::max(0.0, sigma / mass - height * height));
            diameter /= mass;
            settled /= mass;
            tilt = tilt / mass - y * height;
            landing = std::sqrt(std::max(0.0, landing / mass));
            inner = std::sqrt(std::max(0.0, inner / mass));
            age /= mass;
        }
    };
    std::vector<std::array<Airborne, kGroups>> atFlux, atLimit, stopped;
    // Active mass still airborne short of each line's downwind limit when
    // the time limit ended the detailed transport, by spray line and group.
    std::vector<std::array<double, kGroups>> aloftAtTimeLimit;
    // The clouds at a line's downwind limit whose middle has sunk to the
    // deposition plane or below it (atLimit holds the others): all but
    // landed, they lay their last deposits ahead of them, while those above
    // have yet to come down.
    std::vector<std::array<Airborne, kGroups>> landingAtLimit;
};

// A point of a packet's mean path: time (s), position (m, y relative to the
// flight line), drop diameter (m) and the drop's density over the step that
// led to it (kg/m³).
struct PathPoint {
    double t, y, z, d, density;
};

// One class's additions to a run-wide sum, kept apart until the class is
// added to the run: the blocks written are marked, so that adding them in
// and clearing them costs what the class wrote, not the sum's size.
class PartialSum {
public:
    void resize(size_t n);  // all zero
    size_t size() const { return v_.size(); }
    double at(size_t i) const { return v_[i]; }
    double& operator[](size_t i) {
        touched_[i >> kShift] = 1;
        return v_[i];
    }
    // Marks [from, to) written, for a caller that writes through the
    // pointer it returns (to element 0).
    double* mark(size_t from, size_t to);
    // Adds the written blocks to total, in index order, and clears them.
    void addInto(std::vector<double>& total);

private:
    static constexpr int kShift = 6;
    std::vector<double> v_;
    std::vector<uint8_t> touched_;
};

// The share of a packet that one step of a path counts as laid out of
// place where one path, made the two ways' mean, stands for both: of what
// the step lays (laid, on the leaves and the ground; dep, on the ground),
// by how far the other way's estimate parts from the path (half of it,
// halfY across the wind and halfZ in height) against the cloud's spread
// (sz2, its variance in height; syz, its covariance; depSpread, its
// deposits' spread across the wind), the cloud's middle `above` metres
// over the canopy's top (or the ground). An estimate that is not finite
// counts the whole packet.
double partedPart(double laid, double dep, double above, double sz2, double syz, double depSpread, double halfY,
                  double halfZ);

class RunModel {
public:
    RunModel() = default;
    RunModel(const RunModel&) = delete;
    RunModel& operator=(const RunModel&) = delete;
    ~RunModel();
    // Prepares the run (no drop class computed yet). False with a reason when
    // the scenario cannot be computed.
    bool setup(const Scenario& s, int classCapacity, std::string& why);
    // 0-based; repeated or out-of-range calls do nothing. With several
    // workers the classes after it are started on them too, in the
    // expectation that they are asked for next; a class is added to the
    // run-wide sums only when it is asked for, so the sums come out the
    // same whatever the workers and whichever finishes first.
    void computeClass(int index);
    struct Work;
    // The same, with what the class adds shown to `seen` (on the calling
    // thread) before it joins the run.
    void computeClass(int index, const std::function<void(const Work&, const ClassResult&)>& seen);
    // Forgets the classes computed ahead and waits for those in progress.
    void stopAhead();
    // Lets go of the memory that computing classes needs (the results stay).
    void releaseWork();
    // The mean path of one class from one release, as a run follows it (the
    // run-wide sums are left alone).
    std::vector<PathPoint> trace(int release, int classIndex);
    // The release whose path stands for a nozzle: the nozzle's own, or the
    // middle of a ground nozzle's fan; -1 for no such nozzle.
    int nozzleRelease(int nozzle) const;
    // Speed of the aircraft, or of the ground boom, along the spray line, m/s.
    double travelSpeed() const;

    const Scenario& scenario() const { return sc_; }
    const DropClasses& classes() const { return classes_; }
    const std::vector<ClassResult>& classResults() const { return results_; }
    const Atmosphere& atmosphere() const { return atm_; }
    const phys::VortexWake& wake() const { return wake_; }
    // The propellers' slipstreams or the rotor's lateral downwash gradient.
    const Propulsion& propulsion() const { return propulsion_; }
    const phys::SwirlColumns& swirl() const { return swirl_; }
    const std::vector<Release>& releases() const { return releases_; }
    // True where the scenario's wind blows from the aircraft's left: the
    // way whose half difference (ClassResult::halfDifference) is added.
    bool windFromLeft() const { return !backFirst_; }
    int classesDone() const { return done_; }
    bool complete() const { return done_ == classes_.diam.size(); }

    // Geometry: swath width, spray line positions (edge coordinates, line 0
    // nearest the downwind edge), the downwind limit and flux plane.
    double swath = 0;
    std::vector<double> lineY;
    double maxDist = 0, fluxPlane = 0;
    double depositionPlane = 0;

    // Lay each class's landed tank mix too (landedFootprint): set before
    // the first class.
    bool layLanded = false;
    // Follow every band whose ridges are narrow in its finest parts, however
    // wide the ridges: the reference that the parts chosen otherwise are
    // held to. Set before the first class.
    bool finestBands = false;
    // Trace both ways of every path the propellers' or rotor's columns
    // reach, or that a layout off its mirror image starts apart, however
    // little the two part: the reference that the single path standing
    // for both (where they barely part) is held to. Set before the first
    // class.
    bool exactWays = false;

    // Grids.
    Bins footprintBins;  // single-pass deposit, relative to the flight line
    Bins distBins;       // accountancy by downwind distance, relative
    Bins heightBins;     // accountancy by height
    // Transport aloft by height at the flux planes: heightBins' bins, then
    // ever wider ones up to transportCeiling (set before setup; the spray
    // block keeps to heightBins' top, what lies above in the top step).
    double transportCeiling = 10000.0;
    StretchedBins transportBins;
    int transportGround = 0;  // its bin of the deposition plane
    // Spreads of the clouds whose middle lies on the deposition plane as
    // they cross a flux plane (none without wider bins).
    SpreadClasses planeSpreads;
    std::vector<double> timeNodes;

    // Run-wide sums over the classes computed (weights as in ClassResult).
    // Time accountancy, indexed [g][L][account][node] where L is the number
    // of spray lines whose downwind limit the packet had passed: "open" adds
    // at each node, "tail" holds the state after a packet ended (summed
    // forward from its node), "frozen" the state at which line L was cut off.
    std::vector<double> timeOpen, timeTail, timeFrozen;
    size_t timeIndex(int g, int l, int account, int node) const;
    // By relative distance, [g][k][bin]: 0..2 ground, canopy, vapour (tank
    // mix), 3..4 ground and canopy (active).
    std::vector<double> distance;
    size_t distIndex(int g, int k, int bin) const;
    // By height, [k][bin]: ground, vapour (tank mix).
    std::vector<double> height;
    // Captured by the canopy, [k][layer] of canopyLayers(): tank mix, active.
    std::vector<double> canopyCapture;
    const CanopyLayers& canopyLayers() const { return canopy_; }
    // Active mass crossing the flux plane per metre of height, [g][line]
    // [bin of transportBins], held as differences between neighbouring bins
    // (see transportProfile).
    std::vector<double> transport;
    // The flux plane's profile of one line and group, per metre, bin by bin,
    // without its clouds on the plane.
    std::vector<double> transportProfile(int g, int line) const;
    size_t transportIndex(int g, int line, int bin) const;
    // The clouds whose middle lay on the deposition plane as they crossed
    // the flux plane, [g][line][class of planeSpreads]: their active mass.
    // Each is a half Gaussian standing on the plane, whose profile depends
    // on its spread alone: laid once for all by addPlaneClouds.
    std::vector<double> planeClouds;
    size_t planeIndex(int g, int line, int spread) const;
    // Adds to a profile per metre on transportBins the clouds of these
    // masses by class of spread.
    void addPlaneClouds(const std::vector<double>& masses, std::vector<double>& perMetre) const;
    std::array<double, kGroups> groupShare{};  // a pass's release by group

    // Material.
    double rhoCarrier = 1000, rhoNonvol = 1000, rhoMix = 1000, nonvolFrac = 0;
    bool evaporates = false;
    double evapRate = 0;          // m²/(s K)
    double depressionAir = 0;     // wet-bulb depression, K
    double depressionCanopy = 0;
    double activePerArea = 0;     // applied active, kg/m²
    double shapeDrag = 1;         // drag multiplier of non-spherical particles
    phys::Air air;
    double crossFactor = 1;       // cross-wind share of the wind
    // Air driven down by a ground boom's spray sheets: a plane jet of this
    // momentum flux per metre of boom (N/m) over the boom's cross-wind extent,
    // from the liquid flow of each nozzle (kg/s) at their spacing (m).
    double jetMomentum = 0, jetFrom = 0, jetTo = 0;
    double nozzleFlow = 0, nozzleSpacing = 0;
    const phys::PlaneJet& jet() const { return jet_; }
    double slope = 0;             // side slope, rad (ground rising downwind)
    // The layers' impaction efficiencies for one drop, kept while its size
    // and density stay (a drop at its core): a path's steps share them.
    struct LayerEfficiency {
        double d = -1, rho = -1;
        std::vector<double> e;  // -1: not worked out yet
        // canopyUptake's moments over the canopy's depth of the leaves'
        // rates a (E U + 0.5 vs) for the drop d, rho settling at vs, weighted
        // by the square, fourth, ... power of the height above the deposition
        // plane, each over (2m)!.
        double momentD = -1, momentRho = -1, momentVs = -1;
        std::array<double, 15> moments{};
    };
    // The rate (1/s) at which the canopy's leaves take up a cloud centred h
    // above the deposition plane with vertical spread sz (reflected at the
    // plane), of drops of diameter d (m) and density rhoD settling at vs.
    double canopyUptake(double h, double sz, double d, double rhoD, double vs, LayerEfficiency* kept = nullptr) const;

private:
    // Releases that share a path up to a shift across the wind (a ground
    // boom's fan directions at one height); each is traced once per class.
    struct Family {
        std::vector<size_t> members;  // into laid_, the first traced
        double behind = 0;            // how far the last member starts upwind of the first, m
        // The boom's jet meets the deposition plane below the family at
        // jetEnd (s) with this centreline speed (m/s) and half-width (m),
        // under the curtain from curtainFrom to curtainTo (m, across the
        // wind), by way + 1 (Release::way).
        double jetEnd = 0, jetSpeed = 0, jetHalfWidth = 1;
        std::array<double, 3> curtainFrom{}, curtainTo{};
    };
    // One step of a traced path, per unit of the packet's initial active
    // mass: where it ends, what it lost to vapour, canopy and ground.
    struct Step {
        double t = 0, dt = 0, y = 0, z = 0, yPrev = 0, zPrev = 0, sz2 = 0, syz = 0, settled = 0;
        double reach = 0;  // how far beyond the deposit a drop of its band settling slower by a factor lands, per unit of it
        double d = 0, rho = 0;             // drop diameter after the step, its density over it
        double M = 0, r = 1;               // active airborne after the step; tank mix per active
        double dVap = 0, dCan = 0;         // tank mix evaporated and captured
        double dep = 0, depFrom = 0, depAt = 0, depSpread = 0;  // active deposited, along where, its spread
        int captureFrom = 0, captureTo = 0;        // into Track::captures
        double otherY = 0, otherZ = 0;  // the pass flown the other way, relative (tracePath's estimate)
    };
    struct Capture {
        int layer;
        double active, mix;
    };
    struct Track {
        std::vector<Step> steps;
        std::vector<Capture> captures;
        double y0 = 0, z0 = 0, sz20 = 0, d0 = 0;
        std::vector<int> nodeEnd;     // the time nodes before this one lie within steps 0..k
        std::vector<double> nodeF;    // where each time node falls within its step
        int impactStep = -1;     // the step at whose end the jet meets the ground
        int limitStep = -1;      // the step that ends at the time limit
        double impactShare = 0;  // the share of the airborne drops it lands there
        double nearer = 1, further = 1, logWidth = 0;  // the band's stretch and width (Band)
        bool parts = false;  // the estimate of the other way parts from the path anywhere
    };
public:
    // What a class is computed in: its traced path, its deposit grids and
    // its additions to the run-wide sums. Each class in progress has its
    // own, so classes can be computed side by side.
    struct Work {
        Track track;
        Track trackBack;  // the same release as flown the other way
        Track trackMean;  // the two ways' mean, where it is laid beside them
        PartialSum timeOpen, timeTail, timeFrozen, distance, height, transport, planeClouds, canopy;
        // Multi-level deposit grids of the class, [g][level]; from kGroups
        // on, the landed tank mix by group.
        std::array<std::vector<std::vector<double>>, 2 * kGroups> levels;
        // The bins of each level written since it was last handed down,
        // [from, to); every bin outside is zero.
        std::array<std::vector<std::array<int, 2>>, 2 * kGroups> levelsTouched;
        // The deposits of the paths traced both ways, laid apart by way
        // ([way][slot], the slots as levels'); added into levels as the
        // class is handed down. laying: the way replay and addShared lay
        // apart, -1 none.
        std::array<std::array<std::vector<std::vector<double>>, 2 * kGroups>, 2> wayLevels;
        std::array<std::array<std::vector<std::array<int, 2>>, 2 * kGroups>, 2> wayTouched;
        int laying = -1;
        // The grids a deposit of slot is laid on, and their bins written:
        // the way's own while the ways are laid apart.
        struct Grids {
            std::vector<std::vector<double>>& levels;
            std::vector<std::array<int, 2>>& touched;
        };
        Grids layingGrids(size_t slot) {
            if (laying < 0) return {levels[slot], levelsTouched[slot]};
            const size_t way = static_cast<size_t>(laying);
            return {wayLevels[way][slot], wayTouched[way][slot]};
        }
        // A family's parts (3 more for the landed tank mix).
        std::array<std::vector<std::vector<double>>, 6> shared;
        std::array<std::vector<std::array<int, 2>>, 6> sharedTouched;
        std::array<std::array<double, 2>, 6> sharedOutside{};
        // A family's releases as its time and height accounts see them:
        // group, whether the jet lands its share, weight, the last step
        // they are followed in and, by step, the spray lines whose limits
        // they have passed ({step, lines} from that step on).
        struct Member {
            int g = 0, jet = 0, last = -1;
            double w = 0;
            std::vector<std::array<int, 2>> rows;
        };
        std::vector<Member> members;
        size_t memberCount = 0;
        std::vector<uint8_t> memberChange;
        std::vector<int> memberAt;
        std::vector<double> memberSums;
    };

private:
    // A class computed ahead on a worker.
    struct Ahead;
    // The run's set-up, phase by phase (run_setup.cpp).
    // The drop classes and their bands of diameters.
    void setClasses(const Scenario& s, int capacity);
    // The spray lines across the wind, the downwind limit, the flux and
    // deposition planes, and each line's relative distances to them.
    void placeLines(const Scenario& s);
    // The air's properties and the tank mix: densities, evaporation, shape.
    void setMaterial(const Scenario& s);
    // A ground boom's flow: its nozzles' spacing, the stretch its sheets
    // span and their jet's momentum (none for an aircraft or a spreader).
    void setBoomFlow(const Scenario& s);
    // How high and wide the releases and the aircraft reach: what the air
    // is built up to and the grids span.
    struct Reach {
        double zMax = 0, yMax = 0, spreadMax = 0, span = 0, wingZ = 0;
    };
    Reach releaseReach(const Scenario& s) const;
    // The atmosphere and the canopy's layers; false with a reason where the
    // air cannot be built.
    bool buildAir(const Scenario& s, const Reach& reach, std::string& why);
    void buildWake(const Scenario& s, const Reach& reach);
    // The boom's curtain of air driven down by its sheets.
    void buildCurtain();
    // The deposit, distance, height and transport grids.
    void sizeGrids(const Reach& reach);
    void setTimeNodes(const Scenario& s);
    // The run-wide sums, all zero, in the grids' sizes.
    void clearSums();
    void buildFamilies();
    // The propellers' slipstreams, or the rotor's column, once the wake is
    // built (side: +1 when the wind blows towards the aircraft's right), for
    // the passes flown out and for those flown back.
    void buildSwirl(const Scenario& s, double side);
    // True when the engines mirror each other about the centreline (or one
    // sits on it, or a rotor's column is centred): the columns of the passes
    // flown back then turn the other way where those flown out turn, which
    // the estimate of the other way takes them to do.
    bool enginesMirror() const;
    // Pairs each release with the one lying nearest its mirror image
    // (partner_): the first with the last of those alike, and so on.
    void pairReleases();
    // The releases of a pass, laid out in the order of their place across
    // the wind (side: +1 when the wind blows towards the aircraft's right).
    std::vector<Release> placeReleases(const Scenario& s, double side) const;
    // The speed at which a ground nozzle's liquid sheet leaves it, m/s.
    double sheetSpeed(const Scenario& s) const;
    // Sets the two ways apart where the layout is not its own mirror image
    // (back: the releases of the passes flown back), and the release's
    // share by group over the ways.
    void setWays(const std::vector<Release>& back);
    void buildColumns(const Scenario& s, double side, phys::SwirlColumns& columns) const;
    // A work sized for this run: one of the run's own, else one that an
    // earlier run handed back (its memory already in use, so no fresh
    // pages to fault in), else a new one.
    std::unique_ptr<Work> takeWork();
    void sizeWork(Work& w) const;
    // Multi-level deposit grids of this run's sizes, kept as they are (all
    // zero between uses) where they already fit.
    void sizeLevels(std::vector<std::vector<double>>& levels) const;
    void sizeLevels(std::vector<std::vector<double>>& levels, std::vector<std::array<int, 2>>& touched) const;
    // Computes a class into w and cr without touching the run; false when
    // abandoned part way (w is then of no further use).
    bool computeInto(int index, Work& w, ClassResult& cr, const std::atomic<bool>* abandon) const;
    void addToRun(int index, Work& w, ClassResult&& cr);
    // A diameter (µm) standing for a band of diameters, with its share of
    // its class, its settling speed, and that speed over the speeds of the
    // band's largest and smallest drops: a drop of the band that settles
    // all the way lands between nearer and further times as far.
    struct Band {
        double d = 0, settling = 0, nearer = 1, further = 1, logWidth = 0;
        std::array<double, 3> weight{1.0, 1.0, 1.0};  // by nozzle-type slot
    };
    Band band(double d, double lo, double hi) const;
    // The share of class k's volume in a slot between diameters a < b
    // within its band.
    double bandShare(size_t k, size_t slot, double a, double b) const;
    // The diameters that follow a class: its own first, then count / 2
    // more on either side of it across its band.
    std::vector<Band> subBands(int classIndex, int count) const;
    // How finely a class's band is followed, from the path of its own: the
    // share of its deposits in ridges narrower than the band stretches
    // them, and the parts of the band they ask for.
    struct BandNeed {
        double share = 0, parts = 0;
    };
    BandNeed bandNeed(const Track& tr) const;
    // The diameters (counts, an odd number) that follow the band, one or
    // two blended, with their shares; where the share is short of narrow,
    // one.
    struct SampleCounts {
        int n = 0;
        std::array<int, 3> count{};
        std::array<double, 3> weight{};
    };
    static SampleCounts sampleCounts(const BandNeed& need);
    // The steps of computing a class (computeInto, class_compute.cpp).
    // The families that release any of class index, into families_.
    std::vector<size_t> activeFamilies(int index) const;
    // A family as its class lays it: its first release as flown with the
    // wind on the aircraft's left and as flown with it on the right (the
    // scenario's release both where the ways are not traced apart), and
    // the share laid as traced (traceWays).
    struct InHand {
        const Family& f;
        Release left, right;
        double exact = 0;
    };
    InHand inHand(const Family& f) const;
    // The class's share of a pass that the family releases, by group.
    void addReleased(int index, const InHand& h, ClassResult& cr) const;
    // The family's paths traced for a part of the class's band as its ways
    // ask (both ways, one standing for both, or one laid for both ways'
    // releases); returns the share laid as traced.
    double traceFamily(const Family& f, const Band& b, Track& left, Track& right, Track& mean,
                       BandNeed* need) const;
    // The active families' paths traced side by side on the workers.
    struct TracedAhead;
    void traceAhead(const std::vector<size_t>& active, const Band& whole, TracedAhead& ahead) const;
    // Lays the paths in hand (the two ways' mean, the traced ways, or both
    // at the blend's shares) for a part of the class's band at a share of
    // it: each for the family's releases (layReleases; traced: the release
    // the path in hand was traced from, weight: its laying's share), through
    // the shared parts where the family has several.
    void layPaths(Work& w, const InHand& h, int index, const Band& part, double share, ClassResult& cr) const;
    void layReleases(Work& w, const Family& f, const Release& traced, int index, const Band& part, double weight,
                     ClassResult& cr) const;
    // Hands the class's deposit grids down into its footprints: where the
    // two ways are laid apart, their sum, and half their difference apart.
    void handDown(Work& w, ClassResult& cr) const;
    // True where each family's path is traced both ways (the columns or
    // the wake tell where a release starts), not laid for both ways'
    // releases.
    bool waysTraced() const { return twoWays_ && !bothLaid_; }
    // The release flown the other way that goes with release i: its
    // partner's mirror image, the partner the release lying where i's
    // mirror image does (its own where the layout has none).
    Release otherWay(size_t i) const { return mirrored(releases_[partner_[i]]); }
    // The family of the scenario's release i (the one laid as it where
    // both ways' releases are laid), or nullptr.
    const Family* familyOf(size_t i) const;
    // The paths of release i flown both ways: the one with the wind on the
    // aircraft's left into left, the other into right where it is needed.
    // Returns the share laid as traced: 0 where left is made the two ways'
    // mean and stands for both, 1 where each is to be laid at half weight,
    // between them the mean (in mean) at the rest.
    // need: how finely the band is to be followed, from the way traced first.
    double traceWays(size_t i, const Family& f, const Band& band, Track& left, Track& right, Track& mean,
                     BandNeed* need = nullptr) const;
    // The share of a traced path's packet laid where the other way's
    // estimate parts from it by more than a little against its spread.
    double partedShare(const Track& tr) const;
    // Makes a traced path the two ways' mean.
    void makeMean(Track& tr) const;
    // back: as flown the other way (the slipstreams turning the other way
    // about the flight line); estimate: the other way's difference from
    // this path too (Step::otherY, otherZ), the other way released as other.
    void tracePath(const Release& r, const Family& f, const Band& band, Track& tr, bool back = false,
                   bool estimate = false, const Release& other = {}) const;
    // A packet followed step by step along its path (path_trace.cpp).
    struct Packet;
    // Where each time node falls among the path's steps, for a family's
    // releases to share.
    void placeTimeNodes(Track& tr, const Family& f) const;
    // Each canopy layer the cloud (reflected at the deposition plane) reaches:
    // layer(k, its share of the cloud, the rate its leaves take it up, 1/s).
    template <class Layer>
    void forCanopyLayers(double h, double sz, double d, double rhoD, double vs, Layer layer,
                         LayerEfficiency* kept = nullptr) const;
    // A step's deposit (laid evenly over [from, to], blurred by spread; the
    // path's own frame) as the class's band of diameters lays it.
    struct Laid {
        double from, to, spread;
    };
    Laid banded(const Track& tr, const Step& st, double from, double to, double spread) const;
    // Lays the traced path out for a release offset across the wind, of the
    // given weight and group; impact is the share the jet lands (0 when the
    // release lies outside the curtain where the jet meets the ground).
    void replay(Work& w, double offset, double weight, int group, double impact, ClassResult& cr) const;
    // Adds a step's canopy captures of the track in hand by layer (weighed by ws);
    // returns the tank mix and the active caught.
    std::pair<double, double> addCaptures(Work& w, const Step& st, double ws) const;
    // The same for a release of a family whose deposits are laid through
    // the shared parts: its time and height accounts differ from the
    // others' only by weight, the jet and the lines passed, so it notes
    // those (member) and accountShared adds them once for the family.
    void replayMember(Work& w, double offset, double weight, int group, double impact, ClassResult& cr,
                      Work::Member& member) const;
    void accountShared(Work& w) const;
    // A family's deposits laid once (layShared), then added for each release
    // shifted to its place (addShared): the same footprint, without laying
    // every release's deposits again, those after it has passed every line's
    // downwind limit too.
    void layShared(Work& w) const;
    void addShared(Work& w, int group, double offset, double weight, double impact) const;
    void clearShared(Work& w) const;
    // Lays a deposit spread evenly over [from, to] (either order) and
    // blurred by a normal spread s on the level that resolves it; what lands
    // beyond the grid's ends goes to outside when given, else to the finest
    // level's end bins.
    void splatInto(std::vector<std::vector<double>>& levels, std::vector<std::array<int, 2>>* touched,
                   std::array<double, 2>* outside, double mass, double from, double to, double s) const;
    void addTransport(Work& w, int group, int line, double mass, double height, double spread) const;
    void splat(Work& w, int g, double mass, double from, double to, double s) const;
    // Adds the two ways' deposit grids into the footprint's and leaves
    // half their difference in the first (the second cleared).
    void partWays(std::vector<std::vector<double>>& first, std::vector<std::array<int, 2>>& firstTouched,
                  std::vector<std::vector<double>>& second, std::vector<std::array<int, 2>>& secondTouched,
                  std::vector<std::vector<double>>& into, std::vector<std::array<int, 2>>& intoTouched) const;
    // Hands a deposit grid down to its finest level, trimmed: out from
    // first on. A signed grid (a difference) is handed down unlimited.
    void collapse(std::vector<std::vector<double>>& levels, std::vector<std::array<int, 2>>& touched, int& first,
                  std::vector<float>& out, bool isSigned = false) const;

    Scenario sc_;
    DropClasses classes_;
    std::vector<ClassResult> results_;
    size_t done_ = 0;
    Atmosphere atm_;
    phys::VortexWake wake_;
    Propulsion propulsion_;
    phys::SwirlColumns swirl_;
    phys::SwirlColumns swirlBack_;  // the passes flown back
    bool backMirrors_ = false;      // enginesMirror()
    std::vector<size_t> partner_;   // into releases_: whose mirror image flies the other way (otherWay)
    bool backFirst_ = false;        // the way out has the wind from the aircraft's right: laid second
    phys::PlaneJet jet_;
    std::vector<Family> families_;
    CanopyLayers canopy_;
    std::vector<double> canopyWind_;  // wind speed in each canopy layer
    std::vector<Release> releases_;
    // The releases whose deposits are laid, into which families_ index:
    // releases_, or where a family's path is shifted to each of its
    // releases (no wake or columns tell where a release starts) and the
    // layout is not its own mirror image, both ways' (bothLaid_): at their
    // mean places, then those with the wind on the aircraft's left, then
    // the others (Release::way, setWays).
    std::vector<Release> laid_;
    bool bothLaid_ = false;
    // True where the passes flown out and back differ: the propellers' or
    // rotor's columns turn the air, or the layout is not its own mirror
    // image (ClassResult::halfDifference then holds what parts them).
    bool twoWays_ = false;
    // The boom's stretch across the wind where its jet meets the ground,
    // by way + 1 (Release::way; the scenario's pass, or the mean places).
    std::array<double, 3> jetSpanFrom_{}, jetSpanTo_{};
    std::vector<double> fluxRel_, limitRel_;  // per line, relative distances (ascending)
    std::vector<double> bandEdges_;  // the classes' bands of diameters: class k spans edges k to k + 1, µm
    int levelCount_ = 1;
    // Classes computed ahead (by index) and works ready for reuse; both only
    // touched by the thread that calls computeClass.
    std::map<int, std::shared_ptr<Ahead>> ahead_;
    std::vector<std::unique_ptr<Work>> spare_;
    // Hands the run's spare works to the next runs.
    void recycleWork();
};

// Indexing, inlined where a class's path is laid out step by step.
inline double* PartialSum::mark(size_t from, size_t to) {
    // Mostly one block or two: set by hand, not through a call to memset.
    if (to > from)
        for (size_t b = from >> kShift, last = (to - 1) >> kShift;; ++b) {
            touched_[b] = 1;
            if (b == last) break;
        }
    return v_.data();
}

inline size_t RunModel::timeIndex(int g, int l, int account, int node) const {
    const size_t lines = lineY.size() + 1, nt = timeNodes.size();
    return ((static_cast<size_t>(g) * lines + static_cast<size_t>(l)) * kAccounts + static_cast<size_t>(account)) * nt +
           static_cast<size_t>(node);
}

inline size_t RunModel::distIndex(int g, int k, int bin) const {
    return (static_cast<size_t>(g) * 5 + static_cast<size_t>(k)) * static_cast<size_t>(distBins.n) +
           static_cast<size_t>(bin);
}

inline size_t RunModel::planeIndex(int g, int line, int spread) const {
    return (static_cast<size_t>(g) * lineY.size() + static_cast<size_t>(line)) * static_cast<size_t>(planeSpreads.n) +
           static_cast<size_t>(spread);
}

inline size_t RunModel::transportIndex(int g, int line, int bin) const {
    return (static_cast<size_t>(g) * lineY.size() + static_cast<size_t>(line)) * static_cast<size_t>(transportBins.n) +
           static_cast<size_t>(bin);
}

}  // namespace tq

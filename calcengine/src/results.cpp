#include "results.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "deposit_profile.h"
#include "deposition_assessment.h"
#include "monotone_cubic.h"
#include "parallel.h"
#include "precision.h"
#include "swath_statistics.h"

namespace tq {

Profile classFootprint(const RunModel& m, const ClassResult& cr, int g) {
    const auto& fp = cr.footprint[static_cast<size_t>(g)];
    return Profile(m.footprintBins, std::vector<double>(fp.begin(), fp.end()), cr.first[static_cast<size_t>(g)]);
}

namespace {

// Adds a class's grid, trimmed to start at bin `first`, into the whole
// grid's bins.
void addTrimmed(std::vector<double>& into, const std::vector<float>& part, int first) {
    for (size_t i = 0; i < part.size(); ++i) {
        const size_t k = static_cast<size_t>(first) + i;
        if (k < into.size()) into[k] += part[i];
    }
}

// The coefficient of variation of a block's deposits; huge where it has none.
double blockCov(const std::vector<double>& v) {
    double s = 0, s2 = 0;
    for (double x : v) {
        s += x;
        s2 += x * x;
    }
    const double n = double(v.size()), mean = s / n;
    if (!(mean > 0)) return 1e30;
    return std::sqrt(std::max(0.0, s2 / n - mean * mean)) / mean;
}

std::vector<double> uniformPoints(double a, double b, double step, int maxPoints) {
    std::vector<double> x;
    if (!(b > a)) {
        x.push_back(a);
        return x;
    }
    const double want = std::ceil((b - a) / step) + 1.0;
    const int n = want < maxPoints ? std::max(2, static_cast<int>(want)) : maxPoints;
    for (int i = 0; i < n; ++i) x.push_back(a + (b - a) * i / (n - 1));
    return x;
}

float fin(double v) { return sevenDigits(v); }

Curve makeCurve(const std::vector<double>& x, const std::vector<double>& y) {
    Curve c;
    const size_t n = std::min({x.size(), y.size(), static_cast<size_t>(kMaxCurvePoints)});
    for (size_t i = 0; i < n; ++i) {
        c.x.push_back(fin(x[i]));
        c.y.push_back(fin(y[i]));
    }
    return c;
}

Curve normalisedDsd(const std::vector<double>& diam, const std::vector<double>& amount) {
    const double total = std::accumulate(amount.begin(), amount.end(), 0.0);
    if (!(total > 0)) return {};
    std::vector<double> y(amount.size());
    for (size_t i = 0; i < amount.size(); ++i) y[i] = amount[i] / total;
    return makeCurve(diam, y);
}

class Assembler {
public:
    explicit Assembler(const RunModel& m) : m_(m), lines_(static_cast<int>(m.lineY.size())) {
        const Scenario& s = m.scenario();
        reps_.assign(static_cast<size_t>(lines_), 1);
        for (int l = 0; l < lines_; ++l) reps_[static_cast<size_t>(l)] = std::max(0, s.reps[static_cast<size_t>(l)]);
        halfBoom_ = s.halfBoom == 1 && !s.dry();
        for (int g = 0; g < kGroups; ++g) {
            std::vector<double> mass(static_cast<size_t>(m.footprintBins.n), 0.0);
            for (const ClassResult& cr : m.classResults())
                if (cr.done) addTrimmed(mass, cr.footprint[static_cast<size_t>(g)], cr.first[static_cast<size_t>(g)]);
            total_[static_cast<size_t>(g)] = Profile(m.footprintBins, std::move(mass));
        }
        // Half the one way's pass less the other's, by group and of both.
        std::array<std::vector<double>, kGroups> half;
        for (const ClassResult& cr : m.classResults()) {
            if (!cr.done) continue;
            for (size_t g = 0; g < kGroups; ++g) {
                const auto& d = cr.halfDifference[g];
                if (d.empty()) continue;
                if (halfDifference_.empty()) {
                    halfDifference_.assign(static_cast<size_t>(m.footprintBins.n), 0.0);
                    half.fill(halfDifference_);
                }
                addTrimmed(halfDifference_, d, cr.halfDifferenceFirst[g]);
                addTrimmed(half[g], d, cr.halfDifferenceFirst[g]);
            }
        }
        if (alternates())
            for (size_t g = 0; g < kGroups; ++g) half_[g] = Profile(m.footprintBins, std::move(half[g]));
        lineY_ = m.lineY;
    }

    // True where the two ways differ: the block's passes alternate them.
    bool alternates() const { return !halfDifference_.empty(); }
    double weight(int l, int g) const { return lineWeight(m_.scenario(), reps_, l, g); }
    double totalWeight() const {
        double w = 0;
        for (int l = 0; l < lines_; ++l)
            for (int g = 0; g < kGroups; ++g) w += weight(l, g) * m_.groupShare[static_cast<size_t>(g)];
        return w;
    }
    // Deposition (fraction of applied) at edge coordinate x from the lines
    // with weights wfun(l, g), using the given per-group profiles.
    template <class W>
    double deposit(const std::array<Profile, kGroups>& p, double x, W wfun) const {
        double sum = 0;
        for (int l = 0; l < lines_; ++l)
            for (int g = 0; g < kGroups; ++g) {
                const double w = wfun(l, g);
                if (w != 0) sum += w * p[static_cast<size_t>(g)].density(x - lineY_[static_cast<size_t>(l)]);
            }
        return m_.swath * sum;
    }
    double deposition(double x) const {
        return deposit(total_, x, [this](int l, int g) { return weight(l, g); });
    }
    // The same as the block is flown: where the two ways differ, each
    // line's passes lay the first way's pattern or the other's in turn
    // (ways: lineWays of the repetitions), not their mean.
    double flown(double x, const std::vector<double>& ways) const {
        const double mean = deposition(x);
        if (!alternates()) return mean;
        return mean + deposit(half_, x, [&](int l, int g) { return weight(l, g) * ways[static_cast<size_t>(l)]; });
    }

    void optimiseReps() {
        // Choose each line's repetitions (1 to 3) to make the deposition over
        // the spray block as even as possible (least coefficient of
        // variation), the block as it is flown.
        const double a = -lines_ * m_.swath, b = 0.0;
        const std::vector<double> xs = uniformPoints(a, b, m_.footprintBins.h, 600);
        auto units = [&](const std::array<Profile, kGroups>& p) {
            std::vector<std::vector<double>> unit(static_cast<size_t>(lines_));
            for (int l = 0; l < lines_; ++l) {
                auto& u = unit[static_cast<size_t>(l)];
                u.resize(xs.size());
                for (size_t i = 0; i < xs.size(); ++i) {
                    double sum = 0;
                    for (int g = 0; g < kGroups; ++g) {
                        const double w = (halfBoom_ && l == 0 && g == 1) ? 0.0 : 1.0;
                        sum += w * p[static_cast<size_t>(g)].density(xs[i] - lineY_[static_cast<size_t>(l)]);
                    }
                    u[i] = m_.swath * sum;
                }
            }
            return unit;
        };
        const std::vector<std::vector<double>> unit = units(total_);
        for (auto& r : reps_) r = std::clamp(r, 1, 3);
        // Greedy sweeps: each line in turn takes the repetitions that lower
        // the block's COV, until a sweep changes none. covWith(l, r) is the
        // COV with line l at r repetitions (l < 0: as they stand); take(l, r)
        // keeps line l's new choice before it is stored.
        auto sweeps = [&](auto covWith, auto take) {
            double best = covWith(-1, 0);
            for (int sweep = 0; sweep < 20; ++sweep) {
                bool improved = false;
                for (int l = 0; l < lines_; ++l) {
                    const int current = reps_[static_cast<size_t>(l)];
                    int choice = current;
                    for (int r = 1; r <= 3; ++r) {
                        if (r == current) continue;
                        const double c = covWith(l, r);
                        if (c < best - 1e-9) {
                            best = c;
                            choice = r;
                        }
                    }
                    if (choice != current) {
                        take(l, choice);
                        reps_[static_cast<size_t>(l)] = choice;
                        improved = true;
                    }
                }
                if (!improved) break;
            }
        };
        if (alternates()) {
            // The ways of the lines after a line change with its
            // repetitions: each trial lays the whole block again.
            const std::vector<std::vector<double>> unitHalf = units(half_);
            auto flownBlock = [&](const std::vector<int>& reps) {
                std::vector<double> v(xs.size(), 0.0);
                const std::vector<double> ways = lineWays(reps);
                for (int l = 0; l < lines_; ++l) {
                    const double r = reps[static_cast<size_t>(l)], w = r * ways[static_cast<size_t>(l)];
                    for (size_t i = 0; i < xs.size(); ++i)
                        v[i] += r * unit[static_cast<size_t>(l)][i] + w * unitHalf[static_cast<size_t>(l)][i];
                }
                return v;
            };
            sweeps(
                [&](int l, int r) {
                    std::vector<int> trial = reps_;
                    if (l >= 0) trial[static_cast<size_t>(l)] = r;
                    return blockCov(flownBlock(trial));
                },
                [](int, int) {});
            return;
        }
        // Mirrored ways: a line's repetitions add its unit deposit.
        std::vector<double> dep(xs.size(), 0.0);
        for (int l = 0; l < lines_; ++l)
            for (size_t i = 0; i < xs.size(); ++i) dep[i] += reps_[static_cast<size_t>(l)] * unit[static_cast<size_t>(l)][i];
        auto with = [&](int l, int r) {
            std::vector<double> trial(dep);
            if (l >= 0)
                for (size_t i = 0; i < xs.size(); ++i)
                    trial[i] += (r - reps_[static_cast<size_t>(l)]) * unit[static_cast<size_t>(l)][i];
            return trial;
        };
        sweeps([&](int l, int r) { return blockCov(with(l, r)); }, [&](int l, int r) { dep = with(l, r); });
    }

    // Moves the lines upwind so that the deposition at the edge is the given
    // fraction of the application rate; false when no shift within one swath
    // downwind to two upwind reaches it.
    bool solveDisplacement(double target, double& shift) {
        const std::vector<double> base = lineY_;
        auto edge = [&](double s) {
            for (int l = 0; l < lines_; ++l) lineY_[static_cast<size_t>(l)] = base[static_cast<size_t>(l)] - s;
            return deposition(0.0) - target;
        };
        const double lo = -m_.swath, hi = 2.0 * m_.swath;
        const int n = 300;
        double bestS = 0, bestDist = 1e30;
        bool found = false;
        double prevS = lo, prevV = edge(lo);
        for (int i = 1; i <= n; ++i) {
            const double s = lo + (hi - lo) * i / n;
            const double v = edge(s);
            if ((prevV <= 0 && v >= 0) || (prevV >= 0 && v <= 0)) {
                double a = prevS, b = s, fa = prevV;
                for (int k = 0; k < 50; ++k) {
                    const double c = 0.5 * (a + b), fc = edge(c);
                    if ((fa <= 0 && fc <= 0) || (fa >= 0 && fc >= 0)) {
                        a = c;
                        fa = fc;
                    } else {
                        b = c;
                    }
                }
                const double root = 0.5 * (a + b);
                if (std::fabs(root) < bestDist) {
                    bestDist = std::fabs(root);
                    bestS = root;
                }
                found = true;
            }
            prevS = s;
            prevV = v;
        }
        shift = found ? bestS : 0.0;
        for (int l = 0; l < lines_; ++l) lineY_[static_cast<size_t>(l)] = base[static_cast<size_t>(l)] - shift;
        return found;
    }

    const RunModel& m_;
    int lines_;
    std::vector<int> reps_;
    bool halfBoom_ = false;
    std::array<Profile, kGroups> total_;
    std::vector<double> halfDifference_;  // empty where the two ways are one
    std::array<Profile, kGroups> half_;  // halfDifference_ by group, where it is not empty
    std::vector<double> lineY_;
};

}  // namespace

double lineWeight(const Scenario& s, const std::vector<int>& reps, int line, int group) {
    if (line < 0 || line >= static_cast<int>(reps.size())) return 0.0;
    if (s.halfBoom == 1 && !s.dry() && line == 0 && group == 1) return 0.0;
    return reps[static_cast<size_t>(line)];
}

std::vector<double> lineWays(const std::vector<int>& reps) {
    std::vector<double> ways(reps.size());
    bool evenBefore = true;
    for (size_t l = 0; l < reps.size(); ++l) {
        const int own = reps[l], out = (own + (evenBefore ? 1 : 0)) / 2;
        ways[l] = own > 0 ? double(out - (own - out)) / own : 1.0;
        evenBefore = evenBefore == (own % 2 == 0);
    }
    return ways;
}

namespace {

// Every point of the curves read along the ground is worked out on its own,
// so the points are shared among the workers, in blocks of this many.
constexpr size_t kBlock = 64;

// The deposition downwind of the edge (0, 7: the stream's curves take the
// same points) and the deposit of the edge line alone (8, the stream's
// auxiliary curve), at the points xs; returns the deposition.
std::vector<double> downwindCurves(const Assembler& a, const std::vector<double>& xs, RunResults& res) {
    std::vector<double> dep(xs.size()), single(xs.size());
    parallel::forEachIn(xs.size(), kBlock, [&](size_t i) {
        dep[i] = a.deposition(xs[i]);
        single[i] = a.deposit(a.total_, xs[i], [&a](int l, int g) {
            return l == 0 ? ((a.halfBoom_ && g == 1) ? 0.0 : 1.0) : 0.0;
        });
    });
    res.curves[0] = makeCurve(xs, dep);
    res.curves[7] = res.curves[0];
    res.curves[8] = makeCurve(xs, single);
    return dep;
}

// 1: the mean deposition over a 63.6 m wide pond whose near edge is at x.
void pondCurve(const std::vector<double>& xs, const std::vector<double>& dep, double maxDist, RunResults& res) {
    const double width = 63.6;
    const assess::PiecewiseCurve curve(xs, dep);
    std::vector<double> px, py;
    for (size_t i = 0; i < xs.size() && xs[i] + width <= maxDist + 1e-9; ++i) {
        px.push_back(xs[i]);
        py.push_back(curve.average(xs[i], width));
    }
    res.curves[1] = makeCurve(px, py);
}

// 10: the deposition across the spray block as it is flown; 26: the area
// of the block at or above each deposition level; 28: the nominal
// application layout.
void blockCurves(const Assembler& a, RunResults& res) {
    const RunModel& m = a.m_;
    const int lines = a.lines_;
    const double sw = m.swath;
    const auto& Y = a.lineY_;
    const std::vector<double> bx = uniformPoints(-lines * sw, 0.0, m.footprintBins.h, 2000);
    std::vector<double> by(bx.size());
    const std::vector<double> ways = lineWays(a.reps_);
    parallel::forEachIn(bx.size(), kBlock, [&](size_t i) { by[i] = a.flown(bx[i], ways); });
    double top = 0;
    for (double v : by) top = std::max(top, v);
    res.curves[10] = makeCurve(bx, by);
    std::vector<double> lx, ly;
    for (int k = 0; k <= 100; ++k) {
        const double level = top * k / 100.0;
        const double covered = std::count_if(by.begin(), by.end(), [level](double v) { return v >= level; });
        lx.push_back(level);
        ly.push_back(100.0 * covered / double(by.size()));
    }
    res.curves[26] = makeCurve(lx, ly);

    std::vector<double> edges;
    for (int l = 0; l < lines; ++l) {
        const double yl = Y[static_cast<size_t>(l)];
        edges.push_back(yl - 0.5 * sw);
        edges.push_back((a.halfBoom_ && l == 0) ? yl : yl + 0.5 * sw);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    auto nominal = [&](double x) {
        double v = 0;
        for (int l = 0; l < lines; ++l) {
            const double yl = Y[static_cast<size_t>(l)];
            const double hi = (a.halfBoom_ && l == 0) ? yl : yl + 0.5 * sw;
            if (x >= yl - 0.5 * sw && x < hi) v += a.reps_[static_cast<size_t>(l)];
        }
        return v;
    };
    std::vector<double> ax, ay;
    for (double e : edges) {
        ax.push_back(e);
        ay.push_back(nominal(e - 1e-9 * std::max(1.0, std::fabs(e))));
        ax.push_back(e);
        ay.push_back(nominal(e));
    }
    res.curves[28] = makeCurve(ax, ay);
}

// 2, 3: the transport aloft and the one-hour concentration at the flux
// plane.
void transportCurves(const Assembler& a, RunResults& res) {
    const RunModel& m = a.m_;
    const double sw = m.swath;
    const StretchedBins& hb = m.transportBins;
    std::vector<double> tz(static_cast<size_t>(hb.n), 0.0);
    int topBin = hb.index(m.releases().empty() ? 0.0 : m.releases().front().z);
    for (const Release& r : m.releases()) topBin = std::max(topBin, hb.index(r.z));
    std::vector<double> onPlane(static_cast<size_t>(m.planeSpreads.n), 0.0);
    for (int l = 0; l < a.lines_; ++l)
        for (int g = 0; g < kGroups; ++g) {
            const double w = a.weight(l, g);
            if (w == 0) continue;
            const std::vector<double> p = m.transportProfile(g, l);
            for (int b = 0; b < hb.n; ++b) tz[static_cast<size_t>(b)] += sw * w * p[static_cast<size_t>(b)];
            for (int k = 0; k < m.planeSpreads.n; ++k)
                onPlane[static_cast<size_t>(k)] += sw * w * m.planeClouds[m.planeIndex(g, l, k)];
        }
    m.addPlaneClouds(onPlane, tz);
    // Up to where the cloud has thinned to a ten-thousandth of the
    // profile's peak: the far tails of the most spread clouds (a few
    // thousandths of a per cent of the transport at a distant plane, up
    // to 0.04 % at the field's edge) stay off the curve rather than
    // stretch it over hundreds of metres.
    const double peak = *std::max_element(tz.begin(), tz.end());
    const double thin = std::max(1e-12, 1e-4 * peak);
    for (int b = 0; b < hb.n; ++b)
        if (tz[static_cast<size_t>(b)] > thin) topBin = std::max(topBin, b);
    const int lowBin = hb.index(m.depositionPlane);
    std::vector<double> hx, ty, cy;
    for (int b = lowBin; b <= std::min(hb.n - 1, topBin + 1); ++b) {
        const double z = hb.centre(b);
        hx.push_back(z);
        ty.push_back(tz[static_cast<size_t>(b)]);
        const double u = std::max(0.1, m.atmosphere().at(z).u * m.crossFactor);
        cy.push_back(tz[static_cast<size_t>(b)] * m.activePerArea / (u * 3600.0) * 1e9);
    }
    res.curves[2] = makeCurve(hx, ty);
    res.curves[3] = makeCurve(hx, cy);
}

// The block's COV and mean deposit at the swath width.
struct AtSwath {
    double cov = 0, mean = 0;
};

// 4, 5: one pass overlapped at a range of lane separations, folded exactly,
// so that the curves are as smooth as the pattern. Where the two ways
// differ (the passes flown out and back, ClassResult::halfDifference) the
// block is flown back and forth: its passes alternate them, and this is
// where the two ways are folded into the COV.
AtSwath swathCurves(const Assembler& a, RunResults& res) {
    const RunModel& m = a.m_;
    const double sw = m.swath;
    AtSwath at;
    std::vector<double> fp(static_cast<size_t>(m.footprintBins.n), 0.0);
    for (int g = 0; g < kGroups; ++g)
        for (size_t i = 0; i < fp.size(); ++i) fp[i] += a.total_[static_cast<size_t>(g)].mass()[i];
    // The grid's end bins hold what landed beyond it, spread thinly far
    // out: it adds to every lane alike.
    double beyond = 0;
    std::vector<double> half = a.halfDifference_;
    if (fp.size() > 2) {
        beyond = fp.front() + fp.back();
        fp.front() = fp.back() = 0.0;
        if (!half.empty()) half.front() = half.back() = 0.0;
    }
    const swath::PassOverlap pass(fp, m.footprintBins.h, beyond, 10.0 * sw, half);
    std::vector<double> wx, cv, md;
    if (pass.total() > 0) {
        constexpr size_t widths = 120;
        // The run's own swath in place of the width nearest it: a boom's
        // COV dips sharply there, and the statistics read it off.
        const size_t own = static_cast<size_t>(std::lround(0.9 / 2.9 * (widths - 1)));
        for (size_t i = 0; i < widths; ++i) {
            wx.push_back(i == own ? sw : sw * (0.1 + 2.9 * static_cast<double>(i) / (widths - 1)));
            cv.push_back(pass.cov(wx.back()));
            // A pass lays its deposit over one lane.
            md.push_back(sw * pass.total() / wx.back());
        }
        at.cov = pass.cov(sw);
        at.mean = pass.total();
    }
    res.curves[4] = makeCurve(wx, cv);
    res.curves[5] = makeCurve(wx, md);
    return at;
}

// The accounts by downwind distance of the block's lines' packets, summed
// over the lines: what lies on the ground, in the canopy or in vapour
// short of a place, and what is still aloft there.
class DistanceAccounts {
public:
    DistanceAccounts(const Assembler& a, double wtot) : a_(a), wtot_(wtot) {
        const RunModel& m = a.m_;
        const Bins& db = m.distBins;
        for (int g = 0; g < kGroups; ++g)
            for (int k = 0; k < 5; ++k) {
                auto& c = cum_[g][k];
                c.assign(static_cast<size_t>(db.n) + 1, 0.0);
                for (int i = 0; i < db.n; ++i)
                    c[static_cast<size_t>(i) + 1] = c[static_cast<size_t>(i)] + m.distance[m.distIndex(g, k, i)];
            }
    }
    // Account k (RunModel::distance's) short of edge coordinate x, a
    // fraction of the active released.
    double below(int k, double x) const {
        const Bins& db = a_.m_.distBins;
        double sum = 0;
        for (int l = 0; l < a_.lines_; ++l)
            for (int g = 0; g < kGroups; ++g) {
                const double w = a_.weight(l, g);
                if (w == 0) continue;
                const double f = (x - a_.lineY_[static_cast<size_t>(l)] - db.x0) / db.h;
                const auto& c = cum_[g][k];
                double v;
                if (!(f > 0)) v = 0;
                else if (f >= db.n) v = c.back();
                else {
                    const size_t i = static_cast<size_t>(f);
                    v = c[i] + (f - double(i)) * (c[i + 1] - c[i]);
                }
                sum += w * v;
            }
        return sum / wtot_;
    }
    // Active still aloft as the clouds pass x: neither on the ground before
    // x, where the deposits land (the footprints that the deposition curves
    // and the summary read), nor caught by the canopy before it. At the
    // downwind limit it is the summary's airborne drift.
    double aloft(double x) const {
        double ground = 0;
        for (int l = 0; l < a_.lines_; ++l)
            for (int g = 0; g < kGroups; ++g) {
                const double w = a_.weight(l, g);
                if (w != 0)
                    ground += w * a_.total_[static_cast<size_t>(g)].massBelow(x - a_.lineY_[static_cast<size_t>(l)]);
            }
        return std::max(0.0, 1.0 - ground / wtot_ - below(4, x));
    }

private:
    const Assembler& a_;
    double wtot_;
    std::vector<double> cum_[kGroups][5];
};

// 22-25: the accountancy by downwind distance (aloft, vapour, canopy,
// ground) across the block and beyond; 6: the active aloft downwind.
void distanceCurves(const Assembler& a, const DistanceAccounts& accounts, RunResults& res) {
    const RunModel& m = a.m_;
    const double step = m.distBins.h;
    const std::vector<double> dx = uniformPoints(-a.lines_ * m.swath - m.swath, m.maxDist, step, 2000);
    std::vector<double> gr(dx.size()), ca(dx.size()), va(dx.size()), al(dx.size());
    parallel::forEachIn(dx.size(), kBlock, [&](size_t i) {
        gr[i] = accounts.below(0, dx[i]);
        ca[i] = accounts.below(1, dx[i]);
        va[i] = accounts.below(2, dx[i]);
        al[i] = std::max(0.0, 1.0 - gr[i] - ca[i] - va[i]);
    });
    res.curves[22] = makeCurve(dx, al);
    res.curves[23] = makeCurve(dx, va);
    res.curves[24] = makeCurve(dx, ca);
    res.curves[25] = makeCurve(dx, gr);
    const std::vector<double> fx = uniformPoints(0.0, m.maxDist, step, 2000);
    std::vector<double> fa(fx.size());
    parallel::forEachIn(fx.size(), kBlock, [&](size_t i) { fa[i] = accounts.aloft(fx[i]); });
    res.curves[6] = makeCurve(fx, fa);
}

// 12-15: the accountancy by time (aloft, vapour, canopy, ground); returns
// the share evaporated at the end.
double timeCurves(const Assembler& a, double wtot, RunResults& res) {
    const RunModel& m = a.m_;
    const int lines = a.lines_;
    const int nt = static_cast<int>(m.timeNodes.size());
    std::vector<double> wrem(static_cast<size_t>(kGroups) * (lines + 1), 0.0);
    for (int g = 0; g < kGroups; ++g)
        for (int L = lines - 1; L >= 0; --L)
            wrem[static_cast<size_t>(g * (lines + 1) + L)] =
                wrem[static_cast<size_t>(g * (lines + 1) + L + 1)] + a.weight(L, g);
    std::array<std::vector<double>, kAccounts> acc;
    for (auto& v : acc) v.assign(static_cast<size_t>(nt), 0.0);
    for (int g = 0; g < kGroups; ++g)
        for (int L = 0; L <= lines; ++L)
            for (int k = 0; k < kAccounts; ++k) {
                const double wr = wrem[static_cast<size_t>(g * (lines + 1) + L)];
                const double wf = L < lines ? a.weight(L, g) : 0.0;
                double tail = 0, frozen = 0;
                for (int j = 0; j < nt; ++j) {
                    tail += m.timeTail[m.timeIndex(g, L, k, j)];
                    frozen += m.timeFrozen[m.timeIndex(g, L, k, j)];
                    acc[static_cast<size_t>(k)][static_cast<size_t>(j)] +=
                        wr * (m.timeOpen[m.timeIndex(g, L, k, j)] + tail) + wf * frozen;
                }
            }
    for (auto& v : acc)
        for (double& x : v) x /= wtot;
    int last = 1;
    for (int j = 1; j < nt; ++j)
        for (int k = 0; k < kAccounts; ++k)
            if (std::fabs(acc[static_cast<size_t>(k)][static_cast<size_t>(j)] -
                          acc[static_cast<size_t>(k)][static_cast<size_t>(nt - 1)]) > 1e-7)
                last = std::max(last, j + 1);
    last = std::min(last, nt - 1);
    std::vector<double> tx(m.timeNodes.begin(), m.timeNodes.begin() + last + 1);
    for (int k = 0; k < kAccounts; ++k) acc[static_cast<size_t>(k)].resize(tx.size());
    res.curves[12] = makeCurve(tx, acc[Aloft]);
    res.curves[13] = makeCurve(tx, acc[Vapour]);
    res.curves[14] = makeCurve(tx, acc[Canopy]);
    res.curves[15] = makeCurve(tx, acc[Ground]);
    return acc[Vapour].back();
}

// 16-18: the accountancy by height (aloft, vapour, canopy), 11: the canopy
// penetration. The canopy's captures are kept by its layers and read
// between their edges by a monotone cubic through the amounts caught below
// each edge, so the curves run smoothly through the canopy and keep every
// layer's mass.
void heightCurves(const RunModel& m, RunResults& res) {
    const Bins& hb = m.heightBins;
    const CanopyLayers& layers = m.canopyLayers();
    const size_t nl = layers.area.size();
    auto caughtBelow = [&](size_t row) {
        std::vector<double> z{layers.bottom.empty() ? 0.0 : layers.bottom.front()}, below{0.0};
        for (size_t k = 0; k < nl; ++k) {
            z.push_back(layers.top[k]);
            below.push_back(below.back() + m.canopyCapture[row * nl + k]);
        }
        return MonotoneCumulative(std::move(z), std::move(below));
    };
    const MonotoneCumulative mixBelow = caughtBelow(0), activeBelow = caughtBelow(1);
    const double mixCaught = mixBelow(1e300), activeCaught = activeBelow(1e300);
    const double per = m.groupShare[0] + m.groupShare[1];
    int top = hb.index(m.depositionPlane);
    for (const Release& r : m.releases()) top = std::max(top, hb.index(r.z));
    for (int b = 0; b < hb.n; ++b)
        for (int k = 0; k < 2; ++k)
            if (m.height[static_cast<size_t>(k * hb.n + b)] > 0) top = std::max(top, b);
    if (mixCaught > 0) top = std::max(top, hb.index(layers.top.back()));
    const int low = hb.index(m.depositionPlane);
    std::vector<double> hx, al, va, ca;
    double g = 0, v = 0;
    for (int b = hb.n - 1; b > top; --b) {
        g += m.height[static_cast<size_t>(b)];
        v += m.height[static_cast<size_t>(hb.n + b)];
    }
    for (int b = top; b >= low; --b) {
        g += m.height[static_cast<size_t>(b)];
        v += m.height[static_cast<size_t>(hb.n + b)];
        const double z = hb.x0 + b * hb.h;
        const double c = mixCaught - mixBelow(z);
        hx.push_back(z);
        ca.push_back(c / per);
        va.push_back(v / per);
        al.push_back(std::max(0.0, 1.0 - (g + c + v) / per));
    }
    std::reverse(hx.begin(), hx.end());
    std::reverse(al.begin(), al.end());
    std::reverse(va.begin(), va.end());
    std::reverse(ca.begin(), ca.end());
    res.curves[16] = makeCurve(hx, al);
    res.curves[17] = makeCurve(hx, va);
    res.curves[18] = makeCurve(hx, ca);

    const double hc = m.atmosphere().hc;
    if (!(hc > 0)) return;
    double capturedTotal = 0, groundTotal = 0;
    for (const ClassResult& cr : m.classResults())
        for (int gg = 0; gg < kGroups; ++gg) {
            capturedTotal += cr.canopy[static_cast<size_t>(gg)];
            for (float f : cr.footprint[static_cast<size_t>(gg)]) groundTotal += f;
        }
    const double entering = capturedTotal + groundTotal;
    auto remaining = [&](double z) {
        return entering > 0 ? std::max(0.0, 1.0 - (activeCaught - activeBelow(z)) / entering) : 1.0;
    };
    std::vector<double> cx{hc}, cyv{remaining(hc)};
    for (int b = hb.index(hc - 1e-9); b >= low; --b) {
        const double z = std::max(hb.x0 + b * hb.h, m.depositionPlane);
        cx.push_back(z);
        cyv.push_back(remaining(z));
    }
    std::reverse(cx.begin(), cx.end());
    std::reverse(cyv.begin(), cyv.end());
    res.curves[11] = makeCurve(cx, cyv);
}

// 19, 20, 21, 27, 30: the drop size distributions by initial class
// diameter (in the block, downwind, aloft at the flux plane, in the
// canopy, at the flux plane's point on the ground), and 29: the number
// deposition downwind at the points xs.
void dropSizeCurves(const Assembler& a, const std::vector<double>& xs, RunResults& res) {
    const RunModel& m = a.m_;
    const int lines = a.lines_;
    const auto& Y = a.lineY_;
    auto W = [&a](int l, int g) { return a.weight(l, g); };
    std::vector<double> diam, block, down, aloft, canopy, point;
    std::vector<double> numberMass(static_cast<size_t>(m.footprintBins.n) * kGroups, 0.0);
    const double tankPerArea = m.scenario().dry() ? m.scenario().sprayVolumeRate / 1e4
                                                  : m.scenario().ratePerHectare() / 1e4 * m.rhoMix / 1000.0;
    for (const ClassResult& cr : m.classResults()) {
        if (!cr.done) continue;
        diam.push_back(cr.diameter);
        const double dm = cr.diameter * 1e-6;
        const double dropMass = m.rhoMix * phys::Pi / 6.0 * dm * dm * dm;
        double bl = 0, dw = 0, al = 0, pt = 0, ca = 0;
        for (int g = 0; g < kGroups; ++g) {
            const Profile p = classFootprint(m, cr, g);
            for (int l = 0; l < lines; ++l) {
                const double w = W(l, g);
                if (w == 0) continue;
                const double yl = Y[static_cast<size_t>(l)];
                const double inBlock = p.massBelow(-yl);
                bl += w * inBlock;
                dw += w * (p.massBelow(m.maxDist - yl) - inBlock);
                al += w * cr.aloftAtFlux[static_cast<size_t>(l)][static_cast<size_t>(g)];
                pt += w * p.density(m.fluxPlane - yl);
            }
            ca += cr.canopy[static_cast<size_t>(g)];
            const auto& fp = cr.footprint[static_cast<size_t>(g)];
            for (size_t i = 0; i < fp.size(); ++i) {
                const size_t k = static_cast<size_t>(cr.first[static_cast<size_t>(g)]) + i;
                if (k < static_cast<size_t>(m.footprintBins.n))
                    numberMass[static_cast<size_t>(g) * static_cast<size_t>(m.footprintBins.n) + k] += fp[i] / dropMass;
            }
        }
        block.push_back(bl);
        down.push_back(dw);
        aloft.push_back(al);
        canopy.push_back(ca);
        point.push_back(pt);
    }
    res.curves[19] = normalisedDsd(diam, block);
    res.curves[20] = normalisedDsd(diam, down);
    res.curves[21] = normalisedDsd(diam, aloft);
    res.curves[27] = normalisedDsd(diam, canopy);
    res.curves[30] = normalisedDsd(diam, point);

    std::array<Profile, kGroups> number;
    const long bins = m.footprintBins.n;
    for (int g = 0; g < kGroups; ++g)
        number[static_cast<size_t>(g)] = Profile(
            m.footprintBins,
            std::vector<double>(numberMass.begin() + static_cast<long>(g) * bins, numberMass.begin() + (g + 1) * bins));
    std::vector<double> ny(xs.size());
    // drops per m² of a deposit in fractions of applied, per cm²
    parallel::forEachIn(xs.size(), kBlock, [&](size_t i) { ny[i] = a.deposit(number, xs[i], W) * tankPerArea / 1e4; });
    res.curves[29] = makeCurve(xs, ny);
}

// What the time limit left aloft short of the downwind limit, and what the
// step limit left there.
void leftAloft(const Assembler& a, double wtot, RunResults& res) {
    for (const ClassResult& cr : a.m_.classResults()) {
        if (!cr.done) continue;
        for (int l = 0; l < a.lines_; ++l)
            for (int g = 0; g < kGroups; ++g) {
                const double w = a.weight(l, g);
                res.aloftAtTimeLimit += w * cr.aloftAtTimeLimit[static_cast<size_t>(l)][static_cast<size_t>(g)] / wtot;
                res.leftShort += w * cr.stopped[static_cast<size_t>(l)][static_cast<size_t>(g)].mass / wtot;
            }
    }
}

// The summary's figures, percent of the active released.
void summarise(const Assembler& a, double wtot, const DistanceAccounts& accounts, const AtSwath& atSwath,
               double finalVapour, RunResults& res) {
    const RunModel& m = a.m_;
    double inBlock = 0, downwind = 0, canopyActive = 0;
    for (int l = 0; l < a.lines_; ++l)
        for (int g = 0; g < kGroups; ++g) {
            const double w = a.weight(l, g);
            const double yl = a.lineY_[static_cast<size_t>(l)];
            const double b = a.total_[static_cast<size_t>(g)].massBelow(-yl);
            inBlock += w * b;
            downwind += w * (a.total_[static_cast<size_t>(g)].massBelow(m.maxDist - yl) - b);
        }
    canopyActive = accounts.below(4, m.maxDist) * wtot;
    Summary& sm = res.summary;
    sm.appEff = fin(100.0 * inBlock / wtot);
    sm.downwindDep = fin(100.0 * downwind / wtot);
    sm.canDep = fin(100.0 * canopyActive / wtot);
    sm.airborneDrift = fin(100.0 * accounts.aloft(m.maxDist));
    sm.evapFrac = res.displacementFailed ? -1.0f : fin(100.0 * finalVapour);
    sm.cov = fin(atSwath.cov);
    sm.meanDep = fin(atSwath.mean);
    sm.rangeFlag = m.complete() ? 0.0f : -1.0f;
}

}  // namespace

RunResults assembleResults(const RunModel& m) {
    RunResults res;
    const Scenario& s = m.scenario();
    // The block: its lines' repetitions and place.
    Assembler a(m);
    if (s.optimizeReps == 1) a.optimiseReps();
    if (s.swathDispType == 1) res.displacementFailed = !a.solveDisplacement(s.swathDisp, res.displacementShift);
    res.sprayLines = a.lines_;
    res.reps = a.reps_;
    const double wtot = a.totalWeight();
    if (!(wtot > 0) || m.classesDone() == 0) return res;

    // The curves, family by family.
    const std::vector<double> xs = uniformPoints(0.0, m.maxDist, m.footprintBins.h, kMaxCurvePoints);
    const std::vector<double> dep = downwindCurves(a, xs, res);
    pondCurve(xs, dep, m.maxDist, res);
    blockCurves(a, res);
    transportCurves(a, res);
    const AtSwath atSwath = swathCurves(a, res);
    const DistanceAccounts accounts(a, wtot);
    distanceCurves(a, accounts, res);
    const double finalVapour = timeCurves(a, wtot, res);
    heightCurves(m, res);
    dropSizeCurves(a, xs, res);

    // The summary.
    leftAloft(a, wtot, res);
    summarise(a, wtot, accounts, atSwath, finalVapour, res);
    return res;
}

}  // namespace tq

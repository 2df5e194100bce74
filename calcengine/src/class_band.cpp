// A class's band of diameters: the diameter standing for a band and its
// settling speeds, the share of the class's volume across the band, and how
// many diameters a class's path needs followed where its ridges are narrower
// than the band would lay them (one count, or two blended).
#include "transport.h"

namespace tq {

using namespace phys;

namespace {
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
// Where a count steps at a limit, the two counts are blended over this much
// either side of it (a share of the limit, or of a pair of diameters): no
// result steps where an input carries a path across it.
constexpr double kBlend = 0.05;
}  // namespace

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

RunModel::BandNeed RunModel::bandNeed(const Track& tr) const {
    // The deposits narrower than half the stretch of ground the band would
    // spread them over if all their descent were settling (a single
    // diameter's ridge shows through there: the band's drops may land
    // elsewhere altogether, as where the wake carries some of them off),
    // and by how much at most. A deposit counts in full from a band a
    // little over two blurs on, in part from a little under.
    double total = 0, narrow = 0, worst = 0;
    const double h0 = tr.z0 - depositionPlane;
    for (const Step& st : tr.steps) {
        if (!(st.dep > 0)) continue;
        total += st.dep;
        const double share = h0 > 0 ? std::clamp(st.settled / h0, 0.0, 1.0) : 1.0;
        const double len = st.depAt - st.depFrom;
        const double band = (tr.further - tr.nearer) * share * std::fabs(0.5 * (st.depFrom + st.depAt) - tr.y0);
        // The blur is never below the spread (in floating point too): a
        // band within as many spreads is not narrow.
        const double from = 2.0 * (1.0 - kBlend);
        if (!(band > from * st.depSpread)) continue;
        const double blur = std::sqrt(st.depSpread * st.depSpread + len * len / 12.0);
        const double ratio = band / std::max(blur, 1e-12);
        if (ratio > from) {
            narrow += st.dep * std::min(1.0, (ratio - from) / (4.0 * kBlend));
            worst = std::max(worst, ratio);
        }
    }
    BandNeed need;
    need.share = total > 0 ? narrow / total : 0.0;
    // Ridges sharper than kSharpRidge of the band's stretch are followed in
    // its finest parts.
    const double sharp =
        finestBands ? 1.0 : std::clamp((worst * kSharpRidge - 1.0 + kBlend) / (2.0 * kBlend), 0.0, 1.0);
    need.parts = 0.5 * worst + sharp * std::max(0.0, tr.logWidth / kFinestPart - 0.5 * worst);
    return need;
}

RunModel::SampleCounts RunModel::sampleCounts(const BandNeed& need) {
    // Three diameters or more (an odd number) where more than kNarrowShare
    // of the deposits lie in narrow ridges, as many as the parts they ask
    // for. Each choice is blended with the next across its margin.
    SampleCounts c;
    auto add = [&c](int count, double weight) {
        if (!(weight > 0)) return;
        c.count[static_cast<size_t>(c.n)] = count;
        c.weight[static_cast<size_t>(c.n)] = weight;
        ++c.n;
    };
    const double several =
        std::clamp((need.share - (1.0 - kBlend) * kNarrowShare) / (2.0 * kBlend * kNarrowShare), 0.0, 1.0);
    add(1, 1.0 - several);
    if (several > 0) {
        // Pairs of diameters either side of the class's own: ceil(pairs)
        // from 1 to kMostSamples / 2, the next pair blended in about each
        // whole number.
        const double pairs = 0.5 * need.parts - 0.5;
        const int most = kMostSamples / 2;
        const int lower = std::clamp(static_cast<int>(std::ceil(pairs - kBlend)), 1, most);
        const double up = lower < most ? std::clamp((pairs - lower + kBlend) / (2.0 * kBlend), 0.0, 1.0) : 0.0;
        add(2 * lower + 1, several * (1.0 - up));
        add(2 * lower + 3, several * up);
    }
    return c;
}

}  // namespace tq

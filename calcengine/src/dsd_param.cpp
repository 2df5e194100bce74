#include "dsd_param.h"

#include <algorithm>
#include <cmath>

#include "atomization.h"

namespace tq::dsd {

namespace {

bool valid(double dv05, double span) {
    return std::isfinite(dv05) && dv05 > 0 && std::isfinite(span) && span >= 0;
}

// For a log-normal, Dv0.9/Dv0.5 = Dv0.5/Dv0.1 = exp(z σ), so the relative
// span is 2 sinh(z σ).
double halfWidth(double span) { return std::asinh(0.5 * span); }

struct Category {
    int type;
    double dv05, dv01;  // dv01 of the log-normal through its Dv0.5 and span
};

// The reference spectra the nozzle models classify against, finest first:
// each boundary followed by the centre of the class above it.
std::vector<Category> makeCategories() {
    namespace at = tq::atomization;
    std::vector<Category> c;
    auto add = [&c](const at::Reference& r) {
        const double span = (r.dv09 - r.dv01) / r.dv05;
        c.push_back({r.basicDsdType, r.dv05, parametricDv01(r.dv05, span)});
    };
    for (int k = 0; k < at::BoundaryCount; ++k) {
        add(at::boundaries()[static_cast<size_t>(k)]);
        if (k + 1 < at::BoundaryCount) add(at::classCentre(k));
    }
    return c;
}

const std::vector<Category>& categories() {
    static const auto* c = new std::vector<Category>(makeCategories());  // never destroyed
    return *c;
}

// Index of the category nearest in log of the chosen diameter: the
// thresholds lie halfway (geometrically) between neighbours, a value on one
// belonging to the coarser side.
int nearest(double value, double Category::*member) {
    const auto& c = categories();
    int k = 0;
    while (k + 1 < static_cast<int>(c.size()) &&
           value >= std::sqrt(c[static_cast<size_t>(k)].*member * c[static_cast<size_t>(k + 1)].*member))
        ++k;
    return k;
}

}  // namespace

double parametricDv01(double dv05, double span) { return dv05 * std::exp(-halfWidth(span)); }

bool fitParametric(double dv05, double span, std::vector<float>& diameters,
                   std::vector<float>& fractions) {
    diameters.clear();
    fractions.clear();
    if (!valid(dv05, span)) return false;
    const double w = halfWidth(span);
    // The classes reach 2.6 half-widths out: beyond a float's range the
    // spread describes no spray.
    if (!(dv05 * std::exp(3 * w) < 1e30) || !(dv05 * std::exp(-3 * w) > 1e-30)) return false;
    if (!(w > 0) || !(dv05 * std::exp(-w) < dv05)) {
        // A span of 0 (or too narrow for the diameter's precision): one size.
        diameters.push_back(static_cast<float>(dv05));
        fractions.push_back(1.0f);
        return true;
    }
    // The symmetric case of the nozzle models' fit: the same discretisation,
    // whose classes sit at the middle of their volume on the curve.
    return tq::atomization::fitDistribution({dv05 * std::exp(-w), dv05, dv05 * std::exp(w)},
                                            ParametricClasses, diameters, fractions);
}

int classifyParametric(double dv05, double span) {
    if (!valid(dv05, span)) return -1;
    const int byMedian = nearest(dv05, &Category::dv05);
    const int byFines = nearest(parametricDv01(dv05, span), &Category::dv01);
    return categories()[static_cast<size_t>(std::min(byMedian, byFines))].type;
}

}  // namespace tq::dsd

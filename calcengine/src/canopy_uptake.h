// The canopy's uptake of a cloud: its share in each layer (reflected at the
// deposition plane) and the rate at which the layer's leaves take it up by
// impaction and sedimentation. A template in a header, so that a path's
// steps and the far field's uptake rate add the layers up alike and inline.
#pragma once

#include "physics.h"
#include "transport.h"

namespace tq {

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
        return phys::normalCdf((qq - ah) / sz) - phys::normalCdf((-qq - ah) / sz);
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
            eff = phys::impactionEfficiency(d, rhoD, u, sc_.elementSize, air);
            if (kept) kept->e[k] = eff;
        }
        layer(k, share, canopy_.area[k] * (eff * u + 0.5 * vs));
    }
}

}  // namespace tq

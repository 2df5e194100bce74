#include "inputs/environment/SprayMaterialCalc.h"

#include "core/equipment/SprayRate.h"

namespace {

bool OutsideUnit(float v) { return v < 0 || v > 1; }

}  // namespace

MaterialCalcResult CalculateWithTankMix(float a, float d, float fa, float fd) {
    MaterialCalcResult r;
    if (OutsideUnit(a))
        r.message = QStringLiteral("% Tank Mix for Active Solution must be from 0 to 100");
    else if (OutsideUnit(d))
        r.message = QStringLiteral("% Tank Mix for Additive Solution(s) must be from 0 to 100");
    else if (d + a > 1)
        r.message = QStringLiteral("Sum of % Tank Mixes cannot exceed 100");
    else if (OutsideUnit(fd))
        r.message = QStringLiteral("Fraction of Additive Solution that is nonvolatile must be from 0 to 1");
    else if (OutsideUnit(fa))
        r.message = QStringLiteral("Fraction of Active Solution that is nonvolatile must be from 0 to 1");
    if (!r.ok()) return r;

    r.nonvol = d * fd + fa * a;
    r.active = fa * a;
    r.carrier = 1 - a - d;
    r.total = d + r.carrier + a;
    r.slices = {fa * a, d * fd, 1 - fa * a - d * fd};
    return r;
}

MaterialCalcResult CalculateWithRates(float active, float nonvol, float fa, float fd) {
    MaterialCalcResult r;
    if (OutsideUnit(active))
        r.message = QStringLiteral("Active Fraction must be from 0 to 1");
    else if (OutsideUnit(nonvol))
        r.message = QStringLiteral("Nonvolatile Fraction must be from 0 to 1");
    else if (OutsideUnit(fa))
        r.message = QStringLiteral("Fraction of Active Solution that is Nonvolatile must be from 0 to 1");
    else if (OutsideUnit(fd))
        r.message = QStringLiteral("Fraction of Additive Solution that is Nonvolatile must be from 0 to 1");
    else if (fa == 0 || fd == 0)
        r.message = QStringLiteral("Cannot determine % of Tank Mix when Fraction of Solution that is Nonvolatile is zero.");
    else if (active > nonvol)
        r.message = QStringLiteral("Active Fraction cannot be greater than the Nonvolatile Fraction.");
    if (!r.ok()) return r;

    const float a = active / fa;
    const float d = (nonvol - fa * a) / fd;
    const float c = 1 - a - d;
    if (c < 0) {
        r.message = QStringLiteral("Either Fraction of Active Solution that is nonvolatile or ") +
                    QStringLiteral("Fraction of Additive Solution(s) that is nonvolatile is too low.");
        return r;
    }
    r.tankActive = a;
    r.tankAdditive = d;
    r.carrier = c;
    r.total = d + c + a;
    r.slices = {fa * a, fd * d, 1 - fa * a - fd * d};
    return r;
}

double VolumeRatePerArea(double rate, int16_t rateUnits, int16_t applicationType, const UserData& ud) {
    if (applicationType != 0 || rateUnits == 0) return rate;
    return FlowToRate(rate, ud);
}

/*
 * Both unit factors share one helper, which returns 1 when the preference asks for fractions of
 * applied. Otherwise it works out a swath width from the scenario and passes it, with the speed,
 * rate and fractions, to the engine routine it is given, which writes the factor back.
 */
#include "core/run/UnitsFactors.h"

#include "core/platform/Preferences.h"
#include "engine/EngineApi.h"

namespace {

using UnitsFactorFn = void (*)(int32_t*, float*, float*, float*, float*, float*, int32_t*, int32_t*, float*);

float unitsFactor(UnitsFactorFn engineFn, const UserData& scenario, int16_t fraction, int16_t num, int16_t den) {
    if (fraction != 0) return 1.0f;
    float swath = 0;
    // Type 0 takes SwathWidth as it stands; types 1 and 2 read it as a multiple of the wingspan,
    // so a semi-span of 6 and a SwathWidth of 1.5 give 6 × 1.5 × 2 = 18; any other type hands the
    // engine 0.
    switch (scenario.Control.SwathWidthType) {
    case 0: swath = scenario.Control.SwathWidth; break;
    case 1:
    case 2: swath = scenario.Aircraft.SemiSpan * scenario.Control.SwathWidth * 2.0f; break;
    default: break;
    }
    int32_t one = 1;
    int32_t numerator = num;
    int32_t denominator = den;
    float factor = 0;
    // The engine reads the scenario's own fields and never writes them.
    UserData& s = const_cast<UserData&>(scenario);
    engineFn(&one, &s.Aircraft.TypSpeed, &swath, &s.SprayMaterial.SprayVolumeRate, &s.SprayMaterial.ActiveFrac,
             &s.SprayMaterial.NonvolFrac, &numerator, &denominator, &factor);
    return factor;
}

}  // namespace

float DepUnitsFactor(const UserData& scenario) {
    return unitsFactor(Engine().tqdun, scenario, Prefs.DepUnitsFraction, Prefs.DepUnitsNum, Prefs.DepUnitsDen);
}

float FluxUnitsFactor(const UserData& scenario) {
    return unitsFactor(Engine().tqfun, scenario, Prefs.FluxUnitsFraction, Prefs.FluxUnitsNum, Prefs.FluxUnitsDen);
}

#include "core/equipment/SprayRate.h"

namespace {

// Square metres a minute to hectares, times 60 s and / 10000 m² per ha.
constexpr double kPerMinuteHectares = 0.006;

}  // namespace

double SwathWidthMetres(const UserData& ud) {
    const double width = ud.Control.SwathWidth;
    return ud.Control.SwathWidthType == 0 ? width : width * 2.0 * double(ud.Aircraft.SemiSpan);
}

double RateToFlow(double litresPerHectare, const UserData& ud) {
    return litresPerHectare * SwathWidthMetres(ud) * double(ud.Aircraft.TypSpeed) * kPerMinuteHectares;
}

double TravelSpeed(const UserData& ud) {
    return ud.ApplicationMethod == 0 ? double(ud.Aircraft.TypSpeed) : kGroundTravelSpeed;
}

double RateToTravelFlow(double litresPerHectare, const UserData& ud) {
    return litresPerHectare * SwathWidthMetres(ud) * TravelSpeed(ud) * kPerMinuteHectares;
}

double FlowToRate(double litresPerMinute, const UserData& ud) {
    const double per = SwathWidthMetres(ud) * double(ud.Aircraft.TypSpeed) * kPerMinuteHectares;
    return per != 0 ? litresPerMinute / per : 0;
}

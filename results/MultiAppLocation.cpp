#include "results/MultiAppLocation.h"

namespace {
std::function<QString()>& locationSource() {
    static std::function<QString()> source;
    return source;
}
}  // namespace

QString GetMultiAppLocationName() {
    const auto& source = locationSource();
    return source ? source() : QString();
}

void SetMultiAppLocationSource(std::function<QString()> source) { locationSource() = std::move(source); }

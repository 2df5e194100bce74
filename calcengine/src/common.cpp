#include "common.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tq {

ScenarioImage& lastScenario() {
    static auto* image = new ScenarioImage;  // never destroyed, see calculation.cpp
    return *image;
}

void rememberScenario(const uint8_t* image) {
    if (!image) return;
    ScenarioImage& s = lastScenario();
    std::memcpy(s.bytes.data(), image, s.bytes.size());
    s.valid = true;
}

void putText(char* buffer, int32_t* length, const std::string& message) {
    const size_t n = std::min<size_t>(message.size(), TQ_TEXT_SIZE);
    if (buffer) {
        std::memset(buffer, ' ', TQ_TEXT_SIZE);
        std::memcpy(buffer, message.data(), n);
    }
    if (length) *length = static_cast<int32_t>(n);
}

int readCount(const int32_t* count, int capacity) {
    return count ? std::clamp<int32_t>(*count, 0, capacity) : 0;
}

bool allFinite(std::initializer_list<const float*> values) {
    return std::all_of(values.begin(), values.end(), [](const float* p) { return !p || std::isfinite(*p); });
}

}  // namespace tq

// The Toolbox models on corrupted scenarios, curves and options: no crash,
// no hang, no value that is not a finite number, no write beyond a capacity.
// Built with AddressSanitizer and UBSan.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "../calcengine/ScenarioBuilder.h"
#include "Guarded.h"
#include "tolmex32.h"

using tqtest::Guarded;
using tqtest::GuardValue;
using tqtest::ScenarioBuilder;
namespace L = tq::layout;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();
const float kOdd[] = {NaN, Inf, -Inf, 0.0f, -1.0f, 1e-30f, 3e38f, -3e38f, 1e4f, 25.0f};

bool finite(const std::vector<float>& v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// A small scenario, then corrupted copies of it.
std::vector<std::vector<uint8_t>> images(std::mt19937& rng, int count) {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(3.0).nozzles(6, 6.0).sprayLines(2).maxDistance(100.0).allSlots(200.0, 2.4, 5);
    std::vector<std::vector<uint8_t>> out{{b.image().begin(), b.image().end()}};
    const int16_t oddInt[] = {INT16_MIN, -1, 0, 1, 3, 7, 61, INT16_MAX};
    for (int k = 0; k < count; ++k) {
        std::vector<uint8_t> img = out.front();
        for (int e = 0; e < 3; ++e) {
            if (rng() % 2) {
                const size_t off = 4 * (rng() % (TQ_USERDATA_IMAGE_SIZE / 4));
                std::memcpy(&img[off], &kOdd[rng() % std::size(kOdd)], 4);
            } else {
                const size_t off = 2 * (rng() % (TQ_USERDATA_IMAGE_SIZE / 2));
                std::memcpy(&img[off], &oddInt[rng() % std::size(oddInt)], 2);
            }
        }
        out.push_back(img);
    }
    std::vector<uint8_t> garbage(TQ_USERDATA_IMAGE_SIZE);
    for (auto& v : garbage) v = static_cast<uint8_t>(rng());
    out.push_back(garbage);
    return out;
}

TEST(ToolboxRobustness, GaussianExtension) {
    std::mt19937 rng(29);
    int extended = 0;
    for (auto& img : images(rng, 14)) {
        int32_t flags[3] = {static_cast<int32_t>(rng() % 3), static_cast<int32_t>(rng() % 2), static_cast<int32_t>(rng() % 2)};
        float values[3] = {rng() % 2 ? kOdd[rng() % std::size(kOdd)] : 150.0f, kOdd[rng() % std::size(kOdd)],
                           kOdd[rng() % std::size(kOdd)]};
        Guarded<float> nx(4901, GuardValue), ny(4901, GuardValue), d(201, GuardValue), w(201, GuardValue);
        int32_t nn = 0, n = -1;
        tqgsin(img.data(), flags, values, &nn, nx.get(), ny.get(), &n, d.get(), w.get());
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 200);
        EXPECT_TRUE(d.intact() && w.intact() && nx.intact() && ny.intact());
        EXPECT_TRUE(finite(d.data, static_cast<size_t>(n)) && finite(w.data, static_cast<size_t>(n)));
        for (int32_t k : {0, -1, n + 1, INT_MIN, INT_MAX}) tqdrop(&k);
        for (int32_t k = 1; k <= n; ++k) tqdrop(&k);
        Guarded<float> x(4901, GuardValue), y(4901, GuardValue);
        int32_t count = -1;
        tqgsgo(&count, x.get(), y.get());
        ASSERT_GE(count, 0);
        ASSERT_LE(count, 4901);
        EXPECT_TRUE(x.intact() && y.intact());
        EXPECT_TRUE(finite(x.data, static_cast<size_t>(count)) && finite(y.data, static_cast<size_t>(count)));
        for (int i = 0; i < count; ++i) EXPECT_GE(y.data[static_cast<size_t>(i)], 0.0f);
        extended += count > 0;
    }
    EXPECT_GT(extended, 0);
    tqgsin(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    tqdrop(nullptr);
    tqgsgo(nullptr, nullptr, nullptr);
}

TEST(ToolboxRobustness, Trajectories) {
    std::mt19937 rng(104);
    const float sizes[] = {NaN, -1.0f, 0.0f, 1e-3f, 2.0f, 150.0f, 3000.0f, 1e6f, Inf};
    for (auto& img : images(rng, 10)) {
        float um = sizes[rng() % std::size(sizes)];
        int32_t frame = static_cast<int32_t>(rng() % 4) - 1;
        Guarded<float> limits(6, GuardValue), pos(180, GuardValue);
        Guarded<int32_t> active(60, INT_MIN);
        for (int i = 0; i < 60; ++i) active.data[static_cast<size_t>(i)] = static_cast<int32_t>(rng() % 2);
        tqtraj(img.data(), &um, &frame, limits.get(), pos.get(), active.get());
        EXPECT_TRUE(limits.intact() && pos.intact() && active.intact());
        EXPECT_TRUE(finite(limits.data, 6) && finite(pos.data, 180));
        int32_t moving = 60, steps = 0;
        while (moving > 0 && steps < 30000) {
            tqtrgo(&moving, pos.get(), active.get());
            ++steps;
        }
        EXPECT_LE(moving, 0) << "the paths must end";
        EXPECT_TRUE(pos.intact() && active.intact());
        EXPECT_TRUE(finite(pos.data, 180));
    }
    tqtraj(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    tqtrgo(nullptr, nullptr, nullptr);
}

TEST(ToolboxRobustness, AssessmentStatisticsAndFit) {
    std::mt19937 rng(7);
    ScenarioBuilder b;
    for (int round = 0; round < 200; ++round) {
        const int n = static_cast<int>(rng() % 6000);
        std::vector<float> cx(static_cast<size_t>(n)), cy(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            cx[static_cast<size_t>(i)] = rng() % 7 ? static_cast<float>(i) * 0.3f : kOdd[rng() % std::size(kOdd)];
            cy[static_cast<size_t>(i)] = rng() % 7 ? std::exp(-0.01f * i) : kOdd[rng() % std::size(kOdd)];
        }
        int32_t count = n, body = static_cast<int32_t>(rng() % 5) - 1, input = static_cast<int32_t>(rng() % 5) - 1;
        float water = kOdd[rng() % std::size(kOdd)], depth = kOdd[rng() % std::size(kOdd)], strip = 63.6f;
        float dist = kOdd[rng() % std::size(kOdd)], dep = rng() % 2 ? 0.05f : NaN, conc = 10.0f;
        Guarded<float> ox(4901, GuardValue), oy(4901, GuardValue);
        int32_t outCount = -1;
        tqdapt(b.data(), &count, cx.data(), cy.data(), &body, &input, &water, &depth, &strip, &dist, &dep, &conc,
               &outCount, ox.get(), oy.get());
        ASSERT_GE(outCount, 0);
        ASSERT_LE(outCount, 4901);
        EXPECT_TRUE(ox.intact() && oy.intact());
        EXPECT_TRUE(finite(ox.data, static_cast<size_t>(outCount)) && finite(oy.data, static_cast<size_t>(outCount)));

        int32_t kind = static_cast<int32_t>(rng() % 5) - 1, m = std::min(n, 120);
        float cov = kOdd[rng() % std::size(kOdd)], width = 12.0f, mean = 0.5f;
        tqcov(&m, cy.data(), cx.data(), cy.data(), &kind, &cov, &width, &mean);

        int32_t type = static_cast<int32_t>(rng() % 4);
        float a = kOdd[rng() % std::size(kOdd)], bb = kOdd[rng() % std::size(kOdd)], c = 1.0f;
        Guarded<float> fx(4900, GuardValue), fy(4900, GuardValue);
        int32_t fitted = -1;
        tqscf(&type, &a, &bb, &c, &fitted, fx.get(), fy.get());
        ASSERT_GE(fitted, 0);
        ASSERT_LE(fitted, 4900);
        EXPECT_TRUE(fx.intact() && fy.intact());
        EXPECT_TRUE(finite(fy.data, static_cast<size_t>(fitted)));
    }
    tqdapt(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
           nullptr, nullptr, nullptr);
    tqcov(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    tqscf(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

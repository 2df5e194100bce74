// Garbage through the stream assessment, the barrier and the multiple
// application functions: answered within the callers' capacities, with the
// statuses the callers know and no NaN out (checked by the sanitizers and
// the bounds below).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "../calcengine/ScenarioBuilder.h"
#include "tolmex32.h"

namespace {

float anyFloat(std::mt19937& rng, float lo, float hi) {
    if (rng() % 5 == 0) {
        const uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

bool finite(const float* p, int n) { return std::all_of(p, p + n, [](float v) { return std::isfinite(v); }); }

}  // namespace

TEST(StreamRobustness, RandomInputs) {
    std::mt19937 rng(31);
    std::vector<uint8_t> image(TQ_USERDATA_IMAGE_SIZE);
    for (int round = 0; round < 200; ++round) {
        for (auto& b : image) b = static_cast<uint8_t>(rng());
        // Plausible spray lines, speed and rate now and then, so that the
        // model itself runs on the garbage.
        if (round % 2) {
            image[5084 + 4] = static_cast<uint8_t>(rng() % 60);
            image[5084 + 5] = 0;
            for (int i = 0; i < 50; ++i) {
                image[static_cast<size_t>(5084 + 6 + 2 * i)] = static_cast<uint8_t>(rng() % 4);
                image[static_cast<size_t>(5084 + 7 + 2 * i)] = 0;
            }
        }
        const int32_t count = static_cast<int32_t>(rng() % 400) - 20;
        std::vector<float> x(400), y(400), aux(400);
        for (int i = 0; i < 400; ++i) {
            x[static_cast<size_t>(i)] = i % 7 == 0 ? anyFloat(rng, -10, 900) : static_cast<float>(i * 2);
            y[static_cast<size_t>(i)] = anyFloat(rng, 0, 0.05f);
            aux[static_cast<size_t>(i)] = anyFloat(rng, 0, 0.02f);
        }
        int32_t mode = static_cast<int32_t>(rng() % 4) - (round % 11 == 0), given = static_cast<int32_t>(rng() % 6) - 1;
        int32_t zero = 0, units = round % 2, state = static_cast<int32_t>(rng() % 4) - 1;
        float width = anyFloat(rng, 0, 20), depth = anyFloat(rng, 0, 3), distance = anyFloat(rng, 0, 300);
        float flow = anyFloat(rng, 0, 10), lineLength = anyFloat(rng, 0, 3000), turn = anyFloat(rng, 0, 100);
        float rip = anyFloat(rng, 0, 1), decay = anyFloat(rng, 0, 10), recharge = anyFloat(rng, 0, 5);
        float control[6];
        for (float& c : control) c = anyFloat(rng, 0, 5000);
        const int series = mode == 0 ? 1 : 4;
        std::vector<float> px(static_cast<size_t>(1200 * series), -7.0f), py(px.size(), -7.0f);
        float single[3], value[4], discharge[4], it[50], idist[50], iconc[50], limits[3];
        int32_t curves = -1, points[4], initial = -1, status = -1, length = -1;
        char text[TQ_TEXT_SIZE];
        int32_t n = count;
        for (int call = 0; call < 30; ++call) {
            std::fill(text, text + TQ_TEXT_SIZE, ' ');
            tqstrm(image.data(), &n, x.data(), y.data(), aux.data(), &mode, &given, &width, &depth, &zero,
                   &distance, &flow, &lineLength, &turn, &rip, &decay, &recharge, control, &units, &state, single,
                   &curves, value, discharge, points, px.data(), py.data(), &initial, it, idist, iconc, &status,
                   limits, text, &length);
            ASSERT_GE(status, 0);
            ASSERT_LE(status, 4);
            ASSERT_GE(length, 0);
            ASSERT_LE(length, TQ_TEXT_SIZE);
            ASSERT_TRUE(finite(limits, 3));
            if (status != 1 && status != 3) break;
        }
        if (status == 0) {
            ASSERT_TRUE(finite(single, 3));
            ASSERT_GE(initial, 0);
            ASSERT_LE(initial, 50);
            ASSERT_TRUE(finite(iconc, initial));
            ASSERT_GE(curves, 0);
            ASSERT_LE(curves, mode == 0 ? 0 : 4);
            for (int i = 0; i < curves; ++i) {
                ASSERT_GE(points[i], 0);
                ASSERT_LE(points[i], 1200);
                ASSERT_TRUE(finite(py.data() + 1200 * i, points[i]));
            }
        }
    }
}

TEST(MultiAppRobustness, RandomInputs) {
    std::mt19937 rng(41);
    for (int round = 0; round < 300; ++round) {
        std::vector<int16_t> freq(36 * 20 * 12);
        for (auto& f : freq) f = static_cast<int16_t>(rng());
        std::vector<float> t(12), h(12), table(720, -5.0f);
        for (int m = 0; m < 12; ++m) {
            t[static_cast<size_t>(m)] = anyFloat(rng, -10, 40);
            h[static_cast<size_t>(m)] = anyFloat(rng, 0, 100);
        }
        int32_t dir = static_cast<int32_t>(rng()), speed = static_cast<int32_t>(rng() % 30) - 5;
        int32_t first = static_cast<int32_t>(rng() % 16) - 2, last = static_cast<int32_t>(rng() % 16) - 2;
        float gt = 0, gh = 0;
        tqwdrs(&dir, t.data(), h.data(), &speed, freq.data(), &first, &last, &gt, &gh, table.data());
        for (float v : table) {
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
        }
        if (round % 3 == 0)
            for (float& v : table) v = anyFloat(rng, 0, 1);
        int32_t count = -1;
        std::vector<float> x(37), y[5];
        for (auto& v : y) v.assign(37, 0.0f);
        tqwplt(table.data(), &count, x.data(), y[0].data(), y[1].data(), y[2].data(), y[3].data(), y[4].data());
        ASSERT_EQ(count, 37);
        for (auto& v : y) ASSERT_TRUE(finite(v.data(), 37));

        int32_t tier = static_cast<int32_t>(rng() % 5), events = static_cast<int32_t>(rng() % 400) - 5;
        int32_t years = static_cast<int32_t>(rng() % 1200) - 5, n = static_cast<int32_t>(rng() % 25);
        int32_t flag = -1, length = -1;
        float temp = anyFloat(rng, -50, 70), hum = anyFloat(rng, -10, 120), limits[3];
        char text[TQ_TEXT_SIZE];
        tqsmck(&tier, &temp, &hum, &events, &years, table.data(), &n, &flag, limits, text, &length);
        ASSERT_GE(flag, 0);
        ASSERT_LE(flag, 3);
        ASSERT_TRUE(finite(limits, 3));
        ASSERT_LE(length, TQ_TEXT_SIZE);

        float ey[4901], dep[4901], value = -1;
        int32_t k = static_cast<int32_t>(rng() % 10) - 3, ecount = -1;
        tqsmex(&k, &ecount, ey, dep, &value);
        ASSERT_GE(ecount, 0);
        ASSERT_LE(ecount, 25);

        float height = anyFloat(rng, 0, 30), porosity = anyFloat(rng, 0, 1), size = anyFloat(rng, 0, 0.1f);
        float distance = anyFloat(rng, 0, 100), rip = -1;
        int32_t type = static_cast<int32_t>(rng() % 5) - 1;
        tqrbr(&height, &porosity, &size, &type, &distance, &rip);
        // A factor, or no scenario (-1) or none that can be computed (-2).
        ASSERT_TRUE((rip >= 0.0f && rip <= 1.0f) || rip == -1.0f || rip == -2.0f) << rip;
    }
}

// The count of the sampling's runs for any table, maximum speed and air, and
// the steps with arguments missing: counts within the table, nothing read
// or written that is not there.
TEST(MultiAppRobustness, RunCountsAndStepsOfAnyInput) {
    std::mt19937 rng(43);
    std::vector<uint8_t> image(TQ_USERDATA_IMAGE_SIZE, 0);  // no scenario that can be computed
    for (int round = 0; round < 300; ++round) {
        std::vector<float> table(720);
        for (float& v : table) v = anyFloat(rng, -0.5f, 1);
        int32_t n = static_cast<int32_t>(rng() % 40) - 10, speeds = -1, angles = -1;
        float temp = anyFloat(rng, -50, 70), hum = anyFloat(rng, -10, 120);
        tqsmin(image.data(), &temp, &hum, table.data(), &n, &speeds, &angles);
        ASSERT_GE(speeds, 0);
        ASSERT_LE(speeds, 20);
        ASSERT_GE(angles, 0);
        ASSERT_LE(angles, 160);
    }
    int32_t speeds = -1, angles = -1;
    tqsmin(nullptr, nullptr, nullptr, nullptr, nullptr, &speeds, &angles);
    EXPECT_EQ(speeds + angles, 0);
    tqsmin(image.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // No accepted check: no step.
    std::vector<float> none(720, 0.0f);
    int32_t tier = 1, events = 1, years = 1, n = 5, flag = -1, length = -1;
    float t = 20, h = 50, limits[3];
    char text[TQ_TEXT_SIZE];
    tqsmck(&tier, &t, &h, &events, &years, none.data(), &n, &flag, limits, text, &length);
    ASSERT_EQ(flag, 1);
    int32_t kept = -9, remaining = -9;
    tqsmrn(&kept, &remaining);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(remaining, -1);
    tqsmrn(nullptr, nullptr);
    // The barrier's run of a scenario that cannot be computed.
    tqrbin(image.data());
    int32_t done = -9, total = -9;
    tqrbcl(&done, &total);
    EXPECT_EQ(total, -2);
    tqrbcl(nullptr, nullptr);
}

// The sampling's steps (tqsmrn) and the barrier's (tqrbcl) called out of
// turn, after a Stop, between each other's, and on scenarios corrupted with
// numbers that are not finite, codes out of range and random bytes: each
// step answers within its range (a run kept or none, the runs still lacking
// one fewer, the barrier's classes done up to their total), the factor is
// one, and the sampling, when it has its runs, samples.
TEST(MultiAppRobustness, StepsOutOfTurnAfterStopAndOnCorruptedScenarios) {
    namespace L = tq::layout;
    tqtest::ScenarioBuilder good;
    good.noCanopy().releaseHeight(3.0).nozzles(6, 6.0).sprayLines(1).maxDistance(80.0).allSlots(250.0, 2.4, 4);
    // Off its mirror image: laid both ways.
    for (int i = 0; i < 6; ++i) good.f32(L::ud::Nozzles + L::noz::Hor + 4 * i, -3.0 + 1.2 * i + 0.3);
    // Straight across and 30° off it at 1 and 2 m/s: four runs.
    std::vector<float> table(720, 0.0f);
    for (int d = 0; d < 2; ++d)
        for (int j : {15, 18, 21}) table[static_cast<size_t>(j + 36 * d)] = 1.0f / 6.0f;
    float t = 20, h = 50;
    auto hand = [&](uint8_t* image) {
        int32_t n = 2, speeds = -1, angles = -1;
        tqsmin(image, &t, &h, table.data(), &n, &speeds, &angles);
        ASSERT_GE(speeds, 0);
        ASSERT_GE(angles, 0);
        ASSERT_LE(speeds + angles, 6);
        tqrbin(image);
    };
    auto accept = [&] {
        int32_t tier = 1, events = 6, years = 40, n = 2, flag = -1, length = 0;
        float limits[3];
        char text[TQ_TEXT_SIZE];
        tqsmck(&tier, &t, &h, &events, &years, table.data(), &n, &flag, limits, text, &length);
        ASSERT_EQ(flag, 0);
    };
    int32_t lacking = -1;  // as the last step left it
    auto step = [&] {
        int32_t kept = -9, remaining = -9;
        tqsmrn(&kept, &remaining);
        ASSERT_TRUE(kept == 0 || kept == 1) << kept;
        ASSERT_GE(remaining, -1);
        if (kept == 1 && lacking > 0) {
            ASSERT_EQ(remaining, lacking - 1);
        }
        if (remaining == -1) {
            ASSERT_EQ(kept, 0);
        }
        lacking = remaining;
    };
    auto barrierStep = [] {
        int32_t done = -9, total = -9;
        tqrbcl(&done, &total);
        ASSERT_TRUE(total == -1 || total == -2 || (done >= 0 && done <= total)) << done << " of " << total;
    };
    auto factor = [] {
        float height = 3, porosity = 0.3f, size = 0.005f, stream = 40, rip = -9;
        int32_t type = 1;
        tqrbr(&height, &porosity, &size, &type, &stream, &rip);
        ASSERT_TRUE((rip >= 0.0f && rip <= 1.0f) || rip == -1.0f || rip == -2.0f) << rip;
    };
    auto sample = [] {
        int32_t count = -1, events = -1, assess = -1, spare = -1;
        std::vector<float> sx(25), sy(50), ax(TQ_CURVE_CAPACITY), ay(TQ_CURVE_CAPACITY), px(TQ_CURVE_CAPACITY),
            py(TQ_CURVE_CAPACITY);
        tqsmpl(&count, sx.data(), sy.data(), &events, &assess, ax.data(), ay.data(), &spare, px.data(), py.data());
        EXPECT_GE(count, 0);
        EXPECT_TRUE(finite(ay.data(), assess) && finite(py.data(), spare));
        return count;
    };

    // Steps after a Stop, before any check of this table, then between the
    // barrier's steps with Stops among them; steps once none lacks.
    tqstop();
    step();
    barrierStep();
    hand(good.data());
    accept();
    lacking = -1;
    for (int k = 0; k < 12; ++k) {
        step();
        barrierStep();
        if (k % 3 == 1) tqstop();
        if (k == 5) factor();
    }
    EXPECT_EQ(lacking, 0);
    step();
    EXPECT_EQ(lacking, 0);
    EXPECT_GT(sample(), 0);

    std::mt19937 rng(47);
    const float special[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), -1e30f, 3.4e38f, 0.0f, -1.0f};
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<uint8_t> image(good.image().begin(), good.image().end());
        if (round == 7) {
            for (uint8_t& b : image) b = static_cast<uint8_t>(rng());
        } else {
            for (int e = 0; e < 3; ++e) {
                const size_t at = 4 * (rng() % (TQ_USERDATA_IMAGE_SIZE / 4));
                if (rng() % 2) std::memcpy(&image[at], &special[rng() % std::size(special)], 4);
                else image[at] = static_cast<uint8_t>(rng());
            }
        }
        hand(image.data());
        accept();
        lacking = -1;
        for (int k = 0; k < 10 && lacking != 0; ++k) {
            step();
            barrierStep();
            if (rng() % 4 == 0) tqstop();
        }
        factor();
        sample();
    }
}

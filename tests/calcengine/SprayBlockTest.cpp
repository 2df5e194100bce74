// Spray block details: the boundary check, the frame turn, the block laid
// from the run model's single-pass footprint (checked against the run's own
// curves), receptors, units and components, the limits, and area coverage.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "BlockSequence.h"
#include "ReferenceCases.h"
#include "RunSequence.h"
#include "ScenarioBuilder.h"

using namespace tqtest;
namespace L = tq::layout;

namespace {

constexpr float kSwath = 18.2882f;
constexpr double kPi = 3.14159265358979323846;

// A light aerial scenario: 3 m up in a 4 m/s wind over bare ground.
ScenarioBuilder lowAerial() {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(3.0).windSpeed(4.0);
    return b;
}
// The same without the propeller: its passes are the same either way
// flown, so a block of them lays what the run's curves (the two ways'
// mean) hold.
ScenarioBuilder oneWayAerial() {
    ScenarioBuilder b = lowAerial();
    b.f32(L::ud::Aircraft + L::ac::PropRad, 0);
    return b;
}

// The deposition unit factor of the scenario handed over last.
float unitFactor(int num, int den) {
    int32_t one = 1, n = num, d = den;
    float speed = 53.6f, swath = kSwath, rate = 18.71f, active = 0.015f, nonvol = 0.03f, f = 0;
    tqdun(&one, &speed, &swath, &rate, &active, &nonvol, &n, &d, &f);
    return f;
}

// A rectangle x0..x1 by y0..y1 (terrain).
std::vector<Corner> rectangle(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

int crosses(const std::vector<Corner>& c) {
    std::vector<float> x, y;
    splitCorners(c, x, y);
    int32_t n = static_cast<int32_t>(c.size()), result = -1;
    tqsbck(&n, x.data(), y.data(), &result);
    return result;
}

// Sets up a block of the given flight direction without computing it.
void setUpBlock(float flightDirection) {
    ScenarioBuilder b;
    BlockInput in;
    in.flightDirection = flightDirection;
    std::vector<float> bx, by;
    splitCorners(in.block, bx, by);
    int32_t corners = 4, autoC = 1, num = 1, den = 1, comp = 2, n = 0;
    float levels[5] = {}, d[300], w[300];
    tqsbin(b.data(), &corners, bx.data(), by.data(), &flightDirection, &autoC, levels, &num, &den, &comp, &n, d,
           w);
}

void turn(float& x, float& y) { tqrtrn(&x, &y); }

}  // namespace

TEST(SprayBlockBoundary, SelfCrossingOverCases) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Corner> corners;
        int expected;
    } cases[] = {
        {"square", rectangle(0, 0, 10, 10), 0},
        {"bow-tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 1},
        {"concave L", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 0},
        {"touching itself at a corner", {{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}}, 1},
        {"bow-tie with its crossing as a corner", {{0, 0}, {5, 5}, {10, 10}, {10, 0}, {5, 5}, {0, 10}}, 1},
        {"a corner on another edge", {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}, 1},
        {"folding back along itself", {{0, 0}, {10, 0}, {4, 0}, {0, 10}}, 1},
        {"first corner repeated at the end", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 0},
        {"a corner typed twice", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, 0},
        {"triangle", {{0, 0}, {10, 0}, {5, 8}}, 0},
        {"two corners", {{0, 0}, {10, 0}}, 0},
        {"a corner that is no number", {{0, 0}, {10, 0}, {nan, 10}, {0, 10}}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(crosses(c.corners), c.expected) << c.name;
}

// The block frame's X turns onto the flight direction; the turn keeps
// distances and is undone by the turn of the opposite block (180° − d).
TEST(SprayBlockFrame, PureRotationOntoTheFlightDirection) {
    struct Case {
        float direction, east, north;  // where the block's X axis points
    } cases[] = {{0, 0, 1}, {90, 1, 0}, {225, -0.70710678f, -0.70710678f}, {37.5f, 0.60876143f, 0.79335334f}};
    const std::vector<std::pair<float, float>> points = {{3, -4}, {-7.5f, 2}, {0.25f, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        setUpBlock(c.direction);
        float x = 1, y = 0;
        turn(x, y);
        EXPECT_NEAR(x, c.east, 1e-6);
        EXPECT_NEAR(y, c.north, 1e-6);
        std::vector<std::pair<float, float>> turned;
        for (auto [px, py] : points) {
            float tx = px, ty = py;
            turn(tx, ty);
            EXPECT_NEAR(std::hypot(tx, ty), std::hypot(px, py), 1e-5);
            turned.emplace_back(tx, ty);
        }
        setUpBlock(180.0f - c.direction);
        for (size_t i = 0; i < points.size(); ++i) {
            float tx = turned[i].first, ty = turned[i].second;
            turn(tx, ty);
            EXPECT_NEAR(tx, points[i].first, 1e-5);
            EXPECT_NEAR(ty, points[i].second, 1e-5);
        }
    }
}

// A block 1 km long, six swaths deep, flown east with the wind from the
// north (across the lines), beside a model run of the same scenario with
// six spray lines and its flux plane half a swath downwind.
class LongBlock : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ScenarioBuilder b = oneWayAerial();
        b.sprayLines(6, 1).fluxPlane(0.5 * kSwath);
        run_ = new RunOutput(runSequence(b.data()));
        BlockInput in;
        in.block = rectangle(0, 0, 1000, 6 * kSwath);
        // Probe the grid first, then place receptors on its nodes.
        const BlockOutput probe = blockSequence(b.data(), in);
        const int mid = probe.column(500);
        for (int j : {probe.ny / 3, probe.ny / 2}) nodes_.push_back({probe.gridX[mid], probe.gridY[j]});
        for (auto [x, y] : nodes_) in.receptors.push_back({0, x, y, 0, 0, 0, 1, 0});
        // Vertical faces half a swath downwind of the edge, facing the wind.
        for (float z : {0.5f, 1.0f, 2.0f, 5.0f}) in.receptors.push_back({0, 500, -0.5f * kSwath, z, 0, 1, 0, 0});
        // At the middle, both ends, and upwind and downwind of the block.
        const float inside = 3 * kSwath;
        for (float x : {500.0f, 1000.0f, 0.0f}) in.receptors.push_back({0, x, inside, 0, 0, 0, 1, 0});
        in.receptors.push_back({0, 500, 6 * kSwath + 30, 0, 0, 0, 1, 0});
        in.receptors.push_back({0, 500, -30, 0, 0, 0, 1, 0});
        in.area = rectangle(400, 10, 600, 90);
        block_ = new BlockOutput(blockSequence(b.data(), in));
        factor_ = unitFactor(1, 1);
    }
    static void TearDownTestSuite() {
        delete run_;
        delete block_;
    }
    static const RunOutput& run() { return *run_; }
    static const BlockOutput& block() { return *block_; }
    static RunOutput* run_;
    static BlockOutput* block_;
    static float factor_;
    static std::vector<std::pair<float, float>> nodes_;
};
RunOutput* LongBlock::run_ = nullptr;
BlockOutput* LongBlock::block_ = nullptr;
float LongBlock::factor_ = 0;
std::vector<std::pair<float, float>> LongBlock::nodes_;

// Across the middle of the block the grid in ozf/ft² is the run's spray
// block deposition (inside) and deposition (downwind) times the factor.
TEST_F(LongBlock, CrossSectionMatchesTheRunsCurves) {
    ASSERT_TRUE(run().checkPassed);
    ASSERT_GT(factor_, 0.0f);
    const BlockOutput& b = block();
    ASSERT_EQ(b.lines, 6);
    const int i = b.column(500);
    ASSERT_NEAR(b.gridX[i], 500.0f, 1e-3);
    int compared = 0;
    for (int j = 0; j < b.ny; ++j) {
        const double y = b.gridY[j];
        if (y >= 6 * kSwath) continue;  // nothing upwind in either
        const double expected = y > 0 ? run().at(10, -y) : run().at(0, -y);
        EXPECT_NEAR(b.at(i, j) / factor_, expected, 0.05 * expected + 1e-6) << "y " << y;
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

TEST_F(LongBlock, LinesRunTheBlockLengthOneSwathApartFromTheDownwindEdge) {
    const BlockOutput& b = block();
    for (int k = 0; k < b.lines; ++k) {
        EXPECT_NEAR(b.lineY[k], (k + 0.5) * kSwath, 1e-3);
        EXPECT_NEAR(b.lineStartX[k], 0.0f, 1e-3);
        EXPECT_NEAR(b.lineEndX[k], 1000.0f, 1e-3);
    }
}

TEST_F(LongBlock, HorizontalReceptorGetsTheGridValueAtItsPlace) {
    const BlockOutput& b = block();
    for (size_t k = 0; k < nodes_.size(); ++k) {
        const int i = b.column(nodes_[k].first);
        int j = 0;
        while (b.gridY[j] != nodes_[k].second) ++j;
        ASSERT_GT(b.at(i, j), 0.0f);
        EXPECT_NEAR(b.receptorDeposits[k], b.at(i, j), 1e-5 * b.at(i, j)) << k;
    }
}

// A vertical face that takes all the drift meeting it collects the flux
// through it: the run's transport aloft at that height and distance.
TEST_F(LongBlock, VerticalFaceCollectsTheTransportAloft) {
    for (size_t k = 0; k < 4; ++k) {
        const double z = 0.5 * (k == 0) + 1.0 * (k == 1) + 2.0 * (k == 2) + 5.0 * (k == 3);
        const double expected = run().at(2, z);
        ASSERT_GT(expected, 0.0);
        EXPECT_NEAR(block().receptorDeposits[2 + k] / factor_, expected, 0.02 * expected) << "z " << z;
    }
}

// With the wind across the lines the lines' ends are Gaussian about them:
// half the middle's deposit on the end itself. Upwind nothing arrives (the
// footprint's grid reaches there, so rounding may leave a trace).
TEST_F(LongBlock, GaussianEndsAndNothingUpwind) {
    const auto& d = block().receptorDeposits;
    const float middle = d[6];
    ASSERT_GT(middle, 0.0f);
    EXPECT_NEAR(d[7] / middle, 0.5, 1e-3);
    EXPECT_NEAR(d[8] / middle, 0.5, 1e-3);
    EXPECT_LT(d[9], 1e-9f * middle);
    EXPECT_GT(d[10], 0.01f * middle);
}

TEST_F(LongBlock, MaximumLevelsAndAreaCoverage) {
    const BlockOutput& b = block();
    const float top = *std::max_element(b.grid.begin(), b.grid.end());
    EXPECT_EQ(b.maxDeposition, top);
    // Auto: five steps of the 1-2-5 series below the maximum.
    EXPECT_LT(b.levels[0], top);
    EXPECT_GE(b.levels[0] * 2.5f, top);
    for (int k = 1; k < 5; ++k) {
        const float ratio = b.levels[k - 1] / b.levels[k];
        EXPECT_TRUE(std::fabs(ratio - 2.0f) < 1e-4f || std::fabs(ratio - 2.5f) < 1e-4f) << ratio;
    }
    EXPECT_NEAR(b.coverageArea, 200.0f * 80.0f, 1e-2);
    // The mean over the middle of the block lies near the mean deposit
    // there, the run's mean across the swaths it covers.
    const double mean = run().integral(10, -90, -10) / 80.0 * factor_;
    EXPECT_NEAR(b.coverageLevel, mean, 0.05 * mean);
}

// The wind at 45° to the lines carries the drift along them as far as
// across: a point r downwind of a lone line's end gets half the middle's
// deposit r metres back from that end.
TEST(SprayBlockWind, DriftFollowsTheWindsAngleToTheLines) {
    ScenarioBuilder b = lowAerial();
    BlockInput in;
    in.block = rectangle(0, 0, 1000, kSwath);  // a single line along y = swath / 2
    in.hasWind = true;
    in.wind = -45;  // from ahead and to the left: blowing back and to the right
    const float line = 0.5f * kSwath;
    for (float r : {5.0f, 40.0f}) {
        in.receptors.push_back({0, 500, line - r, 0, 0, 0, 1, 0});
        in.receptors.push_back({0, 1000 - r, line - r, 0, 0, 0, 1, 0});
        in.receptors.push_back({0, -r, line - r, 0, 0, 0, 1, 0});
    }
    const BlockOutput out = blockSequence(b.data(), in);
    ASSERT_EQ(out.lines, 1);
    for (size_t k = 0; k < in.receptors.size(); k += 3) {
        ASSERT_GT(out.receptorDeposits[k], 0.0f);
        EXPECT_NEAR(out.receptorDeposits[k + 1] / out.receptorDeposits[k], 0.5, 1e-3) << k;
        EXPECT_NEAR(out.receptorDeposits[k + 2] / out.receptorDeposits[k], 0.5, 1e-3) << k;
    }
}

// Turning the block, its receptors and the flight direction together, with
// the wind kept relative to the lines (here given by tqswd in the turned
// run and by the image in the first), changes nothing in the block frame.
TEST(SprayBlockWind, TurningTheWholeBlockKeepsTheReceptorDeposits) {
    ScenarioBuilder first = lowAerial();
    first.f32(L::ud::Meteorology + L::met::WindDir, -60);
    BlockInput a;
    a.block = {{0, 0}, {150, 0}, {150, 60}, {60, 60}, {60, 100}, {0, 100}};
    a.receptors = {{0, 30, 50, 0, 0, 0, 1, 0},     {0, 100, -40, 0, 0, 0, 1, 0},
                   {0, 100, -20, 1.5f, 0, 1, 0, 0}, {0, 120, -25, 1, 0.3f, 0.8f, 0.5f, 0.005f},
                   {1, 80, -30, 2, 1, 0, 0, 0.003f}, {2, 20, -15, 1, 0, 0, 1, 0.02f}};
    a.flightDirection = 90;
    const BlockOutput ra = blockSequence(first.data(), a);

    const double theta = 135.0 * kPi / 180.0;  // flight direction 90 + 135
    auto turned = [theta](float& x, float& y) {
        const double c = std::cos(-theta), s = std::sin(-theta), X = x;
        x = static_cast<float>(c * X - s * y);
        y = static_cast<float>(s * X + c * y);
    };
    BlockInput b = a;
    b.flightDirection = 225;
    for (Corner& c : b.block) turned(c.x, c.y);
    for (ReceptorIn& r : b.receptors) {
        turned(r.x, r.y);
        turned(r.nx, r.ny);
    }
    b.hasWind = true;
    b.wind = -60;
    ScenarioBuilder second = lowAerial();  // the image's wind is the default, -90
    const BlockOutput rb = blockSequence(second.data(), b);

    ASSERT_EQ(ra.receptorDeposits.size(), rb.receptorDeposits.size());
    for (size_t k = 0; k < ra.receptorDeposits.size(); ++k) {
        ASSERT_GT(ra.receptorDeposits[k], 0.0f) << k;
        EXPECT_NEAR(rb.receptorDeposits[k], ra.receptorDeposits[k], 1e-3 * ra.receptorDeposits[k]) << k;
    }
    EXPECT_NEAR(rb.maxDeposition, ra.maxDeposition, 1e-3 * ra.maxDeposition);
}

// Receptors other than a flat face lying on the ground: a vertical face
// turned away from the wind takes nothing, a larger collector catches less
// of the drift (impaction), and cylinders and spheres take their shares.
TEST(SprayBlockReceptors, FacesAndSizes) {
    ScenarioBuilder b = lowAerial();
    BlockInput in;
    in.block = rectangle(0, 0, 500, 3 * kSwath);
    in.receptors = {{0, 250, -20, 1, 0, 1, 0, 0},      {0, 250, -20, 1, 0, -1, 0, 0},
                    {0, 250, -20, 1, 0, 1, 0, 0.002f}, {0, 250, -20, 1, 0, 1, 0, 0.05f},
                    {1, 250, -20, 1, 0, 0, 1, 0.002f}, {2, 250, -20, 1, 0, 0, 1, 0.002f},
                    {0, 250, -20, 1, 0, 0, 0, 0},      {0, 250, -20, 1, 0, 0, 1, 0}};
    const BlockOutput out = blockSequence(b.data(), in);
    const auto& d = out.receptorDeposits;
    const float flat = d[7];
    ASSERT_GT(flat, 0.0f);
    EXPECT_GT(d[0], 0.0f);
    EXPECT_EQ(d[1], 0.0f) << "a face turned away from the wind";
    EXPECT_LT(d[2], d[0]);
    EXPECT_LT(d[3], d[2]) << "a wider collector lets more drops pass";
    // Per unit area of its surface a vertical cylinder meets the drift on
    // 1/π of it; a sphere a quarter of the drift and of the settling deposit.
    EXPECT_NEAR(d[4], d[2] / kPi, 1e-3 * d[2]);
    EXPECT_NEAR(d[5], 0.25f * (d[2] + flat), 1e-3 * d[5]);
    EXPECT_EQ(d[6], flat) << "a receptor with no normal lies flat on the ground";
}

// The components and units: the factor of the chosen units times the
// deposit of the active, of the nonvolatile, of the drops as they land, or
// the number of drops, which the run's number deposition shows.
TEST(SprayBlockUnits, ComponentsAndUnits) {
    ScenarioBuilder b = oneWayAerial();
    b.sprayLines(4, 1);
    const RunOutput run = runSequence(b.data());
    BlockInput in;
    in.block = rectangle(0, 0, 600, 4 * kSwath);
    in.receptors = {{0, 300, -10, 0, 0, 0, 1, 0}, {0, 300, -100, 0, 0, 0, 1, 0}, {0, 300, 30, 0, 0, 0, 1, 0}};
    auto deposits = [&](ScenarioBuilder& image, int num, int den, int component) {
        BlockInput c = in;
        c.unitsNum = num;
        c.unitsDen = den;
        c.component = component;
        return blockSequence(image.data(), c).receptorDeposits;
    };
    const auto ozf = deposits(b, 1, 1, 0);
    const auto grams = deposits(b, 5, 4, 0);
    const float ratio = unitFactor(5, 4) / unitFactor(1, 1);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(ozf[k] / unitFactor(1, 1), k < 2 ? run.at(0, k == 0 ? 10 : 100) : run.at(10, -30),
                    0.05 * ozf[k] / unitFactor(1, 1))
            << k;
        EXPECT_NEAR(grams[k], ozf[k] * ratio, 1e-4 * grams[k]) << k;
    }
    // Nonvolatile material is twice the active (0.03 against 0.015).
    const auto nonvol = deposits(b, 5, 4, 1);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(nonvol[k], 2 * grams[k], 1e-4 * nonvol[k]) << k;
    // The drops land as they left without evaporation: the whole tank mix,
    // 1 / 0.015 times the active (specific gravities of 1).
    ScenarioBuilder dry = oneWayAerial();
    dry.sprayLines(4, 1).evaporates(false);
    const auto activeDry = deposits(dry, 5, 4, 0);
    const auto landedDry = deposits(dry, 5, 4, 2);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(landedDry[k] / activeDry[k], 1 / 0.015, 1e-3 / 0.015) << k;
    // Evaporating drops land with less than the tank mix and never less
    // than their nonvolatile part; far downwind they have dried most.
    const auto landed = deposits(b, 5, 4, 2);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_GT(landed[k], nonvol[k]) << k;
        EXPECT_LT(landed[k], grams[k] / 0.015) << k;
    }
    EXPECT_LT(landed[1] / grams[1], landed[0] / grams[0]);
    // Drops per cm²: the run's number deposition.
    const auto drops = deposits(b, 0, 3, 0);
    EXPECT_NEAR(drops[0], run.at(29, 10), 0.05 * drops[0]);
    EXPECT_NEAR(drops[1], run.at(29, 100), 0.05 * drops[1]);
    // An unknown unit gives nothing rather than a number in no unit.
    const auto unknown = deposits(b, 1, 9, 0);
    EXPECT_EQ(unknown[0], 0.0f);
}

namespace {

// Grams per square metre of a component across the wind from a lone line,
// at rows y (block frame) a third of a metre apart.
std::vector<float> acrossLoneLine(ScenarioBuilder& image, int component, std::vector<float>& y) {
    BlockInput in;
    in.block = rectangle(-1000, 0, 1000, 1);
    in.unitsNum = 5;
    in.unitsDen = 4;
    in.component = component;
    blockClasses(image.data(), in);
    int32_t nx = 1, ny = 1201;
    std::vector<float> x(1), grid(static_cast<size_t>(ny));
    y.assign(static_cast<size_t>(ny), 0.0f);
    std::array<float, 5> levels{};
    float top = 0;
    tqsend(&nx, &ny, x.data(), y.data(), grid.data(), levels.data(), &top);
    return grid;
}

}  // namespace

// The drops' deposit as they land is as smooth across the wind as the
// active's: no step between neighbouring rows out of line with the rows
// either side, wherever a thousandth of the peak lands. The tank mix the
// drops land with, once read per distance bin from the deposits' centres,
// jumped by a third from row to row far downwind and broke the map's
// contours.
TEST(SprayBlockUnits, LandedDepositIsSmoothAcrossTheWind) {
    ScenarioBuilder b;
    std::vector<float> y;
    const std::vector<float> grid = acrossLoneLine(b, 2, y);
    const float top = *std::max_element(grid.begin(), grid.end());
    ASSERT_GT(top, 0.0f);
    double worst = 0, worstAt = 0;
    for (size_t j = 1; j + 1 < grid.size(); ++j) {
        if (grid[j] < 1e-3f * top) continue;
        const double bend = std::fabs(grid[j - 1] - 2.0 * grid[j] + grid[j + 1]) / grid[j];
        if (bend > worst) worst = bend, worstAt = y[j];
    }
    EXPECT_LT(worst, 0.02) << "at y " << worstAt;
}

// Wherever the active lands, the drops land with at least their nonvolatile
// part (twice the active) and at most the whole tank mix (1 / 0.015 times
// it): from an aircraft, and from a ground boom whose nozzles share one
// traced path. Deposits laid together are blurred by their own
// mass-weighted moments, which for the tank mix differ from the active's by
// a part in a thousand in the far tail (0.99909 of twice the active at the
// least from the aircraft without its propeller, 0.99900 with it).
TEST(SprayBlockUnits, LandedDepositLiesBetweenNonvolatileAndTankMix) {
    struct Case {
        const char* name;
        ScenarioBuilder image;
    } cases[] = {
        {"aircraft", ScenarioBuilder{}},
        {"ground boom", ScenarioBuilder{}.noCanopy().groundBoom(0.5, 12.0)},
    };
    for (Case& c : cases) {
        std::vector<float> y;
        const std::vector<float> active = acrossLoneLine(c.image, 0, y);
        const std::vector<float> landed = acrossLoneLine(c.image, 2, y);
        const float top = *std::max_element(active.begin(), active.end());
        ASSERT_GT(top, 0.0f) << c.name;
        for (size_t j = 0; j < y.size(); ++j) {
            if (active[j] < 1e-3f * top) continue;
            EXPECT_GE(landed[j], 2.0f * active[j] * 0.998f) << c.name << " at y " << y[j];
            EXPECT_LE(landed[j], active[j] / 0.015f * 1.001f) << c.name << " at y " << y[j];
        }
    }
}

// A block wider than 200 lines is computed with every line; only the lines
// handed out for drawing stop at 200. Drops travel downwind, so a point
// five swaths from the upwind edge gets what it gets in a block of twenty
// lines with that upwind edge.
TEST(SprayBlockLimits, AllLinesComputedTwoHundredDrawn) {
    ScenarioBuilder b = lowAerial();
    BlockInput in;
    const float depth = 260 * kSwath;
    in.block = rectangle(0, 0, 300, depth);
    in.receptors = {{0, 150, depth - 5.5f * kSwath, 0, 0, 0, 1, 0}, {0, 150, depth - 8.2f * kSwath, 0, 0, 0, 1, 0}};
    const BlockOutput wide = blockSequence(b.data(), in);
    EXPECT_EQ(wide.lines, 200);
    for (int k = 0; k < wide.lines; ++k) EXPECT_NEAR(wide.lineY[k], (k + 0.5) * kSwath, 1e-2 * kSwath);
    in.block = rectangle(0, depth - 20 * kSwath, 300, depth);
    const BlockOutput shallow = blockSequence(b.data(), in);
    EXPECT_EQ(shallow.lines, 20);
    for (size_t k = 0; k < 2; ++k) {
        ASSERT_GT(shallow.receptorDeposits[k], 0.0f);
        EXPECT_NEAR(wide.receptorDeposits[k], shallow.receptorDeposits[k], 1e-4 * shallow.receptorDeposits[k]);
    }
}

TEST(SprayBlockLimits, AtMostThreeHundredClasses) {
    ScenarioBuilder b = lowAerial();
    for (int k = 0; k < 3; ++k) b.rosinRammler(k, 250.0, 2.4, 100, 10.0 + k, 1200.0 + 50 * k);
    for (int i = 0; i < 42; ++i) b.i16(L::ud::Nozzles + L::noz::NozzleType + 2 * i, i % 3);
    BlockInput in;
    const BlockOutput out = blockClasses(b.data(), in);
    EXPECT_GT(out.classes, 200);
    EXPECT_LE(out.classes, 300);
    EXPECT_TRUE(std::is_sorted(out.work.begin(), out.work.end()));
}

// A block with no extent still has a grid of at least one column and row,
// with nothing on it.
TEST(SprayBlockLimits, DegenerateBlocks) {
    ScenarioBuilder b = lowAerial();
    const std::vector<std::vector<Corner>> blocks = {
        {{50, 50}, {50, 50}, {50, 50}}, {{0, 0}, {50, 0}, {100, 0}}, {{0, 0}, {100, 0}}, {}};
    for (const auto& corners : blocks) {
        BlockInput in;
        in.block = corners;
        const BlockOutput out = blockSequence(b.data(), in);
        EXPECT_GE(out.nx, 1);
        EXPECT_GE(out.ny, 1);
        EXPECT_EQ(out.lines, 0);
        EXPECT_EQ(out.maxDeposition, 0.0f);
        for (float v : out.grid) EXPECT_EQ(v, 0.0f);
    }
}

// A concave block flown across its gap: the lines that cross both arms are
// sprayed over each and drawn as two. Without Auto the levels stay as given.
TEST(SprayBlockLines, ConcaveBlockSpraysEachArm) {
    ScenarioBuilder b = lowAerial();
    BlockInput in;
    // A U open to the north, flown east: lines in the arms cross it twice.
    in.block = {{0, 0}, {300, 0}, {300, 200}, {200, 200}, {200, 60}, {100, 60}, {100, 200}, {0, 200}};
    in.autoContours = 0;  // the given levels are the ones in use
    in.levels = {0.5f, 0, 0.1f, 0, 0};
    BlockOutput res = blockClasses(b.data(), in);
    blockResults(in, res);
    EXPECT_EQ(res.levels, in.levels);
    int twice = 0;
    for (int k = 0; k < res.lines; ++k)
        if (res.lineY[k] > 80 && res.lineY[k] < 180) {
            const bool left = res.lineStartX[k] == 0.0f && res.lineEndX[k] == 100.0f;
            const bool right = res.lineStartX[k] == 200.0f && res.lineEndX[k] == 300.0f;
            EXPECT_TRUE(left || right) << res.lineY[k];
            twice += right;
        }
    EXPECT_GE(twice, 5);
}

// Lines are placed as the run places its spray lines from the downwind
// edge (y = 0 here): half a swath inside it or on it, moved upwind by the
// swath displacement; a displacement as a fraction of the rate is solved so
// that the deposition at the edge is that fraction.
TEST(SprayBlockLines, PlacedFromTheDownwindEdgeAsTheRunPlacesThem) {
    const int ctl = L::ud::Control;
    struct Case {
        const char* name;
        int offset, dispType;
        float disp, firstLine;  // expected y of the first line; NaN: solved
    } cases[] = {
        {"half a swath in", 0, 2, 0, 0.5f * kSwath},
        {"on the edge", 1, 2, 0, 0},
        {"fixed 5 m upwind", 0, 2, 5, 0.5f * kSwath + 5},
        {"a quarter swath upwind", 0, 0, 0.25f, 0.75f * kSwath},
        {"flown along the edge", 0, 3, 0, 0},
        {"half the rate at the edge", 0, 1, 0.5f, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioBuilder b = lowAerial();
        b.i16(ctl + L::ctl::SwathOffset, c.offset).i16(ctl + L::ctl::SwathDispType, c.dispType);
        b.f32(ctl + L::ctl::SwathDisp, c.disp);
        BlockInput in;
        in.block = rectangle(0, 0, 600, 4 * kSwath);
        in.unitsNum = 4;  // litres of active per m²: the factor turns them into fractions
        in.unitsDen = 4;
        in.receptors = {{0, 300, 0, 0, 0, 0, 1, 0}};
        const BlockOutput out = blockSequence(b.data(), in);
        ASSERT_GT(out.lines, 0);
        for (int k = 1; k < out.lines; ++k) EXPECT_NEAR(out.lineY[k] - out.lineY[k - 1], kSwath, 1e-3);
        if (std::isnan(c.firstLine)) {
            const float fraction = out.receptorDeposits[0] / unitFactor(4, 4);
            EXPECT_NEAR(fraction, c.disp, 0.01);
            EXPECT_GT(out.lineY[0], 0.5f * kSwath);
        } else {
            EXPECT_NEAR(out.lineY[0], c.firstLine, 1e-3);
        }
        // Every line whose swath reaches into the block, and no more.
        EXPECT_GE(out.lineY.back() + 0.5f * kSwath, 4 * kSwath - 1e-3);
        EXPECT_LT(out.lineY.back() - 0.5f * kSwath, 4 * kSwath);
    }
}

// Each line lays its passes as often as the scenario repeats it; the half
// boom leaves out the downwind half of the boom on the edge line.
TEST(SprayBlockLines, RepetitionsAndHalfBoom) {
    BlockInput in;
    in.block = rectangle(0, 0, 600, 4 * kSwath);
    in.receptors = {{0, 300, -15, 0, 0, 0, 1, 0}, {0, 300, 2 * kSwath, 0, 0, 0, 1, 0}};
    ScenarioBuilder once = oneWayAerial(), twice = oneWayAerial(), half = oneWayAerial();
    twice.sprayLines(20, 2);
    half.i16(L::ud::Control + L::ctl::HalfBoom, 1);
    const auto a = blockSequence(once.data(), in).receptorDeposits;
    const auto b = blockSequence(twice.data(), in).receptorDeposits;
    const auto c = blockSequence(half.data(), in).receptorDeposits;
    for (size_t k = 0; k < 2; ++k) EXPECT_NEAR(b[k], 2 * a[k], 1e-5 * b[k]) << k;
    EXPECT_LT(c[0], 0.9f * a[0]) << "less drifts off the edge";
    EXPECT_NEAR(c[1], a[1], 0.01 * a[1]) << "inside, far from the edge line";
}

// A block is flown back and forth, line after line from the downwind edge:
// where the propeller's swirl tells the two ways apart, its deposit inside
// varies as the run's COV says (which holds that difference), flying it
// the other way round swaps the ways, and repeating every line twice (once
// each way) lays their mean. Along two lanes across the middle of a block
// thirty swaths deep, the wind from the north.
TEST(SprayBlockLines, FlownBackAndForth) {
    auto across = [](ScenarioBuilder b, float flight, float wind) {
        BlockInput in;
        in.block = rectangle(0, 0, 1000, 30 * kSwath);
        in.flightDirection = flight;
        in.hasWind = true;
        in.wind = wind;
        for (int k = 0; k < 100; ++k) in.receptors.push_back({0, 500, (14 + k / 50.0f) * kSwath, 0, 0, 0, 1, 0});
        return blockSequence(b.data(), in).receptorDeposits;
    };
    auto cov = [](const std::vector<float>& v) {
        const double mean = std::accumulate(v.begin(), v.end(), 0.0) / v.size();
        double s2 = 0;
        for (float x : v) s2 += (x - mean) * (x - mean);
        return std::sqrt(s2 / v.size()) / mean;
    };
    ScenarioBuilder b = lowAerial(), twice = lowAerial();
    b.sprayLines(20, 1);
    twice.sprayLines(20, 2);
    const RunOutput run = runSequence(b.data());
    // East with the wind from the aircraft's left, west with it from its right.
    const auto east = across(b, 90, -90), west = across(b, 270, 90), both = across(twice, 90, -90);
    EXPECT_NEAR(cov(east), run.cov, 0.03 * run.cov);
    EXPECT_NEAR(cov(west), run.cov, 0.03 * run.cov);
    double apart = 0;
    for (size_t k = 0; k < east.size(); ++k) {
        apart = std::max(apart, std::fabs(double(east[k]) / west[k] - 1.0));
        EXPECT_NEAR(east[k] + west[k], both[k], 1e-3 * both[k]) << k;
    }
    EXPECT_GT(apart, 0.05) << "the two ways differ";
}

class AreaCoverage : public ::testing::Test {
protected:
    void SetUp() override { setUpBlock(90); }  // block frame = terrain
    static tqtest::Corner c(float x, float y) { return {x, y}; }
    // Area and level of a polygon over a grid of the field f(x, y).
    template <class F>
    std::pair<float, float> cover(const std::vector<float>& gx, const std::vector<float>& gy, F f,
                                  const std::vector<Corner>& area) {
        std::vector<float> value;
        for (float y : gy)
            for (float x : gx) value.push_back(f(x, y));
        std::vector<float> ax, ay;
        splitCorners(area, ax, ay);
        int32_t nx = static_cast<int32_t>(gx.size()), ny = static_cast<int32_t>(gy.size());
        int32_t n = static_cast<int32_t>(area.size());
        float a = -1, level = -1;
        tqarea(&nx, &ny, const_cast<float*>(gx.data()), const_cast<float*>(gy.data()), value.data(), &n,
               ax.data(), ay.data(), &a, &level);
        return {a, level};
    }
    std::vector<float> axis(float from, float to, int n) {
        std::vector<float> v;
        for (int i = 0; i < n; ++i) v.push_back(from + (to - from) * i / (n - 1));
        return v;
    }
};

TEST_F(AreaCoverage, ConcavePolygonAreaAndMeans) {
    // An L of 40 × 10 and 10 × 20: by hand, (1/2)|Σ x_i y_(i+1) − x_(i+1) y_i|
    // = (1/2)(0 + 400 + 400 − 100 + 300 − 300 + 0 ...) = 600.
    const std::vector<Corner> l = {c(0, 0), c(40, 0), c(40, 10), c(10, 10), c(10, 30), c(0, 30)};
    const auto gx = axis(-10, 50, 13), gy = axis(-10, 50, 7);
    const auto uniform = cover(gx, gy, [](float, float) { return 2.5f; }, l);
    EXPECT_FLOAT_EQ(uniform.first, 600.0f);
    EXPECT_FLOAT_EQ(uniform.second, 2.5f);
    // f = x: the mean is the centroid's x, (400 × 20 + 200 × 5) / 600 = 15.
    EXPECT_NEAR(cover(gx, gy, [](float x, float) { return x; }, l).second, 15.0f, 1e-4);
    // Clockwise corners give the same.
    const std::vector<Corner> reversed(l.rbegin(), l.rend());
    EXPECT_NEAR(cover(gx, gy, [](float x, float) { return x; }, reversed).second, 15.0f, 1e-4);
    // Partly off the grid: the mean of the part the grid covers.
    const auto part = cover(axis(0, 20, 3), gy, [](float, float) { return 4.0f; }, l);
    EXPECT_FLOAT_EQ(part.first, 600.0f);
    EXPECT_FLOAT_EQ(part.second, 4.0f);
    // A grid of one point holds its value everywhere.
    EXPECT_FLOAT_EQ(cover({5}, {5}, [](float, float) { return 7.0f; }, l).second, 7.0f);
    // Entirely off the grid: nothing known there.
    EXPECT_FLOAT_EQ(cover(axis(100, 120, 3), axis(100, 120, 3), [](float, float) { return 3.0f; }, l).second, 0.0f);
}

TEST_F(AreaCoverage, TerrainCornersTurnIntoTheBlockFrame) {
    setUpBlock(0);  // block X points north: block (X, Y) is terrain (−Y, X)
    const auto gx = axis(0, 100, 11), gy = axis(-100, 0, 11);
    // Terrain square x 20..40 (block −Y), y 10..30 (block X): mean of X = 20.
    const std::vector<Corner> sq = {c(20, 10), c(40, 10), c(40, 30), c(20, 30)};
    const auto r = cover(gx, gy, [](float x, float) { return x; }, sq);
    EXPECT_FLOAT_EQ(r.first, 400.0f);
    EXPECT_NEAR(r.second, 20.0f, 1e-4);
}

// Where the two ways differ, the spray block details lay their lines
// alternately the two ways as the run's spray block deposition does, in
// the same order: across the middle of the block the grid follows that
// curve pass by pass, not only in its statistics. Neighbouring swaths,
// flown the other way, differ by 8 % of the peak with the propeller and
// 29 % with the nozzles off the centre line; the tool and the curve agree
// within 0.3 %.
TEST(SprayBlockFlownBothWays, CrossSectionFollowsTheRunsCurve) {
    struct Row {
        const char* name;
        ScenarioBuilder b;
    };
    const Row rows[] = {
        {"with the propeller", lowAerial()},
        {"without it, nozzles 1 m right", movedRight(oneWayAerial(), 1.0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ScenarioBuilder b = r.b;
        b.sprayLines(6, 1);
        const RunOutput run = runSequence(b.data());
        ASSERT_TRUE(run.checkPassed);
        BlockInput in;
        in.block = rectangle(0, 0, 1000, 6 * kSwath);
        const BlockOutput block = blockSequence(b.data(), in);
        const float factor = unitFactor(1, 1);
        ASSERT_GT(factor, 0.0f);
        const int i = block.column(500);
        double worst = 0, peak = 0;
        for (int j = 0; j < block.ny; ++j) {
            const double y = block.gridY[j];
            if (y <= 0 || y >= 6 * kSwath) continue;
            const double expected = run.at(10, -y);
            peak = std::max(peak, expected);
            worst = std::max(worst, std::abs(block.at(i, j) / factor - expected));
        }
        EXPECT_LT(worst, 0.02 * peak);
    }
}

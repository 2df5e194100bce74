// Multiple application assessment: the wind table of the chosen months, the
// check of the sampling inputs, the sampling of application events over the
// years from the per-wind-speed runs, and the wind rose percentiles.
//
// The wind table (36 directions, fastest, by 20 speeds of 1..20 m/s) holds
// the probability that an application is made in that wind. Its directions
// are relative to the sensitive area: column j is a wind blowing from 10·j°
// clockwise from the bearing of the sensitive area as seen from the field,
// so column 18 blows straight towards the area and column 0 straight away
// from it. Rows above the maximum wind speed are not sampled: nobody sprays
// in them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tq {
class ModelRun;
struct ScenarioImage;
}  // namespace tq

namespace tq::multiapp {

constexpr int kDirections = 36, kSpeeds = 20, kMonths = 12;
constexpr int kTableSize = kDirections * kSpeeds;
constexpr int kMaxSamplePoints = 25;
// The controlled sample is the year at this percentile of the years ranked
// by their deposition.
constexpr double kControlledPercentile = 0.9;

// The angles off straight across the lines at which the table's winds blow
// towards the area: column 18 ± a is a wind a × 10° off, a = 0..8.
constexpr int kAngles = 9;
// That angle (tens of degrees) of a wind in table column j; -1 when it
// blows away from the area or along the lines, which carries nothing
// across them.
int angleTowardsArea(int column);

struct Generated {
    double temperature = 0, humidity = 0;
};
// The wind table of months first..last (1..12) from the counts by direction,
// speed and month (negative counts read 0), turned so that the area's
// direction (10..360°; 0 "None": the area lies downwind of every wind) is
// the table's 0°, rows above maxSpeed empty, summing to 1 unless there are
// no counts; with the months' mean temperature and humidity.
Generated windTable(int direction, const float* monthlyTemperature, const float* monthlyHumidity,
                    int maxSpeed, const int16_t* frequency, int firstMonth, int lastMonth,
                    float* table);

// Inputs of a sampling, as the check accepted them.
struct Inputs {
    int tier = 0, events = 0, years = 0, maxSpeed = 0;
    double temperature = 0, humidity = 0;
    std::array<float, kTableSize> table{};
};

struct CheckResult {
    int flag = 0;  // 0 accepted, 1 text, 2 with a value, 3 with a whole value
    double value = 0, min = 0, max = 0;
    std::string text;
};
CheckResult check(const Inputs& in);

// Keeps the inputs of an accepted check, or forgets them after a refused
// one; the per-speed runs and the sampling use them.
void accept(const std::optional<Inputs>& in);
const std::optional<Inputs>& accepted();

// Temperature and humidity that the per-speed runs take: those of the last
// accepted check.
struct Air {
    double temperature, humidity;
};
std::optional<Air> speedRunAir();

// Deposition (fraction of applied) against distance (m) at one wind speed
// and angle: a view of a kept run's curve.
struct SpeedCurve {
    std::span<const float> x, y;
};
// A speed's curves by angle off straight across (index: tens of degrees);
// those of angles the table does not sample may be empty.
using AngleCurves = std::array<SpeedCurve, kAngles>;

// Whether the sampling needs speed d (1-based) at angle a: straight across
// always, an oblique angle when the table holds wind there.
bool samples(const Inputs& in, int d, int a);

struct Event {
    int speed = 0;  // m/s
    int column = 0;
};

struct Sampling {
    std::vector<double> sampleX, controlled, maximum;  // at the sample distances
    std::vector<double> gridX, controlledGrid, meanGrid;
    std::vector<Event> controlledEvents;
    // Each curve's deposition at the sample distances, by speed - 1 and
    // angle (empty for curves not sampled).
    std::vector<std::array<std::vector<double>, kAngles>> atSamples;
};

// Samples events per year over the years from the wind table; speeds[d - 1]
// holds the deposition at d m/s at each angle the table samples, for
// d = 1..maxSpeed. Each event lays the curve of its speed and angle. The
// same inputs always give the same sampling.
Sampling sample(const Inputs& in, const std::vector<AngleCurves>& speeds);

// Deposition of event k (1-based) of the controlled sample at the sample
// distances; empty for an event that is not there.
std::vector<double> eventDeposition(const Sampling& s, int k);

// The runs a sampling of `in` reads that no kept run made for exactly this
// scenario image and the inputs' air holds: straight across and at an angle.
struct RunsLacking {
    int straight = 0, angled = 0;
};
RunsLacking runsLacking(const ScenarioImage& image, const Inputs& in);

// One step of the runs a sampling of `in` reads for the image: the first run
// it lacks computed and kept, the others started on the workers ahead of the
// steps that keep them. remaining: the runs still lacking; -1 when a run
// cannot be computed (nothing kept).
struct RunStep {
    bool kept = false;
    int remaining = 0;
};
RunStep keepNextRun(const ScenarioImage& image, const Inputs& in);
// Forgets the sampling's runs started ahead: those not begun are dropped,
// those running stop at their next class.
void dropRunsAhead();
// The runs (speed, angle) started ahead and not dropped (tests).
std::vector<std::pair<int, int>> runsComputedAhead();

// Keeps a per-speed run's deposition with the scenario image and the air it
// was computed for (nothing when the run is not of that image, or the
// caller did not ask for every class).
void keepSpeedRun(ModelRun& run, const ScenarioImage& image);

// The run that tqinit sets up for run number d. A per-speed run (d >= 1)
// after an accepted check starts the runs of the faster speeds up to the
// check's maximum on the workers, whole, as the tool will ask for them
// next; such a run, when asked for with the same image and air, is handed
// over (waiting for it if a worker is still at it) rather than computed
// again. Any other set-up forgets them.
std::shared_ptr<ModelRun> setUpRun(const uint8_t* image, int d);
// Forgets the runs of the faster speeds started ahead (the caller stopped):
// those not begun are dropped, those running stop at their next class.
void dropSpeedsAhead();
// The speeds whose runs are started ahead and not dropped (tests).
std::vector<int> speedsComputedAhead();

// Wind speed (m/s) of the percentile q (0..1) of one direction's
// distribution over the 20 speed classes, each class d covering d ± 0.5 m/s;
// 0 for a direction without wind.
double speedPercentile(const float* table, int column, double q);

}  // namespace tq::multiapp

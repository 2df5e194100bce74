// The engine's state between calls: the calculation set up last (by tqinit,
// or by a toolbox set-up call) on which tqdrop computes one class, and the
// per-wind-speed results that the multiple application sampling reads.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "inputcheck.h"
#include "results.h"
#include "transport.h"

namespace tq {

class Calculation {
public:
    virtual ~Calculation() = default;
    // One drop class, 1-based as the callers number them.
    virtual void computeClass(int classNumber) = 0;
    // A class failed part way (out of memory): results without it would
    // pass for whole ones, so from now on the calculation answers as one
    // that computed nothing, until it is set up again.
    virtual void fail() = 0;
};

// tqdrop computes a class of the calculation set up last: a model run
// (tqinit), a far-field extension (tqgsin) or a spray block (tqsbin) each
// derive from Calculation and become current here.
void setCurrentCalculation(std::shared_ptr<Calculation> c);
Calculation* currentCalculation();

// A model run set up by tqinit: its input check and, when the check found no
// error, the transport model.
class ModelRun : public Calculation {
public:
    ModelRun(const uint8_t* image, int runNumber);
    // A run d >= 1 in the given air rather than the accepted check's: what a
    // worker builds, which must not read the state the caller's thread
    // changes.
    ModelRun(const uint8_t* image, int runNumber, const std::optional<RunAir>& air);
    void computeClass(int classNumber) override;
    void fail() override { valid_ = false; }

    int runNumber() const { return runNumber_; }
    // At most 300 classes for a run, 200 for one wind speed of a multiple
    // application run (the callers' buffers).
    int classCapacity() const { return runNumber_ >= 1 ? 200 : 300; }
    // Every class computed and the results assembled; a class that fails
    // fails the run and throws on.
    void computeAll();
    // Every class was computed in turn by a worker before the caller asked
    // for any (a faster speed of a multiple application run): the results
    // still count only the classes the caller then asks for, in its order,
    // as a run computed on the caller's thread alone would.
    void computedAhead();
    // The caller asked for every class.
    bool askedAll() const;
    // Lets go of the memory that computing classes needs.
    void releaseWork() { model_.releaseWork(); }
    // True when the run was set up from exactly these image bytes.
    bool sameImage(const uint8_t* image) const;
    // Set up without an input error, and no class failed since.
    bool valid() const { return valid_; }
    const Scenario& scenario() const { return scenario_; }
    const RunModel& model() const { return model_; }
    // Curves and numbers, assembled once after the last class computed.
    const RunResults& results();

    // The input check's message sequence.
    const std::vector<CheckMessage>& messages() const { return messages_; }
    size_t nextMessage = 0;
    // Information lines on the run, once every class has been computed:
    // what the time limit found still airborne short of the downwind limit.
    const std::vector<CheckMessage>& notes();
    size_t nextNote = 0;
    bool errorSent = false;
    CheckMessage lastError;

private:
    int runNumber_ = 0;
    bool valid_ = false;
    std::vector<uint8_t> image_;
    Scenario scenario_;
    std::vector<CheckMessage> messages_, notes_;
    RunModel model_;
    RunResults results_;
    size_t assembledAt_ = static_cast<size_t>(-1);
    size_t infoCount_ = 0;
    // The classes asked for (0-based), in the order first asked.
    std::vector<int> asked_;
    std::vector<char> isAsked_;
    bool ahead_ = false;
};

ModelRun* currentModelRun();
// The last full model run (run number 0) set up, kept when a toolbox set-up
// replaces it as the current calculation so that the toolbox can reuse the
// classes it computed.
std::shared_ptr<ModelRun> lastModelRun();

// Deposition of a multiple application run at one wind speed (m/s), kept
// from its closing tqends(9) until a reset.
struct SpeedRun {
    std::vector<float> x, y;
    Summary summary;
    // What it was computed for: the scenario image and the air.
    std::vector<uint8_t> image;
    double temperature = 0, humidity = 0;
};
std::map<int, SpeedRun>& speedRuns();
// The same for the runs with the wind at an angle off straight across,
// keyed by speed and angle (tens of degrees); the sampling makes them.
std::map<std::pair<int, int>, SpeedRun>& obliqueRuns();

}  // namespace tq

// The Gaussian far-field extension set up by tqgsin: the run model carries
// each drop class to the hand-off distance, where what is still airborne
// continues as a far-field plume (far_field.h) out to 20 km.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "calculation.h"
#include "far_field.h"

namespace tq {

class GaussianExtension : public Calculation {
public:
    static constexpr double kReach = 20000.0;  // m
    static constexpr int kMaxClasses = 200;
    static constexpr int kMaxPoints = 4901;

    // flags and values (three each, may be null): the hand-off distance, the
    // spray line length and the mixing height, each automatic (flag 0) or
    // given in metres (flag 1).
    GaussianExtension(const uint8_t* image, const int32_t* flags, const float* values);
    void computeClass(int classNumber) override;
    void fail() override { failed_ = true; }

    bool valid() const { return model_ != nullptr && !failed_; }
    bool reusesRun() const { return run_ != nullptr; }
    const DropClasses& classes() const;
    double handoff() const { return handoff_; }
    double mixingHeight() const { return air_.mixingHeight; }

    // The extension from the hand-off to 20 km on evenly spaced points, as
    // fractions of applied; empty when the set-up failed.
    void extension(std::vector<double>& x, std::vector<double>& y);

    // Mass balance of the classes computed, fraction of applied × m of
    // downwind distance: airborne at the hand-off and at 20 km, and taken up
    // by a canopy in between.
    double handedOff() const;
    double airborneAtEnd() const;
    double capturedBeyond() const;

private:
    // One part of the balance summed over the classes computed.
    double sumDone(double farfield::Balance::*part) const;
    void farField(int index);
    void setWeights(const std::vector<int>& reps);

    std::shared_ptr<ModelRun> run_;   // the last run, when its classes serve
    std::unique_ptr<RunModel> own_;   // else a near field of our own
    const RunModel* model_ = nullptr;
    double handoff_ = 0;
    bool weightsFinal_ = true;
    bool failed_ = false;
    std::vector<std::array<double, kGroups>> weights_;  // by spray line
    farfield::Air air_;
    std::vector<double> nodes_;
    std::vector<std::vector<double>> dep_;              // by class, at the nodes
    std::vector<farfield::Balance> balance_;            // by class
    std::vector<char> done_;   // asked for: these make the extension
    std::vector<char> ready_;  // far field worked out (perhaps ahead of the asking)
};

}  // namespace tq

// Spray block details: one application over a block of any polygonal shape
// flown in a given direction. Flight lines parallel to the flight direction,
// one swath apart, cover the block; each lays the run model's single-pass
// footprint across the wind (at the wind's angle to the lines) along its
// length, with Gaussian ends. The grid, the receptor deposits and the area
// coverage are read off the sum.
//
// Frames: terrain coordinates are the user's (x east, y north, metres); the
// block frame turns them so that X runs along the flight direction and Y to
// its left. The turn is a pure rotation about the origin.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "calculation.h"
#include "deposit_profile.h"
#include "polygon.h"
#include "transport.h"

namespace tq {

class BlockFrame {
public:
    BlockFrame() = default;  // no turn: the flight direction 90° (east)
    // Flight direction in degrees clockwise from north.
    explicit BlockFrame(double flightDirection);
    void toTerrain(double& x, double& y) const;
    void toBlock(double& x, double& y) const;

private:
    double c_ = 1, s_ = 0;  // cosine and sine of the turn from block to terrain
};

struct Receptor {
    int type = 0;                   // 0 flat face, 1 cylinder, 2 sphere (others: flat)
    double x = 0, y = 0, z = 0;     // terrain, m (z above the ground)
    double nx = 0, ny = 0, nz = 0;  // surface normal, terrain (the cylinder's axis)
    double size = 0;                // m; 0 collects all the drift that meets it
};

struct FlightLine {
    double y = 0;                          // block frame, m
    std::vector<poly::Interval> spans;     // stretches of X sprayed
    std::array<double, kGroups> weight{};  // passes laid by each nozzle group
    // The share of its passes flown in the flight direction less the share
    // flown back: the block is flown back and forth, its first pass (along
    // the downwind edge) in the flight direction.
    double ways = 1;
};

struct BlockSetup {
    poly::Polygon corners;  // terrain, m
    double flightDirection = 0;
    bool autoContours = true;
    std::array<double, 5> levels{};
    int unitsNum = 1, unitsDen = 1;  // as the deposition unit factors
    int component = 2;               // 0 active, 1 nonvolatile, 2 unevaporated
};

class SprayBlock : public Calculation {
public:
    // image may be null: the block then has its geometry and no deposit.
    SprayBlock(const uint8_t* image, const BlockSetup& setup);

    // Wind direction relative to the flight lines (degrees, where the wind
    // comes from, clockwise from the flight direction). A change discards
    // the classes computed.
    void setWindDirection(double degrees);
    // Receptors take part in the classes computed after they are given.
    void setReceptors(std::vector<Receptor> receptors);
    void computeClass(int classNumber) override;
    // Answers as an empty block until a new wind sets it up again.
    void fail() override { valid_ = false; }

    bool valid() const { return valid_; }
    const DropClasses& classes() const { return model_.classes(); }
    const BlockFrame& frame() const { return frame_; }

    // Deposition on each receptor, in the chosen units.
    std::vector<double> receptorDeposits();
    // Every flight line, the downwind edge's first; block frame.
    const std::vector<FlightLine>& lines();
    int gridNX() const { return nx_; }
    int gridNY() const { return ny_; }

    struct Grid {
        std::vector<double> x, y, value;  // value[i + nx j], chosen units
        double max = 0;
    };
    // The grid over the block at the given resolution (block frame).
    Grid grid(int nx, int ny);
    // The levels in use: the given ones, or with Auto five of the engine's
    // choosing below the maximum.
    std::array<double, 5> contourLevels(double maxDeposition) const;

    // Deposition (chosen units) at a point of the block frame, from every
    // line: the horizontal deposit of a flat receptor lying there.
    double depositAt(double x, double y);
    // The same once the profiles and lines are ready (safe side by side).
    double preparedDepositAt(double x, double y) const;

private:
    enum class Quantity { Plain, MassAtLanding, VolumeAtLanding, Drops };
    struct Placed {
        Receptor r;
        double x = 0, y = 0;            // block frame
        double settle = 0, facing = 0;  // shares of the settling and the drifting flux it takes
        std::array<std::vector<double>, kGroups> flux;  // collected flux by ladder distance
    };

    void setupModel();
    // Adds a class's deposits and drifting flux, from its own sums.
    void addClass(const RunModel::Work& w, const ClassResult& cr, bool fluxWanted);
    void placeReceptors();
    void layLines();
    void prepareProfiles();
    double sigmaAlong(double r) const;
    // A line's passes at r across the wind from it, per unit of line, in
    // the chosen quantity (before the swath and the unit factor).
    double crossDeposit(const FlightLine& l, double r) const;
    double endFactor(const FlightLine& l, double x, double r) const;
    double ratioVolume(double massRatio) const;
    // Indices (into the lines ordered by y) of the lines whose footprint
    // reaches the block-frame row y.
    std::pair<size_t, size_t> linesReaching(double y) const;
    double fluxAt(const Placed& p, int g, double r) const;

    Scenario sc_;
    bool scenarioOk_ = false, valid_ = false;
    BlockSetup setup_;
    BlockFrame frame_;
    poly::Polygon poly_;  // block frame
    bool polyFinite_ = true;
    double windDir_ = -90;
    RunModel model_;

    // Wind relative to the lines: downwind side (+1 toward +Y), the cross
    // component's share (limited away from 0), the along-line drift per
    // metre of cross-wind travel, and the along-line turbulence intensity.
    double side_ = -1, crossShare_ = 1, alongPerCross_ = 0, intensity_ = 0.1;
    double windX_ = 0, windY_ = -1;  // horizontal wind unit vector, block frame

    Quantity quantity_ = Quantity::Plain;
    double factor_ = 0;  // applied amount per area in the chosen units
    std::array<std::vector<double>, kGroups> active_, units_;  // by footprint bin
    // Half the pass flown in the flight direction less the pass flown back,
    // as active and in the chosen quantity.
    std::array<std::vector<double>, kGroups> activeHalf_, unitsHalf_;
    std::array<Profile, kGroups> activeProfile_, unitsProfile_, activeHalfProfile_, unitsHalfProfile_;
    double supportLo_ = 0, supportHi_ = 0;  // relative distances with any deposit
    int profilesAt_ = -1;

    std::vector<Placed> receptors_;
    std::vector<double> ladder_;  // relative distances of the flux planes

    std::vector<FlightLine> lines_;
    std::vector<size_t> byY_;  // line indices by ascending y
    int linesAt_ = -1;

    double gx0_ = 0, gx1_ = 0, gy0_ = 0, gy1_ = 0;
    int nx_ = 1, ny_ = 1;
};

// The spray block set up last (tqrtrn and the block's other calls act on it).
SprayBlock* lastSprayBlock();
void setLastSprayBlock(std::shared_ptr<SprayBlock> block);

// Area coverage of a polygon (block frame) over a grid field: its area (m²)
// and the mean of the field, bilinear between the grid points, over the part
// of it that the grid covers (0 where it covers none). A grid of one column
// (row) holds its values along X (Y).
struct Coverage {
    double area = 0, level = 0;
};
Coverage areaCoverage(const std::vector<double>& gx, const std::vector<double>& gy,
                      const std::vector<double>& value, const poly::Polygon& area);

}  // namespace tq

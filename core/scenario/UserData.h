// The scenario: every input of the model in one record, UD.
//
// Member names and types are the record's own: I16 fields are int16_t,
// F32 fields float, fixed arrays std::array. Physical values are metric.
// Fixed-length names are QStrings of exactly their width (40, or 42 for the
// canopy), padded with blanks; assign them through SetFixed so they keep it.
// Each name is followed by the length the engine receives with it.
//
// The records are plain values: copy them whole by assignment. A
// default-constructed record is the "fresh" record of the data file reader
// and of InitUserData: zeros and blank names; InitUserData gives defaults.
#pragma once

#include <QString>

#include "core/platform/Prompt.h"
#include <array>
#include <cstdint>

constexpr int kNameWidth = 40;        // every fixed-length name but the canopy's
constexpr int kCanopyNameWidth = 42;  // CanopyData.Name

constexpr int kMaxDropClasses = 100;   // DropSizeData.NumDrop
constexpr int kMaxNozzles = 60;        // NozzleLayout.NumNozzles
constexpr int kMaxWinds = 10;          // MeteorologyData.NumWinds
constexpr int kMaxStories = 25;        // CanopyData.NumStories
constexpr int kMaxLAIRows = 10;        // CanopyData.NumLAI
constexpr int kMaxSprayLines = 50;     // ControlData.SprayLines
constexpr int kNozzleTypeSlots = 3;    // DSD, VoskModel, RotaryAtomizer, QuarFellModel

// MeteorologyData.SurfaceRoughness of a new scenario, m.
constexpr float kDefaultSurfaceRoughness = 0.0075f;

// Assigns value to a fixed-length text: left-aligned, padded with blanks
// or cut to width.
void SetFixed(QString& field, const QString& value, int width);
// value padded with blanks or cut to width.
QString FixedText(const QString& value, int width);

// One drop size distribution (one nozzle-type slot).
struct DropSizeData {
    int16_t Source = 0;  // 0 reference, 1 drop-size model, 2 user, 3/4 library, 5 nozzle model, 6 rotary atomizer
    int16_t Category = 0;  // BasicDSD Type 0..17
    QString Name = QString(kNameWidth, QLatin1Char(' '));
    int16_t NameLength = 0;
    int16_t NumDrop = 0;  // at most kMaxDropClasses
    std::array<float, kMaxDropClasses> Diam{};  // micrometres
    std::array<float, kMaxDropClasses> Frac{};  // incremental volume fractions
    int16_t Reserved = 0;

    bool operator==(const DropSizeData&) const = default;
};

// Nozzle-model inputs of one slot (used when DropSizeData.Source is 5).
struct VoskModelData {
    int16_t MessageLevel = 0;
    int16_t NozzleIndex = 0;  // ARSNozzle Index
    QString NozzleName = QString(kNameWidth, QLatin1Char(' '));
    int16_t NameLength = 0;
    float Orifice = 0;      // inches or orifice number (the nozzle's OfcUnits)
    float AirSpeed = 0;     // m/s
    float NozzleAngle = 0;  // degrees, or the nozzle's other modifier
    float Pressure = 0;     // bar
    int16_t SprayType = 0;  // 0 classification, 1 standard distribution, 2 distribution
    int16_t ConvertPMS = 0;  // 1 convert PMS to Malvern

    bool operator==(const VoskModelData&) const = default;
};

// Rotary atomizer inputs of one slot (used when DropSizeData.Source is 6).
struct RotaryAtomizerData {
    int16_t Reserved = 0;
    int16_t SprayMaterialIndex = 0;  // reference material 0..3
    int16_t AtomizerIndex = 0;       // 0 or 1
    float AirSpeed = 0;              // m/s
    float BladeAngle = 0;            // degrees
    float BladeRPM = 0;
    float Flowrate = 0;  // L/min per atomizer
    int16_t DropDistributionType = 0;  // 0 classification, 1 distribution

    bool operator==(const RotaryAtomizerData&) const = default;
};

// Drop-size model inputs of one slot: carried and stored, edited by no window.
struct QuarFellModelData {
    int16_t NozzleCode1 = 0;
    int16_t NozzleCode2 = 0;
    QString NozzleName = QString(kNameWidth, QLatin1Char(' '));
    int16_t NozzleNameLength = 0;
    float NozzleValue1 = 0;
    float NozzleValue2 = 0;
    float NozzleValue3 = 0;
    float NozzleValue4 = 0;
    int16_t NozzleCode3 = 0;
    QString MaterialName = QString(kNameWidth, QLatin1Char(' '));
    int16_t MaterialNameLength = 0;
    float MaterialValue1 = 0;
    float MaterialValue2 = 0;
    float MaterialValue3 = 0;
    float MaterialValue4 = 0;
    float MaterialValue5 = 0;
    float MaterialValue6 = 0;
    float MaterialValue7 = 0;
    int16_t MaterialCode1 = 0;
    float MaterialValue8 = 0;
    int16_t MaterialCode2 = 0;

    bool operator==(const QuarFellModelData&) const = default;
};

// The spray material (tank mix).
struct SprayMaterialData {
    int16_t Reserved = 0;
    int16_t Evaporates = 0;  // 1 the carrier evaporates (water), 0 it does not (oil)
    QString Name = QString(kNameWidth, QLatin1Char(' '));
    int16_t NameLength = 0;
    int16_t InputSelect = 0;  // 0 from the fractions, 1 from the tank mix
    float NonvolFrac = 0;
    float ActiveFrac = 0;
    float TankActiveFrac = 0;
    float TankAdditiveFrac = 0;
    float ActiveNVFrac = 0;
    float AdditiveNVFrac = 0;
    float SprayVolumeRate = 0;  // L/ha (RateUnits 0), L/min (1); kg/ha for dry material
    int16_t RateUnits = 0;
    float SGCarrier = 0;
    float SGNonvol = 0;
    float EvapRate = 0;  // µm²/°C/s

    bool operator==(const SprayMaterialData&) const = default;
};

// The aircraft; for a helicopter the wing values describe the rotor.
struct AircraftData {
    int16_t Source = 0;  // 1 user-defined, 2 library
    int16_t Reserved = 0;
    QString Name = QString(kNameWidth, QLatin1Char(' '));
    int16_t NameLength = 0;
    int16_t Type = 0;  // 3 fixed-wing, 4 helicopter
    float SemiSpan = 0;  // m (rotor radius)
    float TypSpeed = 0;  // m/s
    float BiplSep = 0;   // m
    float Weight = 0;    // kg
    float PlanArea = 0;  // m²
    float PropRPM = 0;
    float PropRad = 0;  // m
    float PropEff = 0;
    float EngVert = 0;  // m
    float EngFwd = 0;   // m
    int16_t NumEng = 0;
    std::array<float, 2> EngHoriz{};  // m
    float WingVert = 0;  // m
    float BoomVert = 0;  // m
    float BoomFwd = 0;   // m
    float DragCoeff = 0;

    bool operator==(const AircraftData&) const = default;
};

// The nozzle layout.
struct NozzleLayout {
    int16_t Source = 0;  // 1 user-defined
    int16_t Reserved1 = 0;
    QString Name = QString(kNameWidth, QLatin1Char(' '));
    int16_t NameLength = 0;
    int16_t NumNozzles = 0;  // at most kMaxNozzles
    std::array<int16_t, kMaxNozzles> NozzleType{};  // slot 0..2 of each nozzle
    std::array<float, kMaxNozzles> Hor{};  // m, spanwise, signed about the centre line
    std::array<float, kMaxNozzles> Ver{};  // m
    std::array<float, kMaxNozzles> Fwd{};  // m
    float Reserved2 = 0;
    float BoomLength = 0;  // percent of the semispan

    bool operator==(const NozzleLayout&) const = default;
};

// The dry material spreader (UserData.ApplicationType 1).
struct DrySpreaderData {
    int16_t SpreaderType = 0;  // 0 venturi, 1 radial, 2 bucket
    float Sphericity = 0;
    float ExitWidth = 0;   // m
    float ExitAngle = 0;   // degrees
    float ExitSpeed = 0;   // m/s
    float DiscRadius = 0;  // m
    float DiscRPM = 0;
    float SwingDistance = 0;  // m

    bool operator==(const DrySpreaderData&) const = default;
};

// Wind, air and stability.
struct MeteorologyData {
    int16_t WindType = 0;  // 0 single height, 1 wind table
    int16_t NumWinds = 0;  // at most kMaxWinds
    std::array<float, kMaxWinds> TableHeight{};  // m, ascending
    std::array<float, kMaxWinds> TableSpeed{};   // m/s
    float WindSpeed = 0;    // m/s
    float WindDir = 0;      // degrees
    float WindHeight = 0;   // m
    float Temperature = 0;  // °C
    float Humidity = 0;     // percent
    float Pressure = 0;     // mb
    float VortexDecayIGE = 0;  // m/s
    float VortexDecayOGE = 0;  // m/s
    float SurfaceRoughness = 0;  // m
    int16_t Stability = 0;  // class 0..6

    bool operator==(const MeteorologyData&) const = default;
};

// The canopy.
struct CanopyData {
    int16_t Type = 0;  // 0 none, 1 story, 2 LAI, 3 height
    QString Name = QString(kCanopyNameWidth, QLatin1Char(' '));
    int16_t NameLength = 0;
    float ElementSize = 0;  // m
    int16_t ElementType = 0;  // 0 flat plate, 1 cylinder, 2 sphere
    float StandDensity = 0;  // stems per hectare
    int16_t NumStories = 0;  // at most kMaxStories
    std::array<float, kMaxStories> StoryHeight{};  // m
    std::array<float, kMaxStories> StoryDiam{};    // m
    std::array<float, kMaxStories> StoryProb{};
    int16_t LAISource = 0;  // 1 user-defined, 2 library
    float LAIHeight = 0;    // m
    float LAI = 0;
    float B = 0;
    float C = 0;
    int16_t DataQuality = 0;  // 1 high, 2 medium, 3 low
    int16_t NumLAI = 0;  // at most kMaxLAIRows
    std::array<float, kMaxLAIRows> LAIEnvHeight{};  // m
    std::array<float, kMaxLAIRows> LAIEnvCum{};
    float Temperature = 0;  // °C
    float Humidity = 0;     // percent
    float CanopyRoughness = 0;     // fraction of the canopy height
    float CanopyDisplacement = 0;  // fraction of the canopy height
    float CanopyHeight = 0;  // m

    bool operator==(const CanopyData&) const = default;
};

// Ground reference and slopes.
struct TerrainData {
    float GroundRef = 0;  // m
    float Upslope = 0;    // degrees
    float Sideslope = 0;  // degrees

    bool operator==(const TerrainData&) const = default;
};

// Release height, spray lines, swath and computation limits.
struct ControlData {
    float ReleaseHeight = 0;  // m
    int16_t SprayLines = 0;   // at most kMaxSprayLines
    std::array<int16_t, kMaxSprayLines> Reps{};
    int16_t OptimizeReps = 0;
    int16_t SwathWidthType = 0;  // 0 fixed, 1 1.2 x wingspan, 2 factor x wingspan
    float SwathWidth = 0;  // m for type 0, else the factor
    int16_t SwathDispType = 0;
    float SwathDisp = 0;
    int16_t SwathOffset = 0;
    float FluxPlane = 0;  // m
    float Reserved1 = 0;
    float MaxComputeTime = 0;   // s
    float MaxDownwindDist = 0;  // m
    int16_t HalfBoom = 0;
    int16_t SaveTraj = 0;
    int16_t Reserved2 = 0;  // passed to the engine, not stored in the data file

    bool operator==(const ControlData&) const = default;
};

// The scenario.
struct UserData {
    int16_t Tier = 0;  // 1..3
    int16_t ApplicationMethod = 0;  // 0 aerial, 1 ground sprayer
    int16_t ApplicationType = 0;    // 0 liquid, 1 dry
    int16_t FullMode = 0;  // 1 full inputs, 0 reduced
    QString Title;
    QString Notes;  // lines separated by CR LF
    int16_t EngineSetting1 = 0;
    int16_t EngineSetting2 = 0;
    int16_t GroundNozzleType = 0;  // 0 flat fan, 1 air injection
    float BoomPressure = 0;  // bar
    int16_t EngineSetting3 = 0;
    int16_t EngineSetting4 = 0;
    int16_t EngineSetting5 = 0;
    std::array<DropSizeData, kNozzleTypeSlots> DSD{};
    std::array<VoskModelData, kNozzleTypeSlots> VoskModel{};
    std::array<RotaryAtomizerData, kNozzleTypeSlots> RotaryAtomizer{};
    std::array<QuarFellModelData, kNozzleTypeSlots> QuarFellModel{};
    SprayMaterialData SprayMaterial;
    AircraftData Aircraft;
    NozzleLayout Nozzles;
    DrySpreaderData DrySpreader;
    MeteorologyData Meteorology;
    CanopyData Canopy;
    TerrainData Terrain;
    ControlData Control;

    bool operator==(const UserData&) const = default;
};

// The scenario of the program.
extern UserData UD;

// Working copies that an editor shares with the dialogs it opens: the
// drop size editor copies the nozzle-model inputs of its slot into
// VoskModelBuffer and back on OK, and the nozzle layout editor works on
// NozzleLayoutBuffer. Outside those editors they hold nothing of use.
extern VoskModelData VoskModelBuffer;
extern NozzleLayout NozzleLayoutBuffer;

// The spray material's ActiveFrac, SprayVolumeRate and SGNonvol, in this
// order, as they were before the last regression run overwrote them.
using SavedMaterial = std::array<float, 3>;
enum SavedMaterialIndex { SavedActiveFrac = 0, SavedSprayVolumeRate = 1, SavedSGNonvol = 2 };
extern SavedMaterial SavedMaterialValues;
// True while the spray material holds values a regression run put in place
// of the saved ones: the model run restores them on this flag alone, since
// a user may type any rate, 1.0 included.
extern bool SavedMaterialReplaced;

// Keeps the three values of material in SavedMaterialValues and raises the
// flag; the regression run calls it just before it overwrites them.
void SaveMaterialValues(const SprayMaterialData& material);
// Puts the saved values back into material when the flag is raised, and
// lowers it. True when it restored them.
bool RestoreMaterialValues(SprayMaterialData& material);
// The material as the user has it: material with the saved values in place
// of the regression's while the flag is raised, else material itself. What
// the user sees and keeps (the editors, the input summary, the data file)
// reads this; the regression's own values serve only its results.
SprayMaterialData UsersMaterial(const SprayMaterialData& material);
// UD with the user's own material.
UserData UsersScenario();

// For the life of an editor window: UD holds the user's own material, and
// the flag is lowered. At the end the regression's values go back in place
// when its results are still held (the editor was cancelled); otherwise
// the editor has made the results stale and UD keeps the user's material
// as the editor left it.
class UsersMaterialInPlace {
public:
    UsersMaterialInPlace();
    ~UsersMaterialInPlace();
    UsersMaterialInPlace(const UsersMaterialInPlace&) = delete;
    UsersMaterialInPlace& operator=(const UsersMaterialInPlace&) = delete;

private:
    bool m_swapped = false;
    SavedMaterial m_regression{};
};

// Gives record its defaults, reading the main library for the reference
// drop size distribution of every slot and for the default aircraft.
// Leaves the drop-size model slots, AircraftData.Reserved and the canopy's
// story and envelope rows as they were. SavedMaterialValues and their flag
// are reset only when record is UD itself: a scratch record (the canopy
// command's, the input summary's) must not lose what a regression run saved.
// A library that has gone missing shows its box unless boxes is Quiet.
void InitUserData(UserData& record, Boxes boxes = Boxes::Shown);

/*
 * Holds the global scenario UD, two buffers, and one saved set of spray material values, and
 * resets a record to its defaults. SaveMaterialValues stores the user's active fraction, volume
 * rate and nonvolatile gravity and flags them as pending. RestoreMaterialValues puts them back
 * once and clears the flag, while UsersMaterial and UsersScenario return copies with them applied
 * and leave UD alone. UsersMaterialInPlace restores the values for its lifetime and swaps back
 * when it ends. InitUserData sets each part in a fixed order, because the nozzles need the
 * aircraft's semispan and the canopy copies the meteorology.
 */
#include "core/scenario/UserData.h"

#include "core/platform/AppState.h"
#include "core/scenario/EnumTexts.h"
#include "core/platform/FileUtil.h"
#include "core/scenario/LibraryLoaders.h"
#include "core/scenario/NozzleLayoutGen.h"
#include "core/scenario/ResultData.h"

UserData UD;
VoskModelData VoskModelBuffer;
NozzleLayout NozzleLayoutBuffer;
// These start equal to the defaults that InitSprayMaterial writes: 0.015, 18.71 and 1.
SavedMaterial SavedMaterialValues{0.015f, 18.71f, 1.0f};
bool SavedMaterialReplaced = false;

void SaveMaterialValues(const SprayMaterialData& material) {
    SavedMaterialValues = {material.ActiveFrac, material.SprayVolumeRate, material.SGNonvol};
    // The flag marks the saved values as waiting to be put back. A second save before a restore
    // overwrites the first.
    SavedMaterialReplaced = true;
}

namespace {

void PutMaterialValues(const SavedMaterial& values, SprayMaterialData& material) {
    material.ActiveFrac = values[SavedActiveFrac];
    material.SprayVolumeRate = values[SavedSprayVolumeRate];
    material.SGNonvol = values[SavedSGNonvol];
}

}  // namespace

bool RestoreMaterialValues(SprayMaterialData& material) {
    // With nothing pending, the material is left unchanged. Clearing the flag makes a second
    // restore do nothing.
    if (!SavedMaterialReplaced) return false;
    PutMaterialValues(SavedMaterialValues, material);
    SavedMaterialReplaced = false;
    return true;
}

SprayMaterialData UsersMaterial(const SprayMaterialData& material) {
    SprayMaterialData own = material;
    if (SavedMaterialReplaced) PutMaterialValues(SavedMaterialValues, own);
    return own;
}

UserData UsersScenario() {
    UserData own = UD;
    own.SprayMaterial = UsersMaterial(UD.SprayMaterial);
    return own;
}

UsersMaterialInPlace::UsersMaterialInPlace() {
    const SprayMaterialData& m = UD.SprayMaterial;
    // The values in UD before the restore are kept so that they can be put back at the end.
    m_regression = {m.ActiveFrac, m.SprayVolumeRate, m.SGNonvol};
    m_swapped = RestoreMaterialValues(UD.SprayMaterial);
}

UsersMaterialInPlace::~UsersMaterialInPlace() {
    // When nothing was swapped, or RD no longer holds regression results, the user's values stay
    // in UD. Otherwise the values now in UD, edits included, are saved and flagged again, and the
    // kept ones return.
    if (!m_swapped || !RD.HoldsRegression()) return;
    SaveMaterialValues(UD.SprayMaterial);
    PutMaterialValues(m_regression, UD.SprayMaterial);
}

namespace {

const QString kDefaultAircraft = QStringLiteral("Air Tractor AT-401");
constexpr int kDefaultReferenceDSD = 4;
constexpr int kDefaultNozzleCount = 42;
constexpr double kDefaultFirstNozzle = -4.8585;  // m, mirrored by the last
constexpr double kDefaultNozzleSpacing = 0.237;  // m

void InitRotaryAtomizer(RotaryAtomizerData& r) {
    r.Reserved = 0;
    r.SprayMaterialIndex = 0;
    r.AtomizerIndex = 0;
    r.AirSpeed = 0;
    r.BladeAngle = 50;
    r.BladeRPM = 5000;
    r.Flowrate = 0;
    r.DropDistributionType = 0;
}

void InitVoskModel(VoskModelData& v) {
    v.MessageLevel = 0;
    v.NozzleIndex = 0;
    SetFixed(v.NozzleName, QStringLiteral("CP"), kNameWidth);
    v.NameLength = 2;
    v.Orifice = 0.061f;
    v.AirSpeed = 44.7f;
    v.NozzleAngle = 30;
    v.Pressure = 4.137f;
    v.SprayType = 0;
    v.ConvertPMS = 1;
}

void InitSprayMaterial(SprayMaterialData& m) {
    m.Reserved = 0;
    m.Evaporates = 1;
    // The name is the carrier type text for Evaporates 1, padded or cut to kNameWidth.
    SetFixed(m.Name, CarrierTypeText(m.Evaporates), kNameWidth);
    m.NameLength = kNameWidth;
    m.InputSelect = 0;
    m.NonvolFrac = 0.03f;
    m.ActiveFrac = 0.015f;
    m.TankActiveFrac = 0.015f;
    m.TankAdditiveFrac = 0.015f;
    m.ActiveNVFrac = 1;
    m.AdditiveNVFrac = 1;
    m.SprayVolumeRate = 18.71f;
    m.RateUnits = 0;
    m.SGCarrier = 1;
    m.SGNonvol = 1;
    m.EvapRate = 84.76f;
}

void InitNozzles(NozzleLayout& n, float semiSpan) {
    n.Source = 1;
    n.Reserved1 = 0;
    SetFixed(n.Name, QStringLiteral("Nozzle Distribution"), kNameWidth);
    n.NameLength = kNameWidth;
    n.NumNozzles = kDefaultNozzleCount;
    n.NozzleType.fill(0);
    n.Hor.fill(0);
    n.Ver.fill(0);
    n.Fwd.fill(0);
    // The row is symmetric: -4.8585 + 41 * 0.237 = 4.8585 for the last nozzle.
    for (int i = 0; i < kDefaultNozzleCount; ++i)
        n.Hor[i] = static_cast<float>(kDefaultFirstNozzle + kDefaultNozzleSpacing * i);
    n.Reserved2 = 0;
    float left = 0;
    float right = 0;
    // Only BoomLength is kept; left and right are thrown away. With a semispan of 0, BoomLength
    // becomes 0.
    CalcBoomLength(n, semiSpan, left, right);
}

void InitDrySpreader(DrySpreaderData& d) {
    d.SpreaderType = 0;
    d.Sphericity = 1;
    d.ExitWidth = 4;
    d.ExitAngle = 30;
    d.ExitSpeed = 10;
    d.DiscRadius = 0.35f;
    d.DiscRPM = 500;
    d.SwingDistance = 6;
}

void InitMeteorology(MeteorologyData& m) {
    m.WindType = 0;
    m.NumWinds = 0;
    m.TableHeight.fill(0);
    m.TableSpeed.fill(0);
    m.WindSpeed = 2.235f;
    m.WindDir = -90;
    m.WindHeight = 2;
    m.Temperature = 18.333f;
    m.Humidity = 50;
    m.Pressure = 1013;
    m.VortexDecayIGE = 0.56f;
    m.VortexDecayOGE = 0.15f;
    m.SurfaceRoughness = kDefaultSurfaceRoughness;
    m.Stability = 4;
}

// The story and envelope rows stay as they were; their counts become 0.
void InitCanopy(CanopyData& c, const MeteorologyData& met) {
    c.Type = 3;
    SetFixed(c.Name, QString(), kCanopyNameWidth);
    c.NameLength = 0;
    c.ElementSize = 0.02f;
    c.ElementType = 0;
    c.StandDensity = 494.2088f;
    c.NumStories = 0;
    c.LAISource = 1;
    c.LAIHeight = 24.32f;
    c.LAI = 2.57f;
    c.B = 0.426f;
    c.C = 1.856f;
    c.DataQuality = 1;
    c.NumLAI = 0;
    // The canopy copies the meteorology's temperature and humidity, so InitMeteorology has to run
    // first.
    c.Temperature = met.Temperature;
    c.Humidity = met.Humidity;
    c.CanopyRoughness = 0.14f;
    c.CanopyDisplacement = 0.7f;
    c.CanopyHeight = 21.336f;
}

void InitControl(ControlData& c) {
    c.ReleaseHeight = 30.48f;
    c.SprayLines = 20;
    c.Reps.fill(1);
    c.OptimizeReps = 0;
    c.SwathWidthType = 0;
    c.SwathWidth = 18.2882f;
    c.SwathDispType = 2;
    c.SwathDisp = 0;
    c.SwathOffset = 0;
    c.FluxPlane = 0;
    c.Reserved1 = 0;
    c.MaxComputeTime = 600;
    c.MaxDownwindDist = 795;
    c.HalfBoom = 0;
    c.SaveTraj = 0;
    c.Reserved2 = 1;
}

}  // namespace

QString FixedText(const QString& value, int width) {
    if (width <= 0) return {};
    // Pads with spaces or cuts to exactly width characters: "CP" at width 4 becomes "CP  ", and a
    // width of 0 or less gives "".
    if (value.size() >= width) return value.left(width);
    return value + QString(width - value.size(), QLatin1Char(' '));
}

void SetFixed(QString& field, const QString& value, int width) { field = FixedText(value, width); }

void InitUserData(UserData& record, Boxes boxes) {
    record.Tier = 3;
    record.Title = QStringLiteral("Untitled");
    record.Notes.clear();
    record.ApplicationMethod = 0;
    record.ApplicationType = 0;
    record.FullMode = 1;
    record.EngineSetting1 = 3;
    record.EngineSetting2 = 20;
    record.GroundNozzleType = 0;
    record.BoomPressure = 4.137f;
    record.EngineSetting4 = 1;
    record.EngineSetting3 = 0;
    record.EngineSetting5 = 20;

    // A library that has gone missing is reported by its first access only;
    // the later steps then keep what they hold, as they do for a missing row.
    bool libraryReported = false;
    // While the file exists, every step may read. When it is missing, the first call still returns
    // true, so that step's loader shows the library message, and each later call returns false.
    const auto mayReadLibrary = [&libraryReported] {
        if (FileExists(AppState.LibraryPath)) return true;
        const bool first = !libraryReported;
        libraryReported = true;
        return first;
    };

    // Every drop size slot loads reference category 4. A skipped slot, or a slot whose row is
    // missing, keeps what it held.
    for (DropSizeData& dsd : record.DSD)
        if (mayReadLibrary()) LoadBasicDSD(kDefaultReferenceDSD, dsd, boxes);
    for (RotaryAtomizerData& r : record.RotaryAtomizer) InitRotaryAtomizer(r);
    for (VoskModelData& v : record.VoskModel) InitVoskModel(v);

    InitSprayMaterial(record.SprayMaterial);
    // Only for UD are the saved values reset to the fresh material and the pending restore
    // dropped; any other record leaves them as they are.
    if (&record == &UD) {
        SavedMaterialValues = {record.SprayMaterial.ActiveFrac, record.SprayMaterial.SprayVolumeRate,
                               record.SprayMaterial.SGNonvol};
        SavedMaterialReplaced = false;
    }

    // PropEff and DragCoeff are set after the load because the loader does not touch them.
    if (mayReadLibrary()) LoadLibraryAircraft(kDefaultAircraft, record.Aircraft, boxes);
    record.Aircraft.PropEff = 0.8f;
    record.Aircraft.DragCoeff = 0.1f;

    // The nozzles come after the aircraft because BoomLength is measured against the SemiSpan just
    // loaded, or against the old one if the load was skipped.
    InitNozzles(record.Nozzles, record.Aircraft.SemiSpan);
    InitDrySpreader(record.DrySpreader);
    InitMeteorology(record.Meteorology);
    InitCanopy(record.Canopy, record.Meteorology);
    // Terrain returns to its value-initialised defaults.
    record.Terrain = TerrainData{};
    InitControl(record.Control);
}

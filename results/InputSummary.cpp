#include "results/InputSummary.h"

#include <QStringList>
#include <cmath>

#include "core/scenario/EnumTexts.h"
#include "core/text/Format.h"
#include "core/scenario/LibraryLoaders.h"
#include "core/scenario/NozzleLayoutGen.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/RunID.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"

namespace {

constexpr int kLabelWidth = 50;
constexpr int kValueWidth = 28;
const QString kCrLf = QStringLiteral("\r\n");

QString labelColumn(const QString& label) { return label.leftJustified(kLabelWidth, QLatin1Char(' ')); }
QString valueColumn(const QString& value) {
    return QLatin1Char(' ') + value.rightJustified(kValueWidth, QLatin1Char(' '));
}

void line(QString& text, const QString& s) { text += s + kCrLf; }

QString yesNo(int16_t flag) { return flag != 0 ? QStringLiteral("Yes") : QStringLiteral("No"); }

// A code whose lookup has no text for it shows the code itself, so the
// reader still sees what the scenario holds.
QString codeText(const QString& text, int16_t code) { return text.isEmpty() ? QString::number(code) : text; }

// The nozzle of a nozzle-model slot by its name (its position in the
// model's list tells a reader nothing): the name kept with the slot, else
// the library's name for its index, else the index itself.
QString nozzleModelName(const VoskModelData& v) {
    QString name = TrimBlanks(v.NozzleName);
    if (name.isEmpty()) name = ARSNozzleName(v.NozzleIndex);
    return codeText(name, v.NozzleIndex);
}

void section(QString& text, const QString& title) { ReportTextLine(text, title, QString(kValueWidth, QLatin1Char('-'))); }

// Diameter and fraction of every class of a distribution.
void categories(QString& text, const QString& title, const DropSizeData& dsd) {
    ReportColumnHeader(text, title, {{0, QStringLiteral("Diam (um)")}, {0, QStringLiteral("Frac")}});
    for (int r = 0; r < dsd.NumDrop && r < kMaxDropClasses; ++r)
        ReportRowLine(text, r + 1, {{0, QStringLiteral("0.00"), dsd.Diam[r]}, {0, QStringLiteral("0.0000"), dsd.Frac[r]}});
}

void aircraftBlock(QString& text, const AircraftData& a) {
    ReportTextLine(text, QStringLiteral("Method"), QStringLiteral("Aerial"));
    section(text, QStringLiteral("--Aircraft--"));
    ReportTextLine(text, QStringLiteral("Name"), a.Name);
    ReportTextLine(text, QStringLiteral("Type"), codeText(DataSourceText(a.Source), a.Source));
    ReportTextLine(text, QStringLiteral("Wing Type"), codeText(WingTypeText(a.Type), a.Type));
    if (a.Type == 3) {
        ReportValueLine(text, QStringLiteral("Semispan"), 2, a.SemiSpan);
        ReportValueLine(text, QStringLiteral("Weight"), 7, a.Weight);
        ReportValueLine(text, QStringLiteral("Typical Speed"), 6, a.TypSpeed);
        ReportValueLine(text, QStringLiteral("Propeller RPM"), 0, a.PropRPM);
        ReportValueLine(text, QStringLiteral("Propeller Radius"), 2, a.PropRad);
        ReportValueLine(text, QStringLiteral("Biplane Separation"), 2, a.BiplSep);
        ReportValueLine(text, QStringLiteral("Planform Area"), 3, a.PlanArea);
        ReportValueLine(text, QStringLiteral("Engines"), 0, a.NumEng);
        ReportValueLine(text, QStringLiteral("Engine Vert Distance"), 2, a.EngVert);
        ReportValueLine(text, QStringLiteral("Engine Fwd Distance"), 2, a.EngFwd);
        ReportValueLine(text, QStringLiteral("Engine Horiz Distance 1"), 2, a.EngHoriz[0]);
        ReportValueLine(text, QStringLiteral("Engine Horiz Distance 2"), 2, a.EngHoriz[1]);
        ReportValueLine(text, QStringLiteral("Wing Vertical Distance"), 2, a.WingVert);
        ReportValueLine(text, QStringLiteral("Boom Vertical Distance"), 2, a.BoomVert);
        ReportValueLine(text, QStringLiteral("Boom Forward Distance"), 2, a.BoomFwd);
    } else if (a.Type == 4) {
        ReportValueLine(text, QStringLiteral("Rotor Radius"), 2, a.SemiSpan);
        ReportValueLine(text, QStringLiteral("Weight"), 7, a.Weight);
        ReportValueLine(text, QStringLiteral("Typical Speed"), 6, a.TypSpeed);
        ReportValueLine(text, QStringLiteral("Rotor RPM"), 0, a.PropRPM);
    }
}

void applicationMethod(QString& text, const UserData& u) {
    section(text, QStringLiteral("--APPLICATION METHOD--"));
    if (u.ApplicationMethod == 0) {
        aircraftBlock(text, u.Aircraft);
    } else if (u.ApplicationMethod == 1) {
        ReportTextLine(text, QStringLiteral("Method"), QStringLiteral("Ground"));
        section(text, QStringLiteral("--Ground Sprayer--"));
        ReportTextLine(text, QStringLiteral("Nozzle Type"), GroundNozzleTypeText(u.GroundNozzleType));
        ReportValueLine(text, QStringLiteral("Boom Pressure"), 9, u.BoomPressure);
    }
    const ControlData& c = u.Control;
    section(text, QStringLiteral("--Spray Lines--"));
    ReportValueLine(text, QStringLiteral("Release Height"), 2, c.ReleaseHeight);
    ReportValueLine(text, QStringLiteral("Spray Lines"), 0, c.SprayLines);
    ReportTextLine(text, QStringLiteral("Optimize Spray Reps"), yesNo(c.OptimizeReps));
    ReportColumnHeader(text, QStringLiteral("Spray Line Reps"), {{0, QStringLiteral("Reps")}});
    for (int r = 0; r < c.SprayLines && r < kMaxSprayLines; ++r) ReportRowLine(text, r + 1, {{0, QString(), static_cast<double>(c.Reps[r])}});
    line(text, QString());
}

void dropSizeBlock(QString& text, const UserData& u, int s) {
    const DropSizeData& d = u.DSD[s];
    section(text, QStringLiteral("--Drop Size Distribution--"));
    ReportTextLine(text, QStringLiteral("Name"), d.Name);
    ReportTextLine(text, QStringLiteral("Type"), codeText(DSDSourceText(d.Source), d.Source));
    if (d.Source == 5) {
        const VoskModelData& v = u.VoskModel[s];
        ReportTextLine(text, QStringLiteral("Nozzle Type"), nozzleModelName(v));
        ReportTextLine(text, QStringLiteral("Nozzle Name"), v.NozzleName);
        ReportValueLine(text, QStringLiteral("Orifice (in or #)"), 0, v.Orifice);
        ReportValueLine(text, QStringLiteral("Air Speed"), 6, v.AirSpeed);
        ReportValueLine(text, QStringLiteral("Nozzle Angle (deg)"), 0, v.NozzleAngle);
        ReportValueLine(text, QStringLiteral("Pressure"), 9, v.Pressure);
        ReportValueLine(text, QStringLiteral("Spray Type"), 0, v.SprayType);
    } else if (d.Source == 6) {
        const RotaryAtomizerData& r = u.RotaryAtomizer[s];
        ReportTextLine(text, QStringLiteral("Material Type"), ReferenceMaterialText(r.SprayMaterialIndex));
        ReportValueLine(text, QStringLiteral("Tunnel Speed"), 6, r.AirSpeed);
        ReportValueLine(text, QStringLiteral("Blade Angle (deg)"), 0, r.BladeAngle);
        ReportValueLine(text, QStringLiteral("Blade RPM (RPM)"), 0, r.BladeRPM);
        ReportValueLine(text, QStringLiteral("Flow Rate"), 13, r.Flowrate);
        ReportValueLine(text, QStringLiteral("Spray Type"), 0, r.DropDistributionType);
    }
    categories(text, QStringLiteral("Drop Categories"), d);
}

void particleSizeBlock(QString& text, const UserData& u, int s) {
    const DropSizeData& d = u.DSD[s];
    const DrySpreaderData& sp = u.DrySpreader;
    section(text, QStringLiteral("--Particle Size Distribution--"));
    ReportTextLine(text, QStringLiteral("Name"), d.Name);
    ReportTextLine(text, QStringLiteral("Type"), codeText(DSDSourceText(d.Source), d.Source));
    ReportValueLine(text, QStringLiteral("Particle Sphericity"), 0, sp.Sphericity);
    ReportTextLine(text, QStringLiteral("Spreader Type"), SpreaderTypeText(sp.SpreaderType));
    switch (sp.SpreaderType) {
    case 0:
        ReportValueLine(text, QStringLiteral("Exit Width"), 2, sp.ExitWidth);
        ReportValueLine(text, QStringLiteral("Exit Angle (deg)"), 0, sp.ExitAngle);
        ReportValueLine(text, QStringLiteral("Exit Speed"), 6, sp.ExitSpeed);
        break;
    case 1:
        ReportValueLine(text, QStringLiteral("Disc Radius"), 2, sp.DiscRadius);
        ReportValueLine(text, QStringLiteral("Rotation Rate (RPM)"), 0, sp.DiscRPM);
        break;
    case 2: ReportValueLine(text, QStringLiteral("Swing Distance"), 2, sp.SwingDistance); break;
    default: break;
    }
    categories(text, QStringLiteral("Particle Size Categories"), d);
}

void applicationTechnique(QString& text, const UserData& u) {
    section(text, QStringLiteral("--APPLICATION TECHNIQUE--"));
    ReportTextLine(text, QStringLiteral("Application Technique"), MaterialTypeText(u.ApplicationType));
    if (u.ApplicationType == 0) {
        const NozzleLayout& n = u.Nozzles;
        section(text, QStringLiteral("--Nozzles--"));
        ReportValueLine(text, QStringLiteral("Boom Length (%)"), 0, n.BoomLength);
        ReportColumnHeader(text, QStringLiteral("Nozzle Locations"),
                           {{2, QStringLiteral("Hor")}, {2, QStringLiteral("Ver")}, {2, QStringLiteral("Fwd")}});
        for (int r = 0; r < n.NumNozzles && r < kMaxNozzles; ++r)
            ReportRowLine(text, r + 1, {{2, QString(), n.Hor[r]}, {2, QString(), n.Ver[r]}, {2, QString(), n.Fwd[r]}});
        line(text, QString());
    }
    if (u.ApplicationType != 0 && u.ApplicationType != 1) return;
    for (int16_t s = 0; s < kNozzleTypeSlots; ++s) {
        if (!NozzleTypeUsed(u, s)) continue;
        if (u.ApplicationType == 0)
            dropSizeBlock(text, u, s);
        else
            particleSizeBlock(text, u, s);
        line(text, QString());
    }
}

QString lengthText(float metres) { return FormatValue(ToUserUnits(metres, 2)) + QLatin1Char(' ') + UnitsLabel(2); }

void swath(QString& text, const ControlData& c) {
    section(text, QStringLiteral("--SWATH--"));
    QString width;
    switch (c.SwathWidthType) {
    case 0: width = lengthText(c.SwathWidth); break;
    case 1:
    case 2: width = FormatValue(c.SwathWidth) + QStringLiteral(" x Wingspan"); break;
    default: break;
    }
    ReportTextLine(text, QStringLiteral("Swath Width"), width);
    QString disp;
    switch (c.SwathDispType) {
    case 0: disp = FormatValue(c.SwathDisp) + QStringLiteral(" x Swath Width"); break;
    case 1: disp = FormatValue(c.SwathDisp) + QStringLiteral(" x Application Rate"); break;
    case 2: disp = lengthText(c.SwathDisp); break;
    case 3: disp = QStringLiteral("Aircraft Centerline"); break;
    default: break;
    }
    ReportTextLine(text, QStringLiteral("Swath Displacement"), disp);
    line(text, QString());
}

void meteorology(QString& text, const MeteorologyData& m) {
    section(text, QStringLiteral("--METEOROLOGY--"));
    if (m.WindType == 0) {
        ReportValueLine(text, QStringLiteral("Wind Speed"), 6, m.WindSpeed);
    } else if (m.WindType == 1) {
        ReportColumnHeader(text, QStringLiteral("Wind Speed Table"), {{2, QStringLiteral("Height")}, {6, QStringLiteral("Speed")}});
        for (int r = 0; r < m.NumWinds && r < kMaxWinds; ++r)
            ReportRowLine(text, r + 1,
                          {{2, QStringLiteral("0.00"), m.TableHeight[r]}, {6, QStringLiteral("0.0000"), m.TableSpeed[r]}});
    }
    ReportValueLine(text, QStringLiteral("Wind Direction (deg)"), 0, m.WindDir);
    ReportValueLine(text, QStringLiteral("Temperature"), 8, m.Temperature);
    ReportValueLine(text, QStringLiteral("Relative Humidity (%)"), 0, m.Humidity);
    line(text, QString());
}

// A mass rate in the unit of the rate as held: per area, or per minute
// when the liquid's rate is a flow. A mass per minute has no unit kind of
// its own, so the mass kind converts it and names its numerator.
void massRateLine(QString& text, const QString& label, float value, bool flow) {
    if (!flow) {
        ReportValueLine(text, label, 11, value);
        return;
    }
    text += labelColumn(label + QStringLiteral(" (") + UnitsLabel(7) + QStringLiteral("/min)")) +
            valueColumn(FormatValue(ToUserUnits(value, 7))) + kCrLf;
}

void sprayMaterial(QString& text, const UserData& u) {
    const SprayMaterialData& m = u.SprayMaterial;
    const bool liquid = u.ApplicationType == 0;
    const bool flow = liquid && m.RateUnits == 1;
    section(text, QStringLiteral("--SPRAY MATERIAL--"));
    ReportTextLine(text, QStringLiteral("Name"), m.Name);
    ReportTextLine(text, QStringLiteral("Spray Material Evaporates"), yesNo(m.Evaporates));
    ReportValueLine(text, QStringLiteral("Spray Volume Rate"), !liquid ? 11 : flow ? 13 : 12, m.SprayVolumeRate);
    if (u.FullMode != 0) {
        ReportValueLine(text, QStringLiteral("Active Fraction"), 0, m.ActiveFrac);
        ReportValueLine(text, QStringLiteral("Nonvolatile Fraction"), 0, m.NonvolFrac);
    } else {
        const float active = static_cast<float>(m.SprayVolumeRate * m.ActiveFrac) * m.SGNonvol;
        const float nonvol = static_cast<float>(m.NonvolFrac * m.SprayVolumeRate) * m.SGNonvol;
        massRateLine(text, QStringLiteral("Active Rate"), active, flow);
        massRateLine(text, QStringLiteral("Nonvolatile Rate"), nonvol, flow);
    }
    ReportValueLine(text, QStringLiteral("Active Fraction of Tank Mix"), 0, m.TankActiveFrac);
    ReportValueLine(text, QStringLiteral("Fraction of Active Solution that is Nonvolatile"), 0, m.ActiveNVFrac);
    ReportValueLine(text, QStringLiteral("Additive Fraction of Tank Mix"), 0, m.TankAdditiveFrac);
    ReportValueLine(text, QStringLiteral("Fraction of Additive Solution that is Nonvolatile"), 0, m.AdditiveNVFrac);
    line(text, QString());
}

void canopyElements(QString& text, const CanopyData& c) {
    ReportValueLine(text, QStringLiteral("Element Size"), 2, c.ElementSize);
    ReportValueLine(text, QStringLiteral("Element Type"), 0, c.ElementType);
    ReportValueLine(text, QStringLiteral("Temperature"), 8, c.Temperature);
    ReportValueLine(text, QStringLiteral("Humidity"), 1, c.Humidity);
}

void surface(QString& text, const UserData& u) {
    const CanopyData& c = u.Canopy;
    section(text, QStringLiteral("--SURFACE--"));
    ReportValueLine(text, QStringLiteral("Upslope Angle (deg)"), 0, u.Terrain.Upslope);
    ReportValueLine(text, QStringLiteral("Sideslope Angle (deg)"), 0, u.Terrain.Sideslope);
    section(text, QStringLiteral("--Canopy--"));
    ReportTextLine(text, QStringLiteral("Type"), CanopyTypeText(c.Type));
    if (c.Type != 0) ReportTextLine(text, QStringLiteral("Name"), c.Name);
    switch (c.Type) {
    case 0: ReportValueLine(text, QStringLiteral("Surface Roughness"), 2, u.Meteorology.SurfaceRoughness); break;
    case 1:
        canopyElements(text, c);
        ReportValueLine(text, QStringLiteral("Stand Density"), 25, c.StandDensity);
        ReportColumnHeader(text, QStringLiteral("Tree Envelope"),
                           {{2, QStringLiteral("Hgt")}, {2, QStringLiteral("Dia")}, {0, QStringLiteral("PoP")}});
        for (int r = 0; r < c.NumStories && r < kMaxStories; ++r)
            ReportRowLine(text, r + 1,
                          {{2, QString(), c.StoryHeight[r]}, {2, QString(), c.StoryDiam[r]}, {0, QString(), c.StoryProb[r]}});
        break;
    case 2:
        canopyElements(text, c);
        ReportTextLine(text, QStringLiteral("LAI Canopy Type"), LibrarySourceText(c.LAISource));
        if (c.LAISource == 1) {
            ReportColumnHeader(text, QStringLiteral("LAI Envelope"), {{2, QStringLiteral("Hgt")}, {0, QStringLiteral("LAI")}});
            for (int r = 0; r < c.NumLAI && r < kMaxLAIRows; ++r)
                ReportRowLine(text, r + 1, {{2, QString(), c.LAIEnvHeight[r]}, {0, QString(), c.LAIEnvCum[r]}});
        } else if (c.LAISource == 2) {
            ReportTextLine(text, QStringLiteral("Data Quality"), DataQualityText(c.DataQuality));
            ReportValueLine(text, QStringLiteral("Height"), 2, c.LAIHeight);
            ReportValueLine(text, QStringLiteral("LAI"), 0, c.LAI);
        }
        break;
    case 3: ReportValueLine(text, QStringLiteral("Height"), 2, c.CanopyHeight); break;
    default: break;
    }
    line(text, QString());
}

void advanced(QString& text, const UserData& u) {
    const ControlData& c = u.Control;
    section(text, QStringLiteral("--ADVANCED SETTINGS--"));
    ReportValueLine(text, QStringLiteral("Wind Speed Height"), 2, u.Meteorology.WindHeight);
    ReportValueLine(text, QStringLiteral("Max Compute Time (sec)"), 0, c.MaxComputeTime);
    ReportValueLine(text, QStringLiteral("Max Downwind Dist"), 2, c.MaxDownwindDist);
    ReportValueLine(text, QStringLiteral("Vortex Decay Rate (OGE)"), 6, u.Meteorology.VortexDecayOGE);
    ReportValueLine(text, QStringLiteral("Vortex Decay Rate (IGE)"), 6, u.Meteorology.VortexDecayIGE);
    ReportValueLine(text, QStringLiteral("Aircraft Drag Coeff"), 0, u.Aircraft.DragCoeff);
    ReportValueLine(text, QStringLiteral("Propeller Efficiency"), 0, u.Aircraft.PropEff);
    ReportValueLine(text, QStringLiteral("Ambient Pressure"), 10, u.Meteorology.Pressure);
    ReportValueLine(text, QStringLiteral("Ground Reference"), 2, u.Terrain.GroundRef);
    ReportTextLine(text, QStringLiteral("Save Trajectory Files"), yesNo(c.SaveTraj));
    if (u.ApplicationType == 0 && u.Tier > 2) ReportTextLine(text, QStringLiteral("Half Boom"), yesNo(c.HalfBoom));
    if (c.SwathOffset == 0 || c.SwathOffset == 1)
        ReportTextLine(text, QStringLiteral("Default Swath Offset"),
                       c.SwathOffset == 0 ? QStringLiteral("1/2 Swath") : QStringLiteral("0 Swath"));
    ReportValueLine(text, QStringLiteral("Specific Gravity (Carrier)"), 0, u.SprayMaterial.SGCarrier);
    ReportValueLine(text, QStringLiteral("Specific Gravity (Active/Additive)"), 0, u.SprayMaterial.SGNonvol);
    if (u.ApplicationType == 0)
        ReportValueLine(text, QStringLiteral("Evaporation Rate (\u00B5m\u00B2/deg C/sec)"), 0, u.SprayMaterial.EvapRate);
    line(text, QString());
}

}  // namespace

int ReportColumnWidth(int n) { return static_cast<int>(std::nearbyint((27.0 - n) / n)); }

void ReportValueLine(QString& text, const QString& label, int16_t kind, double value) {
    const QString l = kind != 0 ? label + QStringLiteral(" (") + UnitsLabel(kind) + QLatin1Char(')') : label;
    text += labelColumn(l) + valueColumn(FormatValue(ToUserUnits(value, kind))) + kCrLf;
}

void ReportTextLine(QString& text, const QString& label, const QString& value) {
    text += labelColumn(label) + valueColumn(TruncateText(value, kValueWidth)) + kCrLf;
}

void ReportColumnHeader(QString& text, const QString& label, std::initializer_list<ReportColumn> columns) {
    const int w = ReportColumnWidth(static_cast<int>(columns.size()));
    QStringList titles;
    for (const ReportColumn& c : columns) {
        QString t = c.title;
        if (c.kind != 0) t += QLatin1Char('(') + UnitsLabel(c.kind) + QLatin1Char(')');
        titles << TruncateText(t, static_cast<int16_t>(w)).rightJustified(w, QLatin1Char(' '));
    }
    text += label.leftJustified(kLabelWidth - 1, QLatin1Char(' ')) + QLatin1Char('#') +
            valueColumn(titles.join(QLatin1Char(' '))) + kCrLf;
}

void ReportRowLine(QString& text, int row, std::initializer_list<ReportCell> cells) {
    const int w = ReportColumnWidth(static_cast<int>(cells.size()));
    QStringList values;
    for (const ReportCell& c : cells) {
        const float v = ToUserUnits(c.value, c.kind);
        values << (c.format.isEmpty() ? FormatValue(v) : Format(v, c.format)).rightJustified(w, QLatin1Char(' '));
    }
    text += QString::number(row).rightJustified(kLabelWidth, QLatin1Char(' ')) + valueColumn(values.join(QLatin1Char(' '))) +
            kCrLf;
}

QString BuildInputSummary() {
    // The user's inputs: after a regression run its stand-in material
    // values are no input of theirs.
    const UserData u = UsersScenario();
    QString text;
    line(text, QStringLiteral("TOLMEX Input Data Summary"));
    line(text, QString());
    line(text, QStringLiteral("Title: ") + u.Title);
    line(text, QStringLiteral("Notes: "));
    if (!u.Notes.isEmpty())
        for (const QString& note : u.Notes.split(kCrLf)) line(text, QLatin1Char(' ') + note);
    line(text, QString());
    line(text, QStringLiteral("Calculations Done: ") + yesNo(RD.Valid));
    line(text, QStringLiteral("Run ID: ") + RunID());
    line(text, QString());

    applicationMethod(text, u);
    applicationTechnique(text, u);
    swath(text, u.Control);
    meteorology(text, u.Meteorology);
    sprayMaterial(text, u);
    section(text, QStringLiteral("--ATMOSPHERIC STABILITY--"));
    ReportTextLine(text, QStringLiteral("Atmospheric Stability"), StabilityText(u.Meteorology.Stability));
    line(text, QString());
    surface(text, u);
    section(text, QStringLiteral("--TRANSPORT--"));
    ReportValueLine(text, QStringLiteral("Flux Plane Distance"), 2, u.Control.FluxPlane);
    line(text, QString());
    advanced(text, u);
    return text;
}

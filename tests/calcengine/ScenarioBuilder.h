// Builds UserData images for the engine's own tests and benchmarks: the
// defaults of a new scenario, with a stand-in default aircraft and drop size
// distribution (the program takes those from its library), and setters for
// the variations the tests need.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "layout.h"
#include "tolmex32.h"

namespace tqtest {

namespace L = tq::layout;

class ScenarioBuilder {
public:
    ScenarioBuilder() { defaults(); }

    uint8_t* data() { return img_.data(); }
    const std::array<uint8_t, TQ_USERDATA_IMAGE_SIZE>& image() const { return img_; }

    ScenarioBuilder& i16(int off, int v) {
        L::put16(img_.data(), off, static_cast<int16_t>(v));
        return *this;
    }
    ScenarioBuilder& f32(int off, double v) {
        L::putf(img_.data(), off, static_cast<float>(v));
        return *this;
    }
    ScenarioBuilder& text(int off, const std::string& s, int width) {
        for (int i = 0; i < width; ++i)
            img_[static_cast<size_t>(off + i)] = i < static_cast<int>(s.size()) ? static_cast<uint8_t>(s[i]) : ' ';
        return *this;
    }

    // Rosin–Rammler distribution F(d) = 1 - exp(-ln 2 (d/dv50)^n) on n
    // classes spaced evenly in log diameter between dmin and dmax (µm).
    ScenarioBuilder& rosinRammler(int slot, double dv50, double spread, int classes = 32,
                                  double dmin = 10.0, double dmax = 1200.0) {
        return distribution(slot, classes, dmin, dmax,
                            [&](double d) { return 1.0 - std::exp(-std::log(2.0) * std::pow(d / dv50, spread)); });
    }

    // A cumulative volume curve cut into classes at the geometric midpoints
    // between diameters spaced evenly in log diameter.
    template <class Cdf>
    ScenarioBuilder& distribution(int slot, int classes, double dmin, double dmax, Cdf cdf) {
        const int base = L::ud::DSD + slot * L::dsd::Size;
        const double r = classes > 1 ? std::pow(dmax / dmin, 1.0 / (classes - 1)) : 1.0;
        double prev = 0.0, sum = 0.0;
        double frac[100] = {};
        for (int i = 0; i < classes; ++i) {
            const double d = dmin * std::pow(r, i);
            const double upper = i + 1 == classes ? 1.0 : cdf(d * std::sqrt(r));
            frac[i] = upper - prev;
            prev = upper;
            sum += frac[i];
            f32(base + L::dsd::Diam + 4 * i, d);
        }
        for (int i = 0; i < classes; ++i) f32(base + L::dsd::Frac + 4 * i, frac[i] / sum);
        for (int i = classes; i < 100; ++i) {
            f32(base + L::dsd::Diam + 4 * i, 0.0);
            f32(base + L::dsd::Frac + 4 * i, 0.0);
        }
        i16(base + L::dsd::NumDrop, classes);
        return *this;
    }
    // Log-normal volume distribution of median dv50 (µm) and geometric
    // spread sigmaG on the same kind of classes.
    ScenarioBuilder& logNormal(int slot, double dv50, double sigmaG, int classes = 32, double dmin = 10.0,
                               double dmax = 1200.0) {
        const double s = std::log(sigmaG);
        return distribution(slot, classes, dmin, dmax,
                            [&](double d) { return 0.5 * std::erfc(-std::log(d / dv50) / (s * std::sqrt(2.0))); });
    }
    ScenarioBuilder& allSlots(double dv50, double spread, int classes = 32) {
        for (int k = 0; k < 3; ++k) rosinRammler(k, dv50, spread, classes);
        return *this;
    }

    // Evenly spaced nozzles across the given width, all of slot 0.
    ScenarioBuilder& nozzles(int count, double width) {
        const int n = L::ud::Nozzles;
        i16(n + L::noz::NumNozzles, count);
        for (int i = 0; i < 60; ++i) {
            const double hor = i < count ? (count == 1 ? 0.0 : -0.5 * width + width * i / (count - 1)) : 0.0;
            i16(n + L::noz::NozzleType + 2 * i, 0);
            f32(n + L::noz::Hor + 4 * i, hor);
            f32(n + L::noz::Ver + 4 * i, 0.0);
            f32(n + L::noz::Fwd + 4 * i, 0.0);
        }
        return *this;
    }

    ScenarioBuilder& releaseHeight(double h) { return f32(L::ud::Control + L::ctl::ReleaseHeight, h); }
    ScenarioBuilder& windSpeed(double u) { return f32(L::ud::Meteorology + L::met::WindSpeed, u); }
    ScenarioBuilder& stability(int c) { return i16(L::ud::Meteorology + L::met::Stability, c); }
    ScenarioBuilder& temperature(double t) { return f32(L::ud::Meteorology + L::met::Temperature, t); }
    ScenarioBuilder& humidity(double h) { return f32(L::ud::Meteorology + L::met::Humidity, h); }
    ScenarioBuilder& roughness(double z0) { return f32(L::ud::Meteorology + L::met::SurfaceRoughness, z0); }
    ScenarioBuilder& evaporates(bool on) { return i16(L::ud::SprayMaterial + L::mat::Evaporates, on ? 1 : 0); }
    ScenarioBuilder& noCanopy() {
        i16(L::ud::Canopy + L::can::Type, 0);
        return f32(L::ud::Canopy + L::can::CanopyHeight, 0.0);
    }
    ScenarioBuilder& heightCanopy(double h) {
        i16(L::ud::Canopy + L::can::Type, 3);
        return f32(L::ud::Canopy + L::can::CanopyHeight, h);
    }
    ScenarioBuilder& sprayLines(int n, int reps = 1) {
        i16(L::ud::Control + L::ctl::SprayLines, n);
        for (int i = 0; i < 50; ++i) i16(L::ud::Control + L::ctl::Reps + 2 * i, reps);
        return *this;
    }
    ScenarioBuilder& swath(double w) {
        i16(L::ud::Control + L::ctl::SwathWidthType, 0);
        return f32(L::ud::Control + L::ctl::SwathWidth, w);
    }
    ScenarioBuilder& maxDistance(double d) { return f32(L::ud::Control + L::ctl::MaxDownwindDist, d); }
    ScenarioBuilder& fluxPlane(double d) { return f32(L::ud::Control + L::ctl::FluxPlane, d); }

    // A ground boom: method 1, the boom as wide as the swath with nozzles
    // every 0.5 m, released at the given height.
    ScenarioBuilder& groundBoom(double height, double width) {
        i16(L::ud::ApplicationMethod, 1);
        const int count = std::min(60, static_cast<int>(std::lround(width / 0.5)));
        nozzles(count, width - width / count);
        swath(width);
        releaseHeight(height);
        return f32(L::ud::SprayMaterial + L::mat::SprayVolumeRate, 200.0);
    }

private:
    void defaults() {
        img_.fill(0);
        // Top level.
        i16(L::ud::Tier, 3).i16(L::ud::ApplicationMethod, 0).i16(L::ud::ApplicationType, 0).i16(L::ud::FullMode, 1);
        i16(L::ud::EngineSetting1, 3).i16(L::ud::EngineSetting2, 20).i16(L::ud::GroundNozzleType, 0);
        f32(L::ud::BoomPressure, 4.137);
        i16(L::ud::EngineSetting3, 0).i16(L::ud::EngineSetting4, 1).i16(L::ud::EngineSetting5, 20);
        // Drop size slots: a medium spray (Dv0.5 250 µm) stands in for the
        // library's reference category.
        for (int k = 0; k < 3; ++k) {
            const int b = L::ud::DSD + k * L::dsd::Size;
            i16(b + L::dsd::Source, 0).i16(b + L::dsd::Category, 4);
            text(b + L::dsd::Name, "Medium reference (test)", 40).i16(b + L::dsd::NameLength, 40);
            rosinRammler(k, 250.0, 2.4);
        }
        for (int k = 0; k < 3; ++k) {
            const int v = L::ud::VoskModel + k * L::vosk::Size;
            text(v + L::vosk::NozzleName, "CP", 40).i16(v + L::vosk::NameLength, 2);
            f32(v + L::vosk::Orifice, 0.061).f32(v + L::vosk::AirSpeed, 44.7).f32(v + L::vosk::NozzleAngle, 30);
            f32(v + L::vosk::Pressure, 4.137).i16(v + L::vosk::SprayType, 0).i16(v + L::vosk::ConvertPMS, 1);
            const int r = L::ud::RotaryAtomizer + k * L::rot::Size;
            f32(r + L::rot::BladeAngle, 50).f32(r + L::rot::BladeRPM, 5000);
        }
        // Spray material: water.
        const int m = L::ud::SprayMaterial;
        i16(m + L::mat::Evaporates, 1).text(m + L::mat::Name, "Water", 40).i16(m + L::mat::NameLength, 40);
        f32(m + L::mat::NonvolFrac, 0.03).f32(m + L::mat::ActiveFrac, 0.015);
        f32(m + L::mat::TankActiveFrac, 0.015).f32(m + L::mat::TankAdditiveFrac, 0.015);
        f32(m + L::mat::ActiveNVFrac, 1).f32(m + L::mat::AdditiveNVFrac, 1);
        f32(m + L::mat::SprayVolumeRate, 18.71).i16(m + L::mat::RateUnits, 0);
        f32(m + L::mat::SGCarrier, 1).f32(m + L::mat::SGNonvol, 1).f32(m + L::mat::EvapRate, 84.76);
        // Aircraft: a single-engine agricultural fixed wing (stand-in values).
        const int a = L::ud::Aircraft;
        i16(a + L::ac::Source, 2).text(a + L::ac::Name, "Air Tractor AT-401", 40).i16(a + L::ac::NameLength, 18);
        i16(a + L::ac::Type, 3).f32(a + L::ac::SemiSpan, 7.5).f32(a + L::ac::TypSpeed, 53.6);
        f32(a + L::ac::Weight, 2720).f32(a + L::ac::PlanArea, 27.3).f32(a + L::ac::PropRPM, 2000);
        f32(a + L::ac::PropRad, 1.37).f32(a + L::ac::PropEff, 0.8).i16(a + L::ac::NumEng, 1);
        f32(a + L::ac::BoomVert, -0.5).f32(a + L::ac::BoomFwd, 0.3).f32(a + L::ac::DragCoeff, 0.1);
        // Nozzle layout: 42 nozzles from -4.8585 m in steps of 0.237 m.
        const int n = L::ud::Nozzles;
        i16(n + L::noz::Source, 1).text(n + L::noz::Name, "Nozzle Distribution", 40).i16(n + L::noz::NameLength, 40);
        i16(n + L::noz::NumNozzles, 42);
        for (int i = 0; i < 42; ++i) f32(n + L::noz::Hor + 4 * i, -4.8585 + 0.237 * i);
        f32(n + L::noz::BoomLength, 4.8585 / 7.5 * 100.0);
        // Dry spreader.
        const int d = L::ud::DrySpreader;
        f32(d + L::dry::Sphericity, 1).f32(d + L::dry::ExitWidth, 4).f32(d + L::dry::ExitAngle, 30);
        f32(d + L::dry::ExitSpeed, 10).f32(d + L::dry::DiscRadius, 0.35).f32(d + L::dry::DiscRPM, 500);
        f32(d + L::dry::SwingDistance, 6);
        // Meteorology.
        const int me = L::ud::Meteorology;
        f32(me + L::met::WindSpeed, 2.235).f32(me + L::met::WindDir, -90).f32(me + L::met::WindHeight, 2);
        f32(me + L::met::Temperature, 18.333).f32(me + L::met::Humidity, 50).f32(me + L::met::Pressure, 1013);
        f32(me + L::met::VortexDecayIGE, 0.56).f32(me + L::met::VortexDecayOGE, 0.15);
        f32(me + L::met::SurfaceRoughness, 0.0075).i16(me + L::met::Stability, 4);
        // Canopy: the height canopy of a new scenario.
        const int c = L::ud::Canopy;
        i16(c + L::can::Type, 3).text(c + L::can::Name, "", 42).f32(c + L::can::ElementSize, 0.02);
        f32(c + L::can::StandDensity, 494.2088).i16(c + L::can::LAISource, 1);
        f32(c + L::can::LAIHeight, 24.32).f32(c + L::can::LAI, 2.57).f32(c + L::can::B, 0.426);
        f32(c + L::can::C, 1.856).i16(c + L::can::DataQuality, 1);
        f32(c + L::can::Temperature, 18.333).f32(c + L::can::Humidity, 50);
        f32(c + L::can::CanopyRoughness, 0.14).f32(c + L::can::CanopyDisplacement, 0.7);
        f32(c + L::can::CanopyHeight, 21.336);
        // Control.
        const int k = L::ud::Control;
        f32(k + L::ctl::ReleaseHeight, 30.48);
        sprayLines(20, 1);
        f32(k + L::ctl::SwathWidth, 18.2882).i16(k + L::ctl::SwathDispType, 2);
        f32(k + L::ctl::MaxComputeTime, 600).f32(k + L::ctl::MaxDownwindDist, 795);
        i16(k + L::ctl::Reserved2, 1);
    }

    std::array<uint8_t, TQ_USERDATA_IMAGE_SIZE> img_{};
};

}  // namespace tqtest

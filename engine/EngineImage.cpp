#include "engine/EngineImage.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "core/platform/Cp1252.h"

namespace {

// Each record's layout is written once, as a Map function over an Io that
// either writes the record into the image (ImageWriter) or reads it back
// (ImageReader); offsets are relative to the record's own image.

class ImageWriter {
public:
    explicit ImageWriter(uint8_t* base) : m_base(base) {}
    ImageWriter at(int offset) const { return ImageWriter(m_base + offset); }

    void i16(int off, int16_t v) const { std::memcpy(m_base + off, &v, 2); }
    void count(int off, int16_t v, int) const { i16(off, v); }
    void f32(int off, float v) const { std::memcpy(m_base + off, &v, 4); }
    template <std::size_t N>
    void i16s(int off, const std::array<int16_t, N>& a) const { std::memcpy(m_base + off, a.data(), 2 * N); }
    template <std::size_t N>
    void f32s(int off, const std::array<float, N>& a) const { std::memcpy(m_base + off, a.data(), 4 * N); }
    void text(int off, const QString& s, int width) const {
        const QByteArray bytes = ToCp1252(FixedText(s, width));
        std::memcpy(m_base + off, bytes.constData(), static_cast<size_t>(width));
    }

private:
    uint8_t* m_base;
};

// Reads the image back. Given the image as it was sent, it reads only the
// fields whose bytes the engine changed: everything else stays as the
// record holds it, even a count beyond its array's capacity or a character
// the code page cannot hold.
class ImageReader {
public:
    explicit ImageReader(const uint8_t* base, const uint8_t* sent = nullptr) : m_base(base), m_sent(sent) {}
    ImageReader at(int offset) const { return ImageReader(m_base + offset, m_sent ? m_sent + offset : nullptr); }

    void i16(int off, int16_t& v) const { read(off, &v, 2); }
    // A count the engine gives is kept within what its array holds, so no
    // reader of the record indexes past it.
    void count(int off, int16_t& v, int capacity) const {
        if (read(off, &v, 2)) v = std::clamp<int16_t>(v, 0, static_cast<int16_t>(capacity));
    }
    void f32(int off, float& v) const { read(off, &v, 4); }
    template <std::size_t N>
    void i16s(int off, std::array<int16_t, N>& a) const {
        for (std::size_t i = 0; i < N; ++i) read(off + static_cast<int>(2 * i), &a[i], 2);
    }
    template <std::size_t N>
    void f32s(int off, std::array<float, N>& a) const {
        for (std::size_t i = 0; i < N; ++i) read(off + static_cast<int>(4 * i), &a[i], 4);
    }
    void text(int off, QString& s, int width) const {
        if (changed(off, width)) s = FromCp1252(reinterpret_cast<const char*>(m_base + off), width);
    }

private:
    bool changed(int off, int size) const {
        return !m_sent || std::memcmp(m_base + off, m_sent + off, static_cast<size_t>(size)) != 0;
    }
    bool read(int off, void* v, int size) const {
        if (!changed(off, size)) return false;
        std::memcpy(v, m_base + off, static_cast<size_t>(size));
        return true;
    }

    const uint8_t* m_base;
    const uint8_t* m_sent;
};

static_assert(sizeof(float) == 4 && std::is_same_v<int16_t, short>);

template <class Io, class R>
void Map(const Io& io, R& d) requires std::is_same_v<std::remove_const_t<R>, DropSizeData> {
    io.i16(0, d.Source);
    io.i16(2, d.Category);
    io.text(4, d.Name, kNameWidth);
    io.count(44, d.NameLength, kNameWidth);
    io.count(46, d.NumDrop, kMaxDropClasses);
    io.f32s(48, d.Diam);
    io.f32s(448, d.Frac);
    io.i16(848, d.Reserved);
}

template <class Io, class R>
void Map(const Io& io, R& v) requires std::is_same_v<std::remove_const_t<R>, VoskModelData> {
    io.i16(0, v.MessageLevel);
    io.i16(2, v.NozzleIndex);
    io.text(4, v.NozzleName, kNameWidth);
    io.count(44, v.NameLength, kNameWidth);
    io.f32(48, v.Orifice);
    io.f32(52, v.AirSpeed);
    io.f32(56, v.NozzleAngle);
    io.f32(60, v.Pressure);
    io.i16(64, v.SprayType);
    io.i16(66, v.ConvertPMS);
}

template <class Io, class R>
void Map(const Io& io, R& r) requires std::is_same_v<std::remove_const_t<R>, RotaryAtomizerData> {
    io.i16(0, r.Reserved);
    io.i16(2, r.SprayMaterialIndex);
    io.i16(4, r.AtomizerIndex);
    io.f32(8, r.AirSpeed);
    io.f32(12, r.BladeAngle);
    io.f32(16, r.BladeRPM);
    io.f32(20, r.Flowrate);
    io.i16(24, r.DropDistributionType);
}

template <class Io, class R>
void Map(const Io& io, R& q) requires std::is_same_v<std::remove_const_t<R>, QuarFellModelData> {
    io.i16(0, q.NozzleCode1);
    io.i16(2, q.NozzleCode2);
    io.text(4, q.NozzleName, kNameWidth);
    io.count(44, q.NozzleNameLength, kNameWidth);
    io.f32(48, q.NozzleValue1);
    io.f32(52, q.NozzleValue2);
    io.f32(56, q.NozzleValue3);
    io.f32(60, q.NozzleValue4);
    io.i16(64, q.NozzleCode3);
    io.text(66, q.MaterialName, kNameWidth);
    io.count(106, q.MaterialNameLength, kNameWidth);
    io.f32(108, q.MaterialValue1);
    io.f32(112, q.MaterialValue2);
    io.f32(116, q.MaterialValue3);
    io.f32(120, q.MaterialValue4);
    io.f32(124, q.MaterialValue5);
    io.f32(128, q.MaterialValue6);
    io.f32(132, q.MaterialValue7);
    io.i16(136, q.MaterialCode1);
    io.f32(140, q.MaterialValue8);
    io.i16(144, q.MaterialCode2);
}

template <class Io, class R>
void Map(const Io& io, R& m) requires std::is_same_v<std::remove_const_t<R>, SprayMaterialData> {
    io.i16(0, m.Reserved);
    io.i16(2, m.Evaporates);
    io.text(4, m.Name, kNameWidth);
    io.count(44, m.NameLength, kNameWidth);
    io.i16(46, m.InputSelect);
    io.f32(48, m.NonvolFrac);
    io.f32(52, m.ActiveFrac);
    io.f32(56, m.TankActiveFrac);
    io.f32(60, m.TankAdditiveFrac);
    io.f32(64, m.ActiveNVFrac);
    io.f32(68, m.AdditiveNVFrac);
    io.f32(72, m.SprayVolumeRate);
    io.i16(76, m.RateUnits);
    io.f32(80, m.SGCarrier);
    io.f32(84, m.SGNonvol);
    io.f32(88, m.EvapRate);
}

template <class Io, class R>
void Map(const Io& io, R& a) requires std::is_same_v<std::remove_const_t<R>, AircraftData> {
    io.i16(0, a.Source);
    io.i16(2, a.Reserved);
    io.text(4, a.Name, kNameWidth);
    io.count(44, a.NameLength, kNameWidth);
    io.i16(46, a.Type);
    io.f32(48, a.SemiSpan);
    io.f32(52, a.TypSpeed);
    io.f32(56, a.BiplSep);
    io.f32(60, a.Weight);
    io.f32(64, a.PlanArea);
    io.f32(68, a.PropRPM);
    io.f32(72, a.PropRad);
    io.f32(76, a.PropEff);
    io.f32(80, a.EngVert);
    io.f32(84, a.EngFwd);
    io.i16(88, a.NumEng);
    io.f32s(92, a.EngHoriz);
    io.f32(100, a.WingVert);
    io.f32(104, a.BoomVert);
    io.f32(108, a.BoomFwd);
    io.f32(112, a.DragCoeff);
}

template <class Io, class R>
void Map(const Io& io, R& n) requires std::is_same_v<std::remove_const_t<R>, NozzleLayout> {
    io.i16(0, n.Source);
    io.i16(2, n.Reserved1);
    io.text(4, n.Name, kNameWidth);
    io.count(44, n.NameLength, kNameWidth);
    io.count(46, n.NumNozzles, kMaxNozzles);
    io.i16s(48, n.NozzleType);
    io.f32s(168, n.Hor);
    io.f32s(408, n.Ver);
    io.f32s(648, n.Fwd);
    io.f32(888, n.Reserved2);
    io.f32(892, n.BoomLength);
}

template <class Io, class R>
void Map(const Io& io, R& d) requires std::is_same_v<std::remove_const_t<R>, DrySpreaderData> {
    io.i16(0, d.SpreaderType);
    io.f32(4, d.Sphericity);
    io.f32(8, d.ExitWidth);
    io.f32(12, d.ExitAngle);
    io.f32(16, d.ExitSpeed);
    io.f32(20, d.DiscRadius);
    io.f32(24, d.DiscRPM);
    io.f32(28, d.SwingDistance);
}

template <class Io, class R>
void Map(const Io& io, R& m) requires std::is_same_v<std::remove_const_t<R>, MeteorologyData> {
    io.i16(0, m.WindType);
    io.count(2, m.NumWinds, kMaxWinds);
    io.f32s(4, m.TableHeight);
    io.f32s(44, m.TableSpeed);
    io.f32(84, m.WindSpeed);
    io.f32(88, m.WindDir);
    io.f32(92, m.WindHeight);
    io.f32(96, m.Temperature);
    io.f32(100, m.Humidity);
    io.f32(104, m.Pressure);
    io.f32(108, m.VortexDecayIGE);
    io.f32(112, m.VortexDecayOGE);
    io.f32(116, m.SurfaceRoughness);
    io.i16(120, m.Stability);
}

template <class Io, class R>
void Map(const Io& io, R& c) requires std::is_same_v<std::remove_const_t<R>, CanopyData> {
    io.i16(0, c.Type);
    io.text(2, c.Name, kCanopyNameWidth);
    io.count(44, c.NameLength, kCanopyNameWidth);
    io.f32(48, c.ElementSize);
    io.i16(52, c.ElementType);
    io.f32(56, c.StandDensity);
    io.count(60, c.NumStories, kMaxStories);
    io.f32s(64, c.StoryHeight);
    io.f32s(164, c.StoryDiam);
    io.f32s(264, c.StoryProb);
    io.i16(364, c.LAISource);
    io.f32(368, c.LAIHeight);
    io.f32(372, c.LAI);
    io.f32(376, c.B);
    io.f32(380, c.C);
    io.i16(384, c.DataQuality);
    io.count(386, c.NumLAI, kMaxLAIRows);
    io.f32s(388, c.LAIEnvHeight);
    io.f32s(428, c.LAIEnvCum);
    io.f32(468, c.Temperature);
    io.f32(472, c.Humidity);
    io.f32(476, c.CanopyRoughness);
    io.f32(480, c.CanopyDisplacement);
    io.f32(484, c.CanopyHeight);
}

template <class Io, class R>
void Map(const Io& io, R& t) requires std::is_same_v<std::remove_const_t<R>, TerrainData> {
    io.f32(0, t.GroundRef);
    io.f32(4, t.Upslope);
    io.f32(8, t.Sideslope);
}

template <class Io, class R>
void Map(const Io& io, R& c) requires std::is_same_v<std::remove_const_t<R>, ControlData> {
    io.f32(0, c.ReleaseHeight);
    io.count(4, c.SprayLines, kMaxSprayLines);
    io.i16s(6, c.Reps);
    io.i16(106, c.OptimizeReps);
    io.i16(108, c.SwathWidthType);
    io.f32(112, c.SwathWidth);
    io.i16(116, c.SwathDispType);
    io.f32(120, c.SwathDisp);
    io.i16(124, c.SwathOffset);
    io.f32(128, c.FluxPlane);
    io.f32(132, c.Reserved1);
    io.f32(136, c.MaxComputeTime);
    io.f32(140, c.MaxDownwindDist);
    io.i16(144, c.HalfBoom);
    io.i16(146, c.SaveTraj);
    io.i16(148, c.Reserved2);
}

// Everything but the address slots of Title (8) and Notes (12).
template <class Io, class R>
void Map(const Io& io, R& u) requires std::is_same_v<std::remove_const_t<R>, UserData> {
    io.i16(0, u.Tier);
    io.i16(2, u.ApplicationMethod);
    io.i16(4, u.ApplicationType);
    io.i16(6, u.FullMode);
    io.i16(16, u.EngineSetting1);
    io.i16(18, u.EngineSetting2);
    io.i16(20, u.GroundNozzleType);
    io.f32(24, u.BoomPressure);
    io.i16(28, u.EngineSetting3);
    io.i16(30, u.EngineSetting4);
    io.i16(32, u.EngineSetting5);
    for (int k = 0; k < kNozzleTypeSlots; ++k) {
        Map(io.at(36 + 852 * k), u.DSD[k]);
        Map(io.at(2592 + 68 * k), u.VoskModel[k]);
        Map(io.at(2796 + 28 * k), u.RotaryAtomizer[k]);
        Map(io.at(2880 + 148 * k), u.QuarFellModel[k]);
    }
    Map(io.at(3324), u.SprayMaterial);
    Map(io.at(3416), u.Aircraft);
    Map(io.at(3532), u.Nozzles);
    Map(io.at(4428), u.DrySpreader);
    Map(io.at(4460), u.Meteorology);
    Map(io.at(4584), u.Canopy);
    Map(io.at(5072), u.Terrain);
    Map(io.at(5084), u.Control);
}

template <class R>
EngineImage Build(const R& record, int size) {
    EngineImage image;
    image.bytes = QByteArray(size, '\0');
    Map(ImageWriter(image.data()), record);
    image.sent = image.bytes;
    return image;
}

template <class R>
void ReadBack(const EngineImage& image, R& record, int size, bool changesOnly = false) {
    if (image.size() != size) return;
    const bool compare = changesOnly && image.sent.size() == size;
    Map(ImageReader(image.data(), compare ? reinterpret_cast<const uint8_t*>(image.sent.constData()) : nullptr),
        record);
}

// The zero-terminated copy of a variable text and its address slot.
void PutVariableText(EngineImage& image, QByteArray& copy, const QString& text, int offset) {
    copy = ToCp1252(text);
    copy.append('\0');
    uint32_t address = 0;
    if constexpr (sizeof(void*) == 4) address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(copy.constData()));
    std::memcpy(image.data() + offset, &address, 4);
}

void GetVariableText(const QByteArray& copy, QString& text, bool changesOnly) {
    if (copy.isEmpty()) return;  // not an image of ours: nothing to read
    const int length = static_cast<int>(std::strlen(copy.constData()));
    if (changesOnly && copy.left(length) == ToCp1252(text)) return;
    text = FromCp1252(copy.constData(), length);
}

}  // namespace

EngineImage ToEngineImage(const UserData& record) {
    EngineImage image = Build(record, kUserDataImageSize);
    PutVariableText(image, image.title, record.Title, 8);
    PutVariableText(image, image.notes, record.Notes, 12);
    return image;
}

EngineImage ToEngineImage(const VoskModelData& record) { return Build(record, kVoskModelImageSize); }
EngineImage ToEngineImage(const SprayMaterialData& record) { return Build(record, kSprayMaterialImageSize); }
EngineImage ToEngineImage(const RotaryAtomizerData& record) { return Build(record, kRotaryAtomizerImageSize); }

void FromEngineImage(const EngineImage& image, UserData& record) {
    if (image.size() != kUserDataImageSize) return;
    ReadBack(image, record, kUserDataImageSize);
    GetVariableText(image.title, record.Title, false);
    GetVariableText(image.notes, record.Notes, false);
}

void TakeEngineChanges(const EngineImage& image, UserData& record) {
    if (image.size() != kUserDataImageSize) return;
    ReadBack(image, record, kUserDataImageSize, true);
    GetVariableText(image.title, record.Title, true);
    GetVariableText(image.notes, record.Notes, true);
}

void FromEngineImage(const EngineImage& image, VoskModelData& record) {
    ReadBack(image, record, kVoskModelImageSize);
}
void FromEngineImage(const EngineImage& image, SprayMaterialData& record) {
    ReadBack(image, record, kSprayMaterialImageSize);
}
void FromEngineImage(const EngineImage& image, RotaryAtomizerData& record) {
    ReadBack(image, record, kRotaryAtomizerImageSize);
}

void ReleaseEngineImage(EngineImage& image) { image = EngineImage{}; }

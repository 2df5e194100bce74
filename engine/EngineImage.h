// Records as the calculation engine receives them: flat little-endian byte
// blocks with a fixed layout (UserData 5236 bytes, VoskModelData 68,
// SprayMaterialData 92, RotaryAtomizerData 28). Every whole-record engine
// call converts, calls, converts back and releases:
//
//     EngineImage image = ToEngineImage(UD);
//     Engine().tqinit(image.data(), &run);
//     TakeEngineChanges(image, UD);
//
// Fixed-length names are Windows-1252, one byte per character, blank
// padded, without terminating zero; a character the code page cannot hold
// becomes '?'. The 4-byte address slots of UserData.Title and Notes hold
// the address of a zero-terminated Windows-1252 copy on a 32-bit build and
// 0 on a 64-bit one (the engine never reads them). Gap bytes are 0.
#pragma once

#include <QByteArray>
#include <cstdint>

#include "core/scenario/UserData.h"

constexpr int kUserDataImageSize = 5236;
constexpr int kVoskModelImageSize = 68;
constexpr int kSprayMaterialImageSize = 92;
constexpr int kRotaryAtomizerImageSize = 28;

// One image with the text copies its address slots point to. It owns all
// of them; moving it keeps the addresses valid.
struct EngineImage {
    QByteArray bytes;
    QByteArray sent;   // the bytes as ToEngineImage built them
    QByteArray title;  // zero-terminated Windows-1252 copies of the variable texts
    QByteArray notes;

    uint8_t* data() { return reinterpret_cast<uint8_t*>(bytes.data()); }
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes.constData()); }
    int size() const { return static_cast<int>(bytes.size()); }
};

EngineImage ToEngineImage(const UserData& record);
EngineImage ToEngineImage(const VoskModelData& record);
EngineImage ToEngineImage(const SprayMaterialData& record);
EngineImage ToEngineImage(const RotaryAtomizerData& record);

// Copies every field of image into record. Counts and name lengths are
// kept within their capacity (NumDrop 100, NumNozzles 60, NumWinds 10,
// NumStories 25, NumLAI 10, SprayLines 50, name lengths 0 to the name's
// width), so no reader of the record indexes past an array. An image of the
// wrong size changes nothing.
void FromEngineImage(const EngineImage& image, UserData& record);
// After an engine call on an image of record: takes back only the fields
// the engine changed (counts it changed kept within capacity, as above).
// What the user typed stays as typed, even a count beyond its array's
// capacity (the engine's check refuses to run it) or a character the image's
// code page cannot hold.
void TakeEngineChanges(const EngineImage& image, UserData& record);
void FromEngineImage(const EngineImage& image, VoskModelData& record);
void FromEngineImage(const EngineImage& image, SprayMaterialData& record);
void FromEngineImage(const EngineImage& image, RotaryAtomizerData& record);

// Frees the block and its text copies (the destructor does the same).
void ReleaseEngineImage(EngineImage& image);

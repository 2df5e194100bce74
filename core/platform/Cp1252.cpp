/*
 * Converts between QString and Windows-1252 bytes one character at a time. Characters below 0x80
 * and from 0xA0 to 0xFF map to the byte of the same value, and bytes 0x80 to 0x9F go through
 * kHigh. Any character the code page cannot hold becomes '?', so FitsCp1252 uses ToCp1252Char to
 * find text that would change.
 */
#include "core/platform/Cp1252.h"

namespace {

// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined, which
// read back as the C1 control of the same value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char ToCp1252Char(QChar qc) {
    const char16_t c = qc.unicode();
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c && c != 0) return static_cast<char>(0x80 + i);
    // A C1 control whose byte the code page leaves undefined is kept as that byte, matching what
    // FromCp1252 reads back. A defined one, such as U+0080 (whose byte kHigh[0] claims), falls
    // through to '?'.
    if (c >= 0x80 && c < 0xA0) {
        const int i = c - 0x80;
        if (kHigh[i] == 0) return static_cast<char>(c);
    }
    return '?';
}

bool FitsCp1252(const QString& text) {
    for (QChar c : text)
        if (c != QLatin1Char('?') && ToCp1252Char(c) == '?') return false;
    return true;
}

QByteArray ToCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) out.append(ToCp1252Char(c));
    return out;
}

QString FromCp1252(const char* bytes, int length) {
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // A byte from 0x80 to 0x9F takes its table entry (byte 0x82 reads kHigh[2]). Every other
        // byte, including the five undefined ones, becomes the code point of the same value.
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
            out.append(QChar(kHigh[b - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(b)));
    }
    return out;
}

QString FromCp1252(const QByteArray& bytes) {
    return FromCp1252(bytes.constData(), static_cast<int>(bytes.size()));
}

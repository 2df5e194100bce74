#include "core/text/NumberForm.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int kSignificantDigits = 7;

// Digits without trailing zeros and the decimal exponent of the first one.
struct Decimal {
    char digits[16];
    int count = 0;
    int exponent = 0;
};

// Splits the scientific text of to_chars ("1.2345e+07", no sign) into
// digits and exponent.
void SplitScientific(const char* first, const char* last, Decimal& d) {
    d.count = 0;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && d.count < 16) d.digits[d.count++] = *p;
    d.exponent = 0;
    if (p != last) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, d.exponent);
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
}

// The shortest decimal that reads back to value (positive, finite);
// rounded to 7 digits only when that one is longer.
Decimal ToDecimal(float value) {
    char buf[64];
    Decimal d;
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    SplitScientific(buf, r.ptr, d);
    if (d.count > kSignificantDigits) {
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kSignificantDigits - 1);
        SplitScientific(buf, r.ptr, d);
    }
    return d;
}

// Writes the digits of d in fixed or exponent form; returns the end.
char* DecimalText(const Decimal& d, char* out) {
    if (d.exponent < -4 || d.exponent >= kSignificantDigits) {
        *out++ = d.digits[0];
        if (d.count > 1) {
            *out++ = '.';
            for (int i = 1; i < d.count; ++i) *out++ = d.digits[i];
        }
        *out++ = 'E';
        *out++ = d.exponent < 0 ? '-' : '+';
        const int e = std::abs(d.exponent);
        if (e < 10) *out++ = '0';
        return std::to_chars(out, out + 4, e).ptr;
    }
    if (d.exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = 0; i < -d.exponent - 1; ++i) *out++ = '0';
        for (int i = 0; i < d.count; ++i) *out++ = d.digits[i];
        return out;
    }
    const int whole = d.exponent + 1;
    for (int i = 0; i < whole; ++i) *out++ = i < d.count ? d.digits[i] : '0';
    if (d.count > whole) {
        *out++ = '.';
        for (int i = whole; i < d.count; ++i) *out++ = d.digits[i];
    }
    return out;
}

// The token as from_chars takes it: no leading '+', exponent letter 'e'.
// Empty when the token is not a number of the free-format forms; "0" for an
// empty token, as an empty field of free-format input reads.
std::string Normalised(QStringView token) {
    if (token.isEmpty()) return "0";
    std::string s;
    qsizetype i = 0;
    const qsizetype n = token.size();
    if (i < n && (token[i] == QLatin1Char('+') || token[i] == QLatin1Char('-'))) {
        if (token[i] == QLatin1Char('-')) s += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (i < n && token[i].isDigit() && token[i].unicode() < 128) {
        s += static_cast<char>(token[i++].unicode());
        ++mantissaDigits;
    }
    if (i < n && token[i] == QLatin1Char('.')) {
        s += '.';
        ++i;
        while (i < n && token[i].isDigit() && token[i].unicode() < 128) {
            s += static_cast<char>(token[i++].unicode());
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return {};
    if (i < n) {
        const char16_t e = token[i].toUpper().unicode();
        if (e != u'E' && e != u'D') return {};
        s += 'e';
        ++i;
        if (i < n && (token[i] == QLatin1Char('+') || token[i] == QLatin1Char('-')))
            s += static_cast<char>(token[i++].unicode());
        int expDigits = 0;
        while (i < n && token[i].isDigit() && token[i].unicode() < 128) {
            s += static_cast<char>(token[i++].unicode());
            ++expDigits;
        }
        if (expDigits == 0 || i < n) return {};
    }
    return s;
}

}  // namespace

int FileNumberText(int value, char* out) {
    char* p = out;
    if (value >= 0) *p++ = ' ';
    p = std::to_chars(p, out + kMaxFileNumberText, value).ptr;
    *p++ = ' ';
    return static_cast<int>(p - out);
}

int FileNumberText(float value, char* out) {
    if (std::isnan(value)) value = 0;
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
    char* p = out;
    *p++ = value < 0 ? '-' : ' ';
    if (value == 0) {
        p[-1] = ' ';
        *p++ = '0';
    } else {
        p = DecimalText(ToDecimal(std::fabs(value)), p);
    }
    *p++ = ' ';
    return static_cast<int>(p - out);
}

template <class T>
QString FileNumberString(T value) {
    char buf[kMaxFileNumberText];
    return QString::fromLatin1(buf, FileNumberText(value, buf));
}

QString FileNumber(int value) { return FileNumberString(value); }
QString FileNumber(float value) { return FileNumberString(value); }

QString GeneralNumber(float value) {
    char buf[kMaxFileNumberText];
    const int n = FileNumberText(value, buf);
    const int first = buf[0] == ' ' ? 1 : 0;
    return QString::fromLatin1(buf + first, n - 1 - first);  // the blank after the digits goes too
}

NumberRead ParseFileFloat(QStringView token, float& value) {
    const std::string s = Normalised(token);
    if (s.empty()) return NumberRead::NotANumber;
    const char* first = s.data();
    const char* last = first + s.size();
    float f = 0;
    auto r = std::from_chars(first, last, f);
    if (r.ec == std::errc() && r.ptr == last) {
        value = f;
        return NumberRead::Ok;
    }
    if (r.ec != std::errc::result_out_of_range) return NumberRead::NotANumber;
    // Underflow gives 0 of the sign; overflow is an error.
    double d = 0;
    r = std::from_chars(first, last, d);
    const bool tiny = r.ec == std::errc() ? std::fabs(d) < 1 : s.find("e-") != std::string::npos;
    if (!tiny) return NumberRead::OutOfRange;
    value = s[0] == '-' ? -0.0f : 0.0f;
    return NumberRead::Ok;
}

NumberRead ParseFileInteger(QStringView token, int16_t& value) {
    const std::string s = Normalised(token);
    if (s.empty()) return NumberRead::NotANumber;
    double d = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    if (r.ec == std::errc::result_out_of_range) return NumberRead::OutOfRange;
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return NumberRead::NotANumber;
    d = std::nearbyint(d);  // halves to even, the default rounding mode
    if (d < std::numeric_limits<int16_t>::min() || d > std::numeric_limits<int16_t>::max())
        return NumberRead::OutOfRange;
    value = static_cast<int16_t>(d);
    return NumberRead::Ok;
}

// ---- Numbers in print-zone form ----------------------------------------

QString PrintNumber(float value) {
    QString text = FileNumber(value);
    // The sign (or its blank) stands first, the digits after it.
    if (text.size() > 2 && text[1] == QLatin1Char('0') && text[2] == QLatin1Char('.')) text.remove(1, 1);
    return text;
}

QString PrintNumber(int value) { return FileNumber(value); }

void PadToPrintZone(QString& line) {
    const qsizetype rest = line.size() % kPrintZoneWidth;
    if (rest != 0) line.append(QString(kPrintZoneWidth - rest, QLatin1Char(' ')));
}

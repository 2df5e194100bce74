#include "core/text/Format.h"

#include <QRegularExpression>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "core/text/Units.h"

namespace {

// A non-negative decimal number as digits with the decimal point after the
// first pointPos of them (pointPos may be negative or beyond the digits).
struct Decimal {
    std::vector<int> digits;
    int pointPos = 0;

    static Decimal of(double a) {
        Decimal d;
        if (a == 0 || !std::isfinite(a)) return d;
        // 15 significant digits: all a double holds reliably, so a value
        // never shows digits that are noise of its binary form.
        const QString e = QString::number(a, 'e', 14);
        const qsizetype ePos = e.indexOf(QLatin1Char('e'));
        for (qsizetype i = 0; i < ePos; ++i)
            if (e[i].isDigit()) d.digits.push_back(e[i].unicode() - '0');
        d.pointPos = e.mid(ePos + 1).toInt() + 1;
        d.trim();
        return d;
    }
    bool isZero() const { return digits.empty(); }
    void trim() {
        while (!digits.empty() && digits.back() == 0) digits.pop_back();
        while (!digits.empty() && digits.front() == 0) {
            digits.erase(digits.begin());
            --pointPos;
        }
        if (digits.empty()) pointPos = 0;
    }
    // Keeps the first `keep` digits, rounding half away from zero.
    void roundTo(int keep) {
        if (keep >= static_cast<int>(digits.size())) return;
        if (keep < 0) {
            digits.clear();
            pointPos = 0;
            return;
        }
        const bool up = digits[keep] >= 5;
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == 9) digits[i--] = 0;
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), 1);
                ++pointPos;
            }
        }
        trim();
    }
    int digitAt(int i) const {  // i-th digit from the first (0 outside)
        return (i >= 0 && i < static_cast<int>(digits.size())) ? digits[i] : 0;
    }
};

struct Pattern {
    QString prefix, suffix;
    int intPlaces = 0;    // digit placeholders before the point
    int intMin = 0;       // digits always shown before the point
    bool grouping = false;
    bool point = false;
    int decPlaces = 0;    // digit placeholders after the point
    int decMin = 0;       // decimals always shown
    bool scientific = false;
    QChar expLetter;
    bool expPlus = false;
    int expMin = 0;
    bool percent = false;
};

Pattern parse(const QString& fmt) {
    Pattern p;
    bool inNumber = false, afterNumber = false, inDecimals = false;
    bool seenIntZero = false;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        QString literal;
        if (c == QLatin1Char('\\') && i + 1 < fmt.size()) {
            literal = fmt[++i];
        } else if (c == QLatin1Char('"')) {
            const qsizetype close = fmt.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? fmt.size() : close;
            literal = fmt.mid(i + 1, end - i - 1);
            i = end;
        } else if (!afterNumber && (c == QLatin1Char('#') || c == QLatin1Char('0'))) {
            inNumber = true;
            if (inDecimals) {
                ++p.decPlaces;
                if (c == QLatin1Char('0')) p.decMin = p.decPlaces;
            } else {
                ++p.intPlaces;
                if (c == QLatin1Char('0')) seenIntZero = true;
                if (seenIntZero) ++p.intMin;
            }
            continue;
        } else if (!afterNumber && c == QLatin1Char('.') && !inDecimals) {
            inNumber = true;
            inDecimals = true;
            p.point = true;
            continue;
        } else if (inNumber && !inDecimals && !afterNumber && c == QLatin1Char(',')) {
            p.grouping = true;
            continue;
        } else if (inNumber && !afterNumber && (c == QLatin1Char('E') || c == QLatin1Char('e')) &&
                   i + 1 < fmt.size() && (fmt[i + 1] == QLatin1Char('+') || fmt[i + 1] == QLatin1Char('-'))) {
            p.scientific = true;
            p.expLetter = c;
            p.expPlus = fmt[i + 1] == QLatin1Char('+');
            i += 2;
            while (i < fmt.size() && (fmt[i] == QLatin1Char('0') || fmt[i] == QLatin1Char('#'))) {
                if (fmt[i] == QLatin1Char('0')) ++p.expMin;
                ++i;
            }
            --i;
            afterNumber = true;
            continue;
        } else if (c == QLatin1Char('%')) {
            p.percent = true;
            literal = c;
        } else {
            literal = c;
        }
        if (inNumber) afterNumber = true;
        (afterNumber ? p.suffix : p.prefix) += literal;
    }
    return p;
}

// The named formats as patterns.
QString PatternOf(const QString& format) {
    if (format.compare(QLatin1String("Scientific"), Qt::CaseInsensitive) == 0) return QStringLiteral("0.00E+00");
    if (format.compare(QLatin1String("Fixed"), Qt::CaseInsensitive) == 0) return QStringLiteral("0.00");
    if (format.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0) return QStringLiteral("#,##0.00");
    if (format.compare(QLatin1String("Percent"), Qt::CaseInsensitive) == 0) return QStringLiteral("0.00%");
    return format;
}

QString group(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

QString fixedText(const Pattern& p, Decimal d) {
    d.roundTo(d.pointPos + p.decPlaces);
    QString intPart;
    for (int i = 0; i < d.pointPos; ++i) intPart += QChar('0' + d.digitAt(i));
    while (intPart.size() < p.intMin) intPart.prepend(QLatin1Char('0'));
    if (p.grouping) intPart = group(intPart);
    QString dec;
    for (int i = 0; i < p.decPlaces; ++i) dec += QChar('0' + d.digitAt(d.pointPos + i));
    while (dec.size() > p.decMin && dec.endsWith(QLatin1Char('0'))) dec.chop(1);
    return p.point ? intPart + QLatin1Char('.') + dec : intPart;
}

QString scientificText(const Pattern& p, Decimal d, bool& zero) {
    const int intDigits = std::max(1, p.intPlaces);
    int exponent = 0;
    if (!d.isZero()) {
        d.roundTo(intDigits + p.decPlaces);
        exponent = d.pointPos - intDigits;
    }
    zero = d.isZero();
    QString intPart;
    for (int i = 0; i < intDigits; ++i) intPart += QChar('0' + d.digitAt(i));
    // Leading zeros of optional integer places are dropped.
    while (intPart.size() > std::max(1, p.intMin) && intPart.startsWith(QLatin1Char('0'))) intPart.remove(0, 1);
    QString dec;
    for (int i = 0; i < p.decPlaces; ++i) dec += QChar('0' + d.digitAt(intDigits + i));
    while (dec.size() > p.decMin && dec.endsWith(QLatin1Char('0'))) dec.chop(1);
    QString text = p.point ? intPart + QLatin1Char('.') + dec : intPart;
    QString expDigits = QString::number(std::abs(exponent));
    while (expDigits.size() < p.expMin) expDigits.prepend(QLatin1Char('0'));
    text += p.expLetter;
    if (exponent < 0)
        text += QLatin1Char('-');
    else if (p.expPlus)
        text += QLatin1Char('+');
    return text + expDigits;
}

}  // namespace

namespace {

// The text of the number text begins with, as LeadingNumber takes it (blanks
// and tabs dropped, a bare point given its zero); empty when there is none.
QString leadingNumberText(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) s += c;
    auto digit = [&](qsizetype i) { return i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); };
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    qsizetype mantissaDigits = 0;
    while (digit(i)) ++i, ++mantissaDigits;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (digit(i)) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return {};
    qsizetype end = i;
    if (i < s.size() && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e'))) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) ++j;
        if (digit(j)) {
            while (digit(j)) ++j;
            end = j;
        }
    }
    QString number = s.left(end);
    if (number.endsWith(QLatin1Char('.'))) number.chop(1);
    if (number.startsWith(QLatin1Char('.')) || number.startsWith(QLatin1String("-.")) ||
        number.startsWith(QLatin1String("+.")))
        number.insert(number.indexOf(QLatin1Char('.')), QLatin1Char('0'));
    return number;
}

}  // namespace

bool BeginsWithNumber(const QString& text) { return !leadingNumberText(text).isEmpty(); }

double LeadingNumber(const QString& text) {
    const QString number = leadingNumberText(text);
    if (number.isEmpty()) return 0;
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (ok) return v;
    // Out of range: the sign and size of what was typed.
    const bool negative = number.startsWith(QLatin1Char('-'));
    const qsizetype ePos = number.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    const bool tiny = ePos >= 0 && number.at(ePos + 1) == QLatin1Char('-');
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -HUGE_VAL : HUGE_VAL;
}

bool IsNumeric(const QString& text) {
    // ASCII digits alone, as LeadingNumber reads them; the end is the text's
    // end, not a line's.
    static const QRegularExpression number(QRegularExpression::anchoredPattern(
        QStringLiteral("[ \\t]*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([Ee][+-]?[0-9]+)?[ \\t]*")));
    return number.match(text).hasMatch();
}

QString Format(double value, const QString& pattern) {
    const Pattern p = parse(PatternOf(pattern));
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    if (p.percent) value *= 100.0;
    const bool negative = value < 0;
    const Decimal d = Decimal::of(std::fabs(value));
    bool zero = false;
    QString body;
    if (p.scientific) {
        body = scientificText(p, d, zero);
    } else {
        Decimal r = d;
        r.roundTo(r.pointPos + p.decPlaces);
        zero = r.isZero();
        body = fixedText(p, d);
    }
    return (negative && !zero ? QStringLiteral("-") : QString()) + p.prefix + body + p.suffix;
}

QString FormatValue(double value) {
    const double a = std::fabs(value);
    QString pattern;
    if (a > 999999.9999 || (a > 0 && a < 0.0001))
        pattern = QStringLiteral("Scientific");
    else if (a >= 1)
        pattern = QStringLiteral("#####0.##");
    else
        pattern = QStringLiteral("#####0.####");
    return FormatNoTrailingPoint(value, pattern);
}

namespace {

// Significant digits a fixed pattern must show of a value.
constexpr int kShownDigits = 3;

}  // namespace

QString FormatFixedOrValue(double value, const QString& pattern) {
    const QString text = FormatNoTrailingPoint(value, pattern);
    const double a = std::fabs(value);
    if (a == 0 || !std::isfinite(a)) return text;
    const Pattern p = parse(PatternOf(pattern));
    if (p.scientific || p.percent) return text;
    // The fixed text shows the digits from the value's first one down to
    // the pattern's last decimal place.
    const int first = static_cast<int>(std::floor(std::log10(a)));
    if (first + 1 + p.decPlaces >= kShownDigits) return text;
    if (static_cast<float>(LeadingNumber(text)) == static_cast<float>(value)) return text;
    return FormatValue(value);
}

QString FormatNoTrailingPoint(double value, const QString& pattern) {
    QString text = Format(value, pattern);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

// Blanks only: a tab or line break inside a name is part of the text.
QString TrimBlanks(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' ')) ++b;
    while (e > b && text[e - 1] == QLatin1Char(' ')) --e;
    return text.mid(b, e - b);
}

QString TruncateText(const QString& text, int16_t maxLength) {
    const QString t = TrimBlanks(text);
    if (maxLength >= t.size()) return t;
    if (maxLength <= 3) return t.left(std::max<int>(0, maxLength));
    return t.left(maxLength - 3) + QStringLiteral("...");
}

namespace {

double WithinFloat(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX));
}

}  // namespace

float TypedValue(const QString& text, int16_t kind) {
    const double typed = WithinFloat(LeadingNumber(text));
    if (kind == kNoUnits) return static_cast<float>(typed);
    // The conversion may carry a value near the limit beyond it.
    return static_cast<float>(WithinFloat(FromUserUnits(typed, kind)));
}

int16_t TypedWholeNumber(const QString& text) {
    const double n = LeadingNumber(text);
    if (std::isnan(n)) return 0;
    // nearbyint rounds a half to the even neighbour in the default mode.
    const double r = std::nearbyint(std::clamp(n, double(std::numeric_limits<int16_t>::min()),
                                               double(std::numeric_limits<int16_t>::max())));
    return static_cast<int16_t>(r);
}

#include "guide_figures.h"

#include <QRegularExpression>
#include <optional>

namespace {

// A decimal number as written: digits times ten to the minus scale.
struct Decimal {
    bool negative = false;
    QString digits;
    int scale = 0;
};

std::optional<Decimal> ParseDecimal(const QString& text) {
    static const QRegularExpression form(QStringLiteral(R"(^\s*([-+]?)([0-9]*)(?:\.([0-9]*))?(?:[eE]([-+]?[0-9]+))?\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return std::nullopt;
    Decimal d;
    d.negative = m.captured(1) == QLatin1String("-");
    d.digits = m.captured(2) + m.captured(3);
    d.scale = int(m.captured(3).size()) - m.captured(4).toInt();
    return d;
}

// One form for equal values: no leading zeros, no trailing ones.
Decimal Canonical(Decimal d) {
    while (d.digits.size() > 1 && d.digits.front() == QLatin1Char('0')) d.digits.remove(0, 1);
    while (d.digits.size() > 1 && d.digits.back() == QLatin1Char('0')) {
        d.digits.chop(1);
        --d.scale;
    }
    if (d.digits == QLatin1String("0")) d = Decimal{false, QStringLiteral("0"), 0};
    return d;
}

// Rounded half up (away from zero) to ten to the minus decimals.
Decimal Rounded(Decimal d, int decimals) {
    if (d.scale <= decimals) return d;
    const int drop = d.scale - decimals;
    const qsizetype kept = d.digits.size() - drop;
    const bool up = kept >= 0 && d.digits.at(kept) >= QLatin1Char('5');
    QString digits = kept > 0 ? d.digits.left(kept) : QStringLiteral("0");
    if (up) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits.at(i) == QLatin1Char('9'); --i) digits[i] = QLatin1Char('0');
        if (i < 0) digits.prepend(QLatin1Char('1'));
        else digits[i] = QChar(digits.at(i).unicode() + 1);
    }
    return {d.negative, digits, decimals};
}

QString Text(const Decimal& d) {
    QString digits = d.digits;
    if (d.scale <= 0) return (d.negative ? QStringLiteral("-") : QString()) + digits + QString(-d.scale, QLatin1Char('0'));
    if (digits.size() <= d.scale) digits = QString(d.scale - digits.size() + 1, QLatin1Char('0')) + digits;
    return (d.negative ? QStringLiteral("-") : QString()) + digits.left(digits.size() - d.scale) + QLatin1Char('.') +
           digits.right(d.scale);
}

bool SameValue(const Decimal& a, const Decimal& b) {
    const Decimal x = Canonical(a), y = Canonical(b);
    return x.digits == y.digits && x.scale == y.scale && x.negative == y.negative;
}

}  // namespace

GuideFigures ParseGuideFigures(const QString& text) {
    GuideFigures figures;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QStringLiteral(" = "));
        if (line.trimmed().startsWith(QLatin1Char('#')) || eq <= 0) continue;
        figures[line.left(eq).trimmed()] = line.mid(eq + 3).trimmed();
    }
    return figures;
}

QString RoundedDecimal(const QString& number, int decimals, int significant) {
    const std::optional<Decimal> d = ParseDecimal(number);
    if (!d) return {};
    if (significant > 0) {
        const Decimal c = Canonical(*d);
        if (c.digits == QLatin1String("0")) return QStringLiteral("0");
        // The leading digit stands at ten to the power of this.
        const int order = int(c.digits.size()) - 1 - c.scale;
        decimals = significant - 1 - order;
    }
    return Text(Rounded(*d, decimals));
}

QStringList CheckGuideQuotes(const QString& page, const QString& text, const GuideFigures& figures, int* quoted) {
    static const QRegularExpression marker(QStringLiteral(R"(<!--fig:([A-Za-z0-9._-]+)(?:~([0-9]+))?-->)"));
    static const QRegularExpression numberBefore(QStringLiteral(R"((-?[0-9]+(?:\.[0-9]+)?)$)"));
    QStringList problems;
    int count = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        for (auto it = marker.globalMatch(line); it.hasNext();) {
            const auto m = it.next();
            ++count;
            const QString key = m.captured(1);
            const QString where = QStringLiteral("%1:%2: %3: ").arg(page).arg(n + 1).arg(key);
            const auto before = numberBefore.match(line.left(m.capturedStart()));
            if (!before.hasMatch()) {
                problems << where + QStringLiteral("the marker follows no number");
                continue;
            }
            const QString quote = before.captured(1);
            const auto found = figures.find(key);
            if (found == figures.end()) {
                problems << where + QStringLiteral("quotes %1, the program's figures have no such key").arg(quote);
                continue;
            }
            const QString& value = found->second;
            const qsizetype point = quote.indexOf(QLatin1Char('.'));
            const int decimals = point < 0 ? 0 : int(quote.size() - point - 1);
            const QString rounded = RoundedDecimal(value, decimals, m.captured(2).toInt());
            if (rounded.isEmpty())
                problems << where + QStringLiteral("quotes %1, the program gave \"%2\", not a number").arg(quote, value);
            else if (!SameValue(*ParseDecimal(rounded), *ParseDecimal(quote)))
                problems << where + QStringLiteral("quotes %1, the program gives %2").arg(quote, value);
        }
    }
    if (quoted) *quoted = count;
    return problems;
}

// The figures the user's guide quotes, checked against the program's own.
//
// tools/guide_shots.cpp writes what the program shows as "key = value"
// lines (docs/guide-figures.txt). A page marks each figure it quotes with
// an HTML comment right after the number, which the help window does not
// show:
//
//     a COV of 0.1808<!--fig:aerial.cov--> across the swath
//
// The quote holds when it is the program's value rounded, half up, to as
// many decimals as the quote shows; "<!--fig:key~2-->" rounds to two
// significant digits instead, for a figure quoted as "about 120".
// tools/check_guide_figures.cpp runs the check over the pages.
#pragma once

#include <QString>
#include <QStringList>
#include <map>

using GuideFigures = std::map<QString, QString>;

// The "key = value" lines of a figures file; '#' begins a comment line.
GuideFigures ParseGuideFigures(const QString& text);

// Every quote of a page that does not hold, one line each
// ("page:line: key: quotes 0.1808, the program gives 0.1812"), with the
// keys the figures lack and the markers that follow no number. quoted
// (when given) gets the number of markers on the page.
QStringList CheckGuideQuotes(const QString& page, const QString& text, const GuideFigures& figures,
                             int* quoted = nullptr);

// A decimal number's text rounded half up to the given decimals, or (when
// significant is above 0) to that many significant digits, exactly as
// written (no binary rounding); empty when the text is no number.
QString RoundedDecimal(const QString& number, int decimals, int significant = 0);

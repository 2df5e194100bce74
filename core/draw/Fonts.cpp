#include "core/draw/Fonts.h"

#include "core/platform/Prompt.h"

namespace {

struct Substitute {
    const char* family;
    const char* drawnBy;
    QFont::StyleHint hint;
};

constexpr Substitute kSubstitutes[] = {
    {"Times New Roman", "Liberation Serif", QFont::Serif},
    {"Arial", "Liberation Sans", QFont::SansSerif},
    {"Courier New", "Liberation Mono", QFont::TypeWriter},
};

const Substitute* FindSubstitute(const QString& family) {
    const QString name = family.trimmed();
    for (const Substitute& s : kSubstitutes)
        if (name.compare(QLatin1String(s.family), Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

}  // namespace

QStringList FontFamilies(const QString& family) {
    if (const Substitute* s = FindSubstitute(family))
        return {QLatin1String(s->drawnBy), QLatin1String(s->family)};
    return {family};
}

void SetFontFamily(QFont& font, const QString& family) {
    font.setFamilies(FontFamilies(family));
    if (const Substitute* s = FindSubstitute(family)) {
        font.setStyleHint(s->hint);
        font.setFixedPitch(s->hint == QFont::TypeWriter);
    }
}

QString FontFamilyName(const QFont& font) {
    const QStringList families = font.families();
    if (families.size() == 2)
        if (const Substitute* s = FindSubstitute(families.last()))
            if (families.first() == QLatin1String(s->drawnBy)) return QLatin1String(s->family);
    return font.family();
}

QFont NamedFont(const QString& family, double pointSize, bool bold) {
    QFont f;
    SetFontFamily(f, family);
    if (pointSize > 0) f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

void ApplyFontChoice(const FontChoice& choice, QFont& font) {
    if (!choice.family.trimmed().isEmpty()) SetFontFamily(font, choice.family);
    if (choice.pointSize > 0) font.setPointSizeF(choice.pointSize);
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    font.setUnderline(choice.underline);
    font.setStrikeOut(choice.strikeout);
}

FontChoice FontChoiceOf(const QFont& font) {
    FontChoice choice;
    choice.family = FontFamilyName(font);
    choice.pointSize = font.pointSizeF();
    choice.bold = font.bold();
    choice.italic = font.italic();
    choice.underline = font.underline();
    choice.strikeout = font.strikeOut();
    return choice;
}

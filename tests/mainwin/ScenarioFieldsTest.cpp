/*
 * Checks the one-line summaries built from aircraft, drop-size, nozzle, dry-spreader and canopy
 * records by running each record's source or type code through a table of cases and comparing the
 * text. A code outside the known ones gives the bare name. For the canopy, an unknown type returns
 * false and leaves the caller's string as it was.
 */
#include <gtest/gtest.h>

#include "core/text/Units.h"
#include "mainwin/ScenarioFields.h"

TEST(SummaryTextsTest, NamesWithTheirSources) {
    AircraftData ac;
    // The leading spaces are dropped: every expected text starts with the bare name.
    SetFixed(ac.Name, QStringLiteral("  Thrush 510G"), kNameWidth);
    const struct { int16_t source; const char* text; } aircraft[] = {
        {1, "Thrush 510G (User-defined)"}, {2, "Thrush 510G (Library)"}, {0, "Thrush 510G"}, {3, "Thrush 510G"}};
    for (const auto& c : aircraft) {
        ac.Source = c.source;
        EXPECT_EQ(AircraftDescription(ac), QString::fromUtf8(c.text)) << c.source;
    }

    DropSizeData dsd;
    SetFixed(dsd.Name, QStringLiteral("Medium"), kNameWidth);
    const struct { int16_t source; const char* text; } sources[] = {
        {0, "Medium (Reference)"}, {1, "Medium (QuarFell)"}, {2, "Medium (User-defined)"},
        {3, "Medium (Library - SDTF)"}, {4, "Medium (Library - ZR)"}, {5, "Medium (VELM ARS Nozzle Models)"},
        {6, "Medium (ZR Rotary Atomizer Models)"}, {7, "Medium"}, {-1, "Medium"}};
    for (const auto& c : sources) {
        dsd.Source = c.source;
        EXPECT_EQ(DropSizeDescription(dsd), QString::fromUtf8(c.text)) << c.source;
    }

    NozzleLayout nz;
    for (int16_t n : {0, 1, 2}) {
        nz.NumNozzles = n;
        // Zero and two both take the plural, and only one is singular.
        EXPECT_EQ(NozzleDescription(nz), QString::number(n) + (n == 1 ? " nozzle" : " nozzles"));
    }
    DrySpreaderData dry;
    dry.SpreaderType = 1;
    EXPECT_EQ(DryDescription(dry), QStringLiteral("Radial Spreader"));
}

TEST(SummaryTextsTest, CanopyByItsType) {
    // System 0 shows feet, so the 3.048 m height below reads as 10 ft.
    SetUnitsSystem(0);
    CanopyData c;
    SetFixed(c.Name, QStringLiteral("Orchard"), kCanopyNameWidth);
    c.NumStories = 2;
    c.CanopyHeight = 3.048f;
    const struct { int16_t type; int16_t laiSource; const char* text; } cases[] = {
        {0, 0, "None"},
        {1, 0, "Orchard (Story, 2 levels)"},
        {2, 1, "Orchard (LAI, user-def)"},
        {2, 2, "Orchard (LAI, library)"},
        {2, 0, "Orchard"},
        {3, 0, "Orchard 10 ft (Height)"},
    };
    for (const auto& k : cases) {
        c.Type = k.type;
        c.LAISource = k.laiSource;
        // Seeded with "old" so each case proves the text is replaced, not appended to.
        QString text = QStringLiteral("old");
        EXPECT_TRUE(CanopyDescription(c, text));
        EXPECT_EQ(text, QString::fromUtf8(k.text)) << k.type;
    }
    c.NumStories = 1;
    c.Type = 1;
    QString one;
    CanopyDescription(c, one);
    EXPECT_EQ(one, QStringLiteral("Orchard (Story, 1 levels)")) << "\"levels\" also for one level";
    c.Type = 4;
    QString kept = QStringLiteral("old");
    EXPECT_FALSE(CanopyDescription(c, kept));
    EXPECT_EQ(kept, QStringLiteral("old"));
}

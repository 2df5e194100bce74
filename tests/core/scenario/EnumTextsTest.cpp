/*
 * Checks the scenario code-to-text functions against one table of code and expected text rows. The
 * rows cover each list's codes and the codes just past its ends, which must give an empty string.
 * A failing row reports the function's name and the code it was given.
 */
#include <gtest/gtest.h>

#include "core/scenario/EnumTexts.h"

// Listing every function in one table means a new list or code needs only new rows, not a new
// test.
TEST(EnumTextsTest, EveryListAndItsEdges) {
    using Fn = QString (*)(int16_t);
    // The name is kept beside the pointer because a function pointer prints only as an address in
    // a failure message.
    struct Case { const char* fn; Fn f; int16_t code; const char* text; };
    // Edge rows bound each list: StabilityText expects "" at -1 and at 7 around its codes 0 to 6,
    // and CarrierTypeText is tried at -32768, the int16_t minimum. LibrarySourceText and
    // DataQualityText give "" at 0, so their texts start at 1. DSDSourceText maps both 3 and 4 to
    // "Library", so a text need not belong to only one code.
    const Case cases[] = {
        {"DataSourceText", DataSourceText, 0, "Reference"},
        {"DataSourceText", DataSourceText, 1, "User-defined"},
        {"DataSourceText", DataSourceText, 3, "Library"},
        {"DataSourceText", DataSourceText, 4, ""},
        {"WingTypeText", WingTypeText, 2, ""},
        {"WingTypeText", WingTypeText, 3, "Fixed-Wing"},
        {"WingTypeText", WingTypeText, 4, "Helicopter"},
        {"WingTypeText", WingTypeText, 5, ""},
        {"MaterialTypeText", MaterialTypeText, 0, "Liquid"},
        {"MaterialTypeText", MaterialTypeText, 1, "Dry"},
        {"GroundNozzleTypeText", GroundNozzleTypeText, 0, "Flat Fan"},
        {"GroundNozzleTypeText", GroundNozzleTypeText, 1, "Air Injection"},
        {"GroundNozzleTypeText", GroundNozzleTypeText, 2, ""},
        {"SpreaderTypeText", SpreaderTypeText, 0, "Venturi"},
        {"SpreaderTypeText", SpreaderTypeText, 1, "Radial"},
        {"SpreaderTypeText", SpreaderTypeText, 2, "Bucket"},
        {"StabilityText", StabilityText, -1, ""},
        {"StabilityText", StabilityText, 0, "Strong"},
        {"StabilityText", StabilityText, 1, "Moderate"},
        {"StabilityText", StabilityText, 2, "Slight"},
        {"StabilityText", StabilityText, 3, "Weak"},
        {"StabilityText", StabilityText, 4, "Overcast"},
        {"StabilityText", StabilityText, 5, "Thinly Overcast"},
        {"StabilityText", StabilityText, 6, "Less Than 3/8ths Overcast"},
        {"StabilityText", StabilityText, 7, ""},
        {"UserLibraryText", UserLibraryText, 0, "User-defined"},
        {"UserLibraryText", UserLibraryText, 1, "Library"},
        {"UserLibraryText", UserLibraryText, 2, ""},  // nozzle indexes of 2 and more reach the report
        {"ReferenceMaterialText", ReferenceMaterialText, 0, "Water"},
        {"ReferenceMaterialText", ReferenceMaterialText, 1, "Water with 1% w/w Sta-Put\u00AE"},
        {"ReferenceMaterialText", ReferenceMaterialText, 2, "Water with 0.25% w/w Hasten\u00AE"},
        {"ReferenceMaterialText", ReferenceMaterialText, 3, "Foray 76B neat"},
        {"AtomizerText", AtomizerText, 0, "Micronair AU4000"},
        {"AtomizerText", AtomizerText, 1, "Micronair AU5000"},
        {"DSDSourceText", DSDSourceText, 0, "Reference"},
        {"DSDSourceText", DSDSourceText, 1, "QuarFell"},
        {"DSDSourceText", DSDSourceText, 2, "User-defined"},
        {"DSDSourceText", DSDSourceText, 3, "Library"},
        {"DSDSourceText", DSDSourceText, 4, "Library"},
        {"DSDSourceText", DSDSourceText, 5, "VELM ARS"},
        {"DSDSourceText", DSDSourceText, 6, "ZR Rotary Atomizer"},
        {"DSDSourceText", DSDSourceText, 7, ""},
        {"CanopyTypeText", CanopyTypeText, 0, "None"},
        {"CanopyTypeText", CanopyTypeText, 1, "Story"},
        {"CanopyTypeText", CanopyTypeText, 2, "LAI"},
        {"CanopyTypeText", CanopyTypeText, 3, "Height"},
        {"LibrarySourceText", LibrarySourceText, 0, ""},
        {"LibrarySourceText", LibrarySourceText, 1, "User-Defined"},
        {"LibrarySourceText", LibrarySourceText, 2, "Library"},
        {"DataQualityText", DataQualityText, 0, ""},
        {"DataQualityText", DataQualityText, 1, "High"},
        {"DataQualityText", DataQualityText, 2, "Medium"},
        {"DataQualityText", DataQualityText, 3, "Low"},
        {"DataQualityText", DataQualityText, 4, ""},
        {"CarrierTypeText", CarrierTypeText, 0, "Oil"},
        {"CarrierTypeText", CarrierTypeText, 1, "Water"},
        {"CarrierTypeText", CarrierTypeText, -32768, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.f(c.code), QString::fromUtf8(c.text)) << c.fn << "(" << c.code << ")";
    // If both sides of the comparison above decoded the sign the same wrong way, it would still
    // pass. This check proves the function returns the single character U+00AE as its last
    // character.
    EXPECT_EQ(ReferenceMaterialText(1).right(1), QChar(0x00AE)) << "the registered sign itself";
}

/*
 * Turns the scenario's small integer codes into display texts. Each public function hands Pick its
 * own list of texts and the code that the list starts at.
 */
#include "core/scenario/EnumTexts.h"

#include <initializer_list>

namespace {

// The text of code in a list that starts at code first; "" outside it.
QString Pick(int16_t code, int first, std::initializer_list<const char*> texts) {
    // The offset from the list's first code picks the text. For example, WingTypeText(4) gives i =
    // 1, which is "Helicopter", while code 2 gives i = -1, which is "".
    const int i = code - first;
    // This bounds check covers codes both below and above the list.
    if (i < 0 || i >= static_cast<int>(texts.size())) return {};
    return QString::fromUtf8(texts.begin()[i]);
}

}  // namespace

// Codes 2 and 3 both give "Library".
QString DataSourceText(int16_t code) { return Pick(code, 0, {"Reference", "User-defined", "Library", "Library"}); }

// This list starts at 3, so codes 0 to 2 give "".
QString WingTypeText(int16_t code) { return Pick(code, 3, {"Fixed-Wing", "Helicopter"}); }

QString MaterialTypeText(int16_t code) { return Pick(code, 0, {"Liquid", "Dry"}); }

QString GroundNozzleTypeText(int16_t code) { return Pick(code, 0, {"Flat Fan", "Air Injection"}); }

QString SpreaderTypeText(int16_t code) { return Pick(code, 0, {"Venturi", "Radial", "Bucket"}); }

QString StabilityText(int16_t code) {
    return Pick(code, 0, {"Strong", "Moderate", "Slight", "Weak", "Overcast", "Thinly Overcast",
                          "Less Than 3/8ths Overcast"});
}

QString UserLibraryText(int16_t code) { return Pick(code, 0, {"User-defined", "Library"}); }

QString ReferenceMaterialText(int16_t code) {
    return Pick(code, 0, {"Water", "Water with 1% w/w Sta-Put\u00AE", "Water with 0.25% w/w Hasten\u00AE",
                          "Foray 76B neat"});
}

QString AtomizerText(int16_t code) { return Pick(code, 0, {"Micronair AU4000", "Micronair AU5000"}); }

QString DSDSourceText(int16_t code) {
    // Codes 3 and 4 both read "Library".
    return Pick(code, 0, {"Reference", "QuarFell", "User-defined", "Library", "Library", "VELM ARS",
                          "ZR Rotary Atomizer"});
}

QString CanopyTypeText(int16_t code) { return Pick(code, 0, {"None", "Story", "LAI", "Height"}); }

// This list starts at 1, so code 0 gives "".
QString LibrarySourceText(int16_t code) { return Pick(code, 1, {"User-Defined", "Library"}); }

// Code 0 gives "" here as well.
QString DataQualityText(int16_t code) { return Pick(code, 1, {"High", "Medium", "Low"}); }

QString CarrierTypeText(int16_t code) { return Pick(code, 0, {"Oil", "Water"}); }

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/equipment/CalcVoskDSD.h"
#include "core/platform/Preferences.h"
#include "engine/EngineApi.h"
#include "support/ScriptedPrompts.h"

namespace {

// One answer of the scripted engine.
struct Reply {
    int32_t status;
    std::string text = "";
    float limits[3] = {0, 0, 0};
    std::optional<int32_t> textLength;  // unset: the text's length
    int32_t category = -1;
    int32_t count = 0;
};

// What the scripted engine saw on each call.
struct Seen {
    int32_t units, continueState;
    float orifice;
};

std::vector<Reply> g_replies;
std::vector<Seen> g_seen;

void ScriptedVosk(uint8_t* image, int32_t* units, int32_t* state, int32_t* category,
                  int32_t* count, float* diameters, float* fractions, int32_t* status,
                  float* limits, char* text, int32_t* textLength) {
    float orifice;
    std::memcpy(&orifice, image + 48, 4);
    g_seen.push_back({*units, *state, orifice});
    const size_t i = std::min(g_seen.size(), g_replies.size()) - 1;
    const Reply& r = g_replies[i];
    *status = r.status;
    std::copy(r.limits, r.limits + 3, limits);
    std::memset(text, ' ', 40);
    std::memcpy(text, r.text.data(), std::min<size_t>(r.text.size(), 40));
    *textLength = r.textLength.value_or(static_cast<int32_t>(r.text.size()));
    *category = r.category;
    *count = r.count;
    for (int k = 0; k < std::min(r.count, 100); ++k) {
        diameters[k] = 10.0f * (k + 1);
        fractions[k] = 0.01f;
    }
    *state += 1;  // the engine's own bookkeeping, handed back unchanged
    const float changed = 0.078f;  // the engine may change the record
    std::memcpy(image + 48, &changed, 4);
}

class CalcVoskDSDTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake_ = LinkedEngine();
        fake_.tqvosk = &ScriptedVosk;
        SetEngine(&fake_);
        g_replies.clear();
        g_seen.clear();
        model_.Orifice = 0.125f;
    }
    void TearDown() override { SetEngine(nullptr); }

    bool Run(bool show) {
        std::fill(std::begin(diam_), std::end(diam_), -1.0f);
        return CalcVoskDSD(model_, show, level_, category_, count_, diam_, frac_);
    }

    EngineApi fake_{};
    VoskModelData model_;
    int16_t level_ = -9, category_ = -9, count_ = -9;
    float diam_[100], frac_[100];
};

}  // namespace

// The status sequences of the loop, with the boxes the user sees.
TEST_F(CalcVoskDSDTest, StatusSequences) {
    struct Case {
        const char* name;
        std::vector<Reply> replies;
        bool show;
        std::vector<MsgResult> answers;
        bool result;
        int16_t level;
        QStringList boxes;
    };
    const QString limitLines = "\r\rMin: 120\rVal: 100\rMax: 180";
    const std::vector<Case> cases{
        {"done at once", {{0}}, true, {}, true, 0, {}},
        {"information, then done", {{5, "Model note"}, {0}}, true, {MsgResult::OK}, true, 0,
         {"Model note"}},
        {"text warning answered Yes", {{3, "Odd spray"}, {0}}, true, {MsgResult::Yes}, true, 1,
         {"Warning! Odd spray\rContinue with calculations?"}},
        {"text warning answered No", {{3, "Odd spray"}, {0}}, true, {MsgResult::No}, false, 1,
         {"Warning! Odd spray\rContinue with calculations?"}},
        {"limit warning without messages", {{1, "Air speed (mph)", {100, 120, 180}}, {0}}, false,
         {}, true, 1, {}},
        {"limit warning answered Yes", {{1, "Air speed (mph)", {100, 120, 180}}, {0}}, true,
         {MsgResult::Yes}, true, 1,
         {"Warning!\rAlthough calculations may continue,\r\"Air speed (mph)\"\r"
          "is beyond recommended limits. The limits are:" + limitLines +
          "\r\rContinue with calculations?"}},
        {"limit warning answered No", {{1, "Air speed (mph)", {100, 120, 180}}, {0}}, true,
         {MsgResult::No}, false, 1,
         {"Warning!\rAlthough calculations may continue,\r\"Air speed (mph)\"\r"
          "is beyond recommended limits. The limits are:" + limitLines +
          "\r\rContinue with calculations?"}},
        {"limit error", {{2, "Air speed (mph)", {100, 120, 180}}}, true, {MsgResult::OK}, false, 2,
         {"Error!\rCalculations cannot continue because\r\"Air speed (mph)\"\r"
          "is out of range. The limits are:" + limitLines}},
        {"limit error without messages", {{2, "Pressure (psi)"}}, false, {}, false, 2, {}},
        {"warning, then an error", {{1, "Orifice", {40, 4, 30}}, {4, "No spectrum"}}, false, {},
         false, 2, {}},
        {"text error", {{4, "No spectrum"}}, true, {MsgResult::OK}, false, 2, {"Error! No spectrum"}},
        {"information without messages", {{5, "Model note"}, {1, "Orifice"}, {0}}, false, {}, true,
         1, {}},
        {"unknown status", {{9, "Strange"}}, true, {}, false, 0, {}},
        {"negative status", {{-1}}, true, {}, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script().reset();
        g_replies = c.replies;
        g_seen.clear();
        for (MsgResult a : c.answers) Script().answer(a);
        EXPECT_EQ(Run(c.show), c.result);
        EXPECT_EQ(level_, c.level);
        EXPECT_EQ(Script().texts(), c.boxes);
        EXPECT_EQ(Script().pending(), 0);
    }
}

TEST_F(CalcVoskDSDTest, BoxesCarryTheirIconsAndButtons) {
    g_replies = {{5, "Note"}, {1, "Orifice", {40, 4, 30}}, {3, "Odd"}, {4, "Bad"}};
    for (MsgResult a : {MsgResult::OK, MsgResult::Yes, MsgResult::Yes, MsgResult::OK}) Script().answer(a);
    EXPECT_FALSE(Run(true));
    const auto& p = Script().prompts();
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(p[0].icon, MsgIcon::Information);
    EXPECT_EQ(p[0].buttons, MsgButtons::OK);
    EXPECT_EQ(p[1].icon, MsgIcon::Exclamation);
    EXPECT_EQ(p[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(p[2].icon, MsgIcon::Exclamation);
    EXPECT_EQ(p[2].buttons, MsgButtons::YesNo);
    EXPECT_EQ(p[3].icon, MsgIcon::Critical);
    EXPECT_EQ(p[3].buttons, MsgButtons::OK);
    for (const RecordedPrompt& r : p) EXPECT_EQ(r.title, AppTitle());
}

// The loop hands the engine's state and the units back on every repeat,
// and keeps what the engine wrote into the record.
TEST_F(CalcVoskDSDTest, StateUnitsAndRecordTravel) {
    Prefs.Units = 1;
    g_replies = {{5, "A"}, {5, "B"}, {0}};
    EXPECT_TRUE(Run(false));
    ASSERT_EQ(g_seen.size(), 3u);
    for (size_t i = 0; i < g_seen.size(); ++i) {
        EXPECT_EQ(g_seen[i].continueState, static_cast<int32_t>(i));
        EXPECT_EQ(g_seen[i].units, 1);
    }
    EXPECT_FLOAT_EQ(g_seen[0].orifice, 0.125f);
    EXPECT_FLOAT_EQ(g_seen[1].orifice, 0.078f);
    EXPECT_FLOAT_EQ(model_.Orifice, 0.078f);
    Prefs.Units = 0;
}

TEST_F(CalcVoskDSDTest, DistributionOrCategory) {
    Reply dist{0};
    dist.count = 30;
    g_replies = {dist};
    EXPECT_TRUE(Run(true));
    EXPECT_EQ(category_, -1);
    EXPECT_EQ(count_, 30);
    EXPECT_FLOAT_EQ(diam_[29], 300.0f);

    Reply cls{0};
    cls.category = 4;
    g_replies = {cls};
    g_seen.clear();
    EXPECT_TRUE(Run(true));
    EXPECT_EQ(category_, 4);

    // A count beyond the caller's arrays is not passed on.
    Reply many{0};
    many.count = 500;
    g_replies = {many};
    g_seen.clear();
    EXPECT_TRUE(Run(true));
    EXPECT_EQ(count_, 100);
}

// A text length outside 0..40 shows the whole text or none of it.
TEST_F(CalcVoskDSDTest, TextLengthOutOfRange) {
    Reply longText{4, "Engine says no"};
    longText.textLength = 77;
    g_replies = {longText};
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(Run(true));
    Reply negative{4, "Engine says no"};
    negative.textLength = -5;
    g_replies = {negative};
    g_seen.clear();
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(Run(true));
    EXPECT_EQ(Script().texts(),
              (QStringList{"Error! Engine says no" + QString(26, ' '), "Error! "}));
}

TEST_F(CalcVoskDSDTest, AnEngineThatNeverFinishesIsLeft) {
    g_replies = {{5, "Again"}};
    EXPECT_FALSE(Run(false));
    EXPECT_EQ(level_, 0);
}

// With the real engine: a slow aircraft gets the air speed warning and the
// model then gives its distribution; the PMS flag adds no box.
TEST(CalcVoskDSDWithEngine, WarningThenDistribution) {
    VoskModelData model;
    model.NozzleIndex = 0;
    model.Orifice = 15;
    model.NozzleAngle = 30;
    model.AirSpeed = 44.7f;  // 100 mph, below the high-speed models' 120 mph
    model.Pressure = 2.758f;
    model.SprayType = 2;
    model.ConvertPMS = 1;
    Prefs.Units = 0;
    Script().answer(MsgResult::Yes);
    int16_t level = -1, category = 0, count = 0;
    float diam[100], frac[100];
    EXPECT_TRUE(CalcVoskDSD(model, true, level, category, count, diam, frac));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(category, -1);
    EXPECT_EQ(count, 50);
    const QStringList texts = Script().texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Warning!\rAlthough calculations may continue,\r\"Air speed (mph)\""));
    EXPECT_TRUE(texts[0].contains("\rMin: 120\rVal: 99.99\rMax: 180\r")) << texts[0].toStdString();
}

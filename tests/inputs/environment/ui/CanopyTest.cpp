#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "inputs/environment/ui/frmCanopy.h"
#include "support/QtPrinters.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/FormDriving.h"
#include "support/Widgets.h"

namespace {

QString Text(QWidget* form, const char* name) {
    if (auto* box = form->findChild<QLineEdit*>(QLatin1String(name))) return box->text();
    return Child<QLabel>(form, QLatin1String(name))->text();
}
QRadioButton* Option(QWidget* form, const char* name) { return Child<QRadioButton>(form, QLatin1String(name)); }
QComboBox* List(QWidget* form) { return Child<QComboBox>(form, QStringLiteral("cboCanLib")); }

const QString kFeatureNote = QStringLiteral(
    "The engineering approach implemented in this feature is based on previous published work but has not been "
    "validated in this context.");

}  // namespace

class CanopyTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        library.addCanopy(QStringLiteral("Orchard"), 4, 3.2, 0.5, 2, 1);
        library.addCanopy(QStringLiteral("Wheat"), 1, 4, 10, 1, 3);
    }

    // The working copy's stories as typed rows.
    static void SetStories(CanopyData& c, std::initializer_list<std::array<float, 3>> rows) {
        c.NumStories = 0;
        for (const auto& r : rows) {
            c.StoryHeight[c.NumStories] = r[0];
            c.StoryDiam[c.NumStories] = r[1];
            c.StoryProb[c.NumStories] = r[2];
            ++c.NumStories;
        }
    }

    std::unique_ptr<frmCanopy> Open() {
        auto form = std::make_unique<frmCanopy>();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
};

TEST_F(CanopyTest, OpensOnTheStoredCanopy) {
    CanopyData& c = UD.Canopy;
    c.Type = 2;
    c.LAISource = 2;
    SetFixed(c.Name, QStringLiteral("Wheat"), kCanopyNameWidth);
    c.LAIHeight = 1.5f;
    c.LAI = 3;
    c.NumLAI = 2;
    c.LAIEnvHeight[0] = 2, c.LAIEnvCum[0] = 0.5f;
    c.LAIEnvHeight[1] = 1, c.LAIEnvCum[1] = 2;
    frmCanopy form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Canopy"));
    EXPECT_TRUE(Option(&form, "optCanType_2")->isChecked());
    EXPECT_FALSE(Child<QGroupBox>(&form, QStringLiteral("fraCanProp_2"))->isHidden());
    EXPECT_TRUE(Child<QGroupBox>(&form, QStringLiteral("fraCanProp_1"))->isHidden());
    EXPECT_TRUE(Option(&form, "optOptType_2")->isChecked());
    EXPECT_EQ(List(&form)->currentText(), QStringLiteral("Wheat"));
    EXPECT_EQ(Text(&form, "txtName"), QStringLiteral("Wheat"));
    EXPECT_EQ(Text(&form, "txtCanHgt"), QStringLiteral("1.5"));
    EXPECT_EQ(Text(&form, "txtCanLAI"), QStringLiteral("3"));
    EXPECT_EQ(Text(&form, "lblCanLibHgt"), QStringLiteral("1"));
    EXPECT_EQ(Text(&form, "lblCanLibLAI"), QStringLiteral("4"));
    EXPECT_EQ(Text(&form, "lblCanLibDataQuality"), QStringLiteral("Low"));
    EXPECT_EQ(Text(&form, "txtEleSiz"), QStringLiteral("2"));
    EXPECT_EQ(Text(&form, "lblEleSizUnits"), QStringLiteral("cm"));
    auto* grid = Child<QTableWidget>(&form, QStringLiteral("grdLAI"));
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Tree Height (m)"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("2"));
    // The matched entry gives its shape.
    EXPECT_FLOAT_EQ(form.Working().B, 10);
    EXPECT_EQ(form.Working().DataQuality, 3);
    form.show();
    SaveScreenshot(&form, "canopy-lai.png");
}

// Every canopy without a positive height is stored as none.
TEST_F(CanopyTest, OkRulesForTheCanopyHeight) {
    struct Case {
        const char* what;
        void (*setup)(CanopyData&);
        void (*edit)(QWidget*);
        int16_t type;
        float height;
        bool note;
    };
    const Case cases[] = {
        {"story canopy without an envelope", [](CanopyData& c) { c.Type = 1, c.NumStories = 0; }, nullptr, 0, 0, false},
        {"story heights 5, 12, 8",
         [](CanopyData& c) { SetStories(c, {{5, 2, 0.5f}, {12, 1, 0.5f}, {8, 1, 0.5f}}), c.Type = 1; }, nullptr, 1,
         12, false},
        {"height 0", [](CanopyData& c) { c.Type = 3, c.CanopyHeight = 0; }, nullptr, 0, 0, false},
        {"height blank", [](CanopyData& c) { c.Type = 3; }, [](QWidget* f) { Type(f, "txtBasicHeight", QString()); }, 0,
         0, false},
        {"height typed", [](CanopyData& c) { c.Type = 3; }, [](QWidget* f) { Type(f, "txtBasicHeight", "7.5"); }, 3, 7.5f,
         false},
        {"library LAI with Height: 0",
         [](CanopyData& c) { c.Type = 2, c.LAISource = 2, SetFixed(c.Name, "Wheat", kCanopyNameWidth); },
         [](QWidget* f) { Type(f, "txtCanHgt", "0"); }, 0, 0, true},
        {"library LAI takes Height:, not the library's",
         [](CanopyData& c) { c.Type = 2, c.LAISource = 2, c.LAIHeight = 2.5f, SetFixed(c.Name, "Wheat", kCanopyNameWidth); },
         nullptr, 2, 2.5f, true},
        {"user envelope whose largest height is 0",
         [](CanopyData& c) {
             c.Type = 2, c.LAISource = 1, c.NumLAI = 2;
             c.LAIEnvHeight[0] = 0, c.LAIEnvHeight[1] = -1, c.LAIEnvCum[0] = 1, c.LAIEnvCum[1] = 2;
         },
         nullptr, 0, 0, true},
        {"user envelope of one row", [](CanopyData& c) { c.Type = 2, c.LAISource = 1, c.NumLAI = 1, c.LAIEnvHeight[0] = 3; },
         nullptr, 2, 3, true},
    };
    for (const Case& k : cases) {
        InitUserData(UD);
        k.setup(UD.Canopy);
        RD.Valid = -1;
        frmCanopy form;
        if (k.edit) k.edit(&form);
        if (k.note) Script().answer(MsgResult::OK);
        Click(&form, "cmdOK");
        EXPECT_EQ(form.result(), QDialog::Accepted) << k.what;
        EXPECT_EQ(UD.Canopy.Type, k.type) << k.what;
        EXPECT_FLOAT_EQ(UD.Canopy.CanopyHeight, k.height) << k.what;
        EXPECT_EQ(RD.Valid, 0) << k.what;
        EXPECT_EQ(Script().texts(), k.note ? QStringList{kFeatureNote} : QStringList{}) << k.what;
        Script().reset();
    }
}

TEST_F(CanopyTest, CancelChangesNothingAndOkResetsTheSurface) {
    UD.Meteorology.SurfaceRoughness = 0.05f;
    UD.Canopy.Type = 3;
    const UserData before = UD;
    {
        frmCanopy form;
        Option(&form, "optCanType_1")->click();
        Type(&form, "txtStanDen", QStringLiteral("900"));
        Click(&form, "cmdCancel");
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(UD, before);
        EXPECT_EQ(AppState.DataChanged, 0);
    }
    {
        // Confirmed without an edit: the canopy is as it was, the surface
        // under it that of a new scenario.
        frmCanopy form;
        Click(&form, "cmdOK");
        EXPECT_EQ(UD.Canopy, before.Canopy);
        EXPECT_FLOAT_EQ(UD.Meteorology.SurfaceRoughness, 0.0075f);
        EXPECT_NE(AppState.DataChanged, 0);
    }
    {
        // No canopy leaves the surface alone.
        UD.Meteorology.SurfaceRoughness = 0.05f;
        frmCanopy form;
        Option(&form, "optCanType_0")->click();
        Click(&form, "cmdOK");
        EXPECT_EQ(UD.Canopy.Type, 0);
        EXPECT_FLOAT_EQ(UD.Meteorology.SurfaceRoughness, 0.05f);
    }
}

// B, C and the quality come only from an entry the name matched or the
// user chose.
TEST_F(CanopyTest, LibraryShapeOnlyFromAMatchedOrChosenEntry) {
    struct Case {
        const char* what;
        int16_t source;
        const char* name;
        float b, c;
        int16_t quality;
    };
    const Case cases[] = {
        {"name not in the library", 2, "Vineyard", 0.426f, 1.856f, 1},
        {"user-defined envelope", 1, "Orchard", 0.426f, 1.856f, 1},
        {"name matched", 2, "Orchard", 0.5f, 2, 1},
        {"matched with case", 2, "wheat", 0.426f, 1.856f, 1},
    };
    for (const Case& k : cases) {
        InitUserData(UD);
        UD.Canopy.Type = 2;
        UD.Canopy.LAISource = k.source;
        SetFixed(UD.Canopy.Name, QLatin1String(k.name), kCanopyNameWidth);
        frmCanopy form;
        Script().answer(MsgResult::OK);
        Click(&form, "cmdOK");
        EXPECT_FLOAT_EQ(UD.Canopy.B, k.b) << k.what;
        EXPECT_FLOAT_EQ(UD.Canopy.C, k.c) << k.what;
        EXPECT_EQ(UD.Canopy.DataQuality, k.quality) << k.what;
        EXPECT_EQ(UD.Canopy.Name.trimmed(), QLatin1String(k.name)) << k.what;
        EXPECT_EQ(UD.Canopy.NameLength, static_cast<int16_t>(strlen(k.name))) << k.what;
    }
}

TEST_F(CanopyTest, ChoosingAnEntryAndTheTransfer) {
    UD.Canopy.Type = 2;
    UD.Canopy.LAISource = 1;
    UD.Canopy.LAIHeight = 24.32f;
    frmCanopy form;
    EXPECT_FALSE(List(&form)->isEnabled());
    EXPECT_EQ(Text(&form, "txtCanHgt"), QString());
    Option(&form, "optOptType_2")->click();
    // The selected entry names the canopy and gives its shape and values.
    EXPECT_TRUE(List(&form)->isEnabled());
    EXPECT_EQ(Text(&form, "txtName"), QStringLiteral("Orchard"));
    EXPECT_FLOAT_EQ(form.Working().B, 0.5f);
    EXPECT_EQ(Text(&form, "txtCanHgt"), QStringLiteral("4"));

    List(&form)->setCurrentIndex(1);
    EXPECT_EQ(Text(&form, "txtName"), QStringLiteral("Wheat"));
    EXPECT_EQ(Text(&form, "lblCanLibHgt"), QStringLiteral("1"));
    EXPECT_EQ(Text(&form, "lblCanLibLAI"), QStringLiteral("4"));
    EXPECT_FLOAT_EQ(form.Working().C, 1);

    // "<-" puts the entry's own numbers in, not the labels' rounded ones.
    Type(&form, "txtCanLAI", QStringLiteral("2.5"));
    List(&form)->setCurrentIndex(0);
    EXPECT_EQ(Text(&form, "txtCanLAI"), QStringLiteral("2.5"));
    Click(&form, "cmdXfer");
    EXPECT_EQ(Text(&form, "txtCanLAI"), QStringLiteral("3.2"));
    EXPECT_FLOAT_EQ(form.Working().LAI, 3.2f);

    // Typing a name makes the profile the user's own, whatever the type.
    Option(&form, "optCanType_1")->click();
    Type(&form, "txtName", QStringLiteral("My orchard"));
    EXPECT_TRUE(Option(&form, "optOptType_1")->isChecked());
    EXPECT_EQ(form.Working().LAISource, 1);
    EXPECT_FALSE(List(&form)->isEnabled());
    EXPECT_EQ(Text(&form, "txtCanHgt"), QString());
    Click(&form, "cmdOK");
    EXPECT_EQ(UD.Canopy.Name, FixedText(QStringLiteral("My orchard"), kCanopyNameWidth));
    EXPECT_EQ(UD.Canopy.NameLength, 10);
}

// A pick puts the entry's height and LAI into the boxes, except where they
// hold what the user typed: the boxes' values of another entry (picked,
// stored or taken with "<-") or of another canopy (a new scenario's, a
// user envelope's, a height canopy's) are replaced, typed ones kept, blank
// ones filled. OK stores what the boxes then say.
TEST_F(CanopyTest, APickPutsTheEntrysValuesWhereNothingTypedStands) {
    enum Step { LAIType, Library, UserDefined, PickOrchard, PickWheat, TypeHeight6, BlankHeight, Transfer };
    struct Case {
        const char* what;
        void (*setup)(CanopyData&);
        std::vector<Step> steps;
        const char* height;  // the boxes at the end
        const char* lai;
    };
    const auto newScenario = [](CanopyData&) {};  // a height canopy, a forest's 24.32 m and LAI 2.57
    const auto orchardLibraryValues = [](CanopyData& c) {
        c.Type = 2, c.LAISource = 2, c.LAIHeight = 4, c.LAI = 3.2f, SetFixed(c.Name, "Orchard", kCanopyNameWidth);
    };
    const auto orchardOwnValues = [](CanopyData& c) {
        c.Type = 2, c.LAISource = 2, c.LAIHeight = 7, c.LAI = 5, SetFixed(c.Name, "Orchard", kCanopyNameWidth);
    };
    const Case cases[] = {
        {"a new scenario made an LAI canopy of the library", newScenario, {LAIType, Library}, "4", "3.2"},
        {"... and Wheat picked", newScenario, {LAIType, Library, PickWheat}, "1", "4"},
        {"a user envelope's values", [](CanopyData& c) { c.Type = 2, c.LAISource = 1; }, {Library, PickWheat}, "1",
         "4"},
        {"a height canopy's", [](CanopyData& c) { c.Type = 3, c.LAISource = 2, c.LAIHeight = 7, c.LAI = 5; },
         {LAIType, PickWheat}, "1", "4"},
        {"the stored entry's values", orchardLibraryValues, {PickWheat}, "1", "4"},
        {"values taken with <-", orchardOwnValues, {Transfer, PickWheat}, "1", "4"},
        {"another entry picked before", orchardLibraryValues, {PickWheat, PickOrchard}, "4", "3.2"},
        {"the user's stored values", orchardOwnValues, {PickWheat}, "7", "5"},
        {"values stored under a name not in the library",
         [](CanopyData& c) { c.Type = 2, c.LAISource = 2, c.LAIHeight = 7, c.LAI = 5, SetFixed(c.Name, "Vineyard", kCanopyNameWidth); },
         {PickWheat}, "7", "5"},
        {"a typed height", orchardLibraryValues, {TypeHeight6, PickWheat}, "6", "4"},
        {"a typed height, the source changed and back", orchardLibraryValues,
         {TypeHeight6, UserDefined, Library, PickWheat}, "6", "4"},
        {"a typed height, then <-", orchardLibraryValues, {TypeHeight6, Transfer, PickWheat}, "1", "4"},
        {"a height box emptied", orchardOwnValues, {BlankHeight, PickWheat}, "1", "5"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        InitUserData(UD);
        k.setup(UD.Canopy);
        frmCanopy form;
        for (Step step : k.steps) switch (step) {
                case LAIType: Option(&form, "optCanType_2")->click(); break;
                case Library: Option(&form, "optOptType_2")->click(); break;
                case UserDefined: Option(&form, "optOptType_1")->click(); break;
                case PickOrchard: List(&form)->setCurrentIndex(0); break;
                case PickWheat: List(&form)->setCurrentIndex(1); break;
                case TypeHeight6: Type(&form, "txtCanHgt", QStringLiteral("6")); break;
                case BlankHeight: Type(&form, "txtCanHgt", QString()); break;
                case Transfer: Click(&form, "cmdXfer"); break;
            }
        EXPECT_EQ(Text(&form, "txtCanHgt"), QLatin1String(k.height));
        EXPECT_EQ(Text(&form, "txtCanLAI"), QLatin1String(k.lai));
        Script().answer(MsgResult::OK);
        Click(&form, "cmdOK");
        EXPECT_EQ(UD.Canopy.Type, 2);
        EXPECT_FLOAT_EQ(UD.Canopy.CanopyHeight, QString::fromLatin1(k.height).toFloat());
        EXPECT_FLOAT_EQ(UD.Canopy.LAI, QString::fromLatin1(k.lai).toFloat());
        Script().reset();
    }
}

TEST_F(CanopyTest, EmptyLibraryLeavesTheLibrarySourceDisabled) {
    library.exec(QStringLiteral("DELETE FROM Canopy"));
    UD.Canopy.Type = 2;
    UD.Canopy.LAISource = 1;
    const CanopyData before = UD.Canopy;
    frmCanopy form;
    EXPECT_FALSE(Option(&form, "optOptType_2")->isEnabled());
    EXPECT_EQ(List(&form)->count(), 0);
    EXPECT_EQ(Text(&form, "lblCanLibHgt"), QString());
    Click(&form, "cmdXfer");
    EXPECT_FLOAT_EQ(form.Working().LAIHeight, before.LAIHeight);
    EXPECT_FLOAT_EQ(form.Working().LAI, before.LAI);
}

TEST_F(CanopyTest, TypeSwitchesSeedTheHeightBox) {
    SetStories(UD.Canopy, {{5, 2, 0.5f}, {12.5f, 1, 0.5f}});
    UD.Canopy.Type = 3;
    frmCanopy form;
    EXPECT_EQ(Text(&form, "txtBasicHeight"), QStringLiteral("21.34"));
    Option(&form, "optCanType_1")->click();
    EXPECT_EQ(Text(&form, "txtStanDen"), QStringLiteral("494.21"));
    Option(&form, "optCanType_3")->click();
    EXPECT_EQ(Text(&form, "txtBasicHeight"), QStringLiteral("12.5"));
    EXPECT_FALSE(Child<QGroupBox>(&form, QStringLiteral("fraProperties"))->isEnabled());
    EXPECT_EQ(Text(&form, "txtEleSiz"), QString());
    Option(&form, "optCanType_0")->click();
    EXPECT_FALSE(Box(&form, "txtName")->isEnabled());
    Option(&form, "optCanType_3")->click();
    EXPECT_EQ(Text(&form, "txtBasicHeight"), QStringLiteral("0"));
    // The hidden boxes kept the record's values.
    Option(&form, "optCanType_1")->click();
    Click(&form, "cmdOK");
    EXPECT_EQ(UD.Canopy.Type, 1);
    EXPECT_FLOAT_EQ(UD.Canopy.CanopyHeight, 12.5f);
    EXPECT_FLOAT_EQ(UD.Canopy.ElementSize, 0.02f);
}

TEST_F(CanopyTest, EnterInACellCommitsAndOnTheGridPressesOk) {
    UD.Canopy.Type = 1;
    UD.Canopy.NumStories = 0;
    auto form = Open();
    auto* grid = Child<QTableWidget>(form.get(), QStringLiteral("grdStory"));
    auto* editor = Box(form.get(), "txtStoryEdit");
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("6"));
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, QStringLiteral(".5"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(form->Working().NumStories, 1);
    EXPECT_FLOAT_EQ(form->Working().StoryHeight[0], 6.5f);
    EXPECT_FLOAT_EQ(form->Working().CanopyHeight, 6.5f);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(UD.Canopy.Type, 1);
    EXPECT_FLOAT_EQ(UD.Canopy.CanopyHeight, 6.5f);
}

TEST_F(CanopyTest, TableCommandsReadTheTableBack) {
    SetStories(UD.Canopy, {{5, 2, 0.5f}, {12, 1, 0.5f}, {8, 1, 0.5f}});
    UD.Canopy.Type = 1;
    frmCanopy form;
    auto* grid = Child<QTableWidget>(&form, QStringLiteral("grdStory"));
    grid->setCurrentCell(1, 0);
    Click(&form, "cmdStoryDelete");
    EXPECT_EQ(form.Working().NumStories, 2);
    EXPECT_FLOAT_EQ(form.Working().CanopyHeight, 8);
    grid->setCurrentCell(0, 0);
    Click(&form, "cmdStoryClear");
    EXPECT_EQ(form.Working().NumStories, 2);  // the other cells of the row hold numbers
    EXPECT_FLOAT_EQ(form.Working().StoryHeight[0], 0);
}

TEST_F(CanopyTest, PreviewOfAStoryCanopyAndALibraryProfile) {
    // The story boxes stand centred, the lowest black (probability 0); a
    // library profile crosses the middle row.
    SetStories(UD.Canopy, {{10, 4, 0}, {20, 2, 0.5f}, {24, 1, 0.8f}});
    UD.Canopy.Type = 1;
    frmCanopy form;
    form.show();
    QWidget* preview = Child<QWidget>(&form, QStringLiteral("picPreview"));
    QImage image = preview->grab().toImage();
    const int w = image.width(), h = image.height();
    EXPECT_EQ(qGray(image.pixel(w / 2, h - 3)), 0);
    EXPECT_EQ(qGray(image.pixel(2, h - 3)), 255);
    EXPECT_EQ(qGray(image.pixel(w / 2, 2)), 255);
    SaveScreenshot(&form, "canopy-story.png");

    Option(&form, "optCanType_2")->click();
    Option(&form, "optOptType_2")->click();
    List(&form)->setCurrentIndex(1);  // B 10, C 1: nearly the diagonal
    image = preview->grab().toImage();
    int darkest = -1;
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, image.height() / 2)) < 128) darkest = x;
    EXPECT_NEAR(darkest, image.width() / 2, 3);

    // Height and no canopy leave it white.
    Option(&form, "optCanType_3")->click();
    image = preview->grab().toImage();
    for (int x = 0; x < image.width(); x += 5) EXPECT_EQ(qGray(image.pixel(x, image.height() / 2)), 255);
}

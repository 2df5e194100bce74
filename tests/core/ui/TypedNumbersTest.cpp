// The watcher of typed number boxes on a small window of the test's own:
// how a refused box is named, and which boxes count.
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <functional>
#include <gtest/gtest.h>

#include "core/ui/TypedNumbers.h"
#include "support/ScriptedPrompts.h"

namespace {

// A dialog with one captioned number box.
struct OneBox {
    QDialog dialog;
    QLabel* label = new QLabel(&dialog);
    QLineEdit* box = new QLineEdit(&dialog);
    OneBox() {
        auto* grid = new QGridLayout(&dialog);
        grid->addWidget(label, 0, 0);
        grid->addWidget(box, 0, 1);
    }
    // The refusal's text, or nothing when the box is taken.
    QString Refusal() {
        Script().reset();
        Script().answer(MsgResult::OK);
        if (TypedNumbersOk(&dialog)) {
            Script().reset();
            return QString();
        }
        return Script().texts().value(0);
    }
};

}  // namespace

TEST(TypedNumbersTest, TheRefusalNamesTheBoxAsItsCaptionReadsThen) {
    struct Case {
        const char* caption;
        const char* name;
    };
    const Case cases[] = {
        {"Release Height:", "Release Height"},
        {"&Temperature:", "Temperature"},
        {"D<sub>V0.5</sub> :", "DV0.5"},
        {"Salt && Pepper:", "Salt & Pepper"},
        {"Distance To Water Body,\nPoint:", "Distance To Water Body, Point"},
    };
    for (const Case& c : cases) {
        OneBox w;
        w.label->setText(QString::fromUtf8(c.caption));
        WatchTypedNumber(w.box, w.label);
        w.box->setText(QStringLiteral("12abc"));
        EXPECT_EQ(w.Refusal(), NotANumberMessage(QString::fromUtf8(c.name), QStringLiteral("12abc"))) << c.caption;
    }

    // A box relabelled by its window is named as it reads now.
    OneBox w;
    w.label->setText(QStringLiteral("Swath Width:"));
    WatchTypedNumber(w.box, w.label);
    w.label->setText(QStringLiteral("Factor:"));
    w.box->setText(QStringLiteral("1O"));
    EXPECT_EQ(w.Refusal(), NotANumberMessage(QStringLiteral("Factor"), QStringLiteral("1O")));
    // A box without a caption of its own has the name it was given.
    OneBox named;
    WatchTypedNumber(named.box, QStringLiteral("Contour Levels"));
    named.box->setText(QStringLiteral("abc"));
    EXPECT_EQ(named.Refusal(), NotANumberMessage(QStringLiteral("Contour Levels"), QStringLiteral("abc")));
}

// A box counts while the user can type in it and the window reads it:
// not hidden by the window (another mode's box), disabled or read-only,
// unless the window's own rule says otherwise.
TEST(TypedNumbersTest, OnlyTheBoxesInUseAreRefused) {
    struct Case {
        const char* what;
        std::function<void(QLineEdit*)> set;
        std::function<bool()> inUse;  // empty: the usual rule
        bool refused;
    };
    const Case cases[] = {
        {"open", [](QLineEdit*) {}, {}, true},
        {"hidden", [](QLineEdit* b) { b->hide(); }, {}, false},
        {"in a hidden frame", [](QLineEdit* b) { b->parentWidget()->hide(); }, {}, false},
        {"disabled", [](QLineEdit* b) { b->setEnabled(false); }, {}, false},
        {"read-only", [](QLineEdit* b) { b->setReadOnly(true); }, {}, false},
        {"an answer now", [](QLineEdit*) {}, [] { return false; }, false},
        {"disabled but stored", [](QLineEdit* b) { b->setEnabled(false); }, [] { return true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog;
        auto* frame = new QWidget(&dialog);
        auto* box = new QLineEdit(frame);
        WatchTypedNumber(box, QStringLiteral("Box"), c.inUse);
        box->setText(QStringLiteral("1,5"));
        c.set(box);
        Script().answer(MsgResult::OK);
        EXPECT_EQ(TypedNumbersOk(&dialog), !c.refused);
        EXPECT_EQ(MarkedNotANumber(box), c.refused);
        if (!c.refused) Script().reset();
    }
}

// Every box that is not a number is marked; the first is named.
TEST(TypedNumbersTest, EveryOffenderIsMarkedAndTheFirstNamed) {
    QDialog dialog;
    QLineEdit* boxes[3] = {new QLineEdit(&dialog), new QLineEdit(&dialog), new QLineEdit(&dialog)};
    const char* names[3] = {"First", "Second", "Third"};
    const char* texts[3] = {" 12.5 ", "5 m", "x"};
    for (int i = 0; i < 3; ++i) {
        WatchTypedNumber(boxes[i], QLatin1String(names[i]));
        boxes[i]->setText(QLatin1String(texts[i]));
    }
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(TypedNumbersOk(&dialog));
    EXPECT_EQ(Script().texts(), QStringList{NotANumberMessage(QStringLiteral("Second"), QStringLiteral("5 m"))});
    EXPECT_FALSE(MarkedNotANumber(boxes[0]));
    EXPECT_TRUE(MarkedNotANumber(boxes[1]));
    EXPECT_TRUE(MarkedNotANumber(boxes[2]));
}

// The point is the decimal separator whatever the locale: a decimal comma
// is refused, never read as 1 or 15.
TEST(TypedNumbersTest, ADecimalCommaIsRefusedInEveryLocale) {
    const QLocale previous;
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        OneBox w;
        w.label->setText(QStringLiteral("Rate:"));
        WatchTypedNumber(w.box, w.label);
        w.box->setText(QStringLiteral("1,5"));
        EXPECT_EQ(w.Refusal(), NotANumberMessage(QStringLiteral("Rate"), QStringLiteral("1,5")));
        w.box->setText(QStringLiteral("1.5"));
        EXPECT_EQ(w.Refusal(), QString());
    }
    QLocale::setDefault(previous);
}

// A number is taken only when the field behind the box can hold it; the
// refusal says what the box can hold. Whole numbers are rounded half to
// even first, as they are stored.
TEST(TypedNumbersTest, ANumberBeyondTheFieldsTypeIsRefused) {
    struct Case {
        const char* text;
        NumberType type;
        bool fits;
    };
    const Case cases[] = {
        {"3.40282e38", NumberType::Single, true},
        {"-3.40282e38", NumberType::Single, true},
        {"3.5e38", NumberType::Single, false},
        {"-3.5e38", NumberType::Single, false},
        {"1e999", NumberType::Single, false},
        {" 1e39 ", NumberType::Single, false},
        {"1e-999", NumberType::Single, true},  // reads 0
        {"1e308", NumberType::Double, true},
        {"1e309", NumberType::Double, false},
        {"32767", NumberType::Whole16, true},
        {"32767.4", NumberType::Whole16, true},
        {"32767.5", NumberType::Whole16, false},
        {"-32768.5", NumberType::Whole16, true},
        {"40000", NumberType::Whole16, false},
        {"-40000", NumberType::Whole16, false},
        {"2147483647", NumberType::Whole32, true},
        {"2147483648", NumberType::Whole32, false},
        {"40000", NumberType::Whole32, true},
        // Not one number, or blank: for TypedNumberTaken to say.
        {"1e999x", NumberType::Single, true},
        {"", NumberType::Whole16, true},
    };
    for (const Case& c : cases) {
        const QString text = QLatin1String(c.text);
        EXPECT_EQ(TypedNumberFits(text, c.type), c.fits) << c.text;
        OneBox w;
        w.label->setText(QStringLiteral("Count:"));
        WatchTypedNumber(w.box, w.label);
        SetNumberType(w.box, c.type);
        w.box->setText(text);
        const QString expected = !TypedNumberTaken(text) ? NotANumberMessage(QStringLiteral("Count"), text)
                                 : c.fits               ? QString()
                                                        : BeyondRangeMessage(QStringLiteral("Count"), text, c.type);
        EXPECT_EQ(w.Refusal(), expected) << c.text;
        EXPECT_EQ(TypedNumberRefusal(QStringLiteral("Count"), text, c.type), expected) << c.text;
    }
    EXPECT_EQ(BeyondRangeMessage(QStringLiteral("Wind Speed"), QStringLiteral("1e999"), NumberType::Single),
              QStringLiteral("Wind Speed: \"1e999\" is beyond what the box can hold.\r\n\r\n"
                             "Type a number from -3.40282E+38 to 3.40282E+38."));
    EXPECT_EQ(BeyondRangeMessage(QStringLiteral("Spray Lines"), QStringLiteral("40000"), NumberType::Whole16),
              QStringLiteral("Spray Lines: \"40000\" is beyond what the box can hold.\r\n\r\n"
                             "Type a whole number from -32768 to 32767."));
    EXPECT_EQ(BeyondRangeMessage(QStringLiteral("a"), QStringLiteral("1e999"), NumberType::Double),
              QStringLiteral("a: \"1e999\" is beyond what the box can hold.\r\n\r\n"
                             "Type a number from -1.79769E+308 to 1.79769E+308."));
}

// A redisplay from the record puts back what the boxes refused, as typed
// and marked as it was, and replaces every other text.
TEST(TypedNumbersTest, ARedisplayKeepsTheRefusedTexts) {
    QDialog dialog;
    auto* refused = new QLineEdit(&dialog);
    auto* beyond = new QLineEdit(&dialog);
    auto* number = new QLineEdit(&dialog);
    auto* unwatched = new QLineEdit(&dialog);
    WatchTypedNumber(refused, QStringLiteral("Refused"));
    WatchTypedNumber(beyond, QStringLiteral("Beyond"));
    WatchTypedNumber(number, QStringLiteral("Number"));
    SetNumberType(beyond, NumberType::Whole16);
    refused->setText(QStringLiteral("12,5"));
    beyond->setText(QStringLiteral("40000"));
    number->setText(QStringLiteral("7"));
    unwatched->setText(QStringLiteral("x"));
    Script().answer(MsgResult::OK);
    ASSERT_FALSE(TypedNumbersOk(&dialog));
    Script().reset();
    int changes = 0;
    QObject::connect(refused, &QLineEdit::textChanged, [&changes] { ++changes; });
    KeepingRefusedTexts(&dialog, [&] {
        for (QLineEdit* box : {refused, beyond, number, unwatched}) box->setText(QStringLiteral("5.36"));
    });
    EXPECT_EQ(refused->text(), QStringLiteral("12,5"));
    EXPECT_EQ(beyond->text(), QStringLiteral("40000"));
    EXPECT_EQ(number->text(), QStringLiteral("5.36"));
    EXPECT_EQ(unwatched->text(), QStringLiteral("5.36"));
    EXPECT_TRUE(MarkedNotANumber(refused));
    EXPECT_TRUE(MarkedNotANumber(beyond));
    EXPECT_TRUE(beyond->toolTip().startsWith(QStringLiteral("Beyond what the box can hold.")));
    EXPECT_EQ(changes, 1) << "the redisplay's own change only: putting back is no edit";
}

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

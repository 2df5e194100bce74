#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFragment>
#include <gtest/gtest.h>

#include "core/platform/AppState.h"
#include "core/text/Errors.h"
#include "core/platform/Twips.h"
#include "core/ui/frmBigMsgBox.h"
#include "core/ui/frmErrorMsgBox.h"
#include "support/Widgets.h"

namespace {

// Two records as an inner procedure and its event handler leave them.
void fillChain(clsErrors& errors, bool withLocation) {
    const RuntimeError inner(13, QStringLiteral("tolmex"), QStringLiteral("Type mismatch"));
    auto args = std::make_shared<ErrorArguments>();
    args->Add(QStringLiteral("Fraction"), QStringLiteral("0.25"));
    args->Add(QStringLiteral("Evaporates"), FlagText(false));
    errors.Append(inner, QStringLiteral("CalcDensity"), QStringLiteral("frmSprayMaterial"),
                  withLocation ? QStringLiteral("mixing") : QString(), args);
    errors.Append(inner, QStringLiteral("cmdOK_Click"), QStringLiteral("frmSprayMaterial"), QString(), nullptr);
}

// The saved screenshots go to the folder TOLMEX_SCREENSHOTS names, if any.
void saveShot(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("TOLMEX_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(QString::fromUtf8(name)));
}

QString plain(QTextEdit* box) { return box->toPlainText(); }

// The character format of the first run holding text.
QTextCharFormat formatOf(QTextEdit* box, const QString& text) {
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text)) return it.fragment().charFormat();
    ADD_FAILURE() << "no run holds " << text.toStdString();
    return {};
}

}  // namespace

TEST(ErrorDialogTest, SummaryDetailsAndStackTrace) {
    clsErrors errors;
    fillChain(errors, true);
    frmErrorMsgBox box;
    box.Fill(errors);
    EXPECT_EQ(box.windowTitle(), ProgramName() + QStringLiteral(" 8.26"));

    auto* summary = Child<QTextEdit>(&box, QStringLiteral("rtbErrorSummary"));
    EXPECT_EQ(plain(summary), QStringLiteral("Description: Type mismatch\n"));
    EXPECT_EQ(formatOf(summary, QStringLiteral("Description")).foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(formatOf(summary, QStringLiteral("Type mismatch")).foreground().color(), QColor(0, 0, 0));

    auto* details = Child<QTextEdit>(&box, QStringLiteral("rtbErrorDetails"));
    EXPECT_EQ(plain(details),
              QStringLiteral("Description: Type mismatch\n"
                             "Source of Error: tolmex\n"
                             "Error Number: 13\n\n"
                             "Stack Trace:\n"
                             "frmSprayMaterial:CalcDensity\n"
                             "    Location:     mixing\n"
                             "    Arguments:\n"
                             "        Fraction = 0.25\n"
                             "        Evaporates =  False\n"
                             "frmSprayMaterial:cmdOK_Click\n"));
    EXPECT_TRUE(formatOf(details, QStringLiteral("Stack Trace")).font().bold());
    EXPECT_TRUE(formatOf(details, QStringLiteral("frmSprayMaterial:CalcDensity")).fontItalic());
    EXPECT_TRUE(formatOf(details, QStringLiteral("Fraction")).fontUnderline());
    EXPECT_FALSE(formatOf(details, QStringLiteral(" = 0.25")).fontUnderline());
    EXPECT_EQ(details->textCursor().position(), 0);
}

TEST(ErrorDialogTest, SummaryMessageReplacesTheDescription) {
    clsErrors errors;
    fillChain(errors, false);
    errors.AppendToSummaryErrorMsg(QStringLiteral("first"));
    errors.AppendToSummaryErrorMsg(QStringLiteral("second"));
    frmErrorMsgBox box;
    box.Fill(errors);
    auto* summary = Child<QTextEdit>(&box, QStringLiteral("rtbErrorSummary"));
    EXPECT_EQ(plain(summary), QStringLiteral("first\nsecond"));
    EXPECT_EQ(formatOf(summary, QStringLiteral("first")).foreground().color(), QColor(0, 0, 0));
    EXPECT_FALSE(plain(Child<QTextEdit>(&box, QStringLiteral("rtbErrorDetails"))).contains(QStringLiteral("Location")));
}

TEST(ErrorDialogTest, OpensCollapsedAndTogglesTheDetails) {
    clsErrors errors;
    fillChain(errors, true);
    frmErrorMsgBox box;
    box.Fill(errors);
    auto* details = Child<QPushButton>(&box, QStringLiteral("cmdDetails"));
    auto* rtb = Child<QTextEdit>(&box, QStringLiteral("rtbErrorDetails"));
    box.show();
    EXPECT_EQ(box.HeightTwips(), 3660);
    EXPECT_EQ(details->text(), QStringLiteral("View Details >>>"));
    EXPECT_LE(box.height(), rtb->y());  // the details lie below the lower edge
    saveShot(&box, "error-dialog-collapsed.png");

    details->click();
    EXPECT_EQ(box.HeightTwips(), 7500);
    EXPECT_EQ(details->text(), QStringLiteral("<<< Hide Details"));
    EXPECT_GE(box.height(), rtb->geometry().bottom());
    saveShot(&box, "error-dialog-expanded.png");

    details->click();
    EXPECT_EQ(box.HeightTwips(), 3660);
    EXPECT_EQ(details->text(), QStringLiteral("View Details >>>"));
}

TEST(ErrorDialogTest, UserMessageShowsTheDialogModally) {
    clsErrors errors;
    fillChain(errors, false);
    SetErrorPresenter(&frmErrorMsgBox::ShowFor);
    bool seen = false;
    WhenModal([&](QWidget* w) {
        seen = w->objectName() == QStringLiteral("frmErrorMsgBox");
        Child<QPushButton>(w, QStringLiteral("OKButton"))->click();
    });
    errors.UserMessage();
    SetErrorPresenter(nullptr);
    EXPECT_TRUE(seen);
}

TEST(BigMsgBoxTest, LayoutFollowsTheWindowSize) {
    frmBigMsgBox box;
    box.setWindowTitle(QStringLiteral("Cover Types"));
    box.SetPrompt(QStringLiteral("0.0001 m - smooth ice\r\n0.0001 to 0.001 m - water\r\n"
                                 "0.003 to 0.01 m -  grass 0.02 to 0.1 m high"));
    box.SetSizeTwips(6800, 6600);
    box.show();
    auto* text = Child<QPlainTextEdit>(&box, QStringLiteral("txtMsg"));
    auto* ok = Child<QPushButton>(&box, QStringLiteral("cmdOK"));
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(ok->y() + ok->height() + TwipsToPixels(120), box.height());
    EXPECT_EQ(ok->x(), (box.width() - ok->width()) / 2);
    EXPECT_EQ(text->y(), TwipsToPixels(120));
    EXPECT_EQ(text->height(), ok->y() - 2 * TwipsToPixels(120));
    EXPECT_EQ(text->width(), box.width() - 2 * TwipsToPixels(120));
    EXPECT_TRUE(box.Prompt().startsWith(QStringLiteral("0.0001 m - smooth ice\n")));
    saveShot(&box, "big-message-box.png");

    // Too small: the text keeps 1 pixel of height and the button's width.
    box.setMinimumSize(0, 0);
    box.resize(ok->width() - 10, ok->height());
    EXPECT_EQ(text->height(), 1);
    EXPECT_EQ(text->width(), ok->width());
}

#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "core/ui/PrintText.h"
#include "core/platform/Twips.h"
#include "results/InputSummary.h"
#include "results/ui/frmPrintPreview.h"
#include "support/QtPrinters.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

namespace {

QString lines(int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i) out << QStringLiteral("Line %1").arg(i);
    return out.join(QStringLiteral("\r\n"));
}

// The printer's paper at full size, in pixels.
QSize fullPagePixels() {
    PreviewPages probe;
    int16_t count = 0;
    PrintText(QString(), -1, &count, 1.0f, &probe);
    const QSizeF t = probe.SurfaceSizeTwips();
    return {TwipsToPixels(t.width()), TwipsToPixels(t.height())};
}

// Dark pixels in a band of the image (rows top to bottom, as fractions).
int darkPixels(const QImage& image, double top, double bottom) {
    int n = 0;
    for (int y = int(top * image.height()); y < int(bottom * image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++n;
    return n;
}

}  // namespace

class PrintPreviewTest : public ScenarioTest {
protected:
    QPushButton* button(QWidget* form, const char* name) { return Child<QPushButton>(form, QLatin1String(name)); }
    QScrollBar* bar(QWidget* form, const char* name) { return Child<QScrollBar>(form, QLatin1String(name)); }
};

TEST_F(PrintPreviewTest, OpensFittedAndCentredOnPageOne) {
    frmPrintPreview form(BuildInputSummary());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Print Preview"));
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    form.show();
    ASSERT_GT(form.PageCount(), 1) << "the summary fills several pages";
    EXPECT_EQ(form.CurrentPage(), 1);
    EXPECT_FALSE(form.FullSize());
    QWidget* view = Child<QWidget>(&form, QStringLiteral("picView"));
    QWidget* page = form.CurrentPageBox();
    EXPECT_EQ(page, form.PageBox(1));
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(form.PageBox(2)->isVisible()) << "only the current page shows";
    // The whole page lies in the view, touching it on one side, centred.
    EXPECT_LE(page->width(), view->width());
    EXPECT_LE(page->height(), view->height());
    EXPECT_TRUE(std::abs(page->width() - view->width()) <= 1 || std::abs(page->height() - view->height()) <= 1);
    EXPECT_LE(std::abs(page->x() - (view->width() - page->width()) / 2), 1);
    EXPECT_LE(std::abs(page->y() - (view->height() - page->height()) / 2), 1);
    EXPECT_FALSE(bar(&form, "vscPic")->isEnabled());
    EXPECT_FALSE(bar(&form, "hscPic")->isEnabled());

    // The page shows its boxed header with the page number, and body text.
    const QImage shot = page->grab().toImage();
    EXPECT_GT(darkPixels(shot, 0.08, 0.12), 50) << "header box and text";
    EXPECT_GT(darkPixels(shot, 0.14, 0.8), 200) << "report lines";
    SaveScreenshot(&form, "print-preview.png");
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PrintPreviewTest, StepsThroughThePagesWithinTheirCount) {
    frmPrintPreview one(lines(3));
    one.show();
    EXPECT_EQ(one.PageCount(), 1);
    button(&one, "cmdNext")->click();
    button(&one, "cmdPrev")->click();
    EXPECT_EQ(one.CurrentPage(), 1);

    frmPrintPreview form(lines(400));
    form.show();
    const int pages = form.PageCount();
    ASSERT_GE(pages, 4);
    button(&form, "cmdPrev")->click();
    EXPECT_EQ(form.CurrentPage(), 1);
    for (int i = 0; i < pages + 2; ++i) button(&form, "cmdNext")->click();
    EXPECT_EQ(form.CurrentPage(), pages);
    EXPECT_TRUE(form.PageBox(pages)->isVisible());
    EXPECT_FALSE(form.PageBox(1)->isVisible());
    button(&form, "cmdPrev")->click();
    EXPECT_EQ(form.CurrentPage(), pages - 1);
}

TEST_F(PrintPreviewTest, ZoomTogglesFullSizeAndKeepsThePage) {
    frmPrintPreview form(lines(400));
    form.show();
    button(&form, "cmdNext")->click();
    button(&form, "cmdNext")->click();
    const float fitted = form.ZoomFactor();
    ASSERT_LT(fitted, 1.0f);

    button(&form, "cmdZoom")->click();
    EXPECT_TRUE(form.FullSize());
    EXPECT_EQ(form.ZoomFactor(), 1.0f);
    EXPECT_EQ(form.CurrentPage(), 3);
    QWidget* page = form.CurrentPageBox();
    EXPECT_EQ(page, form.PageBox(3));
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->size(), fullPagePixels());
    QWidget* view = Child<QWidget>(&form, QStringLiteral("picView"));
    QScrollBar* h = bar(&form, "hscPic");
    QScrollBar* v = bar(&form, "vscPic");
    ASSERT_GT(page->height(), view->height()) << "the offscreen screen is smaller than a page";
    EXPECT_TRUE(v->isEnabled());
    EXPECT_EQ(v->maximum(), PixelsToTwips(page->height()) - PixelsToTwips(view->height()));
    EXPECT_EQ(h->isEnabled(), page->width() > view->width());
    EXPECT_EQ(page->y(), 0);

    // The arrows move by 360 twips, the track by 1440.
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(page->y(), -TwipsToPixels(360));
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(page->y(), -TwipsToPixels(1800));

    // A click on the page fits it again, on the same page.
    QTest::mouseClick(page, Qt::LeftButton);
    EXPECT_FALSE(form.FullSize());
    EXPECT_EQ(form.ZoomFactor(), fitted);
    EXPECT_EQ(form.CurrentPage(), 3);
    EXPECT_TRUE(form.PageBox(3)->isVisible());
    EXPECT_FALSE(v->isEnabled());
}

TEST_F(PrintPreviewTest, EnlargingAtFullSizeCentresThePage) {
    frmPrintPreview form(lines(10));
    form.show();
    button(&form, "cmdZoom")->click();
    ASSERT_TRUE(bar(&form, "vscPic")->isEnabled());
    const QSize page = fullPagePixels();
    form.resize(page.width() + 200, page.height() + 200);
    QWidget* view = Child<QWidget>(&form, QStringLiteral("picView"));
    EXPECT_FALSE(bar(&form, "vscPic")->isEnabled());
    EXPECT_FALSE(bar(&form, "hscPic")->isEnabled());
    EXPECT_EQ(form.ZoomFactor(), 1.0f) << "a resize does not render again";
    EXPECT_LE(std::abs(form.CurrentPageBox()->x() - (view->width() - page.width()) / 2), 1);
    EXPECT_LE(std::abs(form.CurrentPageBox()->y() - (view->height() - page.height()) / 2), 1);
    // Smaller than its bars: nothing of negative size.
    form.resize(10, 10);
    EXPECT_GE(view->height(), 0);
    EXPECT_GE(view->width(), 0);
    button(&form, "cmdZoom")->click();  // fitting into no view keeps the last scale
    EXPECT_FALSE(form.FullSize());
    EXPECT_EQ(form.ZoomFactor(), 1.0f);
}

TEST_F(PrintPreviewTest, CommandNeedsAPrinter) {
    SetPrintTargetsProbe([] { return PrintTargets{false, false}; });
    Script().answer(MsgResult::OK);
    frmPrintPreview::PreviewInputSummary(nullptr);
    SetPrintTargetsProbe(nullptr);
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("There is no printer configured.")});

    bool shown = false;
    WhenModal([&](QWidget* modal) {
        auto* preview = qobject_cast<frmPrintPreview*>(modal);
        shown = preview && preview->Tag() == BuildInputSummary();
        modal->close();
    });
    frmPrintPreview::PreviewInputSummary(nullptr);
    EXPECT_TRUE(shown);
}

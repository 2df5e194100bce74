#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "core/scenario/RunID.h"
#include "core/ui/PrintText.h"
#include "support/ScriptedPrompts.h"

namespace {

QString numbered(int n) {
    QStringList lines;
    for (int i = 1; i <= n; ++i) lines << QStringLiteral("Body line %1").arg(i, 3, 10, QLatin1Char('0'));
    return lines.join(QStringLiteral("\r\n"));
}

QStringList pdfPages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Restores the current printer and the probe a test changes.
class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override { m_saved = CurrentPrinter(); }
    void TearDown() override {
        SetCurrentPrinter(m_saved);
        SetPrintTargetsProbe(nullptr);
    }
    PrintRequest m_saved;
    QTemporaryDir m_dir;
};

// A document that fails when its second page begins.
class FailingTarget final : public PrintTarget {
public:
    TextPageGeometry Geometry() const override {
        TextPageGeometry g;
        g.printableHeight = 2 + 10.0 / 72 * 10;  // 6 body lines a page
        return g;
    }
    QPainter* Begin() override {
        ++begun;
        m_painter.begin(&m_image);
        return &m_painter;
    }
    QRectF PrintableArea() const override { return {0, 0, 85, 110}; }
    bool NewPage() override { return false; }
    bool End() override { ++ended; return m_painter.end(); }
    void Abort() override { ++aborted; m_painter.end(); }
    int ErrorNumber() const override { return 482; }
    QString ErrorDescription() const override { return QStringLiteral("Printer error"); }
    int begun = 0, ended = 0, aborted = 0;

private:
    QImage m_image{85, 110, QImage::Format_RGB32};
    QPainter m_painter;
};

// Page 1 of a PDF file as a 150 dpi grey image.
QImage pdfPage(const QString& pdf) {
    QProcess p;
    const QString base = pdf + QStringLiteral(".page");
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                                          QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                          QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, base});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QImage(base + QStringLiteral(".png"));
}

}  // namespace

// In a printed file no line paints over the letters of the line above that
// reach below it, and 80 columns end inside the header box.
TEST_F(PrintFixture, PdfLinesKeepTheirDescendersAndFitTheBox) {
    QStringList lines{QString(80, QLatin1Char('M'))};
    for (int i = 0; i < 30; ++i) lines << QStringLiteral("%1 Typography: gyp jq, ygpqj; Wy_gq").arg(i, 3);
    const auto print = [&](const QString& name, int parity) {
        QStringList text = lines;
        for (int i = 1; i < text.size(); ++i)
            if (parity >= 0 && i % 2 != parity) text[i].clear();
        const QString pdf = m_dir.filePath(name);
        SetCurrentPrinter(PrintRequest{1, QString(), pdf});
        PrintText(text.join(QStringLiteral("\r\n")), 0);
        return pdfPage(pdf);
    };
    const QImage whole = print(QStringLiteral("whole.pdf"), -1);
    ASSERT_FALSE(whole.isNull());
    for (int parity : {0, 1}) {
        const QImage part = print(QStringLiteral("part%1.pdf").arg(parity), parity);
        ASSERT_EQ(part.size(), whole.size());
        int covered = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                covered += qGray(part.pixel(x, y)) < 128 && qGray(whole.pixel(x, y)) >= 160;
        EXPECT_EQ(covered, 0) << "ink of lines of parity " << parity << " painted over";
    }

    QPrinter reference(QPrinter::HighResolution);
    reference.setOutputFormat(QPrinter::PdfFormat);
    const QRectF printable = reference.pageRect(QPrinter::Inch);
    const int boxRight = int(std::lround((printable.right() - 1) * 150));
    int beyond = 0;
    for (int y = int((printable.top() + 1.5) * 150); y < whole.height(); ++y)
        for (int x = boxRight + 3; x < whole.width(); ++x) beyond += qGray(whole.pixel(x, y)) < 128;
    EXPECT_EQ(beyond, 0) << "ink right of the header box";
}

TEST_F(PrintFixture, PdfPagesCarryHeaderNumbersAndBodyLines) {
    const QString pdf = m_dir.filePath(QStringLiteral("listing.pdf"));
    Script().answerPrint(true, PrintRequest{1, QString(), pdf});
    int calls = 0;
    PrintTextCommand([&] { ++calls; return numbered(130); });
    EXPECT_EQ(calls, 1);

    QPrinter reference(QPrinter::HighResolution);
    reference.setOutputFormat(QPrinter::PdfFormat);
    TextPageGeometry g;
    g.printableWidth = reference.pageRect(QPrinter::Inch).width();
    g.printableHeight = reference.pageRect(QPrinter::Inch).height();
    g.FitTo(reference);
    const int perPage = g.LinesPerPage() - 4;
    const int expectedPages = (130 + perPage - 1) / perPage;

    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), expectedPages);
    int next = 1;
    for (int i = 0; i < pages.size(); ++i) {
        const QStringList lines = pages[i].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines[0].contains(RunID().simplified().section(QLatin1Char(' '), 0, 0))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].trimmed().endsWith(QStringLiteral("Page %1").arg(i + 1))) << lines[0].toStdString();
        int body = 0;
        for (const QString& l : lines)
            if (l.trimmed().startsWith(QStringLiteral("Body line"))) {
                EXPECT_EQ(l.trimmed(), QStringLiteral("Body line %1").arg(next++, 3, 10, QLatin1Char('0')));
                ++body;
            }
        EXPECT_EQ(body, i + 1 < pages.size() ? perPage : 130 - perPage * i) << "page " << i + 1;
    }
}

TEST_F(PrintFixture, CopiesAreSeparateDocumentsNumberedFromOne) {
    // Three copies on a printer are three documents; a PDF file holds one.
    const QString pdf = m_dir.filePath(QStringLiteral("copies.pdf"));
    Script().answerPrint(true, PrintRequest{3, QString(), pdf});
    int16_t from = 9, to = 9, copies = 0;
    ASSERT_EQ(ShowPrintDialog(from, to, copies), -1);
    EXPECT_EQ(copies, 3);
    EXPECT_EQ(CurrentPrinter().outputFile, pdf);
    for (int i = 0; i < copies; ++i) PrintText(numbered(3), 0);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 1")));
}

TEST_F(PrintFixture, CancelAndNoPrinter) {
    Script().answerPrint(false);
    int calls = 0;
    PrintTextCommand([&] { ++calls; return QString(); });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Script().texts().isEmpty());
    int16_t from = 5, to = 5, copies = 5;
    Script().answerPrint(false);
    EXPECT_EQ(ShowPrintDialog(from, to, copies), 0);
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(from, 0);

    SetPrintTargetsProbe([] { return PrintTargets{false, true}; });
    EXPECT_TRUE(PrinterAvailable());
    SetPrintTargetsProbe([] { return PrintTargets{false, false}; });
    Script().answer(MsgResult::OK);
    PrintTextCommand([&] { ++calls; return QString(); });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("There is no printer configured.")});
    ASSERT_EQ(Script().prompts().size(), 3);  // two print dialogs and the box: no third dialog
}

TEST_F(PrintFixture, FailurePartWayAbortsTheDocument) {
    FailingTarget target;
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(PrintTextOn(numbered(20), target));
    EXPECT_EQ(target.begun, 1);
    EXPECT_EQ(target.aborted, 1);
    EXPECT_EQ(target.ended, 0);
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("Error 482 during printing: Printer error")});
}

TEST_F(PrintFixture, UnwritablePdfIsReported) {
    // A folder that does not exist: the file cannot be begun.
    SetCurrentPrinter(PrintRequest{1, QString(), m_dir.filePath(QStringLiteral("no/such/folder/x.pdf"))});
    Script().answer(MsgResult::OK);
    PrintText(numbered(3), 0);
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_TRUE(Script().texts().at(0).startsWith(QStringLiteral("Error 75 during printing: ")));
}

// The page size of a PDF file's first page in points, as pdfinfo reads it.
QSizeF pdfPageSize(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdfinfo failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch m = size.match(QString::fromUtf8(p.readAllStandardOutput()));
    if (!m.hasMatch()) return {};
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

// The page Print Setup chose shapes the PDF file and the preview alike.
TEST_F(PrintFixture, ThePageChosenInPrintSetupShapesTheFileAndThePreview) {
    struct Case {
        QPageSize::PageSizeId id;
        bool landscape;
    };
    for (const Case c : {Case{QPageSize::A5, true}, Case{QPageSize::A4, false}, Case{QPageSize::Letter, true}}) {
        SCOPED_TRACE(QPageSize(c.id).name().toStdString() + (c.landscape ? " landscape" : " portrait"));
        QSizeF expected = QPageSize(c.id).size(QPageSize::Point);
        if (c.landscape) expected.transpose();
        const QString pdf = m_dir.filePath(QStringLiteral("page.pdf"));
        SetCurrentPrinter(PrintRequest{1, QString(), pdf, static_cast<int>(c.id), c.landscape});
        PrintText(numbered(5), 0);
        const QSizeF page = pdfPageSize(pdf);
        EXPECT_NEAR(page.width(), expected.width(), 1);
        EXPECT_NEAR(page.height(), expected.height(), 1);

        PreviewPages preview;
        int16_t count = 0;
        PrintText(numbered(5), -1, &count, 1.0f, &preview);
        EXPECT_NEAR(preview.SurfaceSizeTwips().width(), expected.width() * 20, 20);
        EXPECT_NEAR(preview.SurfaceSizeTwips().height(), expected.height() * 20, 20);
    }
}

TEST_F(PrintFixture, PreviewLaysOutPagesWithoutPrinting) {
    const QString pdf = m_dir.filePath(QStringLiteral("never.pdf"));
    SetCurrentPrinter(PrintRequest{1, QString(), pdf});
    PreviewPages preview;
    int16_t count = 0;
    PrintText(numbered(200), -1, &count, 0.5f, &preview);
    EXPECT_GE(count, 3);
    EXPECT_EQ(preview.PageCount(), count);
    EXPECT_EQ(preview.Zoom(), 0.5f);
    EXPECT_FALSE(QFile::exists(pdf));
    QPrinter reference(QPrinter::HighResolution);
    reference.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_NEAR(preview.SurfaceSizeTwips().width(), reference.paperRect(QPrinter::Inch).width() * 720, 1);

    // A page renders into a surface of that size.
    const QSize px(int(preview.SurfaceSizeTwips().width() / 15), int(preview.SurfaceSizeTwips().height() / 15));
    QImage surface(px, QImage::Format_RGB32);
    surface.fill(Qt::white);
    {
        QPainter p(&surface);
        preview.Render(p, count, QRectF(QPointF(0, 0), QSizeF(px)));
    }
    int ink = 0;
    for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x) ink += qGray(surface.pixel(x, y)) < 128;
    EXPECT_GT(ink, 100);
}

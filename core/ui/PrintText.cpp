#include "core/ui/PrintText.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

#include "core/text/Errors.h"
#include "core/platform/FileUtil.h"
#include "core/scenario/RunID.h"

namespace {

std::function<PrintTargets()> g_probe;
std::function<std::unique_ptr<PrintTarget>(const PrintRequest&)> g_targetFactory;
PrintRequest g_current;

constexpr int kPrinterError = 482;
constexpr int kFileError = 75;

PrintTargets probeTargets() {
    if (g_probe) return g_probe();
    PrintTargets t;
    t.printers = !QPrinterInfo::availablePrinterNames().isEmpty();
#ifndef QT_NO_PDF
    t.pdf = true;
#endif
    return t;
}

// The page layout the current printer prints with.
void configure(QPrinter& printer, const PrintRequest& r) {
    if (!r.printerName.isEmpty()) printer.setPrinterName(r.printerName);
    if (!r.outputFile.isEmpty() || printer.outputFormat() == QPrinter::PdfFormat) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(r.outputFile);
    }
    ApplyPageChoice(printer, r);
    printer.setCopyCount(1);  // copies are separate documents
    printer.setDocName(QStringLiteral("tolmex"));
}

TextPageGeometry geometryOf(const QPrinter& printer) {
    TextPageGeometry g;
    const QRectF printable = printer.pageRect(QPrinter::Inch);
    const QRectF paper = printer.paperRect(QPrinter::Inch);
    g.printableWidth = printable.width();
    g.printableHeight = printable.height();
    g.paperWidth = paper.width();
    g.paperHeight = paper.height();
    g.FitTo(printer);
    return g;
}

// A printer of the system.
class PrinterTarget final : public PrintTarget {
public:
    explicit PrinterTarget(const PrintRequest& r) : m_printer(QPrinter::HighResolution) { configure(m_printer, r); }
    TextPageGeometry Geometry() const override { return geometryOf(m_printer); }
    QPainter* Begin() override {
        if (!m_painter.begin(&m_printer)) return nullptr;
        return &m_painter;
    }
    QRectF PrintableArea() const override {
        return QRectF(QPointF(0, 0), m_printer.pageRect(QPrinter::DevicePixel).size());
    }
    bool NewPage() override { return m_printer.newPage(); }
    bool End() override { return m_painter.end() && m_printer.printerState() != QPrinter::Error; }
    void Abort() override {
        m_printer.abort();
        if (m_painter.isActive()) m_painter.end();
    }
    int ErrorNumber() const override { return kPrinterError; }
    QString ErrorDescription() const override { return StandardErrorText(kPrinterError); }

private:
    QPrinter m_printer;
    QPainter m_painter;
};

// A PDF file in the page layout of the current printer. It is built in
// memory and put in place only when complete, so a failed job leaves no
// part of a file, and an earlier file of that name intact.
class PdfTarget final : public PrintTarget {
public:
    explicit PdfTarget(const PrintRequest& r) : m_path(r.outputFile) {
        QPrinter printer(QPrinter::HighResolution);
        configure(printer, r);
        m_layout = printer.pageLayout();
        m_geometry = geometryOf(printer);
    }
    TextPageGeometry Geometry() const override { return m_geometry; }
    QPainter* Begin() override {
        m_buffer.open(QIODevice::WriteOnly);
        m_writer = std::make_unique<QPdfWriter>(&m_buffer);
        m_writer->setPageLayout(m_layout);
        m_writer->setCreator(QStringLiteral("tolmex"));
        m_writer->setTitle(QStringLiteral("tolmex"));
        if (!m_painter.begin(m_writer.get())) return nullptr;
        return &m_painter;
    }
    QRectF PrintableArea() const override {
        return QRectF(QPointF(0, 0), m_writer->pageLayout().paintRectPixels(m_writer->resolution()).size());
    }
    bool NewPage() override { return m_writer->newPage(); }
    bool End() override {
        m_painter.end();
        m_buffer.close();
        if (WriteFileAtomically(m_path, m_buffer.data(), &m_description) == FileWrite::Ok) return true;
        m_error = kFileError;
        return false;
    }
    void Abort() override {
        if (m_painter.isActive()) m_painter.end();
    }
    int ErrorNumber() const override { return m_error; }
    QString ErrorDescription() const override { return m_description; }

private:
    QString m_path;
    QBuffer m_buffer;
    QPageLayout m_layout;
    TextPageGeometry m_geometry;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    int m_error = kPrinterError;
    QString m_description = StandardErrorText(kPrinterError);
};

void reportFailure(int number, const QString& description) {
    MsgBox(QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" during printing: ") + description,
           MsgButtons::OK);
}

bool toFile(const PrintRequest& r) { return !r.outputFile.isEmpty(); }

}  // namespace

void SetPrintTargetsProbe(std::function<PrintTargets()> probe) { g_probe = std::move(probe); }

void ApplyPageChoice(QPrinter& printer, const PrintRequest& request) {
    if (request.pageSizeId >= 0 && request.pageSizeId < QPageSize::LastPageSize)
        printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(request.pageSizeId)));
    printer.setPageOrientation(request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TakePageChoice(const QPrinter& printer, PrintRequest& request) {
    const QPageLayout layout = printer.pageLayout();
    const QPageSize::PageSizeId id = layout.pageSize().id();
    request.pageSizeId = id == QPageSize::Custom ? -1 : static_cast<int>(id);
    request.landscape = layout.orientation() == QPageLayout::Landscape;
}

namespace {

bool orNoPrinterMessage(bool available) {
    if (!available) MsgBox(QStringLiteral("There is no printer configured."), MsgButtons::OK);
    return available;
}

}  // namespace

bool PrinterAvailable() {
    const PrintTargets t = probeTargets();
    return orNoPrinterMessage(t.printers || t.pdf);
}


const PrintRequest& CurrentPrinter() { return g_current; }
void SetCurrentPrinter(const PrintRequest& request) { g_current = request; }

int16_t ShowPrintDialog(int16_t& FromPage, int16_t& ToPage, int16_t& Copies) {
    PrintRequest request = g_current;
    request.copies = 1;
    FromPage = ToPage = Copies = 0;
    if (!Prompts().printDialog(request)) return 0;
    g_current = request;
    Copies = static_cast<int16_t>(std::max(1, request.copies));
    return -1;
}

bool PrintTextOn(const QString& Text, PrintTarget& target) {
    const TextPages pages(Text, RunID(), target.Geometry());
    QPainter* painter = target.Begin();
    bool ok = painter != nullptr;
    for (int page = 1; ok && page <= pages.PageCount(); ++page) {
        if (page > 1 && !target.NewPage()) {
            ok = false;
            break;
        }
        pages.DrawPage(*painter, page, target.PrintableArea());
        ok = painter->isActive();
    }
    if (ok && target.End()) return true;
    if (painter) target.Abort();
    reportFailure(target.ErrorNumber(), target.ErrorDescription());
    return false;
}

std::unique_ptr<PrintTarget> NewPrintTarget(const PrintRequest& request) {
    if (g_targetFactory) return g_targetFactory(request);
    if (toFile(request)) return std::make_unique<PdfTarget>(request);
    return std::make_unique<PrinterTarget>(request);
}

void SetPrintTargetFactory(std::function<std::unique_ptr<PrintTarget>(const PrintRequest&)> factory) {
    g_targetFactory = std::move(factory);
}

bool PrintPageOn(PrintTarget& target, const std::function<void(QPainter&, const QRectF&)>& draw) {
    QPainter* painter = target.Begin();
    bool ok = painter != nullptr;
    if (ok) {
        painter->save();
        draw(*painter, target.PrintableArea());
        painter->restore();
        ok = painter->isActive();
    }
    if (ok && target.End()) return true;
    if (painter) target.Abort();
    reportFailure(target.ErrorNumber(), target.ErrorDescription());
    return false;
}

void PrintText(const QString& Text, int16_t Preview, int16_t* PageCount, float Zoom, PreviewPages* preview) {
    if (Preview != 0) {
        QPrinter printer(QPrinter::HighResolution);
        configure(printer, g_current);
        const TextPages pages(Text, RunID(), geometryOf(printer));
        if (preview) preview->Set(pages, Zoom);
        if (PageCount) *PageCount = static_cast<int16_t>(pages.PageCount());
        return;
    }
    const std::unique_ptr<PrintTarget> target = NewPrintTarget(g_current);
    PrintTextOn(Text, *target);
}

void PrintTextCommand(const std::function<QString()>& buildText) {
    if (!PrinterAvailable()) return;
    int16_t from = 0, to = 0, copies = 0;
    if (!ShowPrintDialog(from, to, copies)) return;
    const QString text = buildText();
    if (toFile(g_current)) copies = 1;
    for (int16_t i = 1; i <= copies; ++i) {
        int16_t scratch = 0;
        PrintText(text, 0, &scratch);
    }
}

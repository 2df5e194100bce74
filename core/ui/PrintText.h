// Printing text: whether anything can print, the print dialog, and the
// paged listing sent to the printer (or a PDF file) or drawn for the print
// preview. Every Print command runs PrintTextCommand, which is
// PrinterAvailable, ShowPrintDialog, then PrintText once per copy.
#pragma once

#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/platform/Prompt.h"
#include "core/draw/TextPages.h"

class QPainter;
class QPrinter;

// True when a printer is installed or the listing can go to a PDF file;
// otherwise shows "There is no printer configured." and is false. Print
// Setup asks the same: without a printer it sets up the page of the PDF
// file that printing then writes.
bool PrinterAvailable();
// What PrinterAvailable finds; tests replace the probe (nullptr restores it).
struct PrintTargets {
    bool printers = false;
    bool pdf = false;
};
void SetPrintTargetsProbe(std::function<PrintTargets()> probe);

// The print dialog through the prompt service: the printer (or PDF file)
// and the number of copies. -1 when confirmed, 0 (and 0 in all three) when
// cancelled. The printer chosen is the one the following PrintText calls
// print on.
int16_t ShowPrintDialog(int16_t& FromPage, int16_t& ToPage, int16_t& Copies);
// The printer the next PrintText prints on, as the dialog left it.
const PrintRequest& CurrentPrinter();
void SetCurrentPrinter(const PrintRequest& request);
// The request's page size and orientation onto a printer, and back.
void ApplyPageChoice(QPrinter& printer, const PrintRequest& request);
void TakePageChoice(const QPrinter& printer, PrintRequest& request);

// Preview 0: prints Text as one document on the current printer.
// Preview -1: lays out the pages for the print preview into *preview (when
// given), sets *PageCount to their number and sends nothing to a printer;
// Zoom scales the surfaces and their font. A failure shows "Error <n>
// during printing: <description>" and abandons the document: a PDF file is
// not written and a printer job is aborted.
void PrintText(const QString& Text, int16_t Preview, int16_t* PageCount = nullptr, float Zoom = 1.0f,
               PreviewPages* preview = nullptr);

// The whole Print command: PrinterAvailable, ShowPrintDialog, then the text
// buildText gives printed once per copy (once into a PDF file: a file
// holds one copy).
void PrintTextCommand(const std::function<QString()>& buildText);

// One print document, as PrintText drives it. The printer and PDF targets
// are built in; tests give their own.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual TextPageGeometry Geometry() const = 0;
    // Starts the document; nullptr when it cannot start.
    virtual QPainter* Begin() = 0;
    // The printable area in the painter's device coordinates.
    virtual QRectF PrintableArea() const = 0;
    virtual bool NewPage() = 0;
    // Ends the document and sends it; false when that fails.
    virtual bool End() = 0;
    // Abandons the document.
    virtual void Abort() = 0;
    // The error number and description of the last failure.
    virtual int ErrorNumber() const = 0;
    virtual QString ErrorDescription() const = 0;
};
// Prints the pages of text on target; false (the message shown, the
// document abandoned) on a failure.
bool PrintTextOn(const QString& Text, PrintTarget& target);

// A new document on the printer the request names, or in its PDF file when
// it names one. Tests replace the factory (nullptr restores it).
std::unique_ptr<PrintTarget> NewPrintTarget(const PrintRequest& request);
void SetPrintTargetFactory(std::function<std::unique_ptr<PrintTarget>(const PrintRequest&)> factory);
// One page as one document: draw paints it on the painter, whose origin is
// the printable area's top-left corner (printable gives that area's size
// in the painter's device coordinates). A failure shows "Error <n> during
// printing: <description>" and abandons the document (false).
bool PrintPageOn(PrintTarget& target, const std::function<void(QPainter&, const QRectF& printable)>& draw);

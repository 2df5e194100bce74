// Tests of the plot window and its dialogs after a real run: every test
// starts from the default scenario's run, the plot settings at their
// defaults and no plot shown.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "core/platform/AppState.h"
#include "core/ui/PrintText.h"
#include "results/PlotCurves.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"
#include "support/DefaultRun.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

class PlotRunTest : public DefaultRunTest {
protected:
    void SetUp() override {
        DefaultRunTest::SetUp();
        AppState.CurrentPlot = 0;
        CurrentPlotSettings = PlotSettings{};
        DefaultPlotSettings(CurrentPlotSettings);
        SaveDataSources();
        ClearAllCurves();
        ToolboxPlotData = ToolboxSeriesData{};
    }
    void TearDown() override {
        SetPrintTargetsProbe(nullptr);
        SetPrintTargetFactory(nullptr);
        SetCurrentPrinter(PrintRequest{});
        ClearAllCurves();
        DefaultRunTest::TearDown();
    }

    // The nozzles of the layout use these slots (0..2), one nozzle each.
    static void UseSlots(std::initializer_list<int16_t> slots) {
        UD.Nozzles.NumNozzles = static_cast<int16_t>(slots.size());
        int i = 0;
        for (int16_t s : slots) UD.Nozzles.NozzleType[i++] = s;
    }

    // The codes of the plot selector's entries, in order.
    static std::vector<uint32_t> Entries(const QComboBox* list) {
        std::vector<uint32_t> codes;
        for (int i = 0; i < list->count(); ++i) codes.push_back(static_cast<uint32_t>(list->itemData(i).toInt()));
        return codes;
    }

    // Chooses an entry of a list as the user does.
    static void Choose(QComboBox* list, int index) {
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    }
};

// Counts the pixels of an image within a distance of a colour.
inline int CountColor(const QImage& image, const QColor& color, int tolerance = 40) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) <=
                tolerance)
                ++n;
        }
    return n;
}

// The pages of a PDF file as images at dpi, rendered by pdftoppm next to the
// file; none when it cannot be rendered.
inline QList<QImage> RenderPdfPages(const QString& pdf, int dpi) {
    QList<QImage> pages;
    const QFileInfo file(pdf);
    const QString stem = file.completeBaseName() + QStringLiteral("-page");
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf,
                                              file.dir().filePath(stem)});
    if (!render.waitForFinished(30000) || render.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm: " << render.readAllStandardError().toStdString();
        return pages;
    }
    for (const QString& name : file.dir().entryList({stem + QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        pages << QImage(file.dir().filePath(name));
    return pages;
}

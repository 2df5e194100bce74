// Curve fit: a deposition curve from one of three empirical formulas with
// coefficients the user types, evaluated by the engine, then plotted,
// exported or handed to the deposition assessment. No menu opens it.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "toolbox/ui/ToolboxWindow.h"

class QLineEdit;
class QRadioButton;

// A formula drawn as a typesetter would: exponents raised and smaller, and
// optionally a numerator over a fraction line above the body.
class FormulaLabel : public QWidget {
    Q_OBJECT
public:
    struct Run {
        QString text;
        bool raised = false;
    };
    FormulaLabel(const QString& lead, const QString& numerator, std::vector<Run> body, QWidget* parent);

    // The formula as one line of text ("D(x) = C / [1 + Ax]^B").
    QString PlainText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont RaisedFont() const;
    double BodyWidth() const;

    QString m_lead;
    QString m_numerator;
    std::vector<Run> m_body;
};

class frmTBCurveFit : public ToolboxWindow {
    Q_OBJECT
public:
    explicit frmTBCurveFit(QWidget* parent = nullptr);

    // Loads (once) and shows the window modally.
    static void ShowWindow(QWidget* opener);

    // False, after a message naming the coefficient, when one is not a number.
    bool CalcFitCurve();

    int32_t FitType() const { return fitType; }
    int32_t FittedCount() const { return static_cast<int32_t>(m_x.size()); }
    const std::vector<float>& FittedX() const { return m_x; }
    const std::vector<float>& FittedY() const { return m_y; }

protected:
    void Calculate() override { CalcFitCurve(); }

private:
    void Edited();
    void FillPlotData() const;

    int32_t fitType = 0;
    float coefA = 0, coefB = 0, coefC = 0;
    std::vector<float> m_x, m_y;  // m, fraction of applied

    std::array<QRadioButton*, 3> optFitType{};
    std::array<FormulaLabel*, 3> lblFormula{};
    QLineEdit* txtCoefA = nullptr;
    QLineEdit* txtCoefB = nullptr;
    QLineEdit* txtCoefC = nullptr;
};

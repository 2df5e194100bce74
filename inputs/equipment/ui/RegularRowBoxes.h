// The three boxes of a regular nozzle row with their captions, units and
// note, as both the nozzle layout editor and its dialog show them.
#pragma once

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

struct RegularRowBoxes {
    QGridLayout* grid;  // not yet set on a widget
    QLineEdit* nozzles;  // txtNozzles
    QLineEdit* extent;   // txtExtent, per cent
    QLineEdit* spacing;  // txtSpacing, display unit of length
    QLabel* spacingUnits;  // lblSpacingUnits, empty until set
    QLabel* note;
};
// The boxes start empty.
RegularRowBoxes AddRegularRowBoxes(QWidget* parent);

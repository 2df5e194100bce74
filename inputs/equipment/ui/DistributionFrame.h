// The distribution frame of the drop size and the dry material editors:
// the grid with its cell editor, Insert, Delete and Clear (and the
// editor's own buttons after them), and the Dv0.5 and relative span below, with
// the grid's tools attached. And how both store a name and the classes.
#pragma once

#include <QString>
#include <initializer_list>

#include "core/scenario/UserData.h"

class DistributionGrid;
class QDialog;
class QLayout;
class QWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QTableWidget;

struct DistributionFrame {
    QGroupBox* frame;
    QTableWidget* grdDrop;
    QLineEdit* txtEdit;
    QPushButton* cmdInsert;
    QPushButton* cmdDelete;
    QPushButton* cmdClear;
    QLabel* lblVMD;
    QLabel* lblRelSpan;
    DistributionGrid* grid;  // owned by owner
};

// The frame under its caption, more buttons after Clear; Insert, Delete
// and Clear work the grid.
DistributionFrame MakeDistributionFrame(const QString& caption, QObject* owner,
                                        std::initializer_list<QPushButton*> more = {});

// The window of either editor: its own controls on the left, the
// distribution frame on the right, OK and Cancel below with the hidden
// slot label before them; a fixed size.
void LayOutEditor(QDialog* window, QLayout* left, QWidget* distribution, QLabel* slotLabel, QPushButton* ok,
                  QPushButton* cancel);

// A value shown but not edited here: sunken, centred.
QLabel* ValueLabel(const char* name);

// The name box's text into dsd: trailing blanks dropped, left-aligned in
// the 40 characters, cut to them, with its length.
void StoreName(const QString& text, DropSizeData& dsd);
// The grid's classes into dsd, zeros beyond them.
void StoreClasses(const DistributionGrid& grid, DropSizeData& dsd);

// What the two user library pickers share: the list of stored names, its
// selection, Delete Entry, OK and Cancel. A picker derived from it shows the
// selected entry its own way.
#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class UserLibPicker : public QDialog {
    Q_OBJECT
public:
    // Public, as callers read them after the modal show: -1 once OK was
    // pressed, 0 after loading and after Cancel.
    int16_t OK = 0;

    // Selects the first entry whose text equals EntryName, both without
    // leading and trailing blanks, letter case counting; which reads and
    // shows it. No match leaves the selection as it was.
    void SelectEntry(const QString& EntryName);

    void cboName_Click();
    void cmdDelete_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

protected:
    // Builds the Name frame and the three buttons in a window whose inside
    // is width x height twips, the buttons at buttonTop.
    UserLibPicker(QWidget* parent, int width, int height, int buttonTop);
    // Once the caption is set and the contents placed: widens the window,
    // where needed, for its caption and for the buttons' captions, the
    // contents keeping to the middle and the buttons to the corners.
    void FitWidth();
    // Fills the list with the Name of every row of the table, in stored
    // order (a damaged name left out, with a box), and selects the first.
    void FillList(const QString& table);

    // A plain-text label placed in twips; boxed, it holds a value shown
    // right-aligned in a sunken box.
    static QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                            int height, bool boxed = false);

    // Reads the entry of that list text; false when it could not be read.
    virtual bool ReadEntry(const QString& name) = 0;
    virtual void ShowEntry() = 0;
    // Shows that no entry is selected (after a failed read, or the last delete).
    virtual void ShowNoEntry() = 0;
    virtual bool DeleteEntry(const QString& name) = 0;
    virtual void SetChosenName(const QString& name) = 0;

    QGroupBox* fraName;
    QComboBox* cboName;
    QPushButton* cmdDelete;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

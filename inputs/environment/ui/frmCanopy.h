// The canopy editor: no canopy, a canopy of stories (a tree envelope of
// height, diameter and probability of penetration), a leaf area index
// canopy (from the canopy library or from the user's envelope of
// cumulative LAI against height), or a canopy known by its height alone,
// with a preview. It edits a working copy of UD.Canopy; OK stores it,
// Cancel stores nothing.
#pragma once

#include <QDialog>
#include <QList>
#include <array>
#include <cstdint>
#include <optional>

#include "core/scenario/UserData.h"
#include "inputs/environment/CanopyLibrary.h"

class DialogTable;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

class frmCanopy : public QDialog {
    Q_OBJECT
public:
    explicit frmCanopy(QWidget* parent = nullptr);
    // Shows the editor modally; true when it stored the canopy.
    static bool Show(QWidget* parent);

    // The working copy.
    const CanopyData& Working() const { return m_data; }
    // The library entries of the list, in its order.
    const QList<CanopyLibraryEntry>& LibraryEntries() const { return m_library; }

private:
    void DataToForm();
    // The entry at list index (-1: the first); nothing when the library
    // has no entries.
    std::optional<CanopyLibraryEntry> ReadCanopyLibraryEntry(int index) const;
    void StoryGridToData();
    void LAIGridToData();
    void ShowCanopyTypeFrame();
    void ShowBasicHeight();
    void UpdateLibraryControls();
    void DrawCanopyPreview();
    // The three labels of the library column show entry.
    void ShowLibraryEntry(const std::optional<CanopyLibraryEntry>& entry);
    // The entry's shape and quality become the canopy's.
    void TakeEntryShape(const CanopyLibraryEntry& entry);
    // The entry chosen: its shape, and its height and LAI where the boxes
    // hold no value the user typed (or, with blankCounts, are blank).
    void TakeEntry(const CanopyLibraryEntry& entry, bool blankCounts);

    void optCanType_Click(int index);
    void optOptType_Click(int index);
    void cboCanLib_Click();
    void cmdXfer_Click();
    void txtName_Change();
    void cmdOK_Click();

    CanopyData m_data;
    QList<CanopyLibraryEntry> m_library;
    // The entry the library column shows, for the transfer button.
    std::optional<CanopyLibraryEntry> m_shownEntry;
    // Whether the height and LAI boxes hold what the user typed; otherwise
    // they hold a library entry's values or another canopy's, which a pick
    // replaces.
    bool m_typedHeight = false, m_typedLAI = false;
    // True once loading is done; handlers do nothing while it is false.
    bool m_loaded = false;

    QGroupBox* fraCanType;
    std::array<QRadioButton*, 4> optCanType{};
    std::array<QGroupBox*, 4> fraCanProp{};
    QLineEdit* txtName;
    QGroupBox* fraProperties;
    QLineEdit* txtEleSiz;
    QLabel* lblEleSizUnits;
    QComboBox* cboEleTyp;
    QLineEdit* txtTemp;
    QLabel* lblTempUnits;
    QLineEdit* txtHumidity;
    QGroupBox* fraPreview;
    QWidget* picPreview;
    // Story canopy.
    QLineEdit* txtStanDen;
    QLabel* lblStanDenUnits;
    QTableWidget* grdStory;
    QLineEdit* txtStoryEdit;
    DialogTable* m_story;
    // LAI canopy.
    std::array<QRadioButton*, 3> optOptType{};  // 1 and 2 used
    QComboBox* cboCanLib;
    QList<QWidget*> m_libraryControls;
    QLabel* lblCanLibDataQuality;
    QLineEdit* txtCanHgt;
    QLabel* lblCanHgtUnits;
    QLineEdit* txtCanLAI;
    QLabel* lblCanLibHgt;
    QLabel* lblCanLibLAI;
    QPushButton* cmdXfer;
    QTableWidget* grdLAI;
    QLineEdit* txtLAIEdit;
    DialogTable* m_lai;
    // Height canopy.
    QLineEdit* txtBasicHeight;
    QLabel* lblBasicHeightUnits;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

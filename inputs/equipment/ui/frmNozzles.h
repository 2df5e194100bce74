// The nozzle layout editor: the scenario's nozzles as a table and as a
// drawing seen from behind or from above, edited in both, with regular rows,
// sorting and the import of positions from a text file. It works on
// NozzleLayoutBuffer; OK writes the layout back into UD.Nozzles.
//
// Enter and Esc close the window as OK and Cancel wherever the focus is,
// except in the table's cell editor, where they end the cell's edit.
#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QVector>
#include <array>
#include <cstdint>

#include "inputs/equipment/NozzleViewGeometry.h"

class NozzleViewArea;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QScrollBar;
class QTableWidget;

class frmNozzles : public QDialog {
    Q_OBJECT
public:
    // Loads the window from UD.Nozzles and the scenario's aircraft.
    explicit frmNozzles(QWidget* parent = nullptr);
    ~frmNozzles() override;
    // Shows the editor modally; true when it was closed with OK.
    static bool Edit(QWidget* parent = nullptr);

    // The reference half width (m) the extents are measured in.
    float HalfSpan = 0;
    // The selected nozzles' indices, in the order they were selected.
    const QVector<int16_t>& SelectedNozzles() const { return m_selected; }
    int16_t SelectedCount() const { return static_cast<int16_t>(m_selected.size()); }
    bool IsSelected(int index) const;
    // Makes the selection exactly these nozzles (as the drawing would).
    void SetSelection(const QVector<int16_t>& indices);
    int16_t LoadedSymbols() const { return m_loadedSymbols; }
    NozzleViewKind View() const;

    // Commands.
    void AddNozzle();
    void DeleteSelectedNozzles();
    void SortNozzles();
    void cmdGenRegDist_Click();
    void ImportNozzleLayout();
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

    // The table and its cell editor.
    void grdNozzle_SelChange();
    // Opens the editor on the current cell; a typed key is added to the
    // cell's text. False when the cell is out of view.
    bool BeginCellEdit(const QString& typed = QString());
    // Ends the cell's edit: stores a changed, not cancelled text.
    void txtEdit_LostFocus();
    bool Editing() const { return m_editing; }

    // The drawing: factor 0 fits, 1.25 zooms in, 0.75 out.
    void ZoomView(double factor);
    const NozzleViewGeometry& ViewGeometry() const { return m_geo; }
    // Where nozzle i's symbol is drawn, twips in the drawing area (moved
    // with a drag in progress).
    QPointF SymbolCentre(int index) const;
    // The colour of nozzle i's symbol.
    QColor SymbolColour(int index) const { return m_symbolColour.at(index); }
    // The symbol colour of a slot, plain or selected; invalid for a slot
    // without one.
    static QColor SlotColour(int16_t slot, bool selected);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class NozzleViewArea;

    static QPushButton* Button(QWidget* parent, const QString& text, const QString& name);
    void BuildProperties();
    void BuildGenerator();
    void BuildTable();
    void BuildGraphics();

    void RefreshAll();
    void FillTable();
    void ShowExtents();
    void SetLayoutSource(int16_t source);
    // After Generate or Import: the table and the drawing of a new layout.
    void ShowNewLayout();
    void SaveLayout();
    bool PositionCellEditor();
    // Lays the window out for its size (twips), the drawing area excepted.
    void FormResize();
    void ArrangeTablePanel();
    void ArrangeGraphicPanel();
    void ShowCount();
    // Makes row (0-based) the table's current and only selected row with
    // the table's selection handling off.
    void SelectTableRow(int row);

    // The drawing.
    void DrawView();
    void PlaceAllNozzles();
    void PlaceSelectedNozzles();
    void ColourAllNozzles();
    void ColourNozzle(int index, bool selected);
    void ReadDraggedPositions();
    void ShowArea();
    void ScrollChanged(QScrollBar* bar, int value);
    void PaintArea(QPainter& p) const;
    int SymbolAt(QPointF pixel) const;
    void AreaMouseDown(QPointF pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void AreaMouseMove(QPointF pixel, Qt::MouseButtons buttons);
    void AreaMouseUp(QPointF pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    // State.
    QVector<int16_t> m_selected;
    int16_t m_loadedSymbols = 1;
    bool ViewReady = false;
    int EditRow = 0, EditCol = 0;  // 1-based, as the table numbers them
    bool EditCancelled = false;
    bool EditChanged = false;
    bool m_editing = false;
    QList<QWidget*> EnterEscExempt;

    // The positions (m) FillTable last put into the cells.
    std::array<std::array<float, 3>, kMaxNozzles> m_shown{};
    NozzleViewScene m_scene;
    NozzleViewGeometry m_geo;
    DragReadBack m_dragRuns;
    std::array<QColor, kMaxNozzles> m_symbolColour;
    int m_pressed = -1;  // the symbol under a press of the left button
    bool Dragging = false;
    QPointF m_dragStart;   // twips in the area
    QPointF m_dragOffset;  // twips the selected symbols have moved
    bool m_banding = false;
    QPointF m_bandStart;
    QRectF m_band;

    // Controls.
    QGroupBox* fraProp;
    QLabel* lblACNameLbl;
    QLabel* lblACName;
    QLabel* lblSemiSpanLabel;
    QLabel* lblSemiSpan;
    QLabel* lblSemiSpanUnits;
    std::array<QLabel*, 2> lblLimit{};
    QGroupBox* fraGenRegDist;
    QLineEdit* txtNozzles;
    QLineEdit* txtExtent;
    QLineEdit* txtSpacing;
    QLabel* lblSpacingUnits;
    QPushButton* cmdGenRegDist;
    QGroupBox* fraView;
    QWidget* picTabular;
    QTableWidget* grdNozzle;
    QLineEdit* txtEdit;
    QPushButton* cmdAddTable;
    QPushButton* cmdDeleteTable;
    QPushButton* cmdSort;
    QPushButton* cmdImport;
    QLabel* lblNumNozLbl;
    QLabel* lblNumNoz;
    QWidget* picGraphical;
    QWidget* picViewPort;
    NozzleViewArea* picViewArea;
    QLabel* lblLeft;
    QLabel* lblRight;
    QLabel* lblUp;
    QLabel* lblCenter;
    QComboBox* cboView;
    QPushButton* cmdZoomIn;
    QPushButton* cmdZoomOut;
    QPushButton* cmdZoomFit;
    QPushButton* cmdAddPicture;
    QPushButton* cmdDeletePicture;
    QScrollBar* hscViewPort;
    QScrollBar* vscViewPort;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

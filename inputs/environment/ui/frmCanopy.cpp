#include "inputs/environment/ui/frmCanopy.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/scenario/EnumTexts.h"
#include "core/scenario/FileCommands.h"
#include "core/text/Format.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/ui/CenterForm.h"
#include "core/ui/TypedCells.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TypedNumbers.h"
#include "inputs/environment/draw/CanopyPreview.h"
#include "inputs/environment/ui/DialogTable.h"
#include "inputs/environment/ui/FormParts.h"

using envform::Button;
using envform::Named;
using envform::Quiet;

namespace {

// The preview paints the working copy afresh each time.
class PreviewBox : public QWidget {
public:
    PreviewBox(const CanopyData& canopy, QWidget* parent) : QWidget(parent), m_canopy(canopy) {
        setMinimumSize(160, 160);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (isEnabled()) DrawCanopyPreview(painter, size(), m_canopy);
    }

private:
    const CanopyData& m_canopy;
};

QString Trimmed(const QString& text) { return text.trimmed(); }

QLineEdit* NumberEdit(const char* name) {
    auto* box = Named(new QLineEdit, name);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(90);
    return box;
}

// A table with its editor and its three row commands under it.
QGroupBox* TableFrame(const QString& caption, const char* name, QTableWidget* grid, QLineEdit* editor,
                      const char* prefix, QList<QPushButton*>& commands) {
    auto* frame = Named(new QGroupBox(caption), name);
    auto* v = new QVBoxLayout(frame);
    editor->setParent(frame);
    v->addWidget(grid, 1);
    auto* row = new QHBoxLayout;
    const QString p = QLatin1String(prefix);
    for (const auto& [text, suffix] : {std::pair{"&Insert", "Insert"}, {"&Delete", "Delete"}, {"Clea&r", "Clear"}}) {
        auto* b = Button(QLatin1String(text), "");
        b->setObjectName(QStringLiteral("cmd") + p + QLatin1String(suffix));
        row->addWidget(b);
        commands.append(b);
    }
    row->addStretch(1);
    v->addLayout(row);
    return frame;
}

}  // namespace

frmCanopy::frmCanopy(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCanopy"));
    setWindowTitle(QStringLiteral("Canopy"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_data = UD.Canopy;

    // Canopy type.
    fraCanType = Named(new QGroupBox(QStringLiteral("Canopy Type")), "fraCanType");
    auto* typeRow = new QHBoxLayout(fraCanType);
    const char* const typeCaptions[] = {"None", "Story", "LAI", "Height"};
    for (int i = 0; i < 4; ++i) {
        optCanType[i] = new QRadioButton(QLatin1String(typeCaptions[i]));
        optCanType[i]->setObjectName(QStringLiteral("optCanType_%1").arg(i));
        typeRow->addWidget(optCanType[i]);
    }
    auto* fraName = Named(new QGroupBox(QStringLiteral("Canopy Name")), "fraName");
    txtName = Named(new QLineEdit, "txtName");
    txtName->setMaxLength(kCanopyNameWidth);
    (new QHBoxLayout(fraName))->addWidget(txtName);

    // The property frames, one per type.
    const char* const frameCaptions[] = {"Canopy Properties", "Story Canopy Properties", "LAI Canopy Properties",
                                         "Height Properties"};
    for (int i = 0; i < 4; ++i) {
        fraCanProp[i] = new QGroupBox(QLatin1String(frameCaptions[i]));
        fraCanProp[i]->setObjectName(QStringLiteral("fraCanProp_%1").arg(i));
    }
    new QVBoxLayout(fraCanProp[0]);
    fraCanProp[0]->setEnabled(false);

    // Story.
    {
        auto* g = new QGridLayout(fraCanProp[1]);
        txtStanDen = NumberEdit("txtStanDen");
        lblStanDenUnits = Named(new QLabel, "lblStanDenUnits");
        g->addWidget(NumberCaption(QStringLiteral("Stand Density:"), txtStanDen), 0, 0);
        g->addWidget(txtStanDen, 0, 1);
        g->addWidget(lblStanDenUnits, 0, 2);
        grdStory = Named(new QTableWidget, "grdStory");
        txtStoryEdit = Named(new QLineEdit, "txtStoryEdit");
        QList<QPushButton*> commands;
        g->addWidget(TableFrame(QStringLiteral("Tree Envelope"), "fraStory", grdStory, txtStoryEdit, "Story", commands),
                     1, 0, 1, 3);
        g->setColumnStretch(2, 1);
        m_story = new DialogTable(grdStory, txtStoryEdit, kMaxStories, this);
        WatchTypedCells(grdStory, QStringLiteral("Tree Envelope"));
        connect(commands[0], &QPushButton::clicked, m_story, &DialogTable::InsertRow);
        connect(commands[1], &QPushButton::clicked, m_story, &DialogTable::DeleteRow);
        connect(commands[2], &QPushButton::clicked, m_story, &DialogTable::ClearSelected);
    }

    // LAI.
    {
        auto* v = new QVBoxLayout(fraCanProp[2]);
        auto* source = new QGridLayout;
        optOptType[1] = Named(new QRadioButton(QStringLiteral("User-defined")), "optOptType_1");
        optOptType[2] = Named(new QRadioButton(QStringLiteral("Library")), "optOptType_2");
        cboCanLib = Named(new QComboBox, "cboCanLib");
        cboCanLib->setMinimumWidth(160);
        source->addWidget(optOptType[1], 0, 0);
        source->addWidget(optOptType[2], 1, 0);
        source->addWidget(cboCanLib, 1, 1, 1, 4);

        auto* qualityCaption = Named(new QLabel(QStringLiteral("Quality:")), "lblQuality");
        lblCanLibDataQuality = Named(new QLabel, "lblCanLibDataQuality");
        auto* heightCaption = Named(new QLabel(QStringLiteral("Height:")), "lblCanHgt");
        txtCanHgt = NumberEdit("txtCanHgt");
        lblCanHgtUnits = Named(new QLabel, "lblCanHgtUnits");
        auto* laiCaption = Named(new QLabel(QStringLiteral("LAI:")), "lblCanLAI");
        txtCanLAI = NumberEdit("txtCanLAI");
        WatchTypedNumber(txtCanHgt, heightCaption);
        WatchTypedNumber(txtCanLAI, laiCaption);
        auto* defaults = Named(new QLabel(QStringLiteral("Library Defaults")), "lblLibraryDefaults");
        lblCanLibHgt = Named(new QLabel, "lblCanLibHgt");
        lblCanLibLAI = Named(new QLabel, "lblCanLibLAI");
        cmdXfer = Button(QStringLiteral("<-"), "cmdXfer");
        cmdXfer->setMaximumWidth(40);
        source->addWidget(qualityCaption, 2, 1);
        source->addWidget(lblCanLibDataQuality, 2, 2, 1, 3);
        source->addWidget(defaults, 3, 4);
        source->addWidget(heightCaption, 4, 1);
        source->addWidget(txtCanHgt, 4, 2);
        source->addWidget(lblCanHgtUnits, 4, 3);
        source->addWidget(lblCanLibHgt, 4, 4);
        source->addWidget(laiCaption, 5, 1);
        source->addWidget(txtCanLAI, 5, 2);
        source->addWidget(cmdXfer, 5, 3);
        source->addWidget(lblCanLibLAI, 5, 4);
        source->setColumnStretch(4, 1);
        v->addLayout(source);
        m_libraryControls = {cboCanLib, qualityCaption, lblCanLibDataQuality, heightCaption, txtCanHgt,
                             lblCanHgtUnits, laiCaption, txtCanLAI, lblCanLibHgt, lblCanLibLAI};

        grdLAI = Named(new QTableWidget, "grdLAI");
        txtLAIEdit = Named(new QLineEdit, "txtLAIEdit");
        QList<QPushButton*> commands;
        v->addWidget(TableFrame(QStringLiteral("Leaf Area Index Envelope"), "fraLAI", grdLAI, txtLAIEdit, "LAI",
                                commands),
                     1);
        m_lai = new DialogTable(grdLAI, txtLAIEdit, kMaxLAIRows, this);
        WatchTypedCells(grdLAI, QStringLiteral("Leaf Area Index Envelope"));
        connect(commands[0], &QPushButton::clicked, m_lai, &DialogTable::InsertRow);
        connect(commands[1], &QPushButton::clicked, m_lai, &DialogTable::DeleteRow);
        connect(commands[2], &QPushButton::clicked, m_lai, &DialogTable::ClearSelected);
    }

    // Height.
    {
        auto* g = new QGridLayout(fraCanProp[3]);
        txtBasicHeight = NumberEdit("txtBasicHeight");
        lblBasicHeightUnits = Named(new QLabel, "lblBasicHeightUnits");
        g->addWidget(NumberCaption(QStringLiteral("Canopy Height:"), txtBasicHeight), 0, 0);
        g->addWidget(txtBasicHeight, 0, 1);
        g->addWidget(lblBasicHeightUnits, 0, 2);
        g->setColumnStretch(2, 1);
        g->setRowStretch(1, 1);
    }

    // Properties shared by the story and LAI canopies.
    fraProperties = Named(new QGroupBox(QStringLiteral("Properties")), "fraProperties");
    {
        auto* g = new QGridLayout(fraProperties);
        txtEleSiz = NumberEdit("txtEleSiz");
        lblEleSizUnits = Named(new QLabel, "lblEleSizUnits");
        cboEleTyp = Named(new QComboBox, "cboEleTyp");
        txtTemp = NumberEdit("txtTemp");
        lblTempUnits = Named(new QLabel, "lblTempUnits");
        txtHumidity = NumberEdit("txtHumidity");
        g->addWidget(NumberCaption(QStringLiteral("Element Size:"), txtEleSiz), 0, 0);
        g->addWidget(txtEleSiz, 0, 1);
        g->addWidget(lblEleSizUnits, 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Element Type:")), 1, 0);
        g->addWidget(cboEleTyp, 1, 1, 1, 2);
        g->addWidget(NumberCaption(QStringLiteral("Temperature:"), txtTemp), 2, 0);
        g->addWidget(txtTemp, 2, 1);
        g->addWidget(lblTempUnits, 2, 2);
        g->addWidget(NumberCaption(QStringLiteral("Relative Humidity:"), txtHumidity), 3, 0);
        g->addWidget(txtHumidity, 3, 1);
        g->addWidget(Named(new QLabel(QStringLiteral("%")), "lblHumidityUnits"), 3, 2);
        g->setColumnStretch(2, 1);
    }
    fraPreview = Named(new QGroupBox(QStringLiteral("Preview")), "fraPreview");
    picPreview = new PreviewBox(m_data, fraPreview);
    picPreview->setObjectName(QStringLiteral("picPreview"));
    (new QVBoxLayout(fraPreview))->addWidget(picPreview, 1);

    cmdOK = Button(QStringLiteral("&OK"), "cmdOK");
    cmdCancel = Button(QStringLiteral("&Cancel"), "cmdCancel");
    cmdOK->setDefault(true);

    // The property frames lie on top of each other below the type frame.
    auto* left = new QVBoxLayout;
    left->addWidget(fraCanType);
    auto* stack = new QGridLayout;
    for (QGroupBox* f : fraCanProp) stack->addWidget(f, 0, 0);
    left->addLayout(stack, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(fraName);
    right->addWidget(fraProperties);
    right->addWidget(fraPreview, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    // Loading.
    CenterForm(this);
    m_library = ReadCanopyLibrary();
    lblEleSizUnits->setText(UnitsLabel(23));
    lblTempUnits->setText(UnitsLabel(8));
    lblCanHgtUnits->setText(UnitsLabel(2));
    cboEleTyp->addItems({QStringLiteral("Flat Plate"), QStringLiteral("Cylinder"), QStringLiteral("Sphere")});
    lblBasicHeightUnits->setText(UnitsLabel(2));
    lblStanDenUnits->setText(UnitsLabel(25));

    clsEditGrid& story = m_story->Grid();
    story.AddColumn(QStringLiteral("Tree Height (") + UnitsLabel(2) + QLatin1Char(')'));
    story.AddColumn(QStringLiteral("Tree Diam. (") + UnitsLabel(2) + QLatin1Char(')'));
    story.AddColumn(QStringLiteral("Prob. of Penetration"));
    for (const CanopyLibraryEntry& e : m_library) cboCanLib->addItem(e.name);
    // Without entries there is nothing to choose from.
    optOptType[2]->setEnabled(!m_library.isEmpty());
    clsEditGrid& lai = m_lai->Grid();
    lai.AddColumn(QStringLiteral("Tree Height (") + UnitsLabel(2) + QLatin1Char(')'));
    lai.AddColumn(QStringLiteral("Cumulative LAI"));

    // The number boxes store what they read, in the record's units; a text
    // that is not a number leaves the field as it was (OK refuses it).
    const struct {
        QLineEdit* box;
        float CanopyData::*field;
        int16_t kind;
    } numbers[] = {
        {txtEleSiz, &CanopyData::ElementSize, 23},   {txtTemp, &CanopyData::Temperature, 8},
        {txtHumidity, &CanopyData::Humidity, kNoUnits}, {txtStanDen, &CanopyData::StandDensity, 25},
        {txtBasicHeight, &CanopyData::CanopyHeight, 2}, {txtCanHgt, &CanopyData::LAIHeight, 2},
        {txtCanLAI, &CanopyData::LAI, kNoUnits},
    };
    for (const auto& n : numbers)
        connect(n.box, &QLineEdit::textChanged, this, [this, n] {
            if (m_loaded && BoxTakesText(n.box)) m_data.*n.field = BoxNumber(n.box, n.kind);
        });
    connect(txtCanHgt, &QLineEdit::textChanged, this, [this] {
        if (m_loaded) m_typedHeight = true;
    });
    connect(txtCanLAI, &QLineEdit::textChanged, this, [this] {
        if (m_loaded) m_typedLAI = true;
    });
    connect(cboEleTyp, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loaded && index >= 0) m_data.ElementType = static_cast<int16_t>(index);
    });
    for (int i = 0; i < 4; ++i)
        connect(optCanType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optCanType_Click(i);
        });
    for (int i : {1, 2})
        connect(optOptType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optOptType_Click(i);
        });
    connect(cboCanLib, &QComboBox::currentIndexChanged, this, &frmCanopy::cboCanLib_Click);
    connect(cmdXfer, &QPushButton::clicked, this, &frmCanopy::cmdXfer_Click);
    connect(txtName, &QLineEdit::textChanged, this, &frmCanopy::txtName_Change);
    connect(m_story, &DialogTable::changed, this, [this] {
        StoryGridToData();
        DrawCanopyPreview();
    });
    connect(m_lai, &DialogTable::changed, this, [this] {
        LAIGridToData();
        DrawCanopyPreview();
    });
    // Enter and Esc on a table press OK and Cancel; in a cell editor they
    // end the edit.
    m_story->SetGridKeys(cmdOK, cmdCancel);
    m_lai->SetGridKeys(cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmCanopy::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(sizeHint().expandedTo(QSize(820, 520)));
    m_loaded = true;
    DataToForm();
    DrawCanopyPreview();
}

bool frmCanopy::Show(QWidget* parent) {
    frmCanopy form(parent);
    return form.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------------------
// Showing the working copy

void frmCanopy::DataToForm() {
    Quiet quiet(m_loaded);
    CanopyData& c = m_data;
    for (int i = 0; i < 4; ++i) optCanType[i]->setAutoExclusive(false);
    for (int i = 0; i < 4; ++i) optCanType[i]->setChecked(i == c.Type);
    for (int i = 0; i < 4; ++i) optCanType[i]->setAutoExclusive(true);
    ShowCanopyTypeFrame();
    ShowBasicHeight();
    ShowNumber(txtStanDen, c.StandDensity, 25);

    clsEditGrid& story = m_story->Grid();
    story.ArrayToGrid(1, c.NumStories, c.StoryHeight, 2);
    story.ArrayToGrid(2, c.NumStories, c.StoryDiam, 2);
    story.ArrayToGrid(3, c.NumStories, c.StoryProb);

    for (int i : {1, 2}) optOptType[i]->setAutoExclusive(false);
    for (int i : {1, 2}) optOptType[i]->setChecked(i == c.LAISource);
    for (int i : {1, 2}) optOptType[i]->setAutoExclusive(true);
    bool matched = false;
    if (c.LAISource == 2) {
        const int index = cboCanLib->findText(Trimmed(c.Name), Qt::MatchExactly | Qt::MatchCaseSensitive);
        cboCanLib->setCurrentIndex(index);
        matched = index >= 0;
    } else {
        cboCanLib->setCurrentIndex(m_library.isEmpty() ? -1 : 0);
    }
    const std::optional<CanopyLibraryEntry> entry = ReadCanopyLibraryEntry(cboCanLib->currentIndex());
    // The shape of a library canopy comes only from its own entry.
    if (matched && entry) TakeEntryShape(*entry);
    ShowLibraryEntry(entry);
    // A library canopy's height and LAI are the user's unless they are its
    // entry's; those of any other canopy are not this one's.
    const bool library = c.Type == 2 && c.LAISource == 2;
    m_typedHeight = library && !(matched && c.LAIHeight == entry->height);
    m_typedLAI = library && !(matched && c.LAI == entry->lai);

    clsEditGrid& lai = m_lai->Grid();
    lai.ArrayToGrid(1, c.NumLAI, c.LAIEnvHeight, 2);
    lai.ArrayToGrid(2, c.NumLAI, c.LAIEnvCum);
    UpdateLibraryControls();
}

std::optional<CanopyLibraryEntry> frmCanopy::ReadCanopyLibraryEntry(int index) const {
    if (m_library.isEmpty()) return std::nullopt;
    if (index < 0 || index >= m_library.size()) return m_library.first();
    return m_library.at(index);
}

void frmCanopy::ShowLibraryEntry(const std::optional<CanopyLibraryEntry>& entry) {
    m_shownEntry = entry;
    lblCanLibDataQuality->setText(entry ? DataQualityText(entry->dataQuality) : QString());
    lblCanLibHgt->setText(entry ? FormatValue(ToUserUnits(entry->height, 2)) : QString());
    lblCanLibLAI->setText(entry ? FormatValue(entry->lai) : QString());
}

void frmCanopy::TakeEntryShape(const CanopyLibraryEntry& entry) {
    m_data.B = entry.b;
    m_data.C = entry.c;
    m_data.DataQuality = entry.dataQuality;
}

void frmCanopy::TakeEntry(const CanopyLibraryEntry& entry, bool blankCounts) {
    if (!m_typedHeight || (blankCounts && txtCanHgt->text().isEmpty())) {
        m_data.LAIHeight = entry.height;
        m_typedHeight = false;
    }
    if (!m_typedLAI || (blankCounts && txtCanLAI->text().isEmpty())) {
        m_data.LAI = entry.lai;
        m_typedLAI = false;
    }
    TakeEntryShape(entry);
}

void frmCanopy::ShowCanopyTypeFrame() {
    const CanopyData& c = m_data;
    for (int i = 0; i < 4; ++i) fraCanProp[i]->setVisible(i == c.Type);
    if (c.Type != 0) {
        txtName->setText(Trimmed(c.Name));
        txtName->setEnabled(true);
    } else {
        txtName->clear();
        txtName->setEnabled(false);
    }
    const bool properties = c.Type == 1 || c.Type == 2;
    if (properties) {
        ShowNumber(txtEleSiz, c.ElementSize, 23);
        cboEleTyp->setCurrentIndex(c.ElementType >= 0 && c.ElementType <= 2 ? c.ElementType : -1);
        ShowNumber(txtTemp, c.Temperature, 8);
        ShowNumber(txtHumidity, c.Humidity);
    } else {
        txtEleSiz->clear();
        txtTemp->clear();
        txtHumidity->clear();
        cboEleTyp->setCurrentIndex(0);
    }
    fraProperties->setEnabled(properties);
    fraPreview->setEnabled(properties);
}

void frmCanopy::ShowBasicHeight() { ShowNumber(txtBasicHeight, m_data.CanopyHeight, 2); }

void frmCanopy::UpdateLibraryControls() {
    const bool library = m_data.LAISource == 2;
    for (QWidget* w : m_libraryControls) w->setEnabled(library);
    if (library) {
        ShowNumber(txtCanHgt, m_data.LAIHeight, 2);
        ShowNumber(txtCanLAI, m_data.LAI);
    } else {
        txtCanHgt->clear();
        txtCanLAI->clear();
    }
}

void frmCanopy::DrawCanopyPreview() { picPreview->update(); }

// ---------------------------------------------------------------------------
// Reading the tables

namespace {

// The largest of the first n values, starting from 0.
float Largest(const float* values, int n) {
    float largest = 0;
    for (int i = 0; i < n; ++i) largest = std::max(largest, values[i]);
    return largest;
}

}  // namespace

// A table holding a text that is not a number leaves the canopy as it was,
// as a box does: OK refuses the text while its table shows, and a hidden
// table keeps the last numbers it gave.
void frmCanopy::StoryGridToData() {
    if (!TypedCellsTaken(grdStory)) return;
    CanopyData& c = m_data;
    const clsEditGrid& story = m_story->Grid();
    story.GridToArray(1, c.NumStories, c.StoryHeight, 2);
    story.GridToArray(2, c.NumStories, c.StoryDiam, 2);
    story.GridToArray(3, c.NumStories, c.StoryProb);
    c.CanopyHeight = Largest(c.StoryHeight.data(), c.NumStories);
}

void frmCanopy::LAIGridToData() {
    if (!TypedCellsTaken(grdLAI)) return;
    CanopyData& c = m_data;
    const clsEditGrid& lai = m_lai->Grid();
    lai.GridToArray(1, c.NumLAI, c.LAIEnvHeight, 2);
    lai.GridToArray(2, c.NumLAI, c.LAIEnvCum);
    c.CanopyHeight = Largest(c.LAIEnvHeight.data(), c.NumLAI);
}

// ---------------------------------------------------------------------------
// Events

void frmCanopy::optCanType_Click(int index) {
    if (!m_loaded) return;
    Quiet quiet(m_loaded);
    m_data.Type = static_cast<int16_t>(index);
    ShowCanopyTypeFrame();
    DrawCanopyPreview();
    switch (index) {
    case 0: m_data.CanopyHeight = 0; break;
    case 1: StoryGridToData(); break;
    case 2: LAIGridToData(); break;
    case 3: ShowBasicHeight(); break;
    default: break;
    }
}

void frmCanopy::optOptType_Click(int index) {
    if (!m_loaded) return;
    Quiet quiet(m_loaded);
    m_data.LAISource = static_cast<int16_t>(index);
    if (index == 2) {
        SetFixed(m_data.Name, cboCanLib->currentText(), kCanopyNameWidth);
        txtName->setText(Trimmed(m_data.Name));
        // Naming the canopy after the selected entry chooses that entry.
        // The boxes are blank only because the source was the user's.
        if (cboCanLib->currentIndex() >= 0) TakeEntry(m_library.at(cboCanLib->currentIndex()), false);
    }
    UpdateLibraryControls();
    DrawCanopyPreview();
}

void frmCanopy::cboCanLib_Click() {
    if (!m_loaded) return;
    Quiet quiet(m_loaded);
    const std::optional<CanopyLibraryEntry> entry = ReadCanopyLibraryEntry(cboCanLib->currentIndex());
    if (!entry) return;
    if (optCanType[2]->isChecked() && optOptType[2]->isChecked()) {
        SetFixed(m_data.Name, entry->name, kCanopyNameWidth);
        txtName->setText(entry->name);
    }
    ShowLibraryEntry(entry);
    TakeEntry(*entry, true);
    UpdateLibraryControls();
    DrawCanopyPreview();
}

void frmCanopy::cmdXfer_Click() {
    // Nothing to take over without an entry.
    if (!m_shownEntry) return;
    // The boxes take the entry's numbers, not their rounded captions; their
    // change handlers store them. They are the library's values still.
    ShowNumber(txtCanHgt, m_shownEntry->height, 2);
    ShowNumber(txtCanLAI, m_shownEntry->lai);
    m_typedHeight = m_typedLAI = false;
}

void frmCanopy::txtName_Change() {
    if (!m_loaded) return;
    SetFixed(m_data.Name, txtName->text(), kCanopyNameWidth);
    if (!optOptType[1]->isChecked()) optOptType[1]->setChecked(true);
}

void frmCanopy::cmdOK_Click() {
    m_story->CommitEdit();
    m_lai->CommitEdit();
    if (!TypedInputsOk(this)) return;
    CanopyData& c = m_data;
    switch (c.Type) {
    case 0: c.CanopyHeight = 0; break;
    case 1: c.CanopyHeight = Largest(c.StoryHeight.data(), std::clamp<int>(c.NumStories, 0, kMaxStories)); break;
    case 2:
        if (Prefs.SuppressModelFeatureWarnings != -1)
            MsgBox(QStringLiteral("The engineering approach implemented in this feature is based on previous "
                                  "published work but has not been validated in this context."),
                   MsgButtons::OK, MsgIcon::Information);
        if (c.LAISource == 1)
            c.CanopyHeight = Largest(c.LAIEnvHeight.data(), std::clamp<int>(c.NumLAI, 0, kMaxLAIRows));
        else if (c.LAISource == 2)
            c.CanopyHeight = c.LAIHeight;
        break;
    default: break;
    }
    // A canopy without a positive height is no canopy.
    if (!(c.CanopyHeight > 0) && c.Type != 0) {
        c.Type = 0;
        c.CanopyHeight = 0;
    }
    QString name = c.Name;
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    c.NameLength = static_cast<int16_t>(std::min<qsizetype>(name.size(), kCanopyNameWidth));
    UD.Canopy = c;
    // A canopy sets its own roughness: the surface under it goes back to
    // that of a new scenario.
    if (c.Type != 0) UD.Meteorology.SurfaceRoughness = kDefaultSurfaceRoughness;
    SetDataChanged(true);
    RD.Valid = 0;
    accept();
}

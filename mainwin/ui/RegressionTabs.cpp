#include "mainwin/ui/RegressionTabs.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/platform/AppState.h"
#include "core/text/Format.h"
#include "core/platform/Prompt.h"
#include "core/platform/Twips.h"
#include "core/ui/NamedControls.h"
#include "core/ui/TypedNumbers.h"
#include "mainwin/EmpiricalRun.h"
#include "mainwin/ui/frmSaveEquation.h"

namespace {

const QString kMetadataCaption = QStringLiteral("Equation Metadata:");
const QString kNoDescription = QStringLiteral("Equation Description");

QComboBox* Combo(const char* name) {
    auto* box = Named(new QComboBox, name);
    box->setEditable(true);
    // Typed text never joins the list: only the database fills it.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(TwipsToPixels(1800));
    return box;
}

QLineEdit* Field(const char* name, bool enabled = true) {
    auto* box = Named(new QLineEdit, name);
    box->setEnabled(enabled);
    return box;
}

QLineEdit* Hidden(QWidget* parent, const char* name) {
    auto* box = Named(new QLineEdit(parent), name);
    box->hide();
    return box;
}

void Empty(QComboBox* box) {
    box->clear();
    box->clearEditText();
}

// Fills the page with tab: the page's own layout holds it alone.
void FillPage(QWidget* page, QWidget* tab) {
    if (!page) return;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tab);
}

// A number as the program writes it into a box: up to 15 significant digits.
QString NumberText(double v) { return QString::number(v, 'g', 15); }

}  // namespace

// ---------------------------------------------------------------------------
// Established dataset tab

EstablishedDatasetTab::EstablishedDatasetTab(QWidget* page) : QWidget(page) {
    setObjectName(QStringLiteral("EstablishedDatasetTab"));
    auto* outer = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral(
        "Use this form to select an established drift equation developed for specific nozzle and spray conditions."));
    intro->setWordWrap(true);
    outer->addWidget(intro);
    lblNoDataset = Named(new QLabel, "lblNoDataset");
    lblNoDataset->setWordWrap(true);
    lblNoDataset->setTextFormat(Qt::PlainText);
    lblNoDataset->setStyleSheet(QStringLiteral("color: #a00000"));
    lblNoDataset->hide();
    outer->addWidget(lblNoDataset);

    auto* top = new QHBoxLayout;
    auto* fraSet = Named(new QGroupBox(QStringLiteral("Select Equation Set")), "fraEquationSet");
    auto* setLayout = new QVBoxLayout(fraSet);
    optPell = Named(new QRadioButton(QStringLiteral("AAFC")), "optPell");
    optSdtf = Named(new QRadioButton(QStringLiteral("SDTF")), "optSdtf");
    setLayout->addWidget(optPell);
    setLayout->addWidget(optSdtf);
    setLayout->addStretch(1);
    top->addWidget(fraSet);

    auto* cascade = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString& caption, QWidget* w) {
        auto* label = new QLabel(caption);
        label->setBuddy(w);
        cascade->addWidget(label, row, 0);
        cascade->addWidget(w, row, 1);
        ++row;
    };
    cmbSdtfYear = Combo("cmbSdtfYear");
    cmbNozzle = Combo("cmbNozzle");
    cmbBoom = Combo("cmbBoom");
    cmbSprayer = Combo("cmbSprayer");
    cmbWind = Combo("cmbWind");
    addRow(QStringLiteral("Year:"), cmbSdtfYear);
    addRow(QStringLiteral("Nozzle"), cmbNozzle);
    addRow(QStringLiteral("Boom Height (in)"), cmbBoom);
    addRow(QStringLiteral("Sprayer Speed (mph)"), cmbSprayer);
    addRow(QStringLiteral("Wind Speed (mph)"), cmbWind);
    txtDiameter = Field("txtDiameter", false);
    txtSprayQuality = Field("txtSprayQuality", false);
    addRow(QStringLiteral("DV50 (micrometers)"), txtDiameter);
    addRow(QStringLiteral("ASABE S-572.1 Spray Quality"), txtSprayQuality);
    top->addLayout(cascade, 1);

    fraSprayArea = Named(new QGroupBox(QStringLiteral("Spray Area")), "fraSprayArea");
    fraSprayArea->setEnabled(false);
    auto* area = new QGridLayout(fraSprayArea);
    txtNumSwaths = Field("txtNumSwaths");
    txtSwathWidthReg = Field("txtSwathWidthReg");
    txtEffSwathWidth = Field("txtEffSwathWidth");
    area->addWidget(new QLabel(QStringLiteral("Number of Swaths")), 0, 0);
    area->addWidget(txtNumSwaths, 0, 1);
    area->addWidget(new QLabel(QStringLiteral("Swath Width (ft)")), 1, 0);
    area->addWidget(txtSwathWidthReg, 1, 1);
    area->addWidget(new QLabel(QStringLiteral("Total Sprayed Width (ft)")), 2, 0);
    area->addWidget(txtEffSwathWidth, 2, 1);
    area->setRowStretch(3, 1);
    top->addWidget(fraSprayArea);
    outer->addLayout(top);

    auto* equation = new QGridLayout;
    txtSelectedEquation = Field("txtSelectedEquation", false);
    equation->addWidget(new QLabel(QStringLiteral("Selected Equation")), 0, 0);
    equation->addWidget(txtSelectedEquation, 0, 1);
    lblMetadataSelEq = Named(new QLabel(kMetadataCaption), "lblMetadataSelEq");
    lblMetadataSelEq->setWordWrap(true);
    lblMetadataSelEq->setTextFormat(Qt::PlainText);
    lblMetadataSelEq->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMetadataSelEq->setMinimumHeight(TwipsToPixels(600));
    equation->addWidget(lblMetadataSelEq, 1, 0, 1, 2);
    outer->addLayout(equation);

    auto* rate = new QHBoxLayout;
    txtAppRate = Field("txtAppRate");
    txtAppRate->setMaximumWidth(TwipsToPixels(1500));
    auto* rateLabel = new QLabel(QStringLiteral("Enter Active Ingredient Application Rate"));
    rateLabel->setBuddy(txtAppRate);
    WatchTypedNumber(txtAppRate, rateLabel);
    rate->addWidget(rateLabel);
    rate->addWidget(txtAppRate);
    rate->addWidget(new QLabel(QStringLiteral("lb/acre")));
    rate->addStretch(1);
    cmdRunfromTab = NewButton(QStringLiteral("Run"), "cmdRunfromTab");
    cmdRunfromTab->setMinimumWidth(TwipsToPixels(1200));
    rate->addWidget(cmdRunfromTab);
    outer->addLayout(rate);
    outer->addStretch(1);

    coeffA = Hidden(this, "coeffA");
    coeffB = Hidden(this, "coeffB");

    connect(cmbSdtfYear, &QComboBox::activated, this, &EstablishedDatasetTab::cmbSdtfYear_Click);
    connect(cmbNozzle, &QComboBox::activated, this, &EstablishedDatasetTab::cmbNozzle_Click);
    connect(cmbBoom, &QComboBox::activated, this, &EstablishedDatasetTab::cmbBoom_Click);
    connect(cmbSprayer, &QComboBox::activated, this, &EstablishedDatasetTab::cmbSprayer_Click);
    connect(cmbWind, &QComboBox::activated, this, &EstablishedDatasetTab::cmbWind_Click);

    cmdRunfromTab->setEnabled(false);
    FillPage(page, this);
    ShowInstalledDatasets();
}

void EstablishedDatasetTab::ShowInstalledDatasets() {
    const bool pell = !GetDistinctValues(Dataset::Pell, DatasetField::Year).isEmpty();
    const bool sdtf = !GetDistinctValues(Dataset::Sdtf, DatasetField::Year).isEmpty();
    QString note;
    if (!pell && !sdtf)
        note = QStringLiteral(
            "No established deposition dataset is installed in the regression library: the AAFC and SDTF "
            "equation sets hold no equations, so none can be chosen here. Equations fitted to your own data "
            "can be run from the Custom Deposition Dataset tab.");
    else if (!pell || !sdtf)
        note = QStringLiteral("The %1 equation set is not installed in the regression library: it holds no equations.")
                   .arg(pell ? QStringLiteral("SDTF") : QStringLiteral("AAFC"));
    lblNoDataset->setText(note);
    lblNoDataset->setVisible(!note.isEmpty());
}

std::optional<Dataset> EstablishedDatasetTab::SelectedDataset() const {
    if (optSdtf->isChecked()) return Dataset::Sdtf;
    if (optPell->isChecked()) return Dataset::Pell;
    return std::nullopt;
}

std::optional<Dataset> EstablishedDatasetTab::DatasetOrComplain() const {
    const std::optional<Dataset> d = SelectedDataset();
    if (!d) MsgBox(QStringLiteral("First choose AAFC or SDTF"));
    return d;
}

// The conditions of the first depth cascade boxes: year, nozzle, boom
// height, sprayer speed, wind speed.
QList<DatasetCondition> EstablishedDatasetTab::Conditions(int depth) const {
    QList<DatasetCondition> c;
    if (depth >= 1) c.append({DatasetField::Year, cmbSdtfYear->currentText()});
    if (depth >= 2) c.append({DatasetField::Nozzle, cmbNozzle->currentText()});
    if (depth >= 3) c.append({DatasetField::BoomHeight, cmbBoom->currentText()});
    if (depth >= 4) c.append({DatasetField::SprayerSpeed, cmbSprayer->currentText()});
    if (depth >= 5) {
        // The list shows each speed rounded; the value behind it is matched.
        const int i = cmbWind->findText(cmbWind->currentText());
        c.append({DatasetField::WindSpeed, i >= 0 ? cmbWind->itemData(i).toString() : cmbWind->currentText()});
    }
    return c;
}

void EstablishedDatasetTab::ClearCoefficients() {
    coeffA->clear();
    coeffB->clear();
}

void EstablishedDatasetTab::ClearEquation() {
    txtSelectedEquation->clear();
    lblMetadataSelEq->setText(kMetadataCaption);
}

void EstablishedDatasetTab::DatasetChosen(Dataset d) {
    cmbSdtfYear->setEnabled(true);
    for (QComboBox* box : {cmbSdtfYear, cmbNozzle, cmbBoom, cmbSprayer, cmbWind}) Empty(box);
    for (QLineEdit* box : {txtDiameter, txtSprayQuality, txtSwathWidthReg, txtNumSwaths, txtEffSwathWidth})
        box->clear();
    ClearEquation();
    ClearCoefficients();
    cmdRunfromTab->setEnabled(false);
    if (d == Dataset::Pell) {
        cmbBoom->setEnabled(false);
        cmbSprayer->setEnabled(false);
        cmbWind->setEnabled(true);
    }
    cmbSdtfYear->addItems(GetDistinctValues(d, DatasetField::Year));
    cmbSdtfYear->setCurrentIndex(-1);
}

void EstablishedDatasetTab::cmbSdtfYear_Click() {
    for (QComboBox* box : {cmbNozzle, cmbBoom, cmbSprayer, cmbWind}) Empty(box);
    txtDiameter->clear();
    txtSprayQuality->clear();
    ClearCoefficients();
    const std::optional<Dataset> d = DatasetOrComplain();
    if (!d) return;
    const QList<DatasetCondition> year = Conditions(1);
    cmbNozzle->addItems(GetDistinctValues(*d, DatasetField::Nozzle, year));
    cmbNozzle->setCurrentIndex(-1);
    const QStringList widths = GetDistinctValues(*d, DatasetField::SwathWidth, year);
    const QStringList swaths = GetDistinctValues(*d, DatasetField::NumSwaths, year);
    txtSwathWidthReg->setText(widths.isEmpty() ? QString() : widths.last());
    txtNumSwaths->setText(swaths.isEmpty() ? QString() : swaths.last());
    txtEffSwathWidth->setText(widths.isEmpty() || swaths.isEmpty()
                                  ? QString()
                                  : NumberText(LeadingNumber(swaths.last()) * LeadingNumber(widths.last())));
    for (QComboBox* box : {cmbBoom, cmbSprayer, cmbWind}) Empty(box);
    ClearEquation();
}

void EstablishedDatasetTab::cmbNozzle_Click() {
    if (cmbSdtfYear->currentText().isEmpty()) {
        MsgBox(QStringLiteral("You must choose a year before continuing"));
        return;
    }
    Empty(cmbBoom);
    Empty(cmbSprayer);
    ClearCoefficients();
    ClearEquation();
    cmbBoom->setEnabled(true);
    Empty(cmbWind);
    const std::optional<Dataset> d = DatasetOrComplain();
    if (!d) return;
    const QList<DatasetCondition> c = Conditions(2);
    const QStringList booms = GetDistinctValues(*d, DatasetField::BoomHeight, c);
    const QStringList diameters = GetDistinctValues(*d, DatasetField::Diameter, c);
    const QStringList qualities = GetDistinctValues(*d, DatasetField::SprayQuality, c);
    txtDiameter->setText(diameters.isEmpty() ? QString() : diameters.first());
    txtSprayQuality->setText(qualities.isEmpty() ? QString() : qualities.first());
    if (booms.size() == 1) {
        cmbBoom->setEditText(booms.first());
        cmbBoom_Click();
    } else {
        cmbBoom->addItems(booms);
        cmbBoom->setCurrentIndex(-1);
    }
}

void EstablishedDatasetTab::FillWindList(Dataset d, const QList<DatasetCondition>& conditions) {
    const QStringList winds = GetDistinctValues(d, DatasetField::WindSpeed, conditions);
    for (const QString& w : winds) {
        double v = 0;
        cmbWind->addItem(w != kNullText && StrictNumber(w, v) ? Format(v, QStringLiteral("#.00")) : w, w);
    }
    if (winds.size() == 1) {
        cmbWind->setCurrentIndex(0);
        cmbWind_Click();
    } else {
        cmbWind->setCurrentIndex(-1);
    }
}

void EstablishedDatasetTab::cmbBoom_Click() {
    Empty(cmbSprayer);
    ClearCoefficients();
    cmbSprayer->setEnabled(true);
    cmbWind->setEnabled(false);
    Empty(cmbWind);
    const std::optional<Dataset> d = DatasetOrComplain();
    if (!d) return;
    const QString year = cmbSdtfYear->currentText();
    if (*d == Dataset::Sdtf && year == QLatin1String("1992")) {
        const QStringList speeds = GetDistinctValues(*d, DatasetField::SprayerSpeed, Conditions(3));
        if (speeds.size() == 1) {
            cmbSprayer->setEditText(speeds.first());
            cmbSprayer_Click();
            cmbSprayer->setEnabled(false);
        } else {
            cmbSprayer->addItems(speeds);
            cmbSprayer->setCurrentIndex(-1);
        }
    } else if (*d == Dataset::Pell || year == QLatin1String("1993")) {
        // These years have no sprayer speed.
        cmbSprayer->setEditText(kNullText);
        cmbSprayer->setEnabled(false);
        cmbWind->setEnabled(true);
        FillWindList(*d, Conditions(3));
    }
}

void EstablishedDatasetTab::cmbSprayer_Click() {
    Empty(cmbWind);
    cmbWind->setEnabled(true);
    ClearCoefficients();
    if (!optSdtf->isChecked()) return;
    FillWindList(Dataset::Sdtf, Conditions(4));
}

void EstablishedDatasetTab::cmbWind_Click() {
    const std::optional<Dataset> d = DatasetOrComplain();
    if (!d) return;
    const std::optional<DatasetEquation> e = FindDatasetEquation(*d, Conditions(5));
    if (!e) {
        // Nothing fits the choice: there is no equation to run.
        ClearCoefficients();
        ClearEquation();
        cmdRunfromTab->setEnabled(false);
        return;
    }
    const QString pattern = QStringLiteral("##.##");
    txtSelectedEquation->setText(QStringLiteral("log10(fractional deposition) = ") + Format(e->slope, pattern) +
                                 QStringLiteral(" * log10(distance) + ") + Format(e->intercept, pattern));
    coeffA->setText(QString::number(e->slope, 'g', QLocale::FloatingPointShortest));
    coeffB->setText(QString::number(e->intercept, 'g', QLocale::FloatingPointShortest));
    lblMetadataSelEq->setText(e->metadata);
    cmdRunfromTab->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Custom dataset tab

CustomDatasetTab::CustomDatasetTab(QWidget* page) : QWidget(page) {
    setObjectName(QStringLiteral("CustomDatasetTab"));
    auto* outer = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral(
        "The custom deposition dataset option requires that you have independently fit an equation to your own "
        "experimental data where the units of distances are in meters. Use this form to input your custom drift "
        "equation or select a previously defined equation."));
    intro->setWordWrap(true);
    outer->addWidget(intro);

    auto* fraNew = Named(new QGroupBox(QStringLiteral("Enter a New Empirical Equation")), "fraNewEquation");
    auto* fresh = new QGridLayout(fraNew);
    fresh->addWidget(new QLabel(QStringLiteral("1. Select Equation Form Used to Fit Your Data")), 0, 0);
    cboEquations = Combo("cboEquations");
    fresh->addWidget(cboEquations, 1, 0);
    fresh->addWidget(new QLabel(QStringLiteral("2. Review Equation Form and Description")), 0, 1);
    txtEqDescrip = Named(new QPlainTextEdit(kNoDescription), "txtEqDescrip");
    txtEqDescrip->setEnabled(false);
    // Disabled, yet read as a read-only text is: the grey ground of a box
    // that takes no input, with the text in the ordinary colour.
    QPalette readable = txtEqDescrip->palette();
    readable.setColor(QPalette::Disabled, QPalette::Text, readable.color(QPalette::Active, QPalette::WindowText));
    readable.setColor(QPalette::Disabled, QPalette::Base, readable.color(QPalette::Active, QPalette::Window));
    txtEqDescrip->setPalette(readable);
    txtEqDescrip->setMaximumHeight(TwipsToPixels(1100));
    fresh->addWidget(txtEqDescrip, 1, 1, 2, 1);

    fresh->addWidget(new QLabel(QStringLiteral("3. Enter Fitted Parameter Values")), 3, 0, 1, 2);
    auto* params = new QGridLayout;
    auto addParam = [&](int column, QLabel* head, const char* name) {
        auto* box = Field(name);
        box->setMaximumWidth(TwipsToPixels(1300));
        head->setBuddy(box);
        WatchTypedNumber(box, QStringLiteral("Parameter ") + head->text());
        // Kept as typed and read in double precision.
        SetNumberType(box, NumberType::Double);
        head->setAlignment(Qt::AlignHCenter);
        params->addWidget(head, 0, column);
        params->addWidget(box, 1, column);
        return box;
    };
    paramA = addParam(0, new QLabel(QStringLiteral("a")), "paramA");
    paramB = addParam(1, new QLabel(QStringLiteral("b")), "paramB");
    lblC = Named(new QLabel(QStringLiteral("c")), "lblC");
    paramC = addParam(2, lblC, "paramC");
    lblA2 = Named(new QLabel(QStringLiteral("A")), "lblA2");
    paramA2 = addParam(3, lblA2, "paramA2");
    lblB2 = Named(new QLabel(QStringLiteral("B")), "lblB2");
    paramB2 = addParam(4, lblB2, "paramB2");
    params->setColumnStretch(5, 1);
    cmdSaveEq = NewButton(QStringLiteral("Save"), "cmdSaveEq");
    cmdSaveEq->setMinimumWidth(TwipsToPixels(1200));
    params->addWidget(cmdSaveEq, 1, 6);
    fresh->addLayout(params, 4, 0, 1, 2);
    auto* note = new QLabel(QStringLiteral("**Parameters must be calculated with units of distance in METERS**"));
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    fresh->addWidget(note, 5, 0, 1, 2);
    fresh->setColumnStretch(1, 1);
    outer->addWidget(fraNew);
    txtEquation = Hidden(this, "txtEquation");
    txtEquation->setText(kNoDescription);

    optCustom = Named(new QRadioButton(QStringLiteral("Select a Saved Custom Empirical Equation")), "optCustom");
    outer->addWidget(optCustom);
    auto* fraSaved = Named(new QGroupBox(QStringLiteral("Current Saved Empirical Equations")), "fraSavedEquations");
    auto* saved = new QVBoxLayout(fraSaved);
    lstSaved = Named(new QTreeWidget, "lstSaved");
    lstSaved->setColumnCount(3);
    lstSaved->setHeaderLabels({QStringLiteral("Equation ID"), QStringLiteral("Equation Name"), QStringLiteral("Equation")});
    lstSaved->setRootIsDecorated(false);
    lstSaved->setUniformRowHeights(true);
    lstSaved->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSaved->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstSaved->header()->setStretchLastSection(true);
    // The key is the item's text but not shown.
    lstSaved->setColumnHidden(0, true);
    lstSaved->setColumnWidth(1, TwipsToPixels(3000));
    lstSaved->setColumnWidth(2, TwipsToPixels(5000));
    lstSaved->setMinimumHeight(TwipsToPixels(1500));
    saved->addWidget(lstSaved);
    lblMetadata = Named(new QLabel(kMetadataCaption), "lblMetadata");
    lblMetadata->setWordWrap(true);
    lblMetadata->setTextFormat(Qt::PlainText);
    saved->addWidget(lblMetadata);
    outer->addWidget(fraSaved, 1);

    auto* bottom = new QHBoxLayout;
    auto* fraRate = Named(new QGroupBox(QStringLiteral("Active Ingredient Application Rate")), "fraAppRate2");
    auto* rate = new QHBoxLayout(fraRate);
    txtAppRate2 = Field("txtAppRate2");
    txtAppRate2->setMaximumWidth(TwipsToPixels(1500));
    WatchTypedNumber(txtAppRate2, fraRate->title());
    rate->addWidget(txtAppRate2);
    rate->addWidget(new QLabel(QStringLiteral("lb/acre")));
    bottom->addWidget(fraRate);
    bottom->addStretch(1);
    cmdRunfromTab2 = NewButton(QStringLiteral("Run"), "cmdRunfromTab2");
    cmdRunfromTab2->setMinimumWidth(TwipsToPixels(1200));
    bottom->addWidget(cmdRunfromTab2, 0, Qt::AlignBottom);
    outer->addLayout(bottom);

    connect(cboEquations, &QComboBox::activated, this, &CustomDatasetTab::cboEquations_Click);
    connect(cmdSaveEq, &QPushButton::clicked, this, &CustomDatasetTab::cmdSaveEq_Click);
    // Keyboard moves pick as well as clicks: the run takes the selected item.
    connect(lstSaved, &QTreeWidget::itemSelectionChanged, this, &CustomDatasetTab::lstSaved_Click);

    LoadEquationForms();
    LoadSavedEquations();
    lstSaved->setEnabled(false);
    cmdRunfromTab2->setEnabled(false);
    FillPage(page, this);
}

void CustomDatasetTab::LoadEquationForms() {
    cboEquations->clear();
    for (const EquationForm& f : GetEquationForms()) cboEquations->addItem(f.name);
    cboEquations->setCurrentIndex(-1);
}

void CustomDatasetTab::LoadSavedEquations() {
    lstSaved->clear();
    for (const SavedEquation& e : GetSavedEquations()) {
        auto* item = new QTreeWidgetItem({QString::number(e.savedEqId), e.eqUserName, e.eqPreview});
        // A text longer than its column shows whole when pointed at.
        item->setToolTip(1, e.eqUserName);
        item->setToolTip(2, e.eqPreview);
        lstSaved->addTopLevelItem(item);
    }
    // The names take the room they need (the shipped ones whole), within
    // twice the list's usual width for them; a longer one has its tooltip.
    lstSaved->resizeColumnToContents(1);
    lstSaved->setColumnWidth(
        1, std::clamp(lstSaved->columnWidth(1) + TwipsToPixels(120), TwipsToPixels(3000), TwipsToPixels(6000)));
    lblMetadata->setText(kMetadataCaption);
    cmdRunfromTab2->setEnabled(false);
}

void CustomDatasetTab::cboEquations_Click() {
    const std::optional<EquationForm> f = FindEquationForm(cboEquations->currentText());
    if (!f) return;
    txtEqDescrip->setPlainText(QStringLiteral("[") + f->templ + QStringLiteral("]: ") + f->description);
    QFont font = txtEqDescrip->font();
    font.setBold(true);
    txtEqDescrip->setFont(font);
    txtEquation->setText(f->templ);
    paramC->setVisible(f->usesC);
    lblC->setVisible(f->usesC);
    paramA2->setVisible(f->usesA);
    lblA2->setVisible(f->usesA);
    paramB2->setVisible(f->usesB);
    lblB2->setVisible(f->usesB);
}

void CustomDatasetTab::cmdSaveEq_Click() {
    NewEquation eq;
    eq.preview = EquationPreview(txtEquation->text(), paramA->text(), paramB->text(), paramC->text(),
                                 paramA2->text(), paramB2->text());
    const std::optional<EquationForm> form = FindEquationForm(cboEquations->currentText());
    eq.eqId = form ? form->eqId : QStringLiteral("0");
    eq.params = {paramA->text(), paramB->text(), paramC->text(), paramA2->text(), paramB2->text()};
    // Refuse before the user names it: the dialog cannot mend either fault.
    const QString problem = NewEquationProblem(eq);
    if (!problem.isEmpty()) {
        MsgBox(problem, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    frmSaveEquation dialog(window());
    dialog.lblEquationPreview->setText(eq.preview);
    dialog.param_a->setText(eq.params[0]);
    dialog.param_b->setText(eq.params[1]);
    dialog.param_c->setText(eq.params[2]);
    dialog.param_a2->setText(eq.params[3]);
    dialog.param_b2->setText(eq.params[4]);
    dialog.eqID->setText(eq.eqId);
    dialog.exec();
    const bool enabled = lstSaved->isEnabled();
    LoadSavedEquations();
    lstSaved->setEnabled(enabled);
}

std::optional<int> CustomDatasetTab::SelectedSavedEquation() const {
    const QList<QTreeWidgetItem*> items = lstSaved->selectedItems();
    if (items.isEmpty()) return std::nullopt;
    bool ok = false;
    const int key = items.first()->text(0).toInt(&ok);
    return ok ? std::optional<int>(key) : std::nullopt;
}

void CustomDatasetTab::lstSaved_Click() {
    const std::optional<int> key = SelectedSavedEquation();
    const std::optional<SavedEquation> e = key ? FindSavedEquation(*key) : std::nullopt;
    if (!e) {
        lblMetadata->setText(kMetadataCaption);
        cmdRunfromTab2->setEnabled(false);
        return;
    }
    lblMetadata->setText(QStringLiteral("Equation Metadata: ") + e->metadata);
    cmdRunfromTab2->setEnabled(true);
}

// The chosen line as its dataset's cascade names it: "SDTF 1992 nozzle,
// boom 20 in, sprayer 5 mph, wind 10.00 mph"; a step not taken is left out.
QString EstablishedDatasetTab::EquationName() const {
    QString name = optSdtf->isChecked() ? QStringLiteral("SDTF") : QStringLiteral("AAFC");
    const auto add = [&name](const QString& before, const QComboBox* list, const QString& after) {
        const QString text = list->currentText().trimmed();
        if (!text.isEmpty() && text != QStringLiteral("NA")) name += before + text + after;
    };
    add(QStringLiteral(" "), cmbSdtfYear, QString());
    add(QStringLiteral(" "), cmbNozzle, QString());
    add(QStringLiteral(", boom "), cmbBoom, QStringLiteral(" in"));
    add(QStringLiteral(", sprayer "), cmbSprayer, QStringLiteral(" mph"));
    add(QStringLiteral(", wind "), cmbWind, QStringLiteral(" mph"));
    return name;
}

// ---------------------------------------------------------------------------
// Both tabs

RegressionTabs::RegressionTabs(QWidget* establishedPage, QWidget* customPage, QObject* parent)
    : QObject(parent),
      m_established(new EstablishedDatasetTab(establishedPage)),
      m_custom(new CustomDatasetTab(customPage)),
      m_options(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("RegressionTabs"));
    m_options->addButton(m_established->optPell);
    m_options->addButton(m_established->optSdtf);
    m_options->addButton(m_custom->optCustom);

    auto chooseDataset = [this](Dataset d) {
        m_custom->lstSaved->setEnabled(false);
        m_custom->cmdRunfromTab2->setEnabled(false);
        m_established->DatasetChosen(d);
    };
    connect(m_established->optSdtf, &QRadioButton::clicked, this, [=] { chooseDataset(Dataset::Sdtf); });
    connect(m_established->optPell, &QRadioButton::clicked, this, [=] { chooseDataset(Dataset::Pell); });
    connect(m_custom->optCustom, &QRadioButton::toggled, m_custom->lstSaved, &QWidget::setEnabled);
    connect(m_established->cmdRunfromTab, &QPushButton::clicked, this, [this] { RunEmpirical(true); });
    connect(m_custom->cmdRunfromTab2, &QPushButton::clicked, this, [this] {
        SetToolboxItemEnabled("mnuTBStream", false);
        RunEmpirical();
    });
}

void RegressionTabs::SetToolboxItemEnabled(const char* name, bool enabled) {
    QWidget* top = m_established->window();
    if (QAction* item = top ? top->findChild<QAction*>(QLatin1String(name)) : nullptr) item->setEnabled(enabled);
}

bool RegressionTabs::RunEmpirical(bool fromEstablishedButton) {
    // One calculation at a time, whichever command starts it.
    if (AppState.Calculating != 0) return false;
    EmpiricalRequest r;
    if (m_established->optPell->isChecked())
        r.option = EmpiricalOption::Pell;
    else if (m_established->optSdtf->isChecked())
        r.option = EmpiricalOption::Sdtf;
    else if (m_custom->optCustom->isChecked())
        r.option = EmpiricalOption::Custom;
    QLineEdit* rateBox = r.option == EmpiricalOption::Custom ? m_custom->txtAppRate2 : m_established->txtAppRate;
    if (r.option != EmpiricalOption::None && !TypedNumbersOk(rateBox)) return false;
    r.rateText = rateBox->text();
    r.coeffA = m_established->coeffA->text();
    r.coeffB = m_established->coeffB->text();
    if (fromEstablishedButton) r.sprayedWidthText = m_established->txtEffSwathWidth->text();
    r.savedEqId = m_custom->SelectedSavedEquation();
    r.equationName = m_established->EquationName();
    if (RunEmpiricalEquation(r) != EmpiricalOutcome::Done) return false;
    // The results hold no drop classes, trajectories or spray block.
    for (const char* name :
         {"mnuTBGaussian", "mnuTBMultiApp", "mnuTBSBStats", "mnuTBSprayBlockDetails", "mnuTBTrajDetails"})
        SetToolboxItemEnabled(name, false);
    Q_EMIT runCompleted();
    return true;
}

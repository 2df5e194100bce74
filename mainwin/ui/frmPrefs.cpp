#include "mainwin/ui/frmPrefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/platform/FileDialog.h"
#include "core/platform/Preferences.h"
#include "core/text/Units.h"
#include "core/ui/CenterForm.h"
#include "core/platform/Twips.h"
#include "mainwin/ui/DialogParts.h"

namespace {

constexpr int kNumeratorFirst = 1, kNumeratorLast = 9;
constexpr int kDenominatorFirst = 0, kDenominatorLast = 5;

template <typename T>
T* named(T* w, const char* name) {
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

// A numerator list, the thick line of the fraction, the denominator list
// and the "Fraction of Applied" box, in a frame of their own.
QGroupBox* fractionFrame(const QString& title, const char* frameName, QComboBox*& num, const char* numName,
                         const char* lineName, QComboBox*& den, const char* denName, QCheckBox*& fraction,
                         const char* fractionName, QWidget* parent) {
    auto* frame = named(new QGroupBox(title, parent), frameName);
    auto* v = new QVBoxLayout(frame);
    num = named(new QComboBox(frame), numName);
    for (int i = kNumeratorFirst; i <= kNumeratorLast; ++i) num->addItem(NumUnitText(i));
    auto* line = named(new QFrame(frame), lineName);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(3);
    den = named(new QComboBox(frame), denName);
    for (int i = kDenominatorFirst; i <= kDenominatorLast; ++i) den->addItem(DenUnitText(i));
    fraction = named(new QCheckBox(QStringLiteral("Fraction of Applied"), frame), fractionName);
    v->addWidget(num);
    v->addWidget(line);
    v->addWidget(den);
    v->addWidget(fraction);
    v->addStretch();
    QComboBox* n = num;
    QComboBox* d = den;
    QObject::connect(fraction, &QCheckBox::toggled, frame, [n, d](bool checked) {
        n->setEnabled(!checked);
        d->setEnabled(!checked);
    });
    return frame;
}

// A list position from a stored index; out of the list shows no selection.
void selectPosition(QComboBox* box, int position) {
    box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
}
// The stored index of the list's selection; with no selection the stored
// index stays as it was.
void storePosition(const QComboBox* box, int16_t& field, int offset) {
    if (box->currentIndex() >= 0) field = static_cast<int16_t>(box->currentIndex() + offset);
}

int16_t flag(const QCheckBox* box) { return box->isChecked() ? -1 : 0; }

}  // namespace

frmPrefs::frmPrefs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPrefs"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* fraUnits = named(new QGroupBox(QStringLiteral("Units"), this), "fraUnits");
    auto* units = new QHBoxLayout(fraUnits);
    auto* fraSystem = named(new QGroupBox(QStringLiteral("System"), fraUnits), "fraSystem");
    auto* system = new QVBoxLayout(fraSystem);
    optUnits[0] = named(new QRadioButton(QStringLiteral("&English"), fraSystem), "optUnits_0");
    optUnits[1] = named(new QRadioButton(QStringLiteral("&Metric"), fraSystem), "optUnits_1");
    system->addWidget(optUnits[0]);
    system->addWidget(optUnits[1]);
    system->addStretch();
    for (QRadioButton* o : optUnits) connect(o, &QRadioButton::clicked, this, [this] { m_unitsChanged = true; });
    units->addWidget(fraSystem);
    units->addWidget(fractionFrame(QStringLiteral("Deposition"), "fraActiveFrac", cboUnitsNum, "cboUnitsNum", "linDep",
                                   cboUnitsDen, "cboUnitsDen", chkUnitsDepFraction, "chkUnitsDepFraction", fraUnits));
    units->addWidget(fractionFrame(QStringLiteral("Flux"), "fraFlux", cboFluxUnitsNum, "cboFluxUnitsNum", "linFlux",
                                   cboFluxUnitsDen, "cboFluxUnitsDen", chkUnitsFluxFraction, "chkUnitsFluxFraction",
                                   fraUnits));

    auto* fraMisc = named(new QGroupBox(QStringLiteral("Misc"), this), "fraMisc");
    auto* misc = new QVBoxLayout(fraMisc);
    cbxPauseBeforeCalc = named(new QCheckBox(QStringLiteral("&Pause before calculating"), fraMisc), "cbxPauseBeforeCalc");
    cbxSuppressTier3Warn =
        named(new QCheckBox(QStringLiteral("Suppress Calculation &Warnings"), fraMisc), "cbxSuppressTier3Warn");
    cbxSuppressModelFeatureWarnings = named(new QCheckBox(QStringLiteral("Suppress Model &Feature Warnings"), fraMisc),
                                            "cbxSuppressModelFeatureWarnings");
    cbxShowAboutOnStartup =
        named(new QCheckBox(QStringLiteral("Show &About on startup"), fraMisc), "cbxShowAboutOnStartup");
    for (QCheckBox* c : {cbxPauseBeforeCalc, cbxSuppressTier3Warn, cbxSuppressModelFeatureWarnings, cbxShowAboutOnStartup})
        misc->addWidget(c);

    auto* frame1 = named(new QGroupBox(QStringLiteral("User Library"), this), "Frame1");
    auto* lib = new QHBoxLayout(frame1);
    txtUserLib = named(new QLineEdit(frame1), "txtUserLib");
    cmdBrowse = named(new QPushButton(QStringLiteral("&Browse..."), frame1), "cmdBrowse");
    cmdBrowse->setAutoDefault(false);
    lib->addWidget(txtUserLib, 1);
    lib->addWidget(cmdBrowse);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmPrefs::cmdBrowse_Click);

    QHBoxLayout* buttons = OkCancelRow(this, true, [this] { cmdOK_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraUnits);
    layout->addWidget(fraMisc);
    layout->addWidget(frame1);
    layout->addStretch();
    layout->addLayout(buttons);

    setFixedSize(ClientSizeForOuterTwips(6135, 4905).expandedTo(sizeHint()));
    CenterForm(this);
    DataToForm();
    m_tag = QStringLiteral("False");
    m_unitsChanged = false;
}

bool frmPrefs::Show(QWidget* parent) {
    frmPrefs form(parent);
    form.exec();
    return form.Tag() == QStringLiteral("True");
}

void frmPrefs::DataToForm() {
    const PreferenceData& p = Prefs;
    if (p.Units == 0 || p.Units == 1) optUnits[p.Units]->setChecked(true);
    chkUnitsDepFraction->setChecked(p.DepUnitsFraction != 0);
    // The lists follow the box also when its state did not change.
    cboUnitsNum->setEnabled(p.DepUnitsFraction == 0);
    cboUnitsDen->setEnabled(p.DepUnitsFraction == 0);
    selectPosition(cboUnitsNum, p.DepUnitsNum - kNumeratorFirst);
    selectPosition(cboUnitsDen, p.DepUnitsDen - kDenominatorFirst);
    chkUnitsFluxFraction->setChecked(p.FluxUnitsFraction != 0);
    cboFluxUnitsNum->setEnabled(p.FluxUnitsFraction == 0);
    cboFluxUnitsDen->setEnabled(p.FluxUnitsFraction == 0);
    selectPosition(cboFluxUnitsNum, p.FluxUnitsNum - kNumeratorFirst);
    selectPosition(cboFluxUnitsDen, p.FluxUnitsDen - kDenominatorFirst);
    cbxPauseBeforeCalc->setChecked(p.PauseBeforeCalc != 0);
    cbxSuppressTier3Warn->setChecked(p.SuppressTier3Warn != 0);
    cbxSuppressModelFeatureWarnings->setChecked(p.SuppressModelFeatureWarnings != 0);
    cbxShowAboutOnStartup->setChecked(p.ShowAboutOnStartup != 0);
    txtUserLib->setText(p.UserLib);
}

void frmPrefs::FormToData() {
    PreferenceData& p = Prefs;
    if (optUnits[0]->isChecked())
        p.Units = 0;
    else if (optUnits[1]->isChecked())
        p.Units = 1;
    SetUnitsSystem(p.Units);
    p.DepUnitsFraction = chkUnitsDepFraction->isChecked() ? 1 : 0;
    storePosition(cboUnitsNum, p.DepUnitsNum, kNumeratorFirst);
    storePosition(cboUnitsDen, p.DepUnitsDen, kDenominatorFirst);
    p.FluxUnitsFraction = chkUnitsFluxFraction->isChecked() ? 1 : 0;
    storePosition(cboFluxUnitsNum, p.FluxUnitsNum, kNumeratorFirst);
    storePosition(cboFluxUnitsDen, p.FluxUnitsDen, kDenominatorFirst);
    p.ShowAboutOnStartup = flag(cbxShowAboutOnStartup);
    p.PauseBeforeCalc = flag(cbxPauseBeforeCalc);
    p.SuppressTier3Warn = flag(cbxSuppressTier3Warn);
    p.SuppressModelFeatureWarnings = flag(cbxSuppressModelFeatureWarnings);
    p.UserLib = txtUserLib->text().trimmed();
}

void frmPrefs::cmdOK_Click() {
    FormToData();
    SavePreferences(Prefs);
    m_tag = m_unitsChanged ? QStringLiteral("True") : QStringLiteral("False");
}

void frmPrefs::cmdBrowse_Click() {
    QString path;
    if (FileDialog(FileMode::Open, FileKind::Library, path)) txtUserLib->setText(path);
}

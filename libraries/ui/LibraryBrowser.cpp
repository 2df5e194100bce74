#include "libraries/ui/LibraryBrowser.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/Prompt.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NamedControls.h"
#include "libraries/ui/FormCopyTarget.h"

namespace {

}  // namespace

LibraryBrowser::LibraryBrowser(QWidget* parent, const QString& name, const QString& caption,
                               const QString& noAnswer, bool matches)
    : QDialog(parent), m_tag(noAnswer), m_matches(matches) {
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    cmdFirst = NewButton(QStringLiteral("1st"), "cmdFirst", this);
    cmdPrev = NewButton(QStringLiteral("Prev"), "cmdPrev", this);
    cmdNext = NewButton(QStringLiteral("Next"), "cmdNext", this);
    cmdLast = NewButton(QStringLiteral("Last"), "cmdLast", this);
    lblPosition = new QLabel(this);
    lblPosition->setObjectName(QStringLiteral("lblPosition"));
    lblPosition->setAlignment(Qt::AlignCenter);
    // Room for the largest set, so the window's fixed size never cuts it.
    lblPosition->setMinimumWidth(lblPosition->fontMetrics().horizontalAdvance(QStringLiteral("00000 of 00000 matches")) + 8);
    cmdOK = NewButton(QStringLiteral("&OK"), "cmdOK", this);
    cmdCancel = NewButton(QStringLiteral("&Cancel"), "cmdCancel", this);
    connect(cmdFirst, &QPushButton::clicked, this, [this] { Move(&BrowserSet::moveFirst); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { Move(&BrowserSet::movePrev); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { Move(&BrowserSet::moveNext); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { Move(&BrowserSet::moveLast); });
    connect(cmdOK, &QPushButton::clicked, this, &LibraryBrowser::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    ShowRecordPosition();
}

int LibraryBrowser::exec() {
    if (m_libraryLost) return QDialog::Rejected;
    return QDialog::exec();
}

void LibraryBrowser::AddUniqueItem(const QString& text, QComboBox* list) {
    if (list->findText(text, Qt::MatchExactly) < 0) list->addItem(text);
}

QGroupBox* LibraryBrowser::Frame(const QString& caption, const QString& name) {
    auto* frame = new QGroupBox(caption, this);
    frame->setObjectName(name);
    return frame;
}

QComboBox* LibraryBrowser::AddFilter(QWidget* frame, QGridLayout* grid, int r, const QString& caption,
                                     const QString& name) {
    auto* label = new QLabel(caption, frame);
    label->setObjectName(name + QStringLiteral("Caption"));
    auto* list = new QComboBox(frame);
    list->setObjectName(name);
    list->setEditable(false);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(14);
    grid->addWidget(label, 2 * r, 0, 1, 2);
    grid->addWidget(list, 2 * r + 1, 0);
    connect(list, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading) ApplyFilter();
    });
    return list;
}

void LibraryBrowser::LayOutBrowse(QGroupBox* browse, QGridLayout* values) {
    auto* row = new QHBoxLayout;
    row->addWidget(cmdFirst);
    row->addWidget(cmdPrev);
    row->addWidget(lblPosition, 1);
    row->addWidget(cmdNext);
    row->addWidget(cmdLast);
    auto* box = new QVBoxLayout(browse);
    box->addLayout(values);
    box->addStretch();
    box->addLayout(row);
}

void LibraryBrowser::LayOutWindow(QGroupBox* filter, QGroupBox* browse, Qt::Orientation panes) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* frames = new QBoxLayout(panes == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    frames->addWidget(filter);
    frames->addWidget(browse, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
    CenterForm(this);
}

QLabel* LibraryBrowser::ValueBox(QWidget* parent, const QString& name) {
    auto* box = new QLabel(parent);
    box->setObjectName(name);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setBackgroundRole(QPalette::Base);
    box->setAutoFillBackground(true);
    box->setMinimumWidth(120);
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return box;
}

LibraryBrowser::ValueRow LibraryBrowser::AddValueRow(QWidget* parent, QGridLayout* grid, int r, int col,
                                                     const QString& caption, const QString& box,
                                                     const QString& unitName, const QString& unit) {
    ValueRow row{new QLabel(caption, parent), ValueBox(parent, box), nullptr};
    row.caption->setObjectName(box + QStringLiteral("Caption"));
    row.caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(row.caption, r, 3 * col);
    grid->addWidget(row.value, r, 3 * col + 1);
    if (!unitName.isEmpty()) {
        row.unit = new QLabel(unit, parent);
        row.unit->setObjectName(unitName);
        row.unit->setMinimumWidth(40);
        grid->addWidget(row.unit, r, 3 * col + 2);
    }
    return row;
}

void LibraryBrowser::FillFilter(QComboBox* list, const QStringList& entries) {
    const bool loading = m_loading;
    m_loading = true;
    list->clear();
    list->addItem(QStringLiteral("Any"));
    list->addItems(entries);
    list->setCurrentIndex(0);
    m_loading = loading;
}

bool LibraryBrowser::IsAny(const QComboBox* list) { return list->currentIndex() <= 0; }

void LibraryBrowser::ApplyQuery(const LibraryQuery& query) {
    if (m_libraryLost) return;
    QVector<QSqlRecord> rows;
    if (ReadLibraryRows(query, rows) == LibraryRead::Missing) {
        CloseForLostLibrary();
        return;
    }
    m_set.assign(std::move(rows));
    if (!m_set.hasRow()) EmptySet();
    ShowRecordPosition();
    ShowRecord();
}

QVariantList LibraryBrowser::ReadList(const QString& table) {
    QVariantList values;
    if (m_libraryLost) return values;  // said once is enough
    if (ReadFirstFields(table, values) == LibraryRead::Missing) CloseForLostLibrary();
    return values;
}

void LibraryBrowser::CloseForLostLibrary() {
    m_libraryLost = true;
    m_set.assign({});
    reject();
}

void LibraryBrowser::ShowRecordPosition() { lblPosition->setText(PositionText(m_set, m_matches)); }

void LibraryBrowser::Move(bool (BrowserSet::*move)()) {
    if (!(m_set.*move)()) return;
    ShowRecordPosition();
    ShowRecord();
}

void LibraryBrowser::cmdOK_Click() {
    if (m_set.hasRow() && Accept()) {
        accept();
        return;
    }
    MsgBox(QStringLiteral("No library entry has been selected."), MsgButtons::OK, MsgIcon::Critical);
}

bool LibraryBrowser::CopyCurrent(void (*copy)(const QSqlRecord&, CopyTarget&)) {
    const QSqlRecord* row = m_set.current();
    if (!row) return false;
    FormCopyTarget target(m_target);
    copy(*row, target);
    return true;
}

bool LibraryBrowser::Copied(bool copied) {
    if (copied) m_tag = QStringLiteral("True");
    return copied;
}

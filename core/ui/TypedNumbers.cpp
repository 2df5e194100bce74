#include "core/ui/TypedNumbers.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTextDocumentFragment>
#include <QVariant>

#include "core/platform/Prompt.h"
#include "core/text/Format.h"

namespace {

const char* const kMarkProperty = "notANumber";
// The frame replaces the box's own while marked; the property lets a style
// sheet of the application's own pick marked boxes out as well.
const QString kMarkStyle =
    QStringLiteral("QLineEdit[notANumber=\"true\"] { border: 2px solid #cc0000; border-radius: 2px; padding: 0 1px; }");
const QString kHowToType =
    QStringLiteral("Type one number, with a point as the decimal separator (for example 1.5, -2 or 1e3).");
// A pasted paragraph is quoted only so far.
constexpr int16_t kQuotedLength = 40;

// The caption as the user reads it: no markup, no mnemonic, no colon.
QString PlainCaption(QString text) {
    if (Qt::mightBeRichText(text)) text = QTextDocumentFragment::fromHtml(text).toPlainText();
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    plain = plain.simplified();
    while (plain.endsWith(QLatin1Char(':'))) plain.chop(1);
    return plain.trimmed();
}

// Hidden by the window (another mode's box), not merely not shown yet.
bool HiddenWithin(const QWidget* w, const QWidget* scope) {
    for (; w && w != scope; w = w->parentWidget())
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)) return true;
    return false;
}

class Watch : public QObject {
public:
    Watch(QLineEdit* box, QLabel* label, const QString& name, std::function<bool()> inUse)
        : QObject(box), m_box(box), m_label(label), m_name(name), m_inUse(std::move(inUse)) {
        box->installEventFilter(this);
        // Return leaves the text as surely as the focus does.
        QObject::connect(box, &QLineEdit::editingFinished, this, [this] { Left(); });
        // The mark goes as soon as the text is one the box takes.
        QObject::connect(box, &QLineEdit::textChanged, this, [this] {
            if (Marked() && ((m_inUse && !m_inUse()) || TypedNumberTaken(m_box->text()))) SetMarked(false);
        });
    }

    QString Name() const {
        QString name = m_label ? PlainCaption(m_label->text()) : m_name;
        if (name.isEmpty()) name = PlainCaption(m_box->accessibleName());
        return name.isEmpty() ? QStringLiteral("A box") : name;
    }
    // The window's own rule, else: open to typing and not hidden within scope.
    bool InUse(const QWidget* scope) const {
        if (m_inUse) return m_inUse();
        return m_box->isEnabled() && !m_box->isReadOnly() && !HiddenWithin(m_box, scope);
    }
    bool Marked() const { return m_box->property(kMarkProperty).toBool(); }

    void SetMarked(bool on) {
        if (on == Marked()) return;
        m_box->setProperty(kMarkProperty, on);
        if (on) {
            m_savedTip = m_box->toolTip();
            m_savedStyle = m_box->styleSheet();
            m_box->setToolTip(QStringLiteral("Not a number. ") + kHowToType);
            m_box->setStyleSheet(m_savedStyle + kMarkStyle);
        } else {
            m_box->setToolTip(m_savedTip);
            m_box->setStyleSheet(m_savedStyle);
        }
    }

    void Left() {
        const bool inUse = m_inUse ? m_inUse() : !m_box->isReadOnly();
        if (inUse && !TypedNumberTaken(m_box->text())) SetMarked(true);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A context menu (to paste, say) does not leave the box.
        if (watched == m_box && event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            Left();
        return false;
    }

private:
    QLineEdit* m_box;
    QPointer<QLabel> m_label;
    QString m_name;
    std::function<bool()> m_inUse;
    QString m_savedTip;
    QString m_savedStyle;
};

Watch* WatchOf(const QLineEdit* box) {
    for (QObject* child : box->children())
        if (auto* w = dynamic_cast<Watch*>(child)) return w;
    return nullptr;
}

void Install(QLineEdit* box, QLabel* label, const QString& name, std::function<bool()> inUse) {
    // Once per box: a second call replaces the first.
    delete WatchOf(box);
    new Watch(box, label, name, std::move(inUse));
}

}  // namespace

void WatchTypedNumber(QLineEdit* box, QLabel* label, std::function<bool()> inUse) {
    Install(box, label, QString(), std::move(inUse));
}

void WatchTypedNumber(QLineEdit* box, const QString& name, std::function<bool()> inUse) {
    Install(box, nullptr, name, std::move(inUse));
}

QLabel* NumberCaption(const QString& text, QLineEdit* box, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    WatchTypedNumber(box, label);
    return label;
}

bool TypedNumberTaken(const QString& text) {
    bool blank = true;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) blank = false;
    return blank || IsNumeric(text);
}

bool MarkedNotANumber(const QLineEdit* box) {
    const Watch* w = WatchOf(box);
    return w && w->Marked();
}

QString NotANumberMessage(const QString& name, const QString& text) {
    return QStringLiteral("%1: \"%2\" is not a number.\r\n\r\n%3")
        .arg(name, TruncateText(text.trimmed(), kQuotedLength), kHowToType);
}

bool TypedNumbersOk(QWidget* scope) {
    if (!scope) return true;
    QList<QLineEdit*> boxes = scope->findChildren<QLineEdit*>();
    if (auto* self = qobject_cast<QLineEdit*>(scope)) boxes.prepend(self);
    QLineEdit* first = nullptr;
    for (QLineEdit* box : boxes) {
        Watch* w = WatchOf(box);
        if (!w || !w->InUse(scope) || TypedNumberTaken(box->text())) continue;
        w->SetMarked(true);
        if (!first) first = box;
    }
    if (!first) return true;
    MsgBox(NotANumberMessage(WatchOf(first)->Name(), first->text()), MsgButtons::OK, MsgIcon::Exclamation);
    first->setFocus();
    first->selectAll();
    return false;
}

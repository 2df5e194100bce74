#include "core/ui/TypedNumbers.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextDocumentFragment>
#include <QVariant>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "core/platform/Prompt.h"
#include "core/text/Format.h"
#include "core/ui/NumberBox.h"

namespace {

const char* const kMarkProperty = "notANumber";
const char* const kTypeProperty = "numberType";
// The frame replaces the box's own while marked; the property lets a style
// sheet of the application's own pick marked boxes out as well.
const QString kMarkStyle =
    QStringLiteral("QLineEdit[notANumber=\"true\"] { border: 2px solid #cc0000; border-radius: 2px; padding: 0 1px; }");
const QString kHowToType =
    QStringLiteral("Type one number, with a point as the decimal separator (for example 1.5, -2 or 1e3).");
// A pasted paragraph is quoted only so far.
constexpr int16_t kQuotedLength = 40;

template <class Whole>
bool WithinWhole(double v) {
    // Rounded as TypedWholeNumber rounds, half to the even neighbour.
    const double r = std::nearbyint(v);
    return r >= double(std::numeric_limits<Whole>::min()) && r <= double(std::numeric_limits<Whole>::max());
}

// What a field of type can hold, as a request to the user.
QString HowToTypeWithin(NumberType type) {
    switch (type) {
    case NumberType::Double:
        return QStringLiteral("Type a number from -%1 to %1.").arg(Format(DBL_MAX, QStringLiteral("0.00000E+00")));
    case NumberType::Whole16:
        return QStringLiteral("Type a whole number from %1 to %2.")
            .arg(std::numeric_limits<int16_t>::min())
            .arg(std::numeric_limits<int16_t>::max());
    case NumberType::Whole32:
        return QStringLiteral("Type a whole number from %1 to %2.")
            .arg(std::numeric_limits<int32_t>::min())
            .arg(std::numeric_limits<int32_t>::max());
    case NumberType::Single:
    default:
        return QStringLiteral("Type a number from -%1 to %1.").arg(Format(FLT_MAX, QStringLiteral("0.00000E+00")));
    }
}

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

class Watch : public QObject {
public:
    Watch(QLineEdit* box, QLabel* label, const QString& name, std::function<bool()> inUse)
        : QObject(box), m_box(box), m_label(label), m_name(name), m_inUse(std::move(inUse)) {
        box->installEventFilter(this);
        // Return leaves the text as surely as the focus does.
        QObject::connect(box, &QLineEdit::editingFinished, this, [this] { Left(); });
        // The mark goes as soon as the text is one the box takes, and says
        // why while it stays.
        QObject::connect(box, &QLineEdit::textChanged, this, [this] {
            if (!Marked()) return;
            if ((m_inUse && !m_inUse()) || BoxTakesText(m_box))
                SetMarked(false);
            else
                m_box->setToolTip(Tip());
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
            m_box->setToolTip(Tip());
            m_box->setStyleSheet(m_savedStyle + kMarkStyle);
        } else {
            m_box->setToolTip(m_savedTip);
            m_box->setStyleSheet(m_savedStyle);
        }
    }

    void Left() {
        const bool inUse = m_inUse ? m_inUse() : !m_box->isReadOnly();
        if (inUse && !BoxTakesText(m_box)) SetMarked(true);
    }

    QString Refusal() const { return TypedNumberRefusal(Name(), m_box->text(), NumberTypeOf(m_box)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A context menu (to paste, say) does not leave the box.
        if (watched == m_box && event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            Left();
        return false;
    }

private:
    QString Tip() const { return RefusalTip(m_box->text(), NumberTypeOf(m_box)); }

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

// The watched boxes within scope, scope itself first when it is one.
std::vector<std::pair<QLineEdit*, Watch*>> Watched(QWidget* scope) {
    std::vector<std::pair<QLineEdit*, Watch*>> out;
    if (!scope) return out;
    QList<QLineEdit*> boxes = scope->findChildren<QLineEdit*>();
    if (auto* self = qobject_cast<QLineEdit*>(scope)) boxes.prepend(self);
    for (QLineEdit* box : boxes)
        if (Watch* w = WatchOf(box)) out.emplace_back(box, w);
    return out;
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

void SetNumberType(QLineEdit* box, NumberType type) { box->setProperty(kTypeProperty, int(type)); }

NumberType NumberTypeOf(const QLineEdit* box) {
    const QVariant type = box->property(kTypeProperty);
    return type.isValid() ? static_cast<NumberType>(type.toInt()) : NumberType::Single;
}

bool TypedNumberTaken(const QString& text) {
    bool blank = true;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) blank = false;
    return blank || IsNumeric(text);
}

bool TypedNumberFits(const QString& text, NumberType type) {
    if (!IsNumeric(text)) return true;
    // Beyond a double the text reads as an infinity of its sign.
    const double v = LeadingNumber(text);
    switch (type) {
    case NumberType::Double: return std::isfinite(v);
    case NumberType::Whole16: return WithinWhole<int16_t>(v);
    case NumberType::Whole32: return WithinWhole<int32_t>(v);
    case NumberType::Single:
    default: return std::fabs(v) <= double(FLT_MAX);
    }
}

bool TypedNumberTakenAs(const QString& text, NumberType type) {
    return TypedNumberTaken(text) && TypedNumberFits(text, type);
}

QString TypedNumberRefusal(const QString& name, const QString& text, NumberType type) {
    if (!TypedNumberTaken(text)) return NotANumberMessage(name, text);
    if (!TypedNumberFits(text, type)) return BeyondRangeMessage(name, text, type);
    return QString();
}

// A number the program showed is the record's own, whatever its text reads
// in the user's units (3e38 m is no single-precision number of feet).
bool BoxTakesText(const QLineEdit* box) {
    return !BoxEdited(box) || TypedNumberTakenAs(box->text(), NumberTypeOf(box));
}

bool MarkedNotANumber(const QLineEdit* box) {
    const Watch* w = WatchOf(box);
    return w && w->Marked();
}

QString NotANumberMessage(const QString& name, const QString& text) {
    return QStringLiteral("%1: \"%2\" is not a number.\r\n\r\n%3")
        .arg(name, TruncateText(text.trimmed(), kQuotedLength), kHowToType);
}

QString BeyondRangeMessage(const QString& name, const QString& text, NumberType type) {
    return QStringLiteral("%1: \"%2\" is beyond what the box can hold.\r\n\r\n%3")
        .arg(name, TruncateText(text.trimmed(), kQuotedLength), HowToTypeWithin(type));
}

QString RefusalTip(const QString& text, NumberType type) {
    if (!TypedNumberTaken(text)) return QStringLiteral("Not a number. ") + kHowToType;
    return QStringLiteral("Beyond what the box can hold. ") + HowToTypeWithin(type);
}

bool HiddenWithin(const QWidget* w, const QWidget* scope) {
    for (; w && w != scope; w = w->parentWidget())
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)) return true;
    return false;
}

bool TypedNumbersOk(QWidget* scope) {
    QLineEdit* first = nullptr;
    for (const auto& [box, w] : Watched(scope)) {
        if (!w->InUse(scope) || BoxTakesText(box)) continue;
        w->SetMarked(true);
        if (!first) first = box;
    }
    if (!first) return true;
    MsgBox(WatchOf(first)->Refusal(), MsgButtons::OK, MsgIcon::Exclamation);
    first->setFocus();
    first->selectAll();
    return false;
}

void KeepingRefusedTexts(QWidget* scope, const std::function<void()>& redisplay) {
    struct Refused {
        QPointer<QLineEdit> box;
        QString text;
        bool marked;
    };
    std::vector<Refused> refused;
    for (const auto& [box, w] : Watched(scope))
        if (!BoxTakesText(box)) refused.push_back({box, box->text(), w->Marked()});
    redisplay();
    for (const Refused& r : refused) {
        if (!r.box || r.box->text() == r.text) continue;
        {
            // Put back, not typed: the window stores nothing from it.
            const QSignalBlocker quiet(r.box.data());
            r.box->setText(r.text);
        }
        if (Watch* w = WatchOf(r.box)) w->SetMarked(r.marked);
    }
}

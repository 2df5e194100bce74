#include "core/ui/NumberBox.h"

#include <QLineEdit>
#include <QTableWidgetItem>
#include <QVariant>

#include "core/text/Units.h"
#include "core/ui/TypedNumbers.h"

namespace {

const char* const kHeldValue = "heldNumber";
const char* const kHeldText = "heldNumberText";
const char* const kHeldKind = "heldNumberKind";
const char* const kHeldSystem = "heldNumberSystem";

constexpr int kValueRole = Qt::UserRole + 101;
constexpr int kTextRole = Qt::UserRole + 102;
constexpr int kKindRole = Qt::UserRole + 103;

QString Shown(float held, int16_t kind) { return FormatValue(kind == kNoUnits ? held : ToUserUnits(held, kind)); }

std::optional<float> Held(const QVariant& value, const QVariant& text, const QVariant& kind,
                          const QString& current, int16_t wanted) {
    if (!value.isValid() || text.toString() != current || kind.toInt() != wanted) return std::nullopt;
    return value.toFloat();
}

// The box's held number while its text is the one shown with it, shown with
// kind in the unit system.
std::optional<float> HeldIn(const QLineEdit* box, int16_t kind, int16_t system) {
    if (kind != kNoUnits && box->property(kHeldSystem).toInt() != system) return std::nullopt;
    return Held(box->property(kHeldValue), box->property(kHeldText), box->property(kHeldKind), box->text(), kind);
}

}  // namespace

void ShowNumber(QLineEdit* box, float held, int16_t kind) { ShowNumberAs(box, held, Shown(held, kind), kind); }

void ShowNumberAs(QLineEdit* box, float held, const QString& text, int16_t kind) {
    box->setProperty(kHeldValue, held);
    box->setProperty(kHeldText, text);
    box->setProperty(kHeldKind, int(kind));
    box->setProperty(kHeldSystem, int(GetUnitsSystem()));
    box->setText(text);
    // What the box took of it (a maximum length cuts it).
    box->setProperty(kHeldText, box->text());
}

float BoxNumber(const QLineEdit* box, int16_t kind) {
    if (auto held = HeldIn(box, kind, GetUnitsSystem())) return *held;
    return TypedValue(box->text(), kind);
}

bool BoxEdited(const QLineEdit* box) {
    return !box->property(kHeldValue).isValid() || box->property(kHeldText).toString() != box->text();
}

void ShowInCurrentUnits(QLineEdit* box, int16_t kind, int16_t shownIn) {
    if (auto held = HeldIn(box, kind, shownIn)) {
        ShowNumber(box, *held, kind);
        return;
    }
    if (box->text().trimmed().isEmpty() || !BoxTakesText(box)) return;
    ShowNumber(box, FromUserUnitsIn(LeadingNumber(box->text()), kind, shownIn), kind);
}

void SetCellNumber(QTableWidgetItem* item, float held, const QString& text, int16_t kind) {
    item->setText(text);
    item->setData(kValueRole, held);
    item->setData(kTextRole, text);
    item->setData(kKindRole, int(kind));
}

std::optional<float> HeldCellNumber(const QTableWidgetItem* item, int16_t kind) {
    if (!item) return std::nullopt;
    return Held(item->data(kValueRole), item->data(kTextRole), item->data(kKindRole), item->text(), kind);
}

float CellNumber(const QTableWidgetItem* item, int16_t kind) {
    if (!item) return 0;
    if (auto held = HeldCellNumber(item, kind)) return *held;
    return TypedValue(item->text(), kind);
}

bool CellEdited(const QTableWidgetItem* item) {
    return !item->data(kValueRole).isValid() || item->data(kTextRole).toString() != item->text();
}

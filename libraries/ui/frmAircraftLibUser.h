// The aircraft picker over the user library: the stored aircraft by name,
// the selected one shown read-only in display units, Delete Entry, and the
// chosen name handed back on OK.
#pragma once

#include <QList>

#include "core/scenario/UserData.h"
#include "libraries/ui/UserLibPicker.h"

class QLabel;

class frmAircraftLibUser : public UserLibPicker {
    Q_OBJECT
public:
    // Loading: fills the list from the user library and shows its first entry.
    explicit frmAircraftLibUser(QWidget* parent = nullptr);

    // The list text at OK: the stored 40-character name.
    QString ACName;

    // Blank values, the fixed-wing captions, every row visible.
    void ClearEntryDisplay();
    void ShowUnitLabels();
    void ShowEntry() override;

    // The entry shown, as the user library gave it.
    const AircraftData& WorkingAircraft() const { return m_aircraft; }

protected:
    bool ReadEntry(const QString& name) override;
    void ShowNoEntry() override { ClearEntryDisplay(); }
    bool DeleteEntry(const QString& name) override;
    void SetChosenName(const QString& name) override { ACName = name; }

private:
    AircraftData m_aircraft;
    QList<QWidget*> m_fixedWingOnly;  // the rows a helicopter does not have
    QList<QLabel*> m_values;
    QLabel* m_semiSpanCaption = nullptr;
    QLabel* m_propRPMCaption = nullptr;
};

// Shows the picker modally, preselected on the aircraft's name; on OK reads
// the chosen aircraft into the record. -1 only then; otherwise the record
// is unchanged.
int16_t SelectUserAircraft(AircraftData& aircraft, QWidget* parent = nullptr);

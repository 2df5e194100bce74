// The input check: the remarks on a scenario that tqread hands out one at a
// time. Values are held in metric units with their unit kind and converted
// to the caller's display system when they are delivered.
#pragma once

#include <string>
#include <vector>

#include "scenario.h"

namespace tq {

struct CheckMessage {
    int status = 0;     // 0 info, 1 limit warning, 2 limit error, 4/5 two-value
    int slot = -1;      // nozzle-type slot of a two-value message, else -1
    int valueKind = 1;  // 1 text, 2 float, 3 whole number
    int unitKind = 0;   // unit kind of the three values (metric held)
    double value = 0, min = 0, max = 0;
    std::string name;   // the quantity; the unit label is added on delivery
};

// A remark on a value with its limits.
CheckMessage limitMessage(int status, const std::string& name, int valueKind, int unitKind, double value,
                          double min, double max);

// Every remark on the scenario: structural faults, values the model cannot
// compute with (errors) and values beyond their recommended range (warnings).
std::vector<CheckMessage> checkScenario(const Scenario& s);

bool hasError(const std::vector<CheckMessage>& messages);

// The maximum compute time against the time the wind takes to carry the
// clouds of the farthest spray line past the downwind limit (s): a warning
// when the detailed transport ends before they get there.
void checkTimeLimit(double limit, double carryTime, std::vector<CheckMessage>& out);

// Display value of a metric value of a unit kind (0 English, else metric).
double toDisplay(double value, int unitKind, int units);
// Unit label of a unit kind, single-byte (Windows-1252) text.
std::string unitLabel(int unitKind, int units);

// Fills the tqread outputs for one message.
void deliver(const CheckMessage& m, int units, int* status, int* slot, int* valueKind, float* limits,
             char* text, int* textLength);

}  // namespace tq

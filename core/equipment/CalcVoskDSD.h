// The drop size models' status loop: the nozzle-model run (tqvosk) and the
// step of the loop that the rotary atomizer dialog (tqrot) shares with it,
// showing the model's warnings, errors and information as message boxes.
#pragma once

#include <cstdint>

#include "core/scenario/UserData.h"
#include "engine/CalcMessage.h"

// What the loop does after one message of a drop size model.
enum class ModelReply {
    Result,   // status 0: the result is there
    Again,    // a warning answered Yes (or not shown), or information: call again
    Stop,     // an error, or a warning answered No
    Unknown,  // a status outside 0 to 5: the caller says what it means
};

// One message: status 1 (limit warning) and 3 (text warning) ask "Continue
// with calculations?", 2 (limit error) and 4 (text error) stop, 5 informs.
// Nothing is shown when show is false. messageLevel rises to 1 with a
// warning and to 2 with an error.
// The limit warning's wording around the quoted name: the drop size
// models' by default; the stream assessment words it its own way.
struct LimitWarningWords {
    const char* lead = "Although calculations may continue,";
    const char* range = "is beyond recommended limits. The limits are:";
};
ModelReply ModelMessageStep(const CalcMessage& message, bool show, int16_t& messageLevel,
                            const LimitWarningWords& words = {});

// The most calls one run of a model may take: an engine that keeps sending
// messages without a result must not hold the program forever; no real
// sequence comes near this.
constexpr int kMaxModelCalls = 1000;

// Runs the nozzle model for model (converted to its engine image for each
// call and back after it). True when the engine reported its result; false
// on an error, on the user's No, on a status outside 0 to 5, or when the
// engine keeps repeating its messages without ever giving a result.
// category: below 0 when count, diameters and fractions (100 elements each)
// hold a distribution, else a reference category (BasicDSD Type).
// messageLevel: worst message met, 0 none, 1 warning, 2 error.
bool CalcVoskDSD(VoskModelData& model, bool showMessages, int16_t& messageLevel,
                 int16_t& category, int16_t& count, float* diameters, float* fractions);

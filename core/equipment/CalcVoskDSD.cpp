#include "core/equipment/CalcVoskDSD.h"

#include <QStringList>
#include <algorithm>

#include "core/text/Format.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"

namespace {

// The box texts of this loop separate their lines with a single CR.
QString Lines(const QStringList& lines) { return lines.join(QLatin1Char('\r')); }

QStringList LimitLines(const LimitValues& limits) {
    return {QString(), QStringLiteral("Min: ") + FormatValue(limits[1]),
            QStringLiteral("Val: ") + FormatValue(limits[0]),
            QStringLiteral("Max: ") + FormatValue(limits[2])};
}

}  // namespace

ModelReply ModelMessageStep(const CalcMessage& message, bool show, int16_t& messageLevel,
                            const LimitWarningWords& words) {
    const QString quoted = QLatin1Char('"') + message.TrimmedText() + QLatin1Char('"');
    const QString question = QStringLiteral("Continue with calculations?");
    switch (message.Status) {
        case 0:
            return ModelReply::Result;
        case 1:
            messageLevel = std::max<int16_t>(messageLevel, 1);
            if (show && MsgBox(Lines(QStringList{QStringLiteral("Warning!"),
                                                 QString::fromLatin1(words.lead), quoted,
                                                 QString::fromLatin1(words.range)}
                                     + LimitLines(message.Limits) + QStringList{QString(), question}),
                               MsgButtons::YesNo, MsgIcon::Exclamation) != MsgResult::Yes)
                return ModelReply::Stop;
            return ModelReply::Again;
        case 2:
            messageLevel = 2;
            if (show)
                MsgBox(Lines(QStringList{QStringLiteral("Error!"), QStringLiteral("Calculations cannot continue because"),
                                         quoted, QStringLiteral("is out of range. The limits are:")}
                             + LimitLines(message.Limits)),
                       MsgButtons::OK, MsgIcon::Critical);
            return ModelReply::Stop;
        case 3:
            messageLevel = std::max<int16_t>(messageLevel, 1);
            if (show && MsgBox(Lines({QStringLiteral("Warning! ") + message.ValidText(), question}),
                               MsgButtons::YesNo, MsgIcon::Exclamation) != MsgResult::Yes)
                return ModelReply::Stop;
            return ModelReply::Again;
        case 4:
            messageLevel = 2;
            if (show) MsgBox(QStringLiteral("Error! ") + message.ValidText(), MsgButtons::OK, MsgIcon::Critical);
            return ModelReply::Stop;
        case 5:
            if (show) MsgBox(message.ValidText(), MsgButtons::OK, MsgIcon::Information);
            return ModelReply::Again;
        default:
            return ModelReply::Unknown;
    }
}

bool CalcVoskDSD(VoskModelData& model, bool showMessages, int16_t& messageLevel,
                 int16_t& category, int16_t& count, float* diameters, float* fractions) {
    messageLevel = 0;
    int32_t continueState = 0;
    int32_t units = Prefs.Units;
    CalcMessage message;

    for (int call = 0; call < kMaxModelCalls; ++call) {
        int32_t cls = -1, n = 0;
        message.Status = -1;
        message.TextLength = 0;
        EngineImage image = ToEngineImage(model);
        Engine().tqvosk(image.data(), &units, &continueState, &cls, &n, diameters, fractions, &message.Status,
                        message.Limits.data(), message.textBuffer(), &message.TextLength);
        FromEngineImage(image, model);
        category = static_cast<int16_t>(cls);
        // The caller's arrays hold 100 classes; a count beyond them is not kept.
        count = static_cast<int16_t>(std::clamp<int32_t>(n, 0, 100));

        switch (ModelMessageStep(message, showMessages, messageLevel)) {
            case ModelReply::Result:
                return true;
            case ModelReply::Again:
                break;
            case ModelReply::Stop:
            case ModelReply::Unknown:
                return false;
        }
    }
    return false;
}

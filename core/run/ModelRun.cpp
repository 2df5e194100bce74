#include "core/run/ModelRun.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <optional>

#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/scenario/FileCommands.h"
#include "core/platform/Profile.h"
#include "core/platform/Prompt.h"
#include "engine/EngineApi.h"

const std::array<ResultCode, kResultCurveCount> kResultCodes{{
    {0, &ResultData::Deposition},
    {29, &ResultData::NumberDeposition},
    {1, &ResultData::PondIntegratedDeposition},
    {2, &ResultData::TransportAloft},
    {3, &ResultData::HourAverageConcentration},
    {4, &ResultData::SwathCOV},
    {5, &ResultData::MeanDeposition},
    {6, &ResultData::FractionAloft},
    {7, &ResultData::StreamDeposition},
    {8, &ResultData::StreamDepositionAux},
    {10, &ResultData::SprayBlockDeposition},
    {11, &ResultData::CanopyDeposition},
    {12, &ResultData::TimeAccountancyAloft},
    {13, &ResultData::TimeAccountancyVapor},
    {14, &ResultData::TimeAccountancyCanopy},
    {15, &ResultData::TimeAccountancyGround},
    {16, &ResultData::HeightAccountancyAloft},
    {17, &ResultData::HeightAccountancyVapor},
    {18, &ResultData::HeightAccountancyCanopy},
    {19, &ResultData::SprayBlockDSD},
    {20, &ResultData::DownwindDSD},
    {21, &ResultData::AloftDSD},
    {22, &ResultData::DistanceAccountancyAloft},
    {23, &ResultData::DistanceAccountancyVapor},
    {24, &ResultData::DistanceAccountancyCanopy},
    {25, &ResultData::DistanceAccountancyGround},
    {27, &ResultData::CanopyDSD},
    {26, &ResultData::AreaCoverage},
    {28, &ResultData::ApplicationLayout},
    {30, &ResultData::PointDSD},
}};

void FetchResultCurve(int32_t code, ResultCurve& curve, CurveBuffers& buffers) {
    int32_t n = 0;
    Engine().tqends(&code, &n, buffers.first.data(), buffers.second.data());
    curve.Redim(n);
    const bool crossed = code == 4;
    const std::vector<float>& toX = crossed ? buffers.second : buffers.first;
    const std::vector<float>& toY = crossed ? buffers.first : buffers.second;
    std::copy_n(toX.begin(), curve.Count, curve.X.begin());
    std::copy_n(toY.begin(), curve.Count, curve.Y.begin());
}

DropClasses FetchDropClasses() {
    DropClasses c;
    Engine().tqlims(&c.count, c.diameters.data(), c.work.data());
    c.count = std::clamp<int32_t>(c.count, 0, kMaxRunClasses);
    return c;
}

void FetchSprayLines(UserData& scenario) {
    ControlData& control = scenario.Control;
    Engine().tqreps(&control.SprayLines, control.Reps.data());
    control.SprayLines = std::clamp<int16_t>(control.SprayLines, 0, kMaxSprayLines);
}

void FetchSummaryNumbers(ResultData& r) {
    Engine().tqnums(&r.RangeFlag, &r.COV, &r.MeanDep, &r.AppEff, &r.DownwindDep, &r.AirborneDrift,
                    &r.EvapFrac, &r.CanDep);
}

QString RevertFile() { return QDir(SettingsFolder()).filePath(ProgramName() + QStringLiteral(".rvt")); }

namespace {

const QString kRunFileKey = QStringLiteral("RunFile:");
const QString kRunStampKey = QStringLiteral("RunFileStamp:");

// Why the last run could not be kept, or "" when it was.
QString g_revertUnavailable;

// The data file that the revert file's line names, or why the name is
// refused: the name becomes the file Save writes without a question, so it
// must be a whole line, escaped as it was written, and name an absolute
// path without control characters (a NUL would cut the name the system
// sees, a line break give the title another name than the file's).
struct RunFileName {
    QString path;
    QString refused;
};

RunFileName DecodeRunFile(const QString& encoded, bool lineEnded) {
    if (!lineEnded) return {{}, QStringLiteral("its line is cut short")};
    const auto hex = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 128 && std::isxdigit(u);
    };
    QByteArray utf8;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QChar c = encoded[i];
        if (c == QLatin1Char('%')) {
            if (i + 2 >= encoded.size() || !hex(encoded[i + 1]) || !hex(encoded[i + 2]))
                return {{}, QStringLiteral("it holds an invalid escape")};
            utf8 += char(encoded.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else if (c.unicode() >= 128) {
            return {{}, QStringLiteral("it holds a character that is not escaped")};
        } else {
            utf8 += char(c.unicode());
        }
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString path = decode(utf8);
    if (decode.hasError()) return {{}, QStringLiteral("it is not UTF-8 text")};
    // Format characters and line or paragraph separators count as control
    // characters too: in the title U+202E turns the name around, and others
    // hide in it or break it.
    for (const char32_t u : path.toUcs4()) {
        const QChar::Category category = QChar::category(u);
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            return {{}, QStringLiteral("it holds a control character")};
    }
    // The system's own rule: Qt would also count a name after a colon,
    // one of its resources, as absolute.
    if (!path.isEmpty() && !path.startsWith(QLatin1Char('/'))) return {{}, QStringLiteral("it is not a full path")};
    return {path, {}};
}

// The run's file as this program knew it at the run: its size and SHA-256
// in hexadecimal, nothing when it knew nothing of it.
QString StampLine(const FileStamp& stamp) {
    if (!stamp.exists || stamp.hash.isEmpty()) return kRunStampKey;
    return kRunStampKey + QString::number(stamp.size) + QLatin1Char(' ') + QString::fromLatin1(stamp.hash.toHex());
}

// Anything but a whole line of that form is a stamp of no file: Save then
// asks before writing over the file.
FileStamp DecodeStamp(const QString& text, bool lineEnded) {
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,18}) ([0-9a-f]{64})")));
    const QRegularExpressionMatch m = form.match(text);
    if (!lineEnded || !m.hasMatch()) return {};
    return {true, m.captured(1).toLongLong(), QByteArray::fromHex(m.captured(2).toLatin1())};
}

// The text after key on the first line of tail that starts with it, and
// whether that line is whole.
struct TailEntry {
    QString text;
    bool whole = false;
};
std::optional<TailEntry> FindTailEntry(const DataFileTail& tail, const QString& key) {
    for (qsizetype i = 0; i < tail.lines.size(); ++i)
        if (tail.lines[i].startsWith(key))
            return TailEntry{tail.lines[i].mid(key.size()), i + 1 < tail.lines.size() || tail.lastLineEnded};
    return std::nullopt;
}

}  // namespace

bool WriteRevertFile(const UserData& scenario, const ResultData& results, const QString& runFile) {
    // Percent-encoded UTF-8: the file's single-byte text cannot hold every
    // character a path may have.
    const QString line = kRunFileKey + QString::fromLatin1(runFile.toUtf8().toPercentEncoding());
    const QString stamp = StampLine(runFile.isEmpty() ? FileStamp{} : KnownFileStamp(runFile));
    QString error;
    const bool written =
        WriteDataFile(RevertFile(), scenario, results, false, &error, QStringList{line, stamp}, Links::Trusted);
    AppState.RevertAvailable = written ? -1 : 0;
    g_revertUnavailable = written ? QString() : WithoutPath(error, RevertFile());
    return written;
}

QString RevertUnavailableReason() { return AppState.RevertAvailable != 0 ? QString() : g_revertUnavailable; }

bool RevertToLastRun(bool showErrors) {
    DataFileTail tail;
    if (!ReadDataFile(RevertFile(), UD, RD, showErrors, nullptr, &tail, Links::Trusted)) return false;
    // Without the line (a file of an older build) the run counts as never
    // saved: Save then asks for a name rather than guess one.
    RunFileName name;
    if (const auto entry = FindTailEntry(tail, kRunFileKey)) name = DecodeRunFile(entry->text, entry->whole);
    AppState.CurrentFile = name.path;
    // Save compares the file with what it held at the run; of a revert file
    // without the stamp (an older build's) the file counts as unknown.
    const auto stamp = FindTailEntry(tail, kRunStampKey);
    SetRunFileStamp(name.path, stamp ? DecodeStamp(stamp->text, stamp->whole) : FileStamp{});
    if (!name.refused.isEmpty() && showErrors)
        MsgBox(QStringLiteral("The last run is restored without the name of its data file: the name in the revert "
                              "file was refused, as %1.\rSave will ask for a name.")
                   .arg(name.refused),
               MsgButtons::OK, MsgIcon::Exclamation);
    return true;
}

namespace {
CalculateQuery g_calculateQuery;
}

void SetCalculateQuery(CalculateQuery query) { g_calculateQuery = std::move(query); }

bool AskToCalculate() { return g_calculateQuery ? g_calculateQuery() : false; }

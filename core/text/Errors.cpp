/*
 * Collects errors into one program-wide list, turns it into a text report, and shows or logs it.
 * An event body runs under HandleEvent or RunHandler. Any std::exception it throws is mapped by
 * ErrorInfoOf to a number, source and description, and Append stores that as a clsError in the
 * list that Errors() hands out. UserMessage then passes the list to the presenter, or logs it when
 * none is set, and Clear empties it for the next event. RunGuarded offers abort, retry or ignore
 * instead, and EndProgram ends the run through a hook when one is set.
 */
#include "core/text/Errors.h"

#include <QtGlobal>
#include <cstdlib>
#include <new>

#include "core/platform/AppState.h"
#include "core/text/Format.h"
#include "core/platform/Prompt.h"

namespace {

// Created on first use by Errors(); CreateErrors replaces it and drops every record it held.
std::unique_ptr<clsErrors> g_errors;
// Empty until SetErrorPresenter; while it is empty, UserMessage writes the report to the log
// instead.
ErrorPresenter g_presenter;
// When set, EndProgram calls this instead of ending the process.
std::function<void(int)> g_endHook;

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

RuntimeError::RuntimeError(int number, const QString& source, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_source(source),
      m_description(description) {}

ErrorInfo ErrorInfoOf(const std::exception& e) {
    if (const auto* r = dynamic_cast<const RuntimeError*>(&e)) return {r->number(), r->source(), r->description()};
    ErrorInfo info;
    info.source = ProgramName();
    // Maps exception kinds onto numbers of StandardErrorText: std::bad_alloc to 7,
    // std::out_of_range to 9, anything else to 5, with the program's name as source.
    if (dynamic_cast<const std::bad_alloc*>(&e))
        info.number = 7;
    else if (dynamic_cast<const std::out_of_range*>(&e))
        info.number = 9;
    else
        info.number = 5;
    info.description = QString::fromLocal8Bit(e.what());
    // An empty what() falls back to the standard text, so a std::out_of_range without a message
    // reads "Subscript out of range".
    if (info.description.isEmpty()) info.description = StandardErrorText(info.number);
    return info;
}

QString StandardErrorText(int number) {
    struct Text { int number; const char* text; };
    static const Text texts[] = {
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {10, "This array is fixed or temporarily locked"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {14, "Out of string space"},
        {28, "Out of stack space"},
        {35, "Sub or Function not defined"},
        {48, "Error in loading DLL"},
        {51, "Internal error"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {92, "For loop not initialized"},
        {94, "Invalid use of Null"},
        {380, "Invalid property value"},
        {424, "Object required"},
        {438, "Object doesn't support this property or method"},
        {457, "This key is already associated with an element of this collection"},
        {482, "Printer error"},
    };
    // A number missing from the table gets the generic text; ShowUnexpectedError asks for -1 to
    // obtain that text for comparison.
    for (const Text& t : texts)
        if (t.number == number) return QLatin1String(t.text);
    return QStringLiteral("Application-defined or object-defined error");
}

QString FlagText(bool flag) { return flag ? QStringLiteral(" True") : QStringLiteral(" False"); }

void ErrorArguments::Add(const QString& key, const QString& item) {
    // Keys match case-insensitively, so adding "Count" after "count" replaces the item and keeps
    // the entry's place.
    for (auto& entry : m_entries)
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = item;
            return;
        }
    m_entries.append({key, item});
}

clsError::~clsError() {
    if (m_arguments) m_arguments->RemoveAll();
}

// With 'g' and 15 digits a whole number prints without a fraction: 9 gives "9".
QString clsError::Number() const { return QString::number(m_number, 'g', 15); }

void clsError::SetNumber(const QString& v) { m_number = LeadingNumber(v); }

QString clsErrors::ErrorReport() const {
    // No records give an empty report, and WriteToErrorLog then writes nothing.
    if (m_errorCollection.isEmpty()) return {};
    // The heading fields come from the first record appended; the trace then lists every record in
    // order, the first included.
    const clsError& first = *m_errorCollection.first();
    QString r = QStringLiteral("Application: ") + ProgramName() + kCrLf;
    r += QStringLiteral("Description: ") + first.Description() + kCrLf;
    r += QStringLiteral("Source of Error: ") + first.Source() + kCrLf;
    r += QStringLiteral("Error Number: ") + first.Number() + kCrLf + kCrLf;
    r += QStringLiteral("Stack Trace") + kCrLf;
    for (const auto& e : m_errorCollection) {
        r += QStringLiteral("    ") + e->InFile() + QLatin1Char(':') + e->InFunction() + kCrLf;
        // A blank or all-space location adds no Location line.
        if (!e->Location().trimmed().isEmpty())
            r += QStringLiteral("        Location: ") + e->Location() + kCrLf;
        if (e->Arguments()) {
            r += QStringLiteral("        Arguments:") + kCrLf;
            for (const auto& [key, item] : e->Arguments()->Entries())
                r += QStringLiteral("            ") + key + QStringLiteral(" = ") + item + kCrLf;
        }
    }
    return r;
}

void clsErrors::WriteToErrorLog() const {
    const QString report = ErrorReport();
    if (!report.isEmpty()) qWarning("%s", qPrintable(report));
}

void clsErrors::Clear() {
    while (!m_errorCollection.isEmpty()) m_errorCollection.removeLast();
    m_summaryErrorMsg.clear();
}

void clsErrors::UserMessage() const {
    // The presenter receives the whole collection, not just one record.
    if (g_presenter)
        g_presenter(*this);
    else
        WriteToErrorLog();
}

// Shows, logs and then clears, so the next handler starts with an empty list.
void ReportHandlerFailure(const std::exception& e, const QString& handler, const QString& form) {
    clsErrors& errors = Errors();
    errors.Append(e, handler, form, QString(), nullptr);
    errors.UserMessage();
    errors.WriteToErrorLog();
    errors.Clear();
}

void RunHandler(const QString& handler, const QString& form, const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        ReportHandlerFailure(e, handler, form);
    }
}

void clsErrors::RaiseError() const {
    // With nothing recorded it still throws, with the generic number 5.
    if (m_errorCollection.isEmpty()) throw RuntimeError(5, ProgramName(), StandardErrorText(5));
    const clsError& last = *m_errorCollection.last();
    // Rethrows the most recent record, as a RuntimeError that ErrorInfoOf maps back unchanged.
    throw RuntimeError(static_cast<int>(last.NumberValue()), last.Source(), last.Description());
}

clsError& clsErrors::Append(const std::exception& e, const QString& FunctionName, const QString& FileName,
                            const QString& ErrLocation, std::shared_ptr<ErrorArguments> Arguments) {
    const ErrorInfo info = ErrorInfoOf(e);
    auto rec = std::make_shared<clsError>();
    rec->SetDescription(info.description);
    rec->SetSource(info.source);
    // The number travels as decimal text and is parsed back by SetNumber.
    rec->SetNumber(QString::number(info.number));
    rec->SetInFunction(FunctionName);
    rec->SetInFile(FileName);
    rec->SetLocation(ErrLocation);
    if (Arguments) rec->SetArguments(std::move(Arguments));
    m_errorCollection.append(rec);
    return *rec;
}

clsError& clsErrors::Item(int index) const {
    // Indexes are 1-based: 0 or anything above Count throws error 9.
    if (index < 1 || index > Count()) throw RuntimeError(9, ProgramName(), StandardErrorText(9));
    return *m_errorCollection.at(index - 1);
}

void clsErrors::Remove(int index) {
    if (index < 1 || index > Count()) throw RuntimeError(9, ProgramName(), StandardErrorText(9));
    m_errorCollection.removeAt(index - 1);
}

void clsErrors::AppendToSummaryErrorMsg(const QString& strMsg) {
    // Messages are joined with CR LF: "a" then "b" gives "a\r\nb".
    if (m_summaryErrorMsg.isEmpty())
        m_summaryErrorMsg = strMsg;
    else
        m_summaryErrorMsg += kCrLf + strMsg;
}

void CreateErrors() { g_errors = std::make_unique<clsErrors>(); }

clsErrors& Errors() {
    if (!g_errors) CreateErrors();
    return *g_errors;
}

void SetErrorPresenter(ErrorPresenter presenter) { g_presenter = std::move(presenter); }

namespace {

ProcedureProbe& Probe() {
    // A function-local static exists on first use, whatever order the globals are initialised in.
    static ProcedureProbe probe;
    return probe;
}

}  // namespace

void SetProcedureProbe(ProcedureProbe probe) { Probe() = std::move(probe); }

void EnterProcedure(const QString& form, const QString& procedure) {
    if (Probe()) Probe()(form, procedure);
}

void HandleEvent(const QString& handler, const QString& form, const std::function<void()>& body) {
    try {
        // The probe is called inside the try, so an exception from it is reported like one from
        // the body.
        EnterProcedure(form, handler);
        body();
    } catch (const std::exception& e) {
        clsErrors& errors = Errors();
        errors.Append(e, handler, form, QString(), nullptr);
        errors.UserMessage();
        errors.WriteToErrorLog();
        errors.Clear();
    }
}

int16_t ShowUnexpectedError(const QString& where) {
    ErrorInfo info;
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            info = ErrorInfoOf(e);
        } catch (...) {
            // A thrown object that is not a std::exception is reported as number 5.
            info.number = 5;
        }
    }
    // A number of the program's own has no standard text: its description
    // says more than the generic one.
    QString text = StandardErrorText(info.number);
    // -1 has no entry, so its text is the generic one; matching it shows the number has no
    // standard text.
    if (text == StandardErrorText(-1) && !info.description.isEmpty()) text = info.description;
    const QString msg = QStringLiteral("Unexpected TOLMEX Error!") + kCrLf + kCrLf + QLatin1Char('"') + text +
                        QLatin1Char('"') + kCrLf + kCrLf + QStringLiteral("Where: ") + where;
    const MsgResult r = MsgBox(msg, MsgButtons::AbortRetryIgnore, MsgIcon::None);
    // EndProgram returns only when a hook is set; the Abort result is then returned like any
    // other.
    if (r == MsgResult::Abort) EndProgram(1);
    return static_cast<int16_t>(r);
}

bool RunGuarded(const QString& where, const std::function<void()>& statement) {
    // Each Retry runs the statement again; Ignore, or an Abort that a hook let return, gives
    // false. Only std::exception is caught: anything else propagates to the caller.
    for (;;) {
        try {
            statement();
            return true;
        } catch (const std::exception&) {
            if (ShowUnexpectedError(where) != static_cast<int16_t>(MsgResult::Retry)) return false;
        }
    }
}

void EndProgram(int code) {
    if (g_endHook) {
        g_endHook(code);
        return;
    }
    // std::_Exit ends at once: no destructors, no atexit handlers and no stream flushing.
    std::_Exit(code);
}

void SetEndProgramHook(std::function<void(int)> hook) { g_endHook = std::move(hook); }

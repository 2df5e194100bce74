// The error collection. A procedure that fails records where it failed
// (and with which arguments) and passes the failure on to its caller; the
// event handler at the top records itself too and shows the whole chain in
// the error dialog:
//
//   inner procedure:  catch (const std::exception& e) {
//                         Errors().Append(e, "Inner", "frmX", "", args);
//                         Errors().RaiseError();          // throws
//                     }
//   event handler:    catch (const std::exception& e) {
//                         Errors().Append(e, "cmdOK_Click", "frmX", "", nullptr);
//                         Errors().UserMessage();
//                         Errors().WriteToErrorLog();
//                         Errors().Clear();
//                     }
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

// A run-time failure with its error number, source and description. The
// numbers are the program's error codes (5 invalid call, 7 out of memory,
// 9 subscript out of range, 75 path/file access, 482 printer error, ...),
// which the error log and the error dialog show and users quote.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString& source, const QString& description);
    int number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_source;
    QString m_description;
};

// The number, source and description of any exception: a RuntimeError
// gives its own, a standard exception the code of its kind (7 out of
// memory, 9 subscript out of range, 5 otherwise) and its message, so every
// failure is reported in the same form.
struct ErrorInfo {
    int number = 0;
    QString source;
    QString description;
};
ErrorInfo ErrorInfoOf(const std::exception& e);
// The standard message text of a run-time error number.
QString StandardErrorText(int number);
// An argument shown as a flag: " True" or " False".
QString FlagText(bool flag);

// The arguments of a failed procedure: names (compared without case) and
// their values as text, in insertion order.
class ErrorArguments {
public:
    void Add(const QString& key, const QString& item);
    int Count() const { return static_cast<int>(m_entries.size()); }
    const QList<QPair<QString, QString>>& Entries() const { return m_entries; }
    void RemoveAll() { m_entries.clear(); }

private:
    QList<QPair<QString, QString>> m_entries;
};

// One recorded failure.
class clsError {
public:
    clsError() = default;
    clsError(const clsError&) = delete;
    clsError& operator=(const clsError&) = delete;
    // Empties the argument dictionary it was given: it is the failing
    // procedure's own, not a copy.
    ~clsError();

    std::shared_ptr<ErrorArguments> Arguments() const { return m_arguments; }
    void SetArguments(std::shared_ptr<ErrorArguments> args) { m_arguments = std::move(args); }
    QString Location() const { return m_location; }
    void SetLocation(const QString& v) { m_location = v; }
    QString InFile() const { return m_inFile; }
    void SetInFile(const QString& v) { m_inFile = v; }
    QString InFunction() const { return m_inFunction; }
    void SetInFunction(const QString& v) { m_inFunction = v; }
    // Written as text and held as a number; read back as the number's text.
    QString Number() const;
    void SetNumber(const QString& v);
    double NumberValue() const { return m_number; }
    QString Source() const { return m_source; }
    void SetSource(const QString& v) { m_source = v; }
    QString Description() const { return m_description; }
    void SetDescription(const QString& v) { m_description = v; }

private:
    std::shared_ptr<ErrorArguments> m_arguments;
    QString m_location, m_inFile, m_inFunction, m_source, m_description;
    double m_number = 0;
};

class clsErrors {
public:
    clsErrors() = default;
    clsErrors(const clsErrors&) = delete;
    clsErrors& operator=(const clsErrors&) = delete;
    ~clsErrors() { Clear(); }

    // Writes a report of the chain to the program's diagnostic output; the
    // program keeps no error log file.
    void WriteToErrorLog() const;
    // The report WriteToErrorLog writes.
    QString ErrorReport() const;
    void Clear();
    // Shows the error dialog for the records; returns when it is closed.
    void UserMessage() const;
    // Throws a RuntimeError with the number, source and description of the
    // last record, so the caller's own handling takes over.
    [[noreturn]] void RaiseError() const;
    // Records the failure e of FunctionName in FileName (a window or module
    // name) and returns the record.
    clsError& Append(const std::exception& e, const QString& FunctionName, const QString& FileName,
                     const QString& ErrLocation, std::shared_ptr<ErrorArguments> Arguments);
    // 1-based.
    clsError& Item(int index) const;
    int Count() const { return static_cast<int>(m_errorCollection.size()); }
    void Remove(int index);
    auto begin() const { return m_errorCollection.begin(); }
    auto end() const { return m_errorCollection.end(); }
    void AppendToSummaryErrorMsg(const QString& strMsg);
    QString SummaryErrorMsg() const { return m_summaryErrorMsg; }

private:
    QList<std::shared_ptr<clsError>> m_errorCollection;
    QString m_summaryErrorMsg;
};

// The end of an event handler that failed: records the failure under the
// handler's and the window's names, shows the error dialog with the whole
// chain, writes it to the log and empties the collection.
void ReportHandlerFailure(const std::exception& e, const QString& handler, const QString& form);
// Runs an event handler's body; a failure in it is reported as above and
// the handler ends there.
void RunHandler(const QString& handler, const QString& form, const std::function<void()>& body);

// The program's one collection. Start-up creates it first (CreateErrors);
// Errors() creates it on first use where start-up has not.
void CreateErrors();
clsErrors& Errors();

// The two frames of a procedure of a window that keeps the collection's
// convention. An event handler's frame runs body; a failure is recorded
// under the handler's name and the window's, shown in the error dialog,
// written to the log and cleared, and the event ends there.
void HandleEvent(const QString& handler, const QString& form, const std::function<void()>& body);
// An inner procedure's frame runs body; a failure is recorded with the
// procedure's arguments (or none) and raised again in the caller, so that
// the error dialog lists the procedures from the innermost out.
template <typename Body>
auto PassOn(const QString& procedure, const QString& form, std::shared_ptr<ErrorArguments> arguments, Body&& body)
    -> decltype(body());
// Called as each frame above starts, with the window's and the procedure's
// names; tests make a chosen procedure fail through it (nullptr: none).
using ProcedureProbe = std::function<void(const QString& form, const QString& procedure)>;
void SetProcedureProbe(ProcedureProbe probe);
void EnterProcedure(const QString& form, const QString& procedure);

// How UserMessage shows the dialog: the window layer installs the error
// dialog at start-up; without one the report goes to the diagnostic output.
using ErrorPresenter = std::function<void(const clsErrors&)>;
void SetErrorPresenter(ErrorPresenter presenter);

// Asks whether to abort, retry or ignore the failure being handled (call it
// inside a catch block): "Unexpected TOLMEX Error!", the standard text of the
// error's number and where. Abort ends the program at once; otherwise it
// returns 4 (Retry) or 5 (Ignore).
int16_t ShowUnexpectedError(const QString& where);
// Runs statement; on a failure asks ShowUnexpectedError and runs it again
// on Retry. True when the statement finally succeeded, false when ignored.
bool RunGuarded(const QString& where, const std::function<void()>& statement);

// Ends the program at once, without saving or asking. Tests install a hook
// that throws instead; nullptr restores the real end.
void EndProgram(int code = 1);
void SetEndProgramHook(std::function<void(int)> hook);

template <typename Body>
auto PassOn(const QString& procedure, const QString& form, std::shared_ptr<ErrorArguments> arguments, Body&& body)
    -> decltype(body()) {
    try {
        EnterProcedure(form, procedure);
        return body();
    } catch (const std::exception& e) {
        Errors().Append(e, procedure, form, QString(), std::move(arguments));
        Errors().RaiseError();
    }
}

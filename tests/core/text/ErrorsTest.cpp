/*
 * Checks the error chain: a procedure catches an exception, appends a record with function,
 * module, location and an optional argument dictionary to the global Errors() collection and
 * rethrows with RaiseError; the outer handler appends its own record, and UserMessage hands the
 * collection to the presenter set by SetErrorPresenter, whose ErrorReport lists the records in
 * order. ShowUnexpectedError's three answers and RunHandler are checked with scripted prompts and
 * an end-program hook.
 */
#include <gtest/gtest.h>

#include "core/platform/AppState.h"
#include "core/text/Errors.h"
#include "support/ScriptedPrompts.h"

namespace {

// Thrown by the end-program hook so the test can catch an Abort instead of the process ending.
struct EndCalled {
    int code;
};

// The chain of the usage pattern: an inner procedure that fails and passes
// the failure on, and the event handler that shows it.
void innerProcedure(const std::shared_ptr<ErrorArguments>& args) {
    try {
        throw RuntimeError(13, QStringLiteral("tolmex"), QStringLiteral("Type mismatch"));
    } catch (const std::exception& e) {
        Errors().Append(e, QStringLiteral("CalcSomething"), QStringLiteral("frmMaterial"), QString(), args);
        Errors().RaiseError();
    }
}

}  // namespace

TEST(ErrorsTest, ChainFromTheFailingProcedureToTheHandler) {
    CreateErrors();
    int shown = 0;
    QString reportSeen;
    SetErrorPresenter([&](const clsErrors& errors) {
        ++shown;
        reportSeen = errors.ErrorReport();
    });
    auto args = std::make_shared<ErrorArguments>();
    args->Add(QStringLiteral("Index"), QStringLiteral("3"));
    args->Add(QStringLiteral("Evaporates"), FlagText(true));
    try {
        innerProcedure(args);
        FAIL() << "RaiseError did not pass the failure on";
    } catch (const std::exception& e) {
        const ErrorInfo raised = ErrorInfoOf(e);
        EXPECT_EQ(raised.number, 13);
        EXPECT_EQ(raised.description, QStringLiteral("Type mismatch"));
        // Items are numbered from 1: item 1 is the inner procedure's record, item 2 the handler's,
        // which keeps the number 13 as text.
        Errors().Append(e, QStringLiteral("cmdOK_Click"), QStringLiteral("frmMaterial"), QString(), nullptr);
        ASSERT_EQ(Errors().Count(), 2);
        EXPECT_EQ(Errors().Item(1).InFunction(), QStringLiteral("CalcSomething"));
        EXPECT_EQ(Errors().Item(2).InFunction(), QStringLiteral("cmdOK_Click"));
        EXPECT_EQ(Errors().Item(2).Number(), QStringLiteral("13"));
        // UserMessage hands the collection to the presenter, which runs once.
        Errors().UserMessage();
        Errors().Clear();
    }
    SetErrorPresenter(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Errors().Count(), 0);
    // The report gives the first record's description, source and number, then one stack line per
    // record as module:function, with each record's arguments indented beneath it.
    EXPECT_EQ(reportSeen,
              QStringLiteral("Application: ") + ProgramName() + QStringLiteral("\r\n"
                  "Description: Type mismatch\r\n"
                  "Source of Error: tolmex\r\n"
                  "Error Number: 13\r\n\r\n"
                  "Stack Trace\r\n"
                  "    frmMaterial:CalcSomething\r\n"
                  "        Arguments:\r\n"
                  "            Index = 3\r\n"
                  "            Evaporates =  True\r\n"
                  "    frmMaterial:cmdOK_Click\r\n"));
    // Destroying the records emptied the procedure's own dictionary.
    EXPECT_EQ(args->Count(), 0);
}

TEST(ErrorsTest, RecordsAndSummary) {
    clsErrors errors;
    const std::out_of_range oor("index 12");
    clsError& rec = errors.Append(oor, QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("   "), nullptr);
    // A std::out_of_range carries no number of its own, so it is recorded as 9 with its what()
    // text as the description.
    EXPECT_EQ(rec.Number(), QStringLiteral("9"));
    EXPECT_EQ(rec.Description(), QStringLiteral("index 12"));
    rec.SetNumber(QStringLiteral("13"));
    EXPECT_EQ(rec.Number(), QStringLiteral("13"));
    rec.SetNumber(QStringLiteral("2.5"));
    EXPECT_EQ(rec.Number(), QStringLiteral("2.5"));
    // A blank location and no dictionary add no lines to the report.
    EXPECT_FALSE(errors.ErrorReport().contains(QStringLiteral("Location:")));
    EXPECT_FALSE(errors.ErrorReport().contains(QStringLiteral("Arguments:")));
    rec.SetLocation(QStringLiteral("loop 2"));
    rec.SetArguments(std::make_shared<ErrorArguments>());
    // An empty dictionary still adds the Arguments header, with no lines under it.
    EXPECT_TRUE(errors.ErrorReport().endsWith(QStringLiteral("    M:F\r\n        Location: loop 2\r\n        Arguments:\r\n")));

    errors.AppendToSummaryErrorMsg(QStringLiteral("first"));
    errors.AppendToSummaryErrorMsg(QStringLiteral("second"));
    // Summary messages are joined with CRLF, with none after the last.
    EXPECT_EQ(errors.SummaryErrorMsg(), QStringLiteral("first\r\nsecond"));
    // Remove and Item count from 1, and Item on an empty collection throws RuntimeError.
    errors.Remove(1);
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_THROW(errors.Item(1), RuntimeError);
    errors.Clear();
    EXPECT_TRUE(errors.SummaryErrorMsg().isEmpty());
}

TEST(ShowUnexpectedErrorTest, AnswersAndWhatTheyDo) {
    int ended = -1;
    // The hook records the exit code and throws, so Abort returns control to the test.
    SetEndProgramHook([&](int code) { ended = code; throw EndCalled{code}; });

    // Ignore: the caller goes on after the failing statement.
    Script().answer(MsgResult::Ignore);
    int16_t answer = 0;
    try {
        throw RuntimeError(11, QStringLiteral("x"), QStringLiteral("Division by zero"));
    } catch (const std::exception&) {
        answer = ShowUnexpectedError(QStringLiteral("Plot,DataToForm"));
    }
    // Ignore comes back as 5 and ends nothing, leaving ended at -1.
    EXPECT_EQ(answer, 5);
    ASSERT_EQ(Script().prompts().size(), 1);
    const RecordedPrompt& p = Script().prompts().at(0);
    EXPECT_EQ(p.text, QStringLiteral("Unexpected TOLMEX Error!\r\n\r\n\"Division by zero\"\r\n\r\nWhere: Plot,DataToForm"));
    EXPECT_EQ(p.buttons, MsgButtons::AbortRetryIgnore);
    EXPECT_EQ(p.icon, MsgIcon::None);
    EXPECT_EQ(p.title, QStringLiteral("VARNOLT"));
    EXPECT_EQ(ended, -1);

    // Retry runs the statement again until it succeeds.
    Script().reset();
    Script().answer(MsgResult::Retry);
    int runs = 0;
    EXPECT_TRUE(RunGuarded(QStringLiteral("ShowPlot"), [&] {
        // The lambda fails only on its first run, so after Retry the second run succeeds and
        // RunGuarded returns true.
        if (++runs == 1) throw std::out_of_range("first time");
    }));
    EXPECT_EQ(runs, 2);
    // The std::out_of_range is shown as "Subscript out of range", not its own text.
    EXPECT_TRUE(Script().texts().at(0).contains(QStringLiteral("\"Subscript out of range\"")));

    // Abort ends the program at once.
    Script().reset();
    Script().answer(MsgResult::Abort);
    // Abort calls the hook with 1, and EndCalled passes out of RunGuarded.
    EXPECT_THROW(RunGuarded(QStringLiteral("ShowPlot"), [] { throw std::runtime_error("bad"); }), EndCalled);
    EXPECT_EQ(ended, 1);
    SetEndProgramHook(nullptr);
}

TEST(ErrorsTest, AHandlerThatFailsShowsTheChainAndEndsClean) {
    CreateErrors();
    QStringList reports;
    SetErrorPresenter([&](const clsErrors& errors) { reports << errors.ErrorReport(); });
    bool after = false;
    RunHandler(QStringLiteral("cmdOK_Click"), QStringLiteral("frmX"), [&] {
        try {
            throw RuntimeError(11, QStringLiteral("tolmex"), QStringLiteral("Division by zero"));
        } catch (const std::exception& e) {
            Errors().Append(e, QStringLiteral("Inner"), QStringLiteral("frmX"), QString(), nullptr);
            Errors().RaiseError();
        }
        // RaiseError throws, so this line is never reached and RunHandler takes over.
        after = true;
    });
    // A handler that does not fail shows nothing, so only one report is collected.
    RunHandler(QStringLiteral("cmdCancel_Click"), QStringLiteral("frmX"), [] {});
    SetErrorPresenter(nullptr);
    EXPECT_FALSE(after);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("    frmX:Inner\r\n    frmX:cmdOK_Click\r\n"))) << reports[0].toStdString();
    // RunHandler clears the collection after showing it.
    EXPECT_EQ(Errors().Count(), 0);
}

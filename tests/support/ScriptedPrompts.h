// The prompt service of the tests: each test starts with a fresh script.
// A prompt with no queued answer fails the test (and is answered as
// cancelled, so nothing hangs); an answer left unused at the end of a test
// fails the run, because the prompt it was meant for never came. Tests that
// want to check this themselves assert Script().pending() == 0.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <variant>

#include "core/platform/Prompt.h"

struct RecordedPrompt {
    QString kind;  // "msgbox", "file", "print", "printsetup", "font", "color", "input"
    QString text;  // message text, file dialog title, input prompt
    QString title;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    FileRequest file;  // the request of a file dialog
    FontChoice font;   // the font a font dialog started from
    uint32_t rgb = 0;  // the colour a colour dialog started from
};

class ScriptedPrompts final : public PromptService {
public:
    // Answers, consumed in order by the prompts that come.
    void answer(MsgResult r) { m_queue.emplace_back(r); }
    void answerFile(const QString& path) { m_queue.emplace_back(FileAnswer{path}); }
    void answerPrint(bool ok, const PrintRequest& r = {}) { m_queue.emplace_back(PrintAnswer{ok, r}); }
    void answerFont(bool ok, const FontChoice& f = {}) { m_queue.emplace_back(FontAnswer{ok, f}); }
    void answerColor(bool ok, uint32_t rgb = 0) { m_queue.emplace_back(ColorAnswer{ok, rgb}); }
    void answerInput(bool ok, const QString& v = {}) { m_queue.emplace_back(InputAnswer{ok, v}); }
    // From now on a message box that no queued answer is left for is
    // answered r, for a run whose boxes cannot be foretold; reset() ends it.
    void answerEveryBox(MsgResult r) { m_everyBox = r; }

    const QList<RecordedPrompt>& prompts() const { return m_prompts; }
    // The texts of the message boxes shown, in order.
    QStringList texts() const;
    QStringList titles() const;
    int pending() const { return static_cast<int>(m_queue.size()); }
    void reset();

    MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override;
    QString fileDialog(const FileRequest& request) override;
    bool printDialog(PrintRequest& request) override;
    bool printSetupDialog(PrintRequest& request) override;
    bool fontDialog(FontChoice& font) override;
    bool colorDialog(uint32_t& rgb) override;
    bool inputBox(const QString& prompt, const QString& title, QString& value) override;

private:
    struct FileAnswer { QString path; };
    struct PrintAnswer { bool ok; PrintRequest request; };
    struct FontAnswer { bool ok; FontChoice font; };
    struct ColorAnswer { bool ok; uint32_t rgb; };
    struct InputAnswer { bool ok; QString value; };
    using Answer = std::variant<MsgResult, FileAnswer, PrintAnswer, FontAnswer, ColorAnswer, InputAnswer>;

    template <typename T>
    bool take(T& out, const RecordedPrompt& p);

    std::deque<Answer> m_queue;
    QList<RecordedPrompt> m_prompts;
    std::optional<MsgResult> m_everyBox;
};

// The script of the running test.
ScriptedPrompts& Script();
// Called once by the test main: a fresh script per test.
void InstallScriptedPrompts();
// True when some test left a queued answer unused (the process then fails).
bool ScriptedAnswersLeftOver();

#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

ScriptedPrompts* g_script = nullptr;
bool g_unusedAnswers = false;

class PerTestScript : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        g_script->reset();
        SetPromptService(g_script);
    }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (g_script->pending() > 0) {
            std::fprintf(stderr, "%s.%s: %d scripted answer(s) never asked for\n", info.test_suite_name(),
                         info.name(), g_script->pending());
            g_unusedAnswers = true;
        }
        g_script->reset();
    }
};

}  // namespace

ScriptedPrompts& Script() { return *g_script; }

bool ScriptedAnswersLeftOver() { return g_unusedAnswers; }

void InstallScriptedPrompts() {
    g_script = new ScriptedPrompts;
    SetPromptService(g_script);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestScript);
}

QStringList ScriptedPrompts::texts() const {
    QStringList out;
    for (const RecordedPrompt& p : m_prompts)
        if (p.kind == QLatin1String("msgbox")) out << p.text;
    return out;
}

QStringList ScriptedPrompts::titles() const {
    QStringList out;
    for (const RecordedPrompt& p : m_prompts)
        if (p.kind == QLatin1String("msgbox")) out << p.title;
    return out;
}

void ScriptedPrompts::reset() {
    m_queue.clear();
    m_prompts.clear();
    m_everyBox.reset();
}

template <typename T>
bool ScriptedPrompts::take(T& out, const RecordedPrompt& p) {
    m_prompts.append(p);
    if (m_queue.empty()) {
        ADD_FAILURE() << "unexpected " << p.kind.toStdString() << " prompt: \"" << p.text.toStdString()
                      << "\" (title \"" << p.title.toStdString() << "\")";
        return false;
    }
    if (!std::holds_alternative<T>(m_queue.front())) {
        ADD_FAILURE() << "the script expected another kind of prompt than " << p.kind.toStdString()
                      << ": \"" << p.text.toStdString() << "\"";
        return false;
    }
    out = std::get<T>(m_queue.front());
    m_queue.pop_front();
    return true;
}

MsgResult ScriptedPrompts::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                      const QString& title) {
    RecordedPrompt p{QStringLiteral("msgbox"), text, title, buttons, icon, {}};
    if (m_queue.empty() && m_everyBox) {
        m_prompts.append(p);
        return *m_everyBox;
    }
    MsgResult r{};
    if (take(r, p)) return r;
    switch (buttons) {
    case MsgButtons::OK: return MsgResult::OK;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    default: return MsgResult::Cancel;
    }
}

QString ScriptedPrompts::fileDialog(const FileRequest& request) {
    RecordedPrompt p{QStringLiteral("file"), request.title, request.title, MsgButtons::OK, MsgIcon::None, request};
    FileAnswer a;
    return take(a, p) ? a.path : QString();
}

bool ScriptedPrompts::printDialog(PrintRequest& request) {
    PrintAnswer a{};
    if (!take(a, {QStringLiteral("print"), {}, {}, MsgButtons::OK, MsgIcon::None, {}})) return false;
    if (a.ok) request = a.request;
    return a.ok;
}

bool ScriptedPrompts::printSetupDialog(PrintRequest& request) {
    PrintAnswer a{};
    if (!take(a, {QStringLiteral("printsetup"), {}, {}, MsgButtons::OK, MsgIcon::None, {}})) return false;
    if (a.ok) request = a.request;
    return a.ok;
}

bool ScriptedPrompts::fontDialog(FontChoice& font) {
    FontAnswer a{};
    RecordedPrompt p{QStringLiteral("font"), font.family, {}, MsgButtons::OK, MsgIcon::None, {}};
    p.font = font;
    if (!take(a, p)) return false;
    if (a.ok) font = a.font;
    return a.ok;
}

bool ScriptedPrompts::colorDialog(uint32_t& rgb) {
    ColorAnswer a{};
    RecordedPrompt p{QStringLiteral("color"), {}, {}, MsgButtons::OK, MsgIcon::None, {}};
    p.rgb = rgb;
    if (!take(a, p)) return false;
    if (a.ok) rgb = a.rgb;
    return a.ok;
}

bool ScriptedPrompts::inputBox(const QString& prompt, const QString& title, QString& value) {
    InputAnswer a{};
    if (!take(a, {QStringLiteral("input"), prompt, title, MsgButtons::OK, MsgIcon::None, {}})) return false;
    if (a.ok) value = a.value;
    return a.ok;
}

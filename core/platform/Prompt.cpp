/*
 * Keeps the installed prompt service behind a pointer that starts at a built-in service answering
 * every prompt as if cancelled. Prompts() reads that pointer, SetPromptService() replaces it, and
 * MsgBox() sends each box through it, filling in the application's title when none is given.
 */
#include "core/platform/Prompt.h"

namespace {

class CancelAll final : public PromptService {
public:
    MsgResult messageBox(const QString&, MsgButtons buttons, MsgIcon, const QString&) override {
        switch (buttons) {
        case MsgButtons::OK: return MsgResult::OK;
        case MsgButtons::YesNo: return MsgResult::No;
        case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
        default: return MsgResult::Cancel;
        }
    }
    QString fileDialog(const FileRequest&) override { return {}; }
    bool printDialog(PrintRequest&) override { return false; }
    bool printSetupDialog(PrintRequest&) override { return false; }
    bool fontDialog(FontChoice&) override { return false; }
    bool colorDialog(uint32_t&) override { return false; }
    bool inputBox(const QString&, const QString&, QString&) override { return false; }
};

CancelAll g_default;
PromptService* g_current = &g_default;

}  // namespace

PromptService& Prompts() { return *g_current; }

// A null argument restores the default, so g_current is never null and Prompts() can always
// dereference it.
void SetPromptService(PromptService* service) { g_current = service ? service : &g_default; }

MsgResult MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    return Prompts().messageBox(text, buttons, icon, title.isEmpty() ? AppTitle() : title);
}

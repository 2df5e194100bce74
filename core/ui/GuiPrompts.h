// The prompt service as the user sees it: real Qt dialogs.
#pragma once

#include "core/platform/Prompt.h"

class GuiPrompts final : public PromptService {
public:
    MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override;
    QString fileDialog(const FileRequest& request) override;
    bool printDialog(PrintRequest& request) override;
    bool printSetupDialog(PrintRequest& request) override;
    bool fontDialog(FontChoice& font) override;
    bool colorDialog(uint32_t& rgb) override;
    bool inputBox(const QString& prompt, const QString& title, QString& value) override;
};

// "Text (*.tq)|*.tq|All (*.*)|*.*" becomes "Text (*.tq);;All (*.*)"; a
// filter already in Qt's form is returned as it is.
QString QtFileFilter(const QString& filter);

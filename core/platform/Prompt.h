// The one prompt service. Every modal message box, file dialog, print,
// font and colour dialog and input box of the program goes through it, so
// tests answer them from a script instead of a person.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Button sets, icons and answers carry fixed numbers (OK 0, Question 32,
// Yes 6, ...): scripted answers and logs name them by number, so the
// numbers never change.
enum class MsgButtons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Whether an operation shows the boxes of its failures. A quiet caller (a
// batch, the revert file) reports in its own way, or not at all.
enum class Boxes { Shown, Quiet };

// The application's title: the caption of a message box given none.
inline QString AppTitle() { return QStringLiteral("VARNOLT"); }

struct FileRequest {
    bool save = false;
    QString title;
    QString filter;         // "Data Files (*.tq)|*.tq|All Files (*.*)|*.*" style or Qt style
    int selectedFilter = 0;  // index of the filter entry selected when the dialog opens
    QString defaultExt;     // without the dot
    QString initialDir;
    QString initialName;
    bool overwritePrompt = false;  // the dialog itself asks before replacing
};

struct PrintRequest {
    int copies = 1;
    QString printerName;   // empty: the default printer
    QString outputFile;    // set when printing goes to a PDF file
    // The page Print Setup chose, for a printer or a PDF file alike: a page
    // size of the toolkit's list (QPageSize::PageSizeId; -1 the target's own
    // default) and whether the page lies on its side.
    int pageSizeId = -1;
    bool landscape = false;
};

// Colours here are the program's RGB values, red in the low byte (255 red,
// 65280 green, 16711680 blue), as plot fonts and series hold them.
struct FontChoice {
    QString family;
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    uint32_t color = 0;  // the dialog starts from it and returns the one chosen
};

class PromptService {
public:
    virtual ~PromptService() = default;
    virtual MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                 const QString& title) = 0;
    // Full path of the chosen file, or empty when cancelled.
    virtual QString fileDialog(const FileRequest& request) = 0;
    // False when cancelled; the request carries the choices back.
    virtual bool printDialog(PrintRequest& request) = 0;
    virtual bool printSetupDialog(PrintRequest& request) = 0;
    virtual bool fontDialog(FontChoice& font) = 0;
    // rgb holds the colour the dialog starts from and, when confirmed, the
    // one chosen (red in the low byte).
    virtual bool colorDialog(uint32_t& rgb) = 0;
    // False when cancelled; value holds the default on entry and the answer after.
    virtual bool inputBox(const QString& prompt, const QString& title, QString& value) = 0;
};

// The installed service. The program installs the GUI one at start-up;
// tests install a scripted one. Without either, every prompt is answered
// as if cancelled, so nothing can block on an invisible dialog.
PromptService& Prompts();
// Installs a service (not owned); nullptr restores the default.
void SetPromptService(PromptService* service);

// MsgBox with the application's title when none is given.
MsgResult MsgBox(const QString& text, MsgButtons buttons = MsgButtons::OK,
                 MsgIcon icon = MsgIcon::None, const QString& title = QString());

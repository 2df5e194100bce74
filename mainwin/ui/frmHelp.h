// The help window: the program's user's guide (Markdown pages with their
// screenshots, installed in the "help" folder beside the program)
// shown in a browser with Back, Forward and Contents. Help menu items and
// the About box's operating instructions open their page through ShowHelp.
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QLabel;
class QPushButton;
class QTextBrowser;

// The folder the help pages are installed in: the user's guide.
QString HelpFolder();
// The guide's pages the Help menu and the About box open. The contents
// page links every other page.
inline constexpr const char* kHelpContentsPage = "index.md";
inline constexpr const char* kHelpUsingPage = "using-help.md";
// The aircraft and ground spray model's manual begins with what the
// program is for; its general operating instructions are the main window's
// page; the ground-spray regression models have a page of their own.
inline constexpr const char* kHelpManualPage = "introduction.md";
inline constexpr const char* kHelpOperatingPage = "main-window.md";
inline constexpr const char* kHelpRegressionPage = "regression-models.md";

// Shows page (a file name inside HelpFolder) in the help window, named
// document in what it says when the page is not installed. Over a modal
// window the help is modal too, so it can be read and closed; otherwise it
// stays open beside the program, one window for every page. False when the
// page is missing (and that was said).
bool ShowHelp(QWidget* parent, const QString& page, const QString& document);

class frmHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr);

    // Shows the page or picture at path; false when that is no page or
    // picture inside the help folder.
    bool Open(const QString& path);
    // The one help window that is open, if any.
    static frmHelp* Current();

    QTextBrowser* txtHelp;
    QPushButton* cmdBack;
    QPushButton* cmdForward;
    QPushButton* cmdContents;
    QPushButton* cmdClose;
    QLabel* lblStatus;

private:
    void FollowLink(const QUrl& link);
    void UpdateButtons();
};

// Local documentation (the help file, the manuals) opened in the desktop's
// viewer, and web addresses in its browser. A missing file or a failing
// viewer is not reported: help that is not installed simply does not open.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opens the file at path when it exists; false when it does not (or the
// viewer refused it).
bool OpenLocalDocument(const QString& path);

// An http or https address with a host, or a mailto address: the only
// addresses the desktop is handed.
bool IsWebAddress(const QUrl& url);
// Opens a web address in the desktop's browser or mail program; false for
// any other address (or when the desktop refused it). A mail address is
// handed on as a message built from its parsed fields alone (addresses,
// copies, subject, body, the message replied to), none naming a file to
// attach; false when it names no address.
bool OpenWebAddress(const QUrl& url);

// Tests replace the desktop's viewer; nullptr restores it.
void SetDocumentOpener(std::function<bool(const QUrl&)> opener);

#include "core/text/TextReport.h"

#include "core/platform/Cp1252.h"
#include "core/platform/FileDialog.h"
#include "core/platform/FileUtil.h"
#include "core/platform/Prompt.h"

bool WriteTextReportFile(const QString& path, const QString& text, QString* error) {
    return WriteFileAtomically(path, ToCp1252(text + QStringLiteral("\r\n")), error) == FileWrite::Ok;
}

bool SaveTextReportCommand(const std::function<QString()>& buildText) {
    QString name;
    if (!FileDialog(FileMode::Save, FileKind::Text, name)) return false;
    QString error;
    if (WriteTextReportFile(name, buildText(), &error)) return true;
    MsgBox(QStringLiteral("Error writing file: ") + name + QLatin1Char('\r') + error, MsgButtons::OK);
    return false;
}

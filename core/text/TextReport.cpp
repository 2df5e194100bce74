#include "core/TextReport.h"

#include "core/Cp1252.h"
#include "core/FileDialog.h"
#include "core/FileUtil.h"
#include "core/Prompt.h"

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

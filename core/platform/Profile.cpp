#include "core/platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/platform/AppState.h"
#include "core/platform/Cp1252.h"
#include "core/platform/FileUtil.h"

namespace {

// A settings file is a few kilobytes; far more is not one.
constexpr qint64 kMaxSettingsBytes = qint64(16) << 20;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimmed(const QByteArray& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

// The section name of a header line, or a null array for any other line.
QByteArray headerName(const QByteArray& line) {
    const QByteArray t = trimmed(line);
    if (!t.startsWith('[')) return {};
    qsizetype close = t.indexOf(']');
    if (close < 0) close = t.size();
    QByteArray name = trimmed(t.mid(1, close - 1));
    if (name.isNull()) name = QByteArray("");
    return name;
}

bool sameName(const QByteArray& a, const QString& b) {
    return FromCp1252(a).compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool folderWritable(const QString& folder) {
    const QFileInfo fi(folder);
    if (!fi.isDir() || !fi.isWritable()) return false;
    // The permission bits can say yes where the file system says no
    // (read-only mounts): try it.
    QFile probe(QDir(folder).filePath(QStringLiteral(".tolmex-write-test")));
    if (!probe.open(QIODevice::WriteOnly)) return false;
    probe.close();
    probe.remove();
    return true;
}

}  // namespace

QString SettingsFolder() {
    const QString program = ProgramFolder();
    if (folderWritable(program)) return program;
    QString conf = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (conf.isEmpty()) return program;
    QDir().mkpath(conf);
    return conf;
}

QString SettingsFile() { return QDir(SettingsFolder()).filePath(ProgramName() + QStringLiteral(".ini")); }

bool ProfileFile::load(const QString& path, QString* error) {
    m_path = path;
    m_lines.clear();
    if (!QFileInfo::exists(path)) return true;
    QByteArray all;
    if (ReadRegularFile(path, all, error, kMaxSettingsBytes) != FileRead::Ok) return false;
    qsizetype pos = 0;
    while (pos < all.size()) {
        const qsizetype nl = all.indexOf('\n', pos);
        Line line;
        if (nl < 0) {
            line.text = all.mid(pos);
            pos = all.size();
        } else {
            line.text = all.mid(pos, nl - pos);
            line.end = "\n";
            if (line.text.endsWith('\r')) {
                line.text.chop(1);
                line.end = "\r\n";
            }
            pos = nl + 1;
        }
        m_lines.append(line);
    }
    return true;
}

int ProfileFile::findSection(const QString& section) const {
    for (int i = 0; i < m_lines.size(); ++i) {
        const QByteArray name = headerName(m_lines[i].text);
        if (!name.isNull() && sameName(name, section)) return i;
    }
    return -1;
}

int ProfileFile::sectionEnd(int header) const {
    int i = header + 1;
    while (i < m_lines.size() && headerName(m_lines[i].text).isNull()) ++i;
    return i;
}

int ProfileFile::findKey(int header, const QString& key) const {
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const QByteArray& t = m_lines[i].text;
        const qsizetype eq = t.indexOf('=');
        if (eq < 0) continue;
        if (sameName(trimmed(t.left(eq)), key)) return i;
    }
    return -1;
}

bool ProfileFile::contains(const QString& section, const QString& key) const {
    const int header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

QString ProfileFile::value(const QString& section, const QString& key, const QString& def) const {
    const int header = findSection(section);
    if (header < 0) return def;
    const int i = findKey(header, key);
    if (i < 0) return def;
    const QByteArray& t = m_lines[i].text;
    QByteArray v = trimmed(t.mid(t.indexOf('=') + 1));
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
    return FromCp1252(v);
}

namespace {

// Why the file cannot hold text, or "" when it can: each key is one line
// of single-byte text.
QString Unstorable(const QString& text, const char* what) {
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return QStringLiteral("The %1 holds a line break, which the settings file cannot store.")
            .arg(QLatin1String(what));
    for (const QChar c : text)
        if (!FitsCp1252(c))
            return QStringLiteral("The %1 holds the character \"%2\", which the settings file cannot store.")
                .arg(QLatin1String(what), c);
    return {};
}

}  // namespace

bool ProfileFile::setValue(const QString& section, const QString& key, const QString& value, QString* error) {
    QString why = Unstorable(section, "section name");
    if (why.isEmpty() && section.contains(QLatin1Char(']')))
        why = QStringLiteral("A section name cannot hold \"]\".");
    if (why.isEmpty()) why = Unstorable(key, "key");
    if (why.isEmpty() && key.contains(QLatin1Char('='))) why = QStringLiteral("A key cannot hold \"=\".");
    if (why.isEmpty()) why = Unstorable(value, "value");
    if (!why.isEmpty()) {
        if (error) *error = why;
        return false;
    }
    // The reader drops blanks around a value and one pair of quotes.
    const bool quote = value != value.trimmed() ||
                       (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')));
    const QString stored = quote ? QLatin1Char('"') + value + QLatin1Char('"') : value;
    const QByteArray text = ToCp1252(key.trimmed()) + '=' + ToCp1252(stored);
    int header = findSection(section);
    if (header < 0) {
        // A last line without its line end gets one before the new section.
        if (!m_lines.isEmpty() && m_lines.constLast().end.isEmpty()) m_lines.last().end = "\r\n";
        m_lines.append({'[' + ToCp1252(section.trimmed()) + ']', "\r\n"});
        m_lines.append({text, "\r\n"});
        return true;
    }
    const int i = findKey(header, key);
    if (i >= 0) {
        m_lines[i].text = text;
        return true;
    }
    // Behind the section's last non-blank line, so blank lines that part it
    // from the next section stay where they are.
    int at = sectionEnd(header);
    while (at - 1 > header && trimmed(m_lines[at - 1].text).isEmpty()) --at;
    if (m_lines[at - 1].end.isEmpty()) m_lines[at - 1].end = "\r\n";
    m_lines.insert(at, {text, "\r\n"});
    return true;
}

QByteArray ProfileFile::bytes() const {
    QByteArray out;
    for (const Line& l : m_lines) out += l.text + l.end;
    return out;
}

bool ProfileFile::save(QString* error) const { return WriteFileAtomically(m_path, bytes(), error) == FileWrite::Ok; }

int ProfileInt(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && t[i] == QLatin1Char('-')) {
        negative = true;
        ++i;
    }
    long long v = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        v = v * 10 + (t[i].unicode() - '0');
        if (v > 0xFFFFFFFFLL) v = 0xFFFFFFFFLL + 1;  // keeps it past every range a caller checks
    }
    const long long r = negative ? -v : v;
    if (r > INT32_MAX) return INT32_MAX;
    if (r < INT32_MIN) return INT32_MIN;
    return static_cast<int>(r);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int def, const QString& file) {
    ProfileFile p;
    if (!p.load(file) || !p.contains(section, key)) return def;
    return ProfileInt(p.value(section, key, QString()));
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& file) {
    ProfileFile p;
    if (!p.load(file)) return def;
    return p.value(section, key, def);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file, QString* error) {
    ProfileFile p;
    if (!p.load(file, error)) return false;
    return p.setValue(section, key, value, error) && p.save(error);
}

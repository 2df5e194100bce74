#include "core/platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>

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
    const auto first = std::find_if_not(line.begin(), line.end(), isBlank);
    if (first == line.end() || *first != '[') return {};
    const QByteArray t = trimmed(line);
    qsizetype close = t.indexOf(']');
    if (close < 0) close = t.size();
    QByteArray name = trimmed(t.mid(1, close - 1));
    if (name.isNull()) name = QByteArray("");
    return name;
}

bool folderWritable(const QString& folder) {
    const QFileInfo fi(folder);
    return fi.isDir() && fi.isWritable() && FolderTakesNewFiles(folder);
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

namespace {

std::atomic<qint64> g_linesExamined{0};

// Shared by every line of a file rather than made for each.
const QByteArray kLF = QByteArrayLiteral("\n");
const QByteArray kCRLF = QByteArrayLiteral("\r\n");

// Names compare without regard to letter case: each character folded as
// QString::compare folds it, so equal keys are equal names.
QString Folded(const QString& name) {
    QString out = name;
    for (QChar& c : out) c = c.toCaseFolded();
    return out;
}

QString FoldedName(const QByteArray& name) { return Folded(FromCp1252(name)); }

bool isBlankLine(const QByteArray& text) {
    return std::all_of(text.begin(), text.end(), isBlank);
}

}  // namespace

qint64 ProfileLinesExamined() { return g_linesExamined.load(std::memory_order_relaxed); }

void ProfileFile::addSection(Section&& s) {
    // The blank lines that part it from the next section stay behind it.
    qsizetype keep = s.body.size();
    while (keep > 0 && isBlankLine(s.body[keep - 1].text)) --keep;
    s.tail = s.body.mid(keep);
    s.body.resize(keep);
    // The first section of a name is the one that counts; a later twin is
    // kept as lines only.
    const QString name = FoldedName(headerName(s.header.text));
    if (!m_sectionIndex.contains(name)) m_sectionIndex.insert(name, int(m_sections.size()));
    m_sections.append(std::move(s));
}

bool ProfileFile::load(const QString& path, QString* error) {
    m_path = path;
    m_preamble.clear();
    m_sections.clear();
    m_sectionIndex.clear();
    if (!QFileInfo::exists(path)) return true;
    QByteArray all;
    if (ReadRegularFile(path, all, error, kMaxSettingsBytes) != FileRead::Ok) return false;
    Section current;
    bool inSection = false;
    qsizetype pos = 0;
    qint64 examined = 0;
    while (pos < all.size()) {
        const qsizetype nl = all.indexOf('\n', pos);
        Line line;
        if (nl < 0) {
            line.text = all.mid(pos);
            pos = all.size();
        } else {
            const bool cr = nl > pos && all[nl - 1] == '\r';
            line.text = all.mid(pos, nl - pos - (cr ? 1 : 0));
            line.end = cr ? kCRLF : kLF;
            pos = nl + 1;
        }
        ++examined;
        if (!headerName(line.text).isNull()) {
            if (inSection) addSection(std::move(current));
            current = Section{};
            current.header = std::move(line);
            inSection = true;
        } else {
            (inSection ? current.body : m_preamble).append(std::move(line));
        }
    }
    if (inSection) addSection(std::move(current));
    g_linesExamined.fetch_add(examined, std::memory_order_relaxed);
    return true;
}

const ProfileFile::Section* ProfileFile::findSection(const QString& section) const {
    const int i = sectionIndex(section);
    return i < 0 ? nullptr : &m_sections[i];
}

int ProfileFile::sectionIndex(const QString& section) const {
    return m_sectionIndex.value(Folded(section.trimmed()), -1);
}

int ProfileFile::findKey(const Section& s, const QString& key) const {
    if (!s.indexed) {
        for (int i = 0; i < s.body.size(); ++i) {
            const QByteArray& t = s.body[i].text;
            const qsizetype eq = t.indexOf('=');
            if (eq < 0) continue;
            const QString name = FoldedName(trimmed(t.left(eq)));
            if (!s.keys.contains(name)) s.keys.insert(name, i);
        }
        g_linesExamined.fetch_add(s.body.size(), std::memory_order_relaxed);
        s.indexed = true;
    }
    return s.keys.value(Folded(key.trimmed()), -1);
}

bool ProfileFile::contains(const QString& section, const QString& key) const {
    const Section* s = findSection(section);
    return s && findKey(*s, key) >= 0;
}

QString ProfileFile::value(const QString& section, const QString& key, const QString& def) const {
    const Section* s = findSection(section);
    if (!s) return def;
    const int i = findKey(*s, key);
    if (i < 0) return def;
    const QByteArray& t = s->body[i].text;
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
    const int found = sectionIndex(section);
    if (found < 0) {
        // A last line without its line end gets one before the new section.
        Line* last = nullptr;
        if (!m_sections.isEmpty()) {
            Section& tail = m_sections.last();
            last = !tail.tail.isEmpty() ? &tail.tail.last() : !tail.body.isEmpty() ? &tail.body.last() : &tail.header;
        } else if (!m_preamble.isEmpty()) {
            last = &m_preamble.last();
        }
        if (last && last->end.isEmpty()) last->end = kCRLF;
        Section added;
        added.header = {'[' + ToCp1252(section.trimmed()) + ']', kCRLF};
        added.body.append({text, kCRLF});
        addSection(std::move(added));
        return true;
    }
    Section& s = m_sections[found];
    const int i = findKey(s, key);
    if (i >= 0) {
        s.body[i].text = text;
        return true;
    }
    // Behind the section's last non-blank line, so blank lines that part it
    // from the next section stay where they are.
    Line& before = s.body.isEmpty() ? s.header : s.body.last();
    if (before.end.isEmpty()) before.end = kCRLF;
    s.body.append({text, kCRLF});
    s.keys.insert(Folded(key.trimmed()), int(s.body.size()) - 1);
    return true;
}

QByteArray ProfileFile::bytes() const {
    QByteArray out;
    const auto put = [&out](const QList<Line>& lines) {
        for (const Line& l : lines) out.append(l.text).append(l.end);
    };
    put(m_preamble);
    for (const Section& s : m_sections) {
        out.append(s.header.text).append(s.header.end);
        put(s.body);
        put(s.tail);
    }
    return out;
}

bool ProfileFile::save(QString* error) const {
    return WriteFileAtomically(m_path, bytes(), error, Links::Trusted) == FileWrite::Ok;
}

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

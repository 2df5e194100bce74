#include "core/platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/AppState.h"
#include "core/platform/Cp1252.h"
#include "core/platform/FileUtil.h"

namespace {

// A settings file is a few kilobytes; far more is not one.
constexpr qint64 kMaxSettingsBytes = qint64(16) << 20;

bool OwnedByUserOrSystem(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return true;  // gone: nobody else's
    return st.st_uid == ::geteuid() || st.st_uid == 0;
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

const QByteArray kCRLF = QByteArrayLiteral("\r\n");

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView trimmed(QByteArrayView s) {
    const char* b = s.data();
    const char* e = b + s.size();
    while (b < e && isBlank(*b)) ++b;
    while (e > b && isBlank(e[-1])) --e;
    return QByteArrayView(b, e - b);
}

bool isBlankLine(QByteArrayView text) { return std::all_of(text.begin(), text.end(), isBlank); }

// The end of the line that starts at p: its "\r" or "\n", or stop. A lone
// CR ends a line as it does in the data file, so what an editor shows as a
// line is one here too. A hostile file's lines are mostly a few bytes long,
// looked at here byte by byte; a longer one is searched a window at a time,
// so a file of no CR at all (or of no LF) is never searched to its end for
// each of its lines.
[[gnu::always_inline]] inline const char* lineEnd(const char* p, const char* stop) {
    // One comparison for most bytes: both line ends lie below every printable one.
    for (const char* near = stop - p > 16 ? p + 16 : stop; p < near; ++p)
        if (static_cast<unsigned char>(*p) <= '\r' && (*p == '\r' || *p == '\n')) return p;
    constexpr qsizetype kWindow = 4096;
    while (p < stop) {
        const char* window = stop - p > kWindow ? p + kWindow : stop;
        const void* lf = std::memchr(p, '\n', size_t(window - p));
        const char* until = lf ? static_cast<const char*>(lf) : window;
        if (const void* cr = std::memchr(p, '\r', size_t(until - p))) return static_cast<const char*>(cr);
        if (lf) return until;
        p = window;
    }
    return stop;
}

// One line of the file: its text without its line end (CR LF, CR or LF),
// and where the next line starts.
struct LineAt {
    QByteArrayView text;
    qsizetype next;
};

// Inlined: the loops over millions of short lines call little else.
[[gnu::always_inline]] inline LineAt lineAt(QByteArrayView data, qsizetype start) {
    const char* d = data.data();
    const char* stop = d + data.size();
    const char* end = lineEnd(d + start, stop);
    const QByteArrayView text(d + start, end - d - start);
    if (end == stop) return {text, data.size()};
    const qsizetype next = end + 1 - d;
    return {text, *end == '\r' && end + 1 < stop && end[1] == '\n' ? next + 1 : next};
}

// True for a section's header line, with its section name in *name.
[[gnu::always_inline]] inline bool headerName(QByteArrayView line, QByteArrayView* name = nullptr) {
    const char* b = line.data();
    const char* e = b + line.size();
    while (b < e && isBlank(*b)) ++b;
    if (b == e || *b != '[') return false;
    if (name) {
        const QByteArrayView t = trimmed(QByteArrayView(b, e - b));
        qsizetype close = t.indexOf(']');
        if (close < 0) close = t.size();
        *name = trimmed(t.sliced(1, close - 1));
    }
    return true;
}

// A key line's name (the text before its "=", without blanks), or false for
// a line without one.
bool keyName(QByteArrayView line, QByteArrayView* name) {
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) return false;
    *name = trimmed(line.first(eq));
    return true;
}

// Names compare without regard to letter case: each character folded as
// QString::compare folds it. The file's bytes are folded through a table of
// the code page's characters, so equal names fold to equal texts either way.
struct FoldTable {
    char16_t folded[256];
    FoldTable() {
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            folded[b] = FromCp1252(&c, 1).at(0).toCaseFolded().unicode();
        }
    }
};

const FoldTable kFold;

QStringView Fold(QByteArrayView bytes, std::vector<char16_t>& out) {
    const char16_t* table = kFold.folded;
    out.resize(size_t(bytes.size()));
    char16_t* to = out.data();
    for (const char c : bytes) *to++ = table[static_cast<unsigned char>(c)];
    return QStringView(out.data(), bytes.size());
}

bool FoldsTo(QByteArrayView bytes, QStringView folded) {
    if (bytes.size() != folded.size()) return false;
    const char16_t* table = kFold.folded;
    const char16_t* want = folded.utf16();
    for (const char c : bytes)
        if (table[static_cast<unsigned char>(c)] != *want++) return false;
    return true;
}

QString Folded(const QString& name) {
    QString out = name;
    for (QChar& c : out) c = c.toCaseFolded();
    return out;
}

// The 128-bit product of a and b, its halves folded together.
inline quint64 MultiplyMix(quint64 a, quint64 b) {
    const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
    return quint64(r) ^ quint64(r >> 64);
}

// A hash of a folded name, seeded once per process so that a file cannot be
// prepared of names that collide, and cheap for the short names a hostile
// file holds by the million: Qt's seeded string hash cost some 200 ns a
// name.
size_t HashOf(QStringView folded) {
    static const quint64 seed = QRandomGenerator::system()->generate64();
    constexpr quint64 k0 = 0xa0761d6478bd642full, k1 = 0xe7037ed1a0b428dbull, k2 = 0x8ebc6af09c88c6e3ull;
    const auto* p = reinterpret_cast<const char*>(folded.utf16());
    size_t n = size_t(folded.size()) * sizeof(char16_t);
    quint64 h = MultiplyMix(seed ^ k0, n ^ k1);
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = MultiplyMix(h ^ w ^ k2, k1 ^ seed);
    }
    quint64 w = 0;
    if (n > 0) std::memcpy(&w, p, n);  // an empty name may have no bytes at all
    return MultiplyMix(h ^ w ^ k0, k2 ^ seed);
}

// Before a line added behind the end of a file whose last line has no line
// end.
void EndLastLine(QByteArray& out) {
    if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r')) out += kCRLF;
}

}  // namespace

qint64 ProfileLinesExamined() { return g_linesExamined.load(std::memory_order_relaxed); }

namespace {

// A slot of a name index: the ref + 1 in its low 25 bits (the file's
// offsets, below 2^24, or 2^24 + the number of a line added) and the top
// seven bits of the name's hash above them.
constexpr quint32 kRefBits = 25;
constexpr quint32 kRefMask = (1u << kRefBits) - 1;
static_assert(kMaxSettingsBytes <= (qint64(1) << 24), "a file's offsets fit in 24 bits");

quint32 Tag(size_t hash) { return quint32(quint64(hash) >> 57) << kRefBits; }

}  // namespace

quint32 ProfileFile::NameIndex::slotOf(Ref ref, size_t hash) {
    const quint32 at = (ref & kAdded) ? (ref & ~kAdded) + (1u << 24) : ref;
    return (at + 1) | Tag(hash);
}

ProfileFile::Ref ProfileFile::NameIndex::refOf(quint32 slot) {
    const quint32 at = (slot & kRefMask) - 1;
    return at >= (1u << 24) ? (at - (1u << 24)) | kAdded : at;
}

template <typename NameOf>
qint64 ProfileFile::NameIndex::find(QStringView folded, size_t hash, const NameOf& nameOf) const {
    if (m_slots.empty()) return -1;
    const size_t mask = m_slots.size() - 1;
    const quint32 tag = Tag(hash);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 slot = m_slots[i];
        if (slot == 0) return -1;
        if ((slot & ~kRefMask) == tag && FoldsTo(nameOf(refOf(slot)), folded)) return refOf(slot);
    }
}

template <typename NameOf>
bool ProfileFile::NameIndex::insert(Ref ref, QStringView folded, size_t hash, const NameOf& nameOf) {
    if (find(folded, hash, nameOf) >= 0) return false;
    // At most three quarters full, so a search soon ends at a free slot.
    if ((m_used + 1) * 4 > m_slots.size() * 3) grow(nameOf);
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i] != 0) i = (i + 1) & mask;
    m_slots[i] = slotOf(ref, hash);
    ++m_used;
    return true;
}

template <typename NameOf>
void ProfileFile::NameIndex::grow(const NameOf& nameOf) {
    std::vector<quint32> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 16 : old.size() * 2, 0);
    const size_t mask = m_slots.size() - 1;
    // The lines are read again in the order of the slots, all over the
    // file: each is fetched a few slots ahead of its turn.
    constexpr size_t kAhead = 8;
    for (size_t j = 0; j < old.size(); ++j) {
        if (m_lines && j + kAhead < old.size()) {
            const quint32 ahead = old[j + kAhead];
            if (ahead != 0 && !(refOf(ahead) & kAdded)) __builtin_prefetch(m_lines + refOf(ahead));
        }
        const quint32 slot = old[j];
        if (slot == 0) continue;
        size_t i = HashOf(Fold(nameOf(refOf(slot)), m_scratch)) & mask;
        while (m_slots[i] != 0) i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void ProfileFile::NameIndex::prefetch(size_t hash) const {
    if (!m_slots.empty()) __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
}

namespace {

// Fills an index a few names behind the reading of their lines: the slot of
// each is fetched from memory while the next lines are read. In a file of a
// million names almost every slot lies outside the cache, and waiting for
// each in turn took most of the time of a read.
template <typename Index, typename NameOf>
class IndexFeed {
public:
    IndexFeed(Index& index, const NameOf& nameOf) : m_index(index), m_nameOf(nameOf) {}
    ~IndexFeed() {
        for (; m_count > 0; --m_count, m_head = (m_head + 1) % kAhead) insert(m_waiting[m_head]);
    }
    // In the order of the file, so the first of a name is still the one kept.
    void add(quint32 ref, QByteArrayView name) {
        if (m_count == kAhead) {
            insert(m_waiting[m_head]);
            m_head = (m_head + 1) % kAhead;
            --m_count;
        }
        Waiting& w = m_waiting[(m_head + m_count) % kAhead];
        w.ref = ref;
        w.hash = HashOf(Fold(name, w.folded));
        m_index.prefetch(w.hash);
        ++m_count;
    }

private:
    static constexpr size_t kAhead = 8;
    struct Waiting {
        quint32 ref = 0;
        size_t hash = 0;
        std::vector<char16_t> folded;
    };
    void insert(const Waiting& w) {
        m_index.insert(w.ref, QStringView(w.folded.data(), qsizetype(w.folded.size())), w.hash, m_nameOf);
    }
    Index& m_index;
    const NameOf& m_nameOf;
    std::array<Waiting, kAhead> m_waiting;
    size_t m_head = 0, m_count = 0;
};

}  // namespace

QByteArrayView ProfileFile::sectionName(Ref ref) const {
    if (ref & kAdded) return m_newSections[ref & ~kAdded];
    QByteArrayView name;
    headerName(lineAt(m_data, ref).text, &name);
    return name;
}

QByteArrayView ProfileFile::keyName(const Opened& s, Ref ref) const {
    QByteArrayView name;
    ::keyName(keyLine(s, ref), &name);
    return name;
}

QByteArrayView ProfileFile::keyLine(const Opened& s, Ref key) const {
    if (key & kAdded) return s.added[key & ~kAdded];
    const auto replaced = m_replaced.constFind(key);
    if (replaced != m_replaced.cend()) return *replaced;
    return lineAt(m_data, key).text;
}

bool ProfileFile::load(const QString& path, QString* error) {
    m_path = path;
    m_data.clear();
    m_sections = NameIndex();
    m_newSections.clear();
    m_opened.clear();
    m_replaced.clear();
    m_refused.clear();
    QString target;
    if (!TrustedTarget(path, target, &m_refused)) return true;
    if (!QFileInfo::exists(target)) return true;
    QString why;
    if (ReadRegularFile(path, m_data, &why, kMaxSettingsBytes, Links::TrustedOrSystem) != FileRead::Ok) {
        m_data.clear();
        if (!OwnedByUserOrSystem(target)) {
            m_refused = why;
            return true;
        }
        if (error) *error = why;
        return false;
    }
    m_sections = NameIndex(m_data.constData());
    const auto nameOf = [this](Ref ref) { return sectionName(ref); };
    qint64 examined = 0;
    {
        IndexFeed feed(m_sections, nameOf);
        const QByteArrayView all(m_data);
        for (qsizetype pos = 0; pos < all.size();) {
            const LineAt line = lineAt(all, pos);
            QByteArrayView name;
            // The first section of a name is the one that counts; a later
            // twin is kept as lines only.
            if (headerName(line.text, &name)) feed.add(Ref(pos), name);
            ++examined;
            pos = line.next;
        }
    }
    g_linesExamined.fetch_add(examined, std::memory_order_relaxed);
    return true;
}

qint64 ProfileFile::findSection(const QString& section) const {
    const QString name = Folded(section.trimmed());
    return m_sections.find(name, HashOf(name), [this](Ref ref) { return sectionName(ref); });
}

ProfileFile::Opened& ProfileFile::open(Ref section) const {
    const auto found = m_opened.find(section);
    if (found != m_opened.end()) return *found;
    Opened s;
    s.keys = NameIndex(m_data.constData());
    if (!(section & kAdded)) {
        const auto nameOf = [this, &s](Ref ref) { return keyName(s, ref); };
        qint64 examined = 0;
        IndexFeed feed(s.keys, nameOf);
        const QByteArrayView all(m_data);
        qsizetype pos = lineAt(all, section).next;
        s.insertAt = pos;
        while (pos < all.size()) {
            const LineAt line = lineAt(all, pos);
            if (headerName(line.text)) break;
            ++examined;
            // Blank lines that part it from the next section stay behind
            // the keys added to it.
            if (!isBlankLine(line.text)) s.insertAt = line.next;
            QByteArrayView name;
            if (::keyName(line.text, &name)) feed.add(Ref(pos), name);
            pos = line.next;
        }
        g_linesExamined.fetch_add(examined, std::memory_order_relaxed);
    }
    return *m_opened.insert(section, std::move(s));
}

qint64 ProfileFile::findKey(const Opened& s, const QString& key) const {
    const QString name = Folded(key.trimmed());
    return s.keys.find(name, HashOf(name), [this, &s](Ref ref) { return keyName(s, ref); });
}

bool ProfileFile::contains(const QString& section, const QString& key) const {
    const qint64 s = findSection(section);
    return s >= 0 && findKey(open(Ref(s)), key) >= 0;
}

QString ProfileFile::value(const QString& section, const QString& key, const QString& def) const {
    const qint64 s = findSection(section);
    if (s < 0) return def;
    const Opened& opened = open(Ref(s));
    const qint64 k = findKey(opened, key);
    if (k < 0) return def;
    const QByteArrayView t = keyLine(opened, Ref(k));
    QByteArrayView v = trimmed(t.sliced(t.indexOf('=') + 1));
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.sliced(1, v.size() - 2);
    return FromCp1252(v.data(), int(v.size()));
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
    // Its line would be read as a section's header, and the keys behind it
    // as that section's.
    if (why.isEmpty() && key.trimmed().startsWith(QLatin1Char('[')))
        why = QStringLiteral("A key cannot begin with \"[\".");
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

    qint64 found = findSection(section);
    if (found < 0) {
        const Ref ref = kAdded | Ref(m_newSections.size());
        m_newSections.append(ToCp1252(section.trimmed()));
        const QString name = Folded(section.trimmed());
        m_sections.insert(ref, name, HashOf(name), [this](Ref r) { return sectionName(r); });
        found = ref;
    }
    Opened& s = open(Ref(found));
    const qint64 k = findKey(s, key);
    if (k >= 0 && (k & kAdded)) {
        s.added[k & ~kAdded] = text;
    } else if (k >= 0) {
        m_replaced.insert(Ref(k), text);
    } else {
        s.added.append(text);
        const QString name = Folded(key.trimmed());
        s.keys.insert(kAdded | Ref(s.added.size() - 1), name, HashOf(name),
                      [this, &s](Ref r) { return keyName(s, r); });
    }
    return true;
}

QByteArray ProfileFile::bytes() const {
    // The changes in the order of the file: a key line's new text, or the
    // keys added to a section.
    struct Change {
        qsizetype at, end;
        const QByteArray* text;
        const QList<QByteArray>* lines;
    };
    std::vector<Change> changes;
    qsizetype grown = 0;
    for (auto it = m_replaced.cbegin(); it != m_replaced.cend(); ++it) {
        const qsizetype end = it.key() + lineAt(m_data, it.key()).text.size();
        changes.push_back({it.key(), end, &*it, nullptr});
        grown += it->size();
    }
    for (auto it = m_opened.cbegin(); it != m_opened.cend(); ++it) {
        if ((it.key() & kAdded) || it->added.isEmpty()) continue;
        changes.push_back({it->insertAt, it->insertAt, nullptr, &it->added});
        for (const QByteArray& line : it->added) grown += line.size() + 2;
    }
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.at != b.at ? a.at < b.at : a.end < b.end; });
    QByteArray out;
    out.reserve(m_data.size() + grown + 2);
    qsizetype pos = 0;
    for (const Change& c : changes) {
        out.append(m_data.constData() + pos, c.at - pos);
        if (c.text) {
            out.append(*c.text);
        } else {
            for (const QByteArray& line : *c.lines) {
                EndLastLine(out);
                out.append(line).append(kCRLF);
            }
        }
        pos = c.end;
    }
    out.append(m_data.constData() + pos, m_data.size() - pos);
    for (qsizetype i = 0; i < m_newSections.size(); ++i) {
        EndLastLine(out);
        out.append('[').append(m_newSections[i]).append(']').append(kCRLF);
        for (const QByteArray& line : m_opened.constFind(kAdded | Ref(i))->added) out.append(line).append(kCRLF);
    }
    return out;
}

bool ProfileFile::save(QString* error) const {
    const QByteArray out = bytes();
    if (out.size() > kMaxSettingsBytes) {
        if (error)
            *error = QStringLiteral("The settings file would grow past %1 MB, more than is read back at the next "
                                    "start; it is left as it was.")
                         .arg(kMaxSettingsBytes >> 20);
        return false;
    }
    return WriteFileAtomically(m_path, out, error, Links::Trusted) == FileWrite::Ok;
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

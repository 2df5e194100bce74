// The settings file: an initialisation file ("[Section]" lines, then
// "Key=Value" lines) that users may edit by hand. So that such a file
// reads as its author meant: section and key names compare without case,
// the first match wins, values are taken as written (blanks around them and
// one pair of surrounding double quotes are dropped on read). So that
// nothing of it is lost: a write touches only the line of its key, and
// every other line, comments and unknown keys included, stays byte for
// byte.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

// The folder the settings and revert files live in: the program folder when
// it is writable, else the user's configuration folder.
QString SettingsFolder();
// The program's name + ".ini" in SettingsFolder().
QString SettingsFile();

// One initialisation file held in memory. Several keys can be changed and
// then written at once; the file is replaced whole through a temporary file
// beside it, so it is never left half-written.
//
// The file is kept as it was read, with an index of the first section of
// each name; a section's keys are indexed the first time one of them is
// asked for, and changes are kept aside until the file is written. A lookup
// or a change then costs no more in a file of a million lines than in one
// of ten, and a huge or hostile file (millions of blank lines, of empty
// section headers, of keys) is read and written in time and memory linear
// in its size, a few bytes for each name it holds.
class ProfileFile {
public:
    ProfileFile() = default;
    // Reads the file; a missing file reads as empty (true). False, with the
    // reason in *error, only when an existing file cannot be read.
    //
    // The file is read only when it is the user's own or the system's,
    // reached through no link of anyone else: another user who can write
    // the program folder must not choose the user's settings (a user
    // library in that user's folder, say). Such a file reads as empty
    // (true), refused() says why, and a save replaces it with a file of the
    // user's own, or is refused at another user's link.
    bool load(const QString& path, QString* error = nullptr);
    // Why the file that load() found was not read; "" when it was, or when
    // there was none.
    QString refused() const { return m_refused; }

    // The value of the first matching key of the first matching section, or
    // def when there is none.
    QString value(const QString& section, const QString& key, const QString& def) const;
    bool contains(const QString& section, const QString& key) const;
    // Replaces the key's line in place, or appends the key to its section
    // (behind its last line that is not blank), or appends the section with
    // the key at the end of the file. A value with blanks at either end, or
    // one held in double quotes, is written in a pair of quotes, so it reads
    // back as it was. What the file cannot hold (a line break, a character
    // outside the code page, a "=" in a key or a key beginning with "[",
    // which would read back as a section, a "]" in a section name) is
    // refused: nothing changes, and the result is false with the reason in
    // *error.
    bool setValue(const QString& section, const QString& key, const QString& value, QString* error = nullptr);

    // Writes the file; false with the reason in *error when it cannot, or
    // when it would grow past what load() reads, which would lose every
    // setting at the next start.
    bool save(QString* error = nullptr) const;
    QString path() const { return m_path; }
    QByteArray bytes() const;

private:
    // A line: its offset in m_data, or with kAdded set the number of a line
    // this object added.
    using Ref = quint32;
    static constexpr Ref kAdded = 0x80000000u;

    // Refs found by a name without regard to case. Open addressing over one
    // 32-bit word a name: its ref and seven bits of its hash, so a name is
    // compared, by reading it again from its line, almost only where it is
    // the one sought.
    class NameIndex {
    public:
        // lines: the file's bytes, which the refs of its lines point into.
        explicit NameIndex(const char* lines = nullptr) : m_lines(lines) {}
        // nameOf(ref) gives the bytes of the name in ref's line; folded is
        // the name sought, folded, and hash its HashOf().
        template <typename NameOf>
        qint64 find(QStringView folded, size_t hash, const NameOf& nameOf) const;  // the ref, or -1
        // False, leaving the first, when the name is there already.
        template <typename NameOf>
        bool insert(Ref ref, QStringView folded, size_t hash, const NameOf& nameOf);
        // Starts fetching the slot where a search for hash begins.
        void prefetch(size_t hash) const;

    private:
        static quint32 slotOf(Ref ref, size_t hash);
        static Ref refOf(quint32 slot);
        template <typename NameOf>
        void grow(const NameOf& nameOf);
        const char* m_lines;
        std::vector<quint32> m_slots;  // 0 for a free slot
        size_t m_used = 0;
        std::vector<char16_t> m_scratch;
    };

    // A section once its keys were asked for.
    struct Opened {
        NameIndex keys;
        qsizetype insertAt = 0;   // behind its last line that is not blank
        QList<QByteArray> added;  // its keys that the file lacked
    };

    qint64 findSection(const QString& section) const;  // its ref, or -1
    Opened& open(Ref section) const;
    qint64 findKey(const Opened& s, const QString& key) const;  // the key line's ref, or -1
    QByteArrayView keyLine(const Opened& s, Ref key) const;
    QByteArrayView sectionName(Ref ref) const;
    QByteArrayView keyName(const Opened& s, Ref ref) const;

    QString m_path;
    QString m_refused;
    QByteArray m_data;                  // the file as read
    NameIndex m_sections;               // header lines of the first section of each name
    QList<QByteArray> m_newSections;    // names of the sections added, in order
    mutable QHash<Ref, Opened> m_opened;
    QHash<Ref, QByteArray> m_replaced;  // key lines given a new text
};

// How many lines of settings files this process has looked into for a
// section or key name: a measure of the work of reading them, which grows
// with the size of a file and not with its size times the keys asked for.
qint64 ProfileLinesExamined();

// Integer reading of the settings file: an optional minus sign and the
// leading decimal digits of the value; a value without digits reads as 0,
// a missing key as def.
int GetPrivateProfileInt(const QString& section, const QString& key, int def, const QString& file);
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& file);
// Creates the file and the section when missing. False, with the reason in
// *error, when the file cannot be written or cannot hold the value; the
// file then stays as it was.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file, QString* error = nullptr);

// The integer rule above applied to a text.
int ProfileInt(const QString& text);

// What the main library's browsers share without a window: reading rows of
// a query, the filtered set with its current row and position, the texts
// of stored values, and the rule by which a browser writes its choice into
// another window's boxes.
#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <optional>

// A number as the library holds it: the shortest plain decimal that reads
// back to exactly the stored double ("." always, no trailing zeros: 90, 0,
// 2.5); the exponent form only far from 1 (below 1E-05 or from 1E+15 on).
QString StoredNumber(double value);

// A stored value as a browser shows it "as stored": a text as it is, a
// number in StoredNumber form, nothing for a null.
QString FieldText(const QVariant& value);
// True when the value is a number, or a text that is one.
bool FieldIsNumber(const QVariant& value);

// A query of the program's own text with the values it compares bound in
// order; nothing a user chose is ever part of sql.
struct LibraryQuery {
    QString sql;
    QVariantList values;
};

// "SELECT * FROM <table>" when the name is a plain identifier; empty (a
// query that reads nothing) otherwise.
QString SelectAllFrom(const QString& table);

enum class LibraryRead {
    Ok,       // rows read (perhaps none)
    Failed,   // a table or field could not be read: no rows
    Missing,  // the library file is gone; OpenLibrary has said so
};
// Runs the query on the main library, opened for this read only.
LibraryRead ReadLibraryRows(const LibraryQuery& query, QVector<QSqlRecord>& rows);
// The first field of every row of the table, in table order; nulls are
// skipped (a list entry of nothing cannot be chosen).
LibraryRead ReadFirstFields(const QString& table, QVariantList& values);

// A browser's filtered set: the rows in the order the database gave them
// and the current row's 1-based position, 0 when the set is empty.
class BrowserSet {
public:
    // A new set, positioned on its first row.
    void assign(QVector<QSqlRecord> rows);
    int count() const { return static_cast<int>(m_rows.size()); }
    int position() const { return m_pos; }
    bool hasRow() const { return m_pos > 0; }
    // The current row's field; invalid when there is no row or no field.
    QVariant value(const QString& field) const;
    const QSqlRecord* current() const { return hasRow() ? &m_rows[m_pos - 1] : nullptr; }

    // The moves of the 1st, Prev, Next and Last buttons. Each answers
    // whether the current row changed; at the ends and on an empty set
    // nothing changes.
    bool moveFirst();
    bool movePrev();
    bool moveNext();
    bool moveLast();

private:
    QVector<QSqlRecord> m_rows;
    int m_pos = 0;
};

// "3 of 12", with " matches" after it when asked.
QString PositionText(const BrowserSet& set, bool matches);

// The window a browser's OK writes into, addressed by the names of its
// boxes. A copy writes only the boxes the target has: a missing one is
// skipped, so one browser serves editors with fewer boxes.
class CopyTarget {
public:
    virtual ~CopyTarget() = default;
    // False when the target has no such box.
    virtual bool setText(const QString& box, const QString& text) = 0;
    // A number shown as text in display units of kind (-1 none), held is
    // its stored (metric) value: a target that can keeps held, so reading
    // the box back unedited gives the stored value, not its rounded text.
    virtual bool setNumber(const QString& box, float held, int16_t kind, const QString& text) {
        (void)held;
        (void)kind;
        return setText(box, text);
    }
    // Selects entry index of the named list; false when there is no such
    // list or entry.
    virtual bool selectEntry(const QString& list, int index) = 0;
    virtual std::optional<QString> text(const QString& box) const = 0;
};

// The number in a field of the row; 0 for a null or a text that is none.
double FieldNumber(const QSqlRecord& row, const QString& field);
// The FieldArray of a field, at most n values; values it does not hold are 0.
QVector<float> FieldFloats(const QSqlRecord& row, const QString& field, int n);

// Reading the shipped databases as the build made them, for the data tests.
#pragma once

#include <QDir>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/library/Library.h"
#include "support/TempProgramFolder.h"

inline QString Shipped(const char* name) {
    return QDir(TempProgramFolder::BuildFolder()).filePath(QString::fromLatin1(name));
}

// A shipped database opened read-only; ok() is false when it cannot be.
class ShippedDb {
public:
    explicit ShippedDb(const char* name) { ok_ = db_.open(Shipped(name), true); }
    bool ok() const { return ok_; }
    QSqlQuery query(const QString& sql) {
        QSqlQuery q(db_.db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q;
    }

private:
    Database db_;
    bool ok_ = false;
};

// A FieldArray's element count, or -1 when the blob is not n elements of
// elementSize bytes followed by the zero byte.
inline int ArrayCount(const QVariant& v, int elementSize = 4) {
    const QByteArray b = v.toByteArray();
    if (b.size() < 1 || (b.size() - 1) % elementSize != 0 || b.back() != '\0') return -1;
    return (b.size() - 1) / elementSize;
}

inline std::vector<float> Floats(const QVariant& v) {
    std::vector<float> out(std::max(0, ArrayCount(v)));
    if (!out.empty()) GetFieldArray(v, out.data(), int(out.size()));
    return out;
}

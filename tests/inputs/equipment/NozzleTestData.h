// Nozzle layouts and layout files written by the tests of the nozzle
// layout editor.
#pragma once

#include <QTemporaryDir>
#include <initializer_list>
#include <vector>

#include "core/scenario/UserData.h"
#include "support/FileBytes.h"

struct TestNozzle {
    float hor, ver, fwd;
    int16_t slot;
    bool operator==(const TestNozzle&) const = default;
};

// The nozzles become the layout's first ones and its count.
inline void SetNozzles(NozzleLayout& l, std::initializer_list<TestNozzle> nozzles) {
    int i = 0;
    for (const TestNozzle& n : nozzles) {
        l.Hor[i] = n.hor;
        l.Ver[i] = n.ver;
        l.Fwd[i] = n.fwd;
        l.NozzleType[i] = n.slot;
        ++i;
    }
    l.NumNozzles = static_cast<int16_t>(i);
}

inline std::vector<TestNozzle> NozzlesOf(const NozzleLayout& l) {
    std::vector<TestNozzle> out;
    for (int i = 0; i < l.NumNozzles; ++i) out.push_back({l.Hor[i], l.Ver[i], l.Fwd[i], l.NozzleType[i]});
    return out;
}

// content as layout.txt in dir; its path.
inline QString LayoutFile(const QTemporaryDir& dir, const QByteArray& content) {
    const QString path = dir.filePath(QStringLiteral("layout.txt"));
    WriteFileBytes(path, content);
    return path;
}

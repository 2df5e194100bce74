#include "inputs/equipment/NozzleLayoutEdit.h"

#include <algorithm>

#include "core/scenario/NozzleLayoutGen.h"

namespace {

int used(const NozzleLayout& layout) { return std::clamp<int>(layout.NumNozzles, 0, kMaxNozzles); }

}  // namespace

float LayoutHalfSpan(const UserData& scenario) {
    switch (scenario.ApplicationMethod) {
    case 0: return scenario.Aircraft.SemiSpan;
    case 1: {
        const ControlData& c = scenario.Control;
        const double width =
            c.SwathWidthType == 0 ? double(c.SwathWidth) : double(c.SwathWidth) * 2.0 * scenario.Aircraft.SemiSpan;
        return static_cast<float>(width / 2.0);
    }
    default: return 0;
    }
}

void LayoutExtents(NozzleLayout& layout, float halfSpan, float& left, float& right) {
    // A half span of 0 or less measures nothing.
    CalcBoomLength(layout, halfSpan > 0 ? halfSpan : 0.0f, left, right);
}

bool AppendNozzle(NozzleLayout& layout) {
    const int k = used(layout);
    if (k >= kMaxNozzles) return false;
    layout.NozzleType[k] = 0;
    layout.Hor[k] = 0;
    layout.Ver[k] = 0;
    layout.Fwd[k] = 0;
    layout.NumNozzles = static_cast<int16_t>(k + 1);
    return true;
}

bool RemoveNozzles(NozzleLayout& layout, const QVector<int16_t>& indices) {
    const int n = used(layout);
    std::array<bool, kMaxNozzles> gone{};
    int count = 0;
    for (int16_t i : indices)
        if (i >= 0 && i < n && !gone[i]) {
            gone[i] = true;
            ++count;
        }
    if (count == 0 || count == n) return false;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (gone[i]) continue;
        layout.NozzleType[k] = layout.NozzleType[i];
        layout.Hor[k] = layout.Hor[i];
        layout.Ver[k] = layout.Ver[i];
        layout.Fwd[k] = layout.Fwd[i];
        ++k;
    }
    layout.NumNozzles = static_cast<int16_t>(k);
    return true;
}

void SortNozzlesByHor(NozzleLayout& layout) {
    const int n = used(layout);
    // Insertion: a nozzle goes after every placed one whose Hor is not greater.
    for (int i = 1; i < n; ++i) {
        const int16_t slot = layout.NozzleType[i];
        const float hor = layout.Hor[i];
        const float ver = layout.Ver[i];
        const float fwd = layout.Fwd[i];
        int j = i;
        while (j > 0 && layout.Hor[j - 1] > hor) {
            layout.NozzleType[j] = layout.NozzleType[j - 1];
            layout.Hor[j] = layout.Hor[j - 1];
            layout.Ver[j] = layout.Ver[j - 1];
            layout.Fwd[j] = layout.Fwd[j - 1];
            --j;
        }
        layout.NozzleType[j] = slot;
        layout.Hor[j] = hor;
        layout.Ver[j] = ver;
        layout.Fwd[j] = fwd;
    }
}

void StoreLayout(const NozzleLayout& layout, NozzleLayout& target) {
    target.Source = layout.Source;
    target.Reserved1 = layout.Reserved1;
    target.Name = layout.Name;
    target.NameLength = layout.NameLength;
    target.NumNozzles = layout.NumNozzles;
    const int n = used(layout);
    std::copy_n(layout.NozzleType.begin(), n, target.NozzleType.begin());
    std::copy_n(layout.Hor.begin(), n, target.Hor.begin());
    std::copy_n(layout.Ver.begin(), n, target.Ver.begin());
    std::copy_n(layout.Fwd.begin(), n, target.Fwd.begin());
    target.Reserved2 = layout.Reserved2;
    target.BoomLength = layout.BoomLength;
}

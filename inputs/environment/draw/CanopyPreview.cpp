#include "inputs/environment/draw/CanopyPreview.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/scenario/UserData.h"

namespace {

// A user scale of the area: left, top, width and height in world units
// (a negative height makes y run upward).
struct Scale {
    double left, top, width, height;
    QPointF map(const QSize& size, double x, double y) const {
        return {(x - left) / width * size.width(), (y - top) / height * size.height()};
    }
};

bool Usable(double v) { return std::isfinite(v) && v != 0; }

bool DrawStories(QPainter& painter, const QSize& size, const CanopyData& c, float f) {
    const int n = std::min<int>(c.NumStories, kMaxStories);
    if (n < 1) return false;
    float hmax = c.StoryHeight[0];
    float dmax = c.StoryDiam[0];
    for (int i = 0; i < n; ++i) {
        hmax = std::max(hmax, c.StoryHeight[i]);
        dmax = std::max(dmax, c.StoryDiam[i]);
    }
    if (!(dmax > 0)) return false;
    Scale s{};
    if (hmax / dmax >= f) {
        s.height = -1.1 * hmax;
        s.width = 1.1 * hmax / f;
    } else {
        s.width = 1.1 * dmax;
        s.height = -f * 1.1 * dmax;
    }
    if (!Usable(s.width) || !Usable(s.height)) return false;
    s.left = -s.width / 2;
    s.top = -s.height;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        const double d = c.StoryDiam[i];
        const double y0 = i == 0 ? 0.0 : double(c.StoryHeight[i - 1]);
        // Probability 1 lets everything through: white; 0 stops it: black.
        const double shade = std::clamp(std::nearbyint(double(c.StoryProb[i]) * 255), 0.0, 255.0);
        const int g = static_cast<int>(shade);
        painter.setBrush(QColor(g, g, g));
        painter.drawRect(QRectF(s.map(size, -d / 2, y0), s.map(size, d / 2, c.StoryHeight[i])).normalized());
    }
    return true;
}

bool DrawLibraryProfile(QPainter& painter, const QSize& size, const CanopyData& c) {
    const Scale s{0, 1, 1.01, -1};
    const double b = c.B, cc = c.C;
    const double denominator = 1 - std::exp(-std::pow(1 / b, cc));
    QPolygonF line;
    line << s.map(size, 0, 1);
    for (int n = 20; n >= 0; --n) {
        const double z = n / 20.0;
        const double x = (1 - std::exp(-std::pow((1 - z) / b, cc))) / denominator;
        if (!std::isfinite(x)) return false;
        line << s.map(size, x, z);
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawPolyline(line);
    return true;
}

bool DrawUserEnvelope(QPainter& painter, const QSize& size, const CanopyData& c) {
    const int n = std::min<int>(c.NumLAI, kMaxLAIRows);
    if (n < 2) return false;
    float hmax = c.LAIEnvHeight[0];
    float cmax = c.LAIEnvCum[0];
    for (int i = 0; i < n; ++i) {
        hmax = std::max(hmax, c.LAIEnvHeight[i]);
        cmax = std::max(cmax, c.LAIEnvCum[i]);
    }
    if (!(cmax > 0) || !(hmax > 0)) return false;
    const Scale s{0, hmax, cmax, -double(hmax)};
    QPolygonF line;
    for (int i = 0; i < n; ++i) line << s.map(size, c.LAIEnvCum[i], c.LAIEnvHeight[i]);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawPolyline(line);
    return true;
}

}  // namespace

bool DrawCanopyPreview(QPainter& painter, const QSize& size, const CanopyData& canopy) {
    if (size.width() <= 0 || size.height() <= 0) return false;
    const float f = float(size.height()) / float(size.width());
    painter.save();
    bool drawn = false;
    if (canopy.Type == 1)
        drawn = DrawStories(painter, size, canopy, f);
    else if (canopy.Type == 2 && canopy.LAISource == 2)
        drawn = DrawLibraryProfile(painter, size, canopy);
    else if (canopy.Type == 2 && canopy.LAISource == 1)
        drawn = DrawUserEnvelope(painter, size, canopy);
    painter.restore();
    return drawn;
}

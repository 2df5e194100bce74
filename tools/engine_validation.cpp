// Runs the engine over the published reference cases and writes a Markdown
// table of engine against reference. With --doc FILE the table replaces the
// part of FILE between the validation markers (the engine's docs), so a rerun
// after a model change shows in the diff what moved.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/calcengine/ReferenceCases.h"
#include "tests/calcengine/RunSequence.h"

namespace {

const char* const kBegin = "<!-- engine validation table: begin -->";
const char* const kEnd = "<!-- engine validation table: end -->";

// Two significant figures, trailing zeros kept (0.40, 1.0, 23).
std::string fixed(double v) {
    char buf[32];
    if (!(v > 0) || !std::isfinite(v)) {
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    const int decimals = std::max(0, 1 - static_cast<int>(std::floor(std::log10(v))));
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

double percentAt(const tqtest::RunOutput& r, double metres) { return 100.0 * r.at(0, metres); }

// One row: the engine's figure, the reference and their ratio.
void row(std::ostream& os, const std::string& label, double metres, double reference, double engine) {
    os << "| " << label << " | " << metres << " | " << fixed(reference) << " | " << fixed(engine) << " | "
       << (reference > 0 ? fixed(engine / reference) : std::string("–")) << " |\n";
}

std::string table() {
    std::ostringstream os;
    os << "| case | distance (m) | reference (%) | engine (%) | engine / reference |\n";
    os << "|---|---|---|---|---|\n";
    for (const tqtest::PeerCase& c : tqtest::peerCases()) {
        tqtest::ScenarioBuilder b = tqtest::groundTrial(c.boomHeight, c.vmd, c.wind);
        const tqtest::RunOutput r = tqtest::runSequence(b.data());
        std::ostringstream label;
        label << "boom " << c.boomHeight << " m, VMD " << c.vmd << " µm, " << c.wind << " m/s; peer model";
        for (size_t i = 0; i < c.percent.size(); ++i)
            row(os, label.str(), tqtest::kPeerDistances[i], c.percent[i], percentAt(r, tqtest::kPeerDistances[i]));
    }
    {
        tqtest::ScenarioBuilder b = tqtest::groundTrial(0.5, 200, 3);
        const tqtest::RunOutput r = tqtest::runSequence(b.data());
        for (const tqtest::DistanceFigure& f : tqtest::basicDriftValues())
            row(os, "boom 0.5 m, VMD 200 µm, 3 m/s; basic drift values", f.metres, f.percent, percentAt(r, f.metres));
    }
    {
        tqtest::ScenarioBuilder b = tqtest::aerialTrial();
        const tqtest::RunOutput r = tqtest::runSequence(b.data());
        for (const tqtest::DistanceFigure& f : tqtest::aerialDriftCurve())
            row(os, "fixed wing 3 m, medium spray, 4 m/s; aerial drift curve", f.metres, f.percent,
                percentAt(r, f.metres));
    }
    {
        // The wind response at 5 m: the trials and the peer model grow about
        // in proportion to the wind.
        double at5[2];
        const double winds[2] = {2.5, 5.0};
        for (int i = 0; i < 2; ++i) {
            tqtest::ScenarioBuilder b = tqtest::groundTrial(0.5, 200, winds[i]);
            at5[i] = percentAt(tqtest::runSequence(b.data()), 5.0);
        }
        os << "\nWind response, boom 0.5 m, VMD 200 µm, 5 m: " << fixed(at5[0]) << " % at 2.5 m/s, " << fixed(at5[1])
           << " % at 5 m/s (× " << fixed(at5[1] / at5[0]) << ").\n";
    }
    return os.str();
}

// Replaces the text between the markers, writing a new file beside the old
// one and renaming it over, so an interrupted write leaves the docs intact.
bool updateDoc(const std::string& path, const std::string& body) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "Cannot read " << path << "\n";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const size_t a = text.find(kBegin), b = text.find(kEnd);
    if (a == std::string::npos || b == std::string::npos || b < a) {
        std::cerr << path << " has no validation table markers\n";
        return false;
    }
    const std::string out = text.substr(0, a + std::strlen(kBegin)) + "\n" + body + text.substr(b);
    const std::string tmp = path + ".new";
    {
        std::ofstream os(tmp, std::ios::binary | std::ios::trunc);
        os << out;
        os.flush();
        if (!os) {
            std::cerr << "Cannot write " << tmp << "\n";
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::cerr << "Cannot replace " << path << ": " << ec.message() << "\n";
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string doc;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--doc" && i + 1 < argc) {
            doc = argv[++i];
        } else {
            std::cerr << "usage: " << argv[0] << " [--doc FILE]\n";
            return 2;
        }
    }
    const std::string t = table();
    if (doc.empty()) {
        std::cout << t;
        return 0;
    }
    return updateDoc(doc, t) ? 0 : 1;
}

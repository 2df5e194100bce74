// Compares every figure the user's guide quotes with the program's output
// (tools/guide_figures.h says how a page marks a quote).
//
//   tolmex_check_guide_figures [--figures FILE] [PAGE_OR_FOLDER...]
//
// FILE defaults to docs/guide-figures.txt, the pages to docs/guide; both are
// named from the folder it runs in. Every wrong quote, unknown key and
// marker without a number is listed; the exit status is 1 when there is
// any, 2 when the figures file cannot be read.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "guide_figures.h"

namespace {

QString ReadText(const QString& path, bool* ok) {
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

int main(int argc, char** argv) {
    QString figuresPath = QStringLiteral("docs/guide-figures.txt");
    QStringList targets;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--figures") && i + 1 < argc) figuresPath = QString::fromLocal8Bit(argv[++i]);
        else targets << arg;
    }
    if (targets.isEmpty()) targets << QStringLiteral("docs/guide");
    bool ok = false;
    const GuideFigures figures = ParseGuideFigures(ReadText(figuresPath, &ok));
    if (!ok) {
        std::fprintf(stderr, "no figures file %s: run scripts/guide-screenshots first\n", qPrintable(figuresPath));
        return 2;
    }
    QStringList pages;
    for (const QString& t : targets) {
        if (!QFileInfo(t).isDir()) {
            pages << t;
            continue;
        }
        const QDir dir(t);
        for (const QString& name : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name)) pages << dir.filePath(name);
    }
    QStringList problems;
    int quoted = 0;
    for (const QString& page : pages) {
        int onPage = 0;
        problems += CheckGuideQuotes(QDir::cleanPath(page), ReadText(page, &ok), figures, &onPage);
        if (!ok) problems << page + QStringLiteral(": cannot be read");
        quoted += onPage;
    }
    for (const QString& p : problems) std::printf("%s\n", qPrintable(p));
    if (problems.isEmpty())
        std::printf("%d quoted figures match\n", quoted);
    else
        std::printf("%d quoted figures checked, %d wrong\n", quoted, int(problems.size()));
    return problems.isEmpty() ? 0 : 1;
}

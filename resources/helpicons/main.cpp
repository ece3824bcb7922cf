// Build-time helper: the help viewer shows no SVG, so the help pages get the program's icons as PNG files
// rendered from the same pictures that the window uses.
#include "resources/resources.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    // Exit code 2 means bad arguments, 1 a failure while rendering, so a build step stops on
    // either.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR SIZE\n", argv[0]);
        return 2;
    }
    const QString outputDir = QString::fromLocal8Bit(argv[1]);
    // toInt() gives 0 for text that is no number, so the range test below catches that too.
    const int size = QString::fromLatin1(argv[2]).toInt();
    // The size is tested first, so a bad one creates no folder; mkpath() also succeeds when the
    // folder already exists.
    if (size <= 0 || !QDir().mkpath(outputDir)) {
        std::fprintf(stderr, "%s: bad size or output folder\n", argv[0]);
        return 2;
    }
    // Must come before the iterator, which would otherwise find no ":/icons".
    initResources();
    int written = 0;
    QDirIterator icons(QStringLiteral(":/icons"));
    while (icons.hasNext()) {
        const QString path = icons.next();
        QSvgRenderer renderer(path);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], qPrintable(path));
            return 1;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, and an SVG need not paint its whole area.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        // Painting has to be finished before the image is saved.
        painter.end();
        // Drops just the last suffix: "a.b.svg" becomes "a.b.png".
        const QString target = outputDir + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".png");
        if (!image.save(target, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(target));
            return 1;
        }
        ++written;
    }
    // An empty resource folder would otherwise count as success.
    if (written == 0) {
        std::fprintf(stderr, "%s: no icons found in the resources\n", argv[0]);
        return 1;
    }
    return 0;
}

// Build-time tool: renders a vector picture to a PNG: the scalable
// application icon at the desktop's fixed icon sizes, and the game's largest
// pictures at the size they are drawn, so that the first paint need not
// render them.
//   render_icon ICON.svg SIZE OUT.png
//   render_icon PICTURE.svg WIDTH HEIGHT OUT.png
//   render_icon PICTURE.svg WIDTH HEIGHT OUT.argb
// An .argb file holds the bare pixels as the game draws them: rows of
// premultiplied 32-bit ARGB words in this machine's byte order, nothing
// else. The game shows them straight from its own image, with nothing to
// decode and nothing to copy. A picture that names its rim colour gets the
// same hard edge as when the game draws it (board/look/HardEdge.h).

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <QFile>

#include <cstdio>

#include "HardEdge.h"

int main(int argc, char** argv)
{
    // runs during the build, where there may be no display
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: render_icon PICTURE.svg WIDTH [HEIGHT] OUT.png\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    const QByteArray svg = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    QSvgRenderer renderer(svg);
    bool widthOk = false;
    bool heightOk = false;
    const int width = QString::fromLocal8Bit(argv[2]).toInt(&widthOk);
    const int height = QString::fromLocal8Bit(argv[argc - 2]).toInt(&heightOk);
    const char* out = argv[argc - 1];
    if (!renderer.isValid() || !widthOk || !heightOk || width <= 0 || height <= 0) {
        std::fprintf(stderr, "render_icon: cannot render %s at %s\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    // A picture that forms the window's outline gets a hard edge over its rim.
    if (const auto rim = kavrone::EdgeColourOf(svg))
        kavrone::HardenEdge(image, *rim);
    const QString outName = QString::fromLocal8Bit(out);
    if (outName.endsWith(QStringLiteral(".argb"))) {
        QFile file(outName);
        const auto bytes = static_cast<qint64>(image.sizeInBytes());
        if (image.bytesPerLine() != width * 4 || !file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes) {
            std::fprintf(stderr, "render_icon: cannot write %s\n", out);
            return 1;
        }
        return 0;
    }
    if (!image.save(outName, "PNG")) {
        std::fprintf(stderr, "render_icon: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

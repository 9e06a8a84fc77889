// Authoring tool, not part of the game: draws the title lettering and the
// place digits as outlines and writes them as SVG files, so the game needs no
// font at run time. Run it again after changing a text or a style, and commit
// the SVG files it writes.
//
//   g++ -std=c++20 -fPIC lettering.cpp -o /tmp/lettering $(pkg-config --cflags --libs Qt6Gui Qt6Core)
//   QT_QPA_PLATFORM=offscreen /tmp/lettering assets/pictures
//
// It reads the free DejaVu Serif Condensed Bold Italic font installed on the
// authoring machine (Debian package fonts-dejavu-extra).

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QString>
#include <QTextStream>
#include <QTransform>

#include <algorithm>
#include <cstdio>

namespace {

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed-BoldItalic.ttf";

QString number(double v)
{
    QString s = QString::number(v, 'f', 2);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.')))
        s.chop(1);
    return s == "-0" ? QString("0") : s;
}

QString pathData(const QPainterPath& path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString xy = number(e.x) + ',' + number(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (!d.isEmpty())
                d += "Z";
            d += 'M' + xy;
            break;
        case QPainterPath::LineToElement:
            d += 'L' + xy;
            break;
        case QPainterPath::CurveToElement:
            d += 'C' + xy;
            break;
        case QPainterPath::CurveToDataElement:
            d += ' ' + xy;
            break;
        }
    }
    return d + "Z";
}

bool writeSvg(const QString& fileName, int width, int height, const QString& title, const QString& body)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- drawn by tools/lettering.cpp -->\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" width=\"" << width
        << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << ' ' << height << "\">\n"
        << "<title>" << title << "</title>\n"
        << body << "</svg>\n";
    return true;
}

struct Title {
    const char* file;
    int width;
    int height;
    QString first;  // up to and with the comma
    QString second;
    const char* fill;
    const char* edge;
    const char* place = nullptr;  // a transform that keeps the lettering inside the card
    double climb = 13.0;          // degrees from the level
};

// Two lines climbing from lower left to upper right, the second line set in
// under the first and shifted right, fitted into the picture.
QPainterPath titlePath(const QFont& font, const Title& t, double margin)
{
    QPainterPath lines;
    lines.setFillRule(Qt::WindingFill);
    lines.addText(0, 0, font, t.first);
    const double lineGap = QFontMetricsF(font).lineSpacing() * 0.9;
    QPainterPath second;
    second.addText(0, 0, font, t.second);
    const QRectF a = lines.boundingRect();
    const QRectF b = second.boundingRect();
    // the second line starts a little right of the first
    const double shift = std::clamp(a.right() - b.width() * 0.9, a.width() * 0.08, a.width() * 0.3);
    lines.addPath(second.translated(shift, lineGap));

    QTransform climb;
    climb.rotate(-t.climb);
    climb.shear(-0.12, 0.0);
    QPainterPath turned = climb.map(lines);
    const QRectF box = turned.boundingRect();
    const double scale = std::min((t.width - 2 * margin) / box.width(), (t.height - 2 * margin) / box.height());
    QTransform fit;
    fit.translate((t.width - box.width() * scale) / 2, (t.height - box.height() * scale) / 2);
    fit.scale(scale, scale);
    fit.translate(-box.left(), -box.top());
    return fit.map(turned);
}

// A digit fitted into the rectangle (x, 0, w, h) of its picture.
QPainterPath digitPath(const QFont& font, QChar digit, double x, double w, double h, double margin)
{
    QPainterPath p;
    p.addText(0, 0, font, QString(digit));
    const QRectF box = p.boundingRect();
    QTransform fit;
    fit.translate(x + margin, margin);
    fit.scale((w - 2 * margin) / box.width(), (h - 2 * margin) / box.height());
    fit.translate(-box.left(), -box.top());
    return fit.map(p);
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lettering OUTPUT_DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]) + '/';
    const int id = QFontDatabase::addApplicationFont(kFontFile);
    if (id < 0) {
        std::fprintf(stderr, "cannot load %s\n", kFontFile);
        return 1;
    }
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPointSizeF(100);
    font.setBold(true);
    font.setItalic(true);

    // The longer English lines climb less and are set smaller and further
    // in: their end stays under the ribbon's tail and left of the track's
    // first squares, their start inside the card's rim. The Czech lines are
    // set a touch smaller, so that the "!" keeps clear of the ribbon's tail.
    const Title titles[] = {
        {"title_cz.svg", 316, 192, QString::fromUtf8("Jane Kavrone,"), QString::fromUtf8("nezlob se!"), "#84c326", "#007cc3", "translate(2,2) scale(0.97)"},
        {"title_fr.svg", 316, 183, QString::fromUtf8("Jean Kavron,"), QString::fromUtf8("t` en fais pas!"), "#89c03b", "#1f7fbb", "translate(8,16) scale(0.9)"},
        {"title_uk.svg", 426, 182, QString::fromUtf8("John Kavron,"), QString::fromUtf8("\u00e4rgere Dich nicht!"), "#84c326", "#007cc3", "translate(18,27) scale(0.83)", 10.0},
    };
    for (const Title& t : titles) {
        const QPainterPath path = titlePath(font, t, 4.0);
        // a soft shadow, then the outline stroked wide under the letters so
        // that only its outer half shows
        const QString d = pathData(path);
        QString body = QString("<path fill=\"#00324f\" fill-opacity=\"0.45\" transform=\"translate(2,2)\" d=\"%3\"/>\n"
                                     "<path fill=\"%2\" stroke=\"%2\" stroke-width=\"4\" stroke-linejoin=\"round\" d=\"%3\"/>\n"
                                     "<path fill=\"%1\" stroke=\"%1\" stroke-width=\"0.6\" stroke-linejoin=\"round\" d=\"%3\"/>\n")
                                 .arg(t.fill, t.edge, d);
        if (t.place)
            body = QString("<g transform=\"%1\">\n%2</g>\n").arg(QString::fromLatin1(t.place), body);
        if (!writeSvg(dir + t.file, t.width, t.height, t.first + ' ' + t.second, body))
            return 1;
    }

    struct Digit {
        const char* file;
        int width;
        int height;
        QChar digit;
        double left;
        double right;
        const char* fill;  // gold, silver, bronze, then plain: unlike the title's green
    };
    // Each digit keeps clear of the yard squares beside every seat's mark
    // place, which are drawn over the marks: those of the top right seat
    // reach 9 pixels into a mark's left side, those of the bottom right seat
    // start 56 pixels in.
    const Digit digits[] = {
        {"place1.svg", 43, 62, '1', 11, 43, "#f6c343"},
        {"place2.svg", 224, 223, '2', 11, 53, "#dde3ea"},
        {"place3.svg", 224, 223, '3', 11, 53, "#e0954f"},
        {"place4.svg", 224, 222, '4', 11, 53, "#a9c7e0"},
    };
    for (const Digit& d : digits) {
        const QPainterPath path = digitPath(font, d.digit, d.left, d.right - d.left, 62, 1.0);
        const QString body = QString("<path fill=\"%1\" stroke=\"#1b2a3a\" stroke-width=\"2\" stroke-linejoin=\"round\" d=\"%2\"/>\n")
                                 .arg(QString::fromLatin1(d.fill), pathData(path));
        if (!writeSvg(dir + d.file, d.width, d.height, QString("Place ") + d.digit, body))
            return 1;
    }
    return 0;
}

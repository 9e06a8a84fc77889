#pragma once

#include <QByteArray>
#include <QImage>
#include <QXmlStreamReader>
#include <optional>

namespace kavrone {

// A picture that forms the window's outline names the colour of its own rim
// on its root element, as kavrone:edge="#rrggbb" in the game's namespace.
inline constexpr char kPictureNamespace[] = "urn:x-kavrone:picture";

inline std::optional<QRgb> EdgeColourOf(const QByteArray& svg) {
  QXmlStreamReader reader(svg);
  while (reader.readNext() != QXmlStreamReader::StartElement) {
    if (reader.atEnd()) return std::nullopt;
  }
  const QStringView value =
      reader.attributes().value(QLatin1String(kPictureNamespace), QLatin1String("edge"));
  const QColor colour = QColor::fromString(value);
  if (value.isEmpty() || !colour.isValid()) return std::nullopt;
  return colour.rgb();
}

// Makes a picture's soft outline hard: a pixel the picture covers at least
// half is laid over its rim colour and made whole, any other is left clear.
// On the see-through window its edge then shows the picture's own dark rim,
// never a mix with the key grey behind it.
inline void HardenEdge(QImage& image, QRgb rim) {
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = qAlpha(line[x]);
      if (alpha == 255) continue;
      if (alpha < 128) {
        line[x] = 0;
        continue;
      }
      // Premultiplied: the picture's share plus the rim's for the rest.
      const int rest = 255 - alpha;
      line[x] = qRgba(qRed(line[x]) + (qRed(rim) * rest + 127) / 255,
                      qGreen(line[x]) + (qGreen(rim) * rest + 127) / 255,
                      qBlue(line[x]) + (qBlue(rim) * rest + 127) / 255, 255);
    }
  }
}

}  // namespace kavrone

/*
 * Judges screenshots by their pixels. One part works out the colour of a caption's letters from
 * several renderings of it and finds where they stand out least from what is behind them; another
 * walks the outline of a shape against its backdrop and counts pixels tinted by a key grey.
 * Contrast is the ratio of relative luminances, computed from linear light. The images given
 * together must match in size, as they are read at the same coordinates.
 */
#include "ScreenMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kavrone {
namespace {

// Undoes the sRGB curve. Channel values up to 10 fall on its straight part, those from 11 on the
// power curve.
double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb c) {
  return 0.2126 * Linear(qRed(c)) + 0.7152 * Linear(qGreen(c)) + 0.0722 * Linear(qBlue(c));
}

bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

int Spread(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace

// The order of the colours does not matter. The result runs from 1 for equal colours to 21 for
// black on white, 1.05 / 0.05.
double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

CaptionContrast MeasureCaption(const QImage& shown, const QImage& behind, const QImage& inBlack,
                               const QImage& inWhite) {
  CaptionContrast result;
  // The letters' colour, from the pixel they cover most: what shows there
  // is that colour laid over what is behind by the share they cover.
  QPoint most;
  int mostCover = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      // The caption drawn in black and in white differs by 255 where a letter covers the pixel
      // fully, by nothing where there is none, and in proportion between.
      const int cover = Spread(inBlack.pixel(x, y), inWhite.pixel(x, y));
      if (cover > mostCover) {
        mostCover = cover;
        most = QPoint(x, y);
      }
    }
  }
  // Without letters there is no colour to find, and the share below would be a zero divisor.
  if (mostCover == 0) return result;
  const double share = mostCover / 255.0;
  // Solves seen = share * letter + (1 - share) * under for the letter. With a share of 0.8, 180
  // seen over 100 gives (180 - 20) / 0.8 = 200. Rounded pixel values can push this out of range,
  // hence the clamp.
  auto unmix = [&](int seen, int under) {
    return std::clamp(static_cast<int>(std::lround((seen - (1 - share) * under) / share)), 0, 255);
  };
  const QRgb seen = shown.pixel(most);
  const QRgb under = behind.pixel(most);
  result.letterColour = qRgb(unmix(qRed(seen), qRed(under)), unmix(qGreen(seen), qGreen(under)),
                             unmix(qBlue(seen), qBlue(under)));
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      // Leaves out pixels covered by less than a fifth, a difference under 51. The rest are
      // compared using the full letter colour, not the blend shown.
      if (Spread(inBlack.pixel(x, y), inWhite.pixel(x, y)) * 5 < 255) continue;
      ++result.letterPixels;
      const double contrast = Contrast(result.letterColour, behind.pixel(x, y));
      if (contrast < result.lowest) {
        result.lowest = contrast;
        result.lowestAt = QPoint(x, y);
      }
    }
  }
  return result;
}

EdgeCount MeasureEdge(const QImage& screen, QRgb backdrop, QRgb keyGrey, int tolerance) {
  EdgeCount count;
  const int w = screen.width();
  const int h = screen.height();
  // Everything outside the image counts as backdrop, so a shape touching the border has its edge
  // there.
  auto isBackdrop = [&](int x, int y) {
    return x < 0 || y < 0 || x >= w || y >= h || Near(screen.pixel(x, y), backdrop, tolerance);
  };
  const QPoint sides[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const QRgb p = screen.pixel(x, y);
      // Exact key grey is counted anywhere, even in the backdrop, so this comes before the skip.
      // The mask ignores alpha.
      if ((p & 0xffffff) == (keyGrey & 0xffffff) && count.keyGrey++ == 0)
        count.firstKeyGrey = QPoint(x, y);
      if (isBackdrop(x, y)) continue;
      bool beside = false;
      for (QPoint s : sides) beside = beside || isBackdrop(x + s.x(), y + s.y());
      if (!beside) continue;
      ++count.edge;
      // The colour just inside: the side away from the backdrop.
      for (QPoint s : sides) {
        // Wants backdrop on one side and the shape on the opposite one, which also keeps the read
        // below inside the image. Only the first such direction is judged.
        if (!isBackdrop(x - s.x(), y - s.y()) || isBackdrop(x + s.x(), y + s.y())) continue;
        const QRgb inside = screen.pixel(x + s.x(), y + s.y());
        const double d[3] = {double(qRed(keyGrey) - qRed(inside)),
                             double(qGreen(keyGrey) - qGreen(inside)),
                             double(qBlue(keyGrey) - qBlue(inside))};
        const double e[3] = {double(qRed(p) - qRed(inside)), double(qGreen(p) - qGreen(inside)),
                             double(qBlue(p) - qBlue(inside))};
        const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        // An inside much like the grey tells nothing.
        if (length2 < 40.0 * 40.0) break;
        // `t` is how far the pixel lies from the inside colour towards the grey, and off2 its
        // squared distance from that line. Inside 200, grey 128 and a pixel of 164 in all channels
        // give t = 0.5 and no distance, so it counts as a mix.
        const double t = (d[0] * e[0] + d[1] * e[1] + d[2] * e[2]) / length2;
        double off2 = 0;
        for (int i = 0; i < 3; ++i) off2 += (e[i] - t * d[i]) * (e[i] - t * d[i]);
        if (t >= 0.25 && std::sqrt(off2) <= 16 + 2 * tolerance && count.greyMix++ == 0)
          count.firstGreyMix = QPoint(x, y);
        break;
      }
    }
  }
  return count;
}

}  // namespace kavrone

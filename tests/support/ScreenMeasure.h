#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>

namespace kavrone {

// What a player sees, measured on a picture of the screen or of the window.

// The contrast of two opaque colours as the web's accessibility guidelines
// count it: from 1 (the same) to 21 (black on white).
double Contrast(QRgb a, QRgb b);

// A caption's letters against what lies behind them, from four pictures of
// the same place: `shown` as the player sees it; `behind` with the caption's
// colour made clear, so with whatever the style lays under the letters; and
// the caption drawn in black and in white, which differ exactly where the
// letters cover a pixel, whatever lies behind. The letters' colour is found
// where they cover a pixel most; at every pixel they cover by a fifth or
// more, that colour counts against what is behind it there.
struct CaptionContrast {
  int letterPixels = 0;
  QRgb letterColour = 0;
  double lowest = 21;  // the lowest contrast at any letter pixel
  QPoint lowestAt;
};
CaptionContrast MeasureCaption(const QImage& shown, const QImage& behind, const QImage& inBlack,
                               const QImage& inWhite);

// The outline of a shaped window, on a picture of the screen with a plain
// backdrop colour behind the window. Edge pixels are the window's pixels
// beside the backdrop. A grey mix is an edge pixel that lies on the way from
// the colour just inside it to the key grey, a quarter of the way or more:
// an edge drawn soft against the key grey. Key grey pixels are counted
// anywhere: on the screen the key grey is never seen.
struct EdgeCount {
  int edge = 0;
  int greyMix = 0;
  int keyGrey = 0;
  QPoint firstGreyMix{-1, -1};
  QPoint firstKeyGrey{-1, -1};
};
// `keyGrey` is the key grey as the screen shows it, counted exactly;
// `tolerance` is how far another colour on the screen may lie from the
// colour drawn, per channel (a screen of 16 bits a pixel loses low bits).
EdgeCount MeasureEdge(const QImage& screen, QRgb backdrop, QRgb keyGrey, int tolerance);

}  // namespace kavrone

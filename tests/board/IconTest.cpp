#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <cmath>

#include "GameWindow.h"
#include "RecordingSound.h"

namespace kavrone {
namespace {

// A built-in vector picture drawn here, straight from its source.
QImage Drawn(const char* name, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QSvgRenderer renderer(QStringLiteral(":/pictures/") + QLatin1String(name));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

// How far apart two pictures of one size are: the mean difference of their
// colour channels, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row);
      const QRgb q = y.pixel(col, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
    }
  }
  return sum / (4.0 * x.width() * x.height());
}

// The window's icon, given once its first picture is on the screen.
QIcon IconOnceShown(GameWindow& window) {
  EXPECT_TRUE(window.windowIcon().availableSizes().isEmpty()) << "the icon came before the card";
  window.ShowTaskBarIcon();
  return window.windowIcon();
}

// The task bar asks for small icons: each size is the game's icon drawn at
// that size, not the window picture shrunk.
class TaskBarIcon : public ::testing::TestWithParam<int> {};

TEST_P(TaskBarIcon, IsTheGamesIconDrawnAtThatSize) {
  const int size = GetParam();
  RecordingSound sound;
  GameWindow window(sound);
  const QIcon icon = IconOnceShown(window);
  ASSERT_TRUE(icon.availableSizes().contains(QSize(size, size)));

  const QImage shown = icon.pixmap(QSize(size, size), 1.0).toImage();
  ASSERT_EQ(shown.size(), QSize(size, size));
  EXPECT_LT(MeanDifference(shown, Drawn("icon.svg", {size, size})), 2.0);
  EXPECT_GT(MeanDifference(shown, Drawn("window_icon.svg", {size, size})), 10.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TaskBarIcon, ::testing::Values(16, 24, 32, 48, 64),
                         [](const ::testing::TestParamInfo<int>& s) {
                           return "Pixels" + std::to_string(s.param);
                         });

TEST(WindowIcon, KeepsTheWindowPictureForWhereOneIsShownLarge) {
  RecordingSound sound;
  GameWindow window(sound);
  const QIcon icon = IconOnceShown(window);
  ASSERT_TRUE(icon.availableSizes().contains(QSize(330, 249)));
  const QImage large = icon.pixmap(QSize(330, 249), 1.0).toImage();
  ASSERT_EQ(large.size(), QSize(330, 249));
  EXPECT_LT(MeanDifference(large, Drawn("window_icon.svg", {330, 249})), 2.0);
}

}  // namespace
}  // namespace kavrone

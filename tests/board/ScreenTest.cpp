// The window as it stands on screens of other scales and depths. Each run of
// this binary gets a private X screen of its own (on_own_screen.sh), so the
// same checks hold at every scale and depth listed in CMakeLists.txt.

#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <cmath>
#include <vector>

#include "ScreenMeasure.h"
#include "WindowFixture.h"

namespace kavrone {
namespace {

// A plain window behind the game that counts the presses it gets.
class Backdrop : public QWidget {
 public:
  Backdrop() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setPalette(QPalette(QColor::fromRgb(kBackdrop)));
    setAutoFillBackground(true);
    setGeometry(QGuiApplication::primaryScreen()->geometry());
  }
  static constexpr QRgb kBackdrop = 0xffff00ff;
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class ScreenTest : public WindowTest {
 protected:
  void SetUp() override {
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    WindowTest::SetUp();
    window->raise();
    QTest::qWait(300);
  }

  qreal Scale() const { return window->devicePixelRatioF(); }

  // Clicks a point of the game window with real X input, in screen pixels.
  void RealClick(QPoint inWindow) {
    const QPoint at = ((window->pos() + inWindow) * Scale()) + QPoint(1, 1) * (Scale() / 2);
    QProcess xdo;
    xdo.start(QStringLiteral("xdotool"),
              {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
               QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(xdo.waitForFinished(10000));
    QTest::qWait(200);
  }

  Backdrop backdrop;
};

bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST_F(ScreenTest, TheScreenShowsTheWindowsOwnPictureExceptWhereItIsKeyGrey) {
  const qreal scale = Scale();
  // The window's own picture at full colour, in screen pixels.
  const QSize pixels(static_cast<int>(std::lround(751 * scale)),
                     static_cast<int>(std::lround(589 * scale)));
  QImage own(pixels, QImage::Format_RGB32);
  own.setDevicePixelRatio(scale);
  own.fill(Qt::white);
  window->render(&own, QPoint(), QRegion(),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
  own.setDevicePixelRatio(1.0);

  const QImage shown = window->screen()
                           ->grabWindow(0, window->x(), window->y(), 751, 589)
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), own.size());

  // A pixel beside the card's edge may go either way: the shape follows the
  // window's pixels, the screen's pixels are finer at a scale above one.
  const int reach = static_cast<int>(std::ceil(scale)) + 1;
  const int w = own.width();
  const int h = own.height();
  // Key grey pixels counted in each rectangle from the corner (summed area).
  std::vector<int> keys(static_cast<std::size_t>((w + 1) * (h + 1)), 0);
  auto at = [w](int x, int y) { return static_cast<std::size_t>(y * (w + 1) + x); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int key = own.pixel(x, y) == qRgb(128, 128, 128) ? 1 : 0;
      keys[at(x + 1, y + 1)] = key + keys[at(x, y + 1)] + keys[at(x + 1, y)] - keys[at(x, y)];
    }
  }
  // Colours on a 16-bit screen lose their low bits, and are dithered.
  const int tolerance = QGuiApplication::primaryScreen()->depth() < 24 ? 32 : 0;
  int seeThrough = 0;
  int drawn = 0;
  int wrong = 0;
  QPoint firstWrong;
  for (int y = reach; y < h - reach; ++y) {
    for (int x = reach; x < w - reach; ++x) {
      const int around = keys[at(x + reach + 1, y + reach + 1)] -
                         keys[at(x - reach, y + reach + 1)] - keys[at(x + reach + 1, y - reach)] +
                         keys[at(x - reach, y - reach)];
      const int area = (2 * reach + 1) * (2 * reach + 1);
      const QRgb screen = shown.pixel(x, y);
      bool right = true;
      if (around == area) {
        ++seeThrough;
        right = screen == Backdrop::kBackdrop;
      } else if (around == 0) {
        ++drawn;
        right = Near(screen, own.pixel(x, y), tolerance);
      }
      if (!right && wrong++ == 0) firstWrong = QPoint(x, y);
    }
  }
  EXPECT_EQ(wrong, 0) << "first at " << firstWrong.x() << "," << firstWrong.y() << ": " << std::hex
                      << shown.pixel(firstWrong) << " for " << own.pixel(firstWrong) << std::dec
                      << " of " << w << "x" << h;
  // The card fills most of the window; its surroundings are a thin margin.
  EXPECT_GT(drawn, w * h * 8 / 10);
  EXPECT_GT(seeThrough, w * h / 50);
}

TEST_F(ScreenTest, TheCardsCornersLetClicksThroughAndTheCardTakesThem) {
  const int before = backdrop.presses;
  // Outside the card's rounded corners.
  for (QPoint corner : {QPoint(2, 2), QPoint(748, 586), QPoint(3, 584)}) {
    RealClick(corner);
  }
  EXPECT_EQ(backdrop.presses, before + 3);
  // On the card, near its edges.
  for (QPoint card : {QPoint(150, 100), QPoint(60, 400), QPoint(700, 200)}) {
    RealClick(card);
  }
  EXPECT_EQ(backdrop.presses, before + 3);
}

TEST_F(ScreenTest, ARealClickOnEachButtonAtTheCardsEdgeReachesIt) {
  QPushButton* buttons[] = {ui->quitButton, ui->minimiseButton, ui->flags[1]};
  for (QPushButton* button : buttons) {
    // Only counted here: the test's own application goes on.
    QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    QSignalSpy clicks(button, &QPushButton::clicked);
    RealClick(CentreOf(button));
    EXPECT_EQ(clicks.count(), 1) << button->objectName().toStdString();
  }
}

// The card's outline on a dark desktop, in every language: its own dark rim,
// with no key grey and no soft grey mix along the edge.
TEST_F(ScreenTest, TheCardsEdgeShowsItsOwnRimNeverTheKeyGrey) {
  const int tolerance = QGuiApplication::primaryScreen()->depth() < 24 ? 8 : 0;
  // The key grey as this screen shows it: a screen of 16 bits a pixel has no
  // exact grey of 128.
  QImage onScreen(
      1, 1,
      QGuiApplication::primaryScreen()->depth() < 24 ? QImage::Format_RGB16 : QImage::Format_RGB32);
  onScreen.fill(QColor(128, 128, 128));
  const QRgb keyGrey = onScreen.pixel(0, 0);
  for (Language language : {Language::Czech, Language::French, Language::English}) {
    ui->flags[static_cast<std::size_t>(language)]->click();
    QTest::qWait(300);
    // The window with a margin of the backdrop round it.
    const QImage shown = window->screen()
                             ->grabWindow(0, window->x() - 4, window->y() - 4, 759, 597)
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const EdgeCount edge = MeasureEdge(shown, Backdrop::kBackdrop, keyGrey, tolerance);
    const int which = static_cast<int>(language);
    // The card's outline runs round the window.
    EXPECT_GT(edge.edge, 3 * (737 + 569) * Scale() / 2) << which;
    EXPECT_EQ(edge.keyGrey, 0) << which << ": first at " << edge.firstKeyGrey.x() << ","
                               << edge.firstKeyGrey.y();
    EXPECT_EQ(edge.greyMix, 0) << which << " of " << edge.edge << ": first at "
                               << edge.firstGreyMix.x() << "," << edge.firstGreyMix.y();
  }
}

// Four pictures of a control's place in the window: as shown, with its text
// colour clear, in black and in white.
struct CaptionPictures {
  QImage shown, behind, inBlack, inWhite;
};

CaptionPictures PicturesOf(QWidget* window, QWidget* control) {
  const QRect place(control->mapTo(window, QPoint()), control->size());
  auto grab = [&] { return window->grab(place).toImage().convertToFormat(QImage::Format_RGB32); };
  auto inColour = [&](QColor colour) {
    QPalette palette = control->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      palette.setColor(group, QPalette::WindowText, colour);
    control->setPalette(palette);
    QImage picture = grab();
    control->setPalette(QPalette());
    return picture;
  };
  return {grab(), inColour(Qt::transparent), inColour(Qt::black), inColour(Qt::white)};
}

// Every seat's caption, under the turn marker's bright centre too: the kinds
// of every language and a finished seat's place, at 4.5:1 or more against
// what lies behind its letters; a place number at 3:1 or more against the
// card itself.
TEST_F(ScreenTest, EverySeatsCaptionStandsOutFromWhateverLiesBehindIt) {
  const QRgb card = qRgb(0, 124, 195);
  for (Language language : {Language::Czech, Language::French, Language::English}) {
    ui->flags[static_cast<std::size_t>(language)]->click();
    for (int marker = 1; marker <= 4; ++marker) {
      table().MoveTurnMarker(marker);
      for (int player = 1; player <= 4; ++player) {
        QCheckBox* box = ui->seatBoxes[static_cast<std::size_t>(player)];
        // The name edit covers a person's caption: the other kinds, then a
        // finished seat's place.
        for (int shown = 0; shown < 3; ++shown) {
          if (shown == 0) {
            table().EnableSeat(player, true);
            table().SetSeatKind(player, PlayerKind::Nobody);
          } else if (shown == 1) {
            table().SetSeatKind(player, PlayerKind::Computer);
          } else {
            table().EnableSeat(player, false);
            table().SetSeatKind(player, PlayerKind::Nobody);
            table().SetSeatCaption(player, std::to_string(player));
          }
          const CaptionPictures pictures = PicturesOf(window.get(), box);
          const CaptionContrast caption =
              MeasureCaption(pictures.shown, pictures.behind, pictures.inBlack, pictures.inWhite);
          const std::string what = box->text().toStdString() + " in seat " +
                                   std::to_string(player) + " with the marker at seat " +
                                   std::to_string(marker);
          EXPECT_GE(caption.letterPixels, 6 * Scale() * Scale()) << what;
          EXPECT_GE(caption.lowest, 4.5)
              << what << ": at " << caption.lowestAt.x() << "," << caption.lowestAt.y() << std::hex
              << " letters " << caption.letterColour << " on "
              << pictures.behind.pixel(caption.lowestAt) << std::dec;
          if (shown == 2) {
            EXPECT_GE(Contrast(caption.letterColour, card), 3.0) << what;
          }
        }
      }
    }
  }
}

// A seat box shows the keyboard's place on its tick square alone: nothing of
// a ring round its caption shows beside the name edit that covers it.
TEST_F(ScreenTest, AFocusedSeatShowsTheKeyboardsPlaceOnItsTickSquareAlone) {
  ui->focusHolder->setFocus();
  QTest::qWait(50);
  auto pictureOf = [&](QRect place) {
    return window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
  };
  std::vector<QImage> before;
  std::vector<QRect> places;
  for (int player = 1; player <= 4; ++player) {
    QCheckBox* box = ui->seatBoxes[static_cast<std::size_t>(player)];
    QLineEdit* edit = ui->nameEdits[static_cast<std::size_t>(player)];
    ASSERT_TRUE(edit->isVisible());
    const QRect place = QRect(box->mapTo(window.get(), QPoint()), box->size())
                            .united(QRect(edit->mapTo(window.get(), QPoint()), edit->size()))
                            .adjusted(-4, -4, 4, 4);
    places.push_back(place);
    before.push_back(pictureOf(place));
  }
  for (int player = 1; player <= 4; ++player) {
    QCheckBox* box = ui->seatBoxes[static_cast<std::size_t>(player)];
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), box);
    const QRect place = places[static_cast<std::size_t>(player - 1)];
    const QImage after = pictureOf(place);
    const QImage& earlier = before[static_cast<std::size_t>(player - 1)];
    ASSERT_EQ(after.size(), earlier.size());
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect square = box->style()
                             ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                             .translated(box->mapTo(window.get(), QPoint()) - place.topLeft());
    const QRect squareInPixels(
        QPoint(static_cast<int>(std::floor(square.left() * Scale())),
               static_cast<int>(std::floor(square.top() * Scale()))),
        QPoint(static_cast<int>(std::ceil((square.right() + 1) * Scale())),
               static_cast<int>(std::ceil((square.bottom() + 1) * Scale()))));
    int onSquare = 0;
    int elsewhere = 0;
    QPoint firstElsewhere;
    for (int y = 0; y < after.height(); ++y) {
      for (int x = 0; x < after.width(); ++x) {
        if (after.pixel(x, y) == earlier.pixel(x, y)) continue;
        if (squareInPixels.contains(x, y)) {
          ++onSquare;
        } else if (elsewhere++ == 0) {
          firstElsewhere = QPoint(x, y);
        }
      }
    }
    EXPECT_GT(onSquare, 0) << "seat " << player << " shows no focus";
    EXPECT_EQ(elsewhere, 0) << "seat " << player << ": first at " << firstElsewhere.x() << ","
                            << firstElsewhere.y();
  }
}

}  // namespace
}  // namespace kavrone

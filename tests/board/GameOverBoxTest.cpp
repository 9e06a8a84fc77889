// The game-over message as a window manager shows it: wide enough for its
// title, with the text of the language and one OK button.

#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <cstdlib>

#include "GameOverBox.h"
#include "WindowFixture.h"

namespace kavrone {
namespace {

class GameOverMessage : public WindowTest, public ::testing::WithParamInterface<Language> {};

TEST_P(GameOverMessage, IsWideEnoughForItsTitleWithItsTextAndOneButton) {
  ui->flags[static_cast<std::size_t>(GetParam())]->click();
  struct Seen {
    QString title, text, button;
    int buttons = 0;
    QSize size;
    int titleWidth = 0;
    int letterHeight = 0;
    int offCentre = 0;
    bool plainButton = false;
  } seen;
  QTimer::singleShot(100, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen = {box->windowTitle(),
            box->text(),
            box->buttons().value(0)->text(),
            static_cast<int>(box->buttons().size()),
            box->size(),
            QFontMetrics(QApplication::font("QWorkspaceTitleBar"))
                .horizontalAdvance(box->windowTitle())};
    // The words as they stand in the box: their size and how far their
    // middle lies from the box's.
    for (const QLabel* words : box->findChildren<QLabel*>()) {
      if (words->text() != box->text()) continue;
      const QFontMetrics metrics(words->font());
      const QRect inLabel = QStyle::alignedRect(
          words->layoutDirection(), words->alignment(),
          QSize(metrics.horizontalAdvance(words->text()), metrics.height()), words->contentsRect());
      const QRect inBox(words->mapTo(box, inLabel.topLeft()), inLabel.size());
      seen.letterHeight = metrics.capHeight();
      seen.offCentre = std::abs(inBox.center().x() - box->rect().center().x());
    }
    seen.plainButton = box->button(QMessageBox::Ok)->icon().isNull();
    box->button(QMessageBox::Ok)->click();
  });
  table().ShowGameOver();

  EXPECT_EQ(seen.title, QStringLiteral("Information"));
  EXPECT_EQ(seen.text, QString::fromUtf8(LanguageTexts(GetParam()).gameOver));
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_EQ(seen.button.remove(QLatin1Char('&')), QStringLiteral("OK"));
  EXPECT_TRUE(seen.plainButton) << "the platform's tick picture on OK";
  // The title, with room for a window manager's icon and buttons beside it.
  EXPECT_GE(seen.size.width(), GameOverBox::kMinWidth);
  EXPECT_GE(seen.size.width(), seen.titleWidth + 150);
  // No taller than a line of text and a button need.
  EXPECT_LT(seen.size.height(), 160);
  // The words large, in the middle.
  EXPECT_GE(seen.letterHeight, 18);
  EXPECT_LE(seen.offCentre, 3);
}

// What the screen shows of the box: drawn in the card's blue, not left
// black. Shown by a game played to its end and shown directly.
int CardBluePixels(const QImage& shown) {
  int blue = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) blue += shown.pixel(x, y) == qRgb(0, 124, 195) ? 1 : 0;
  }
  return blue;
}

// How much of a line round the box, `inset` pixels in, is the rim's gold.
double GoldShare(const QImage& shown, int inset) {
  int gold = 0, all = 0;
  auto look = [&](int x, int y) {
    const QRgb p = shown.pixel(x, y);
    ++all;
    gold += qRed(p) > 200 && qGreen(p) > 160 && qGreen(p) < 230 && qBlue(p) < 120 ? 1 : 0;
  };
  const int right = shown.width() - 1 - inset, bottom = shown.height() - 1 - inset;
  // The sides, short of the rounded corners.
  for (int x = inset + 8; x <= right - 8; ++x) {
    look(x, inset);
    look(x, bottom);
  }
  for (int y = inset + 8; y <= bottom - 8; ++y) {
    look(inset, y);
    look(right, y);
  }
  return static_cast<double>(gold) / all;
}

QImage OnScreen(QWidget* box) {
  return box->screen()->grabWindow(box->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(WindowTest, GameOverBoxIsDrawnOnTheScreenWhenShownDirectly) {
  QImage shown;
  QTimer::singleShot(400, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown = OnScreen(box);
    box->button(QMessageBox::Ok)->click();
  });
  table().ShowGameOver();
  ASSERT_FALSE(shown.isNull());
  EXPECT_GT(CardBluePixels(shown), shown.width() * shown.height() / 2);
  // A gold rim runs round it, a few pixels in from its edge.
  EXPECT_GT(GoldShare(shown, qRound(3 * shown.devicePixelRatio())), 0.9);
}

TEST_F(WindowTest, GameOverBoxIsDrawnOnTheScreenAtTheEndOfAGame) {
  table().SetPace(0.01);
  ui->seatBoxes[1]->setCheckState(Qt::PartiallyChecked);
  for (int player = 2; player <= 4; ++player) ui->seatBoxes[player]->setCheckState(Qt::Unchecked);
  ui->newGameButton->click();
  QImage shown;
  bool seen = false, closed = false;
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || seen) return;
    seen = true;
    QTimer::singleShot(400, box, [&, box] {
      shown = OnScreen(box);
      box->button(QMessageBox::Ok)->click();
      closed = true;
    });
  });
  watch.start();
  ASSERT_TRUE(Eventually([&] { return closed; }, 120000));
  EXPECT_GT(CardBluePixels(shown), shown.width() * shown.height() / 2);
}

std::string LanguageName(const ::testing::TestParamInfo<Language>& language) {
  static const char* const kNames[] = {"Czech", "French", "English"};
  return kNames[static_cast<int>(language.param)];
}

INSTANTIATE_TEST_SUITE_P(Languages, GameOverMessage,
                         ::testing::Values(Language::Czech, Language::French, Language::English),
                         LanguageName);

}  // namespace
}  // namespace kavrone

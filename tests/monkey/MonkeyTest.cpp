#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <cstdlib>
#include <random>
#include <set>

#include "Unit1.h"

namespace kavrone {
namespace {

// The game with its pauses shortened and its game-over message answered, so
// that thousands of inputs go through in a short while.
class MonkeyForm : public TForm1 {
 public:
  void Pause(int) override { QThread::msleep(2); }
  void ShowGameOver() override {
    ++gamesOver;
    QTimer::singleShot(30, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    TForm1::ShowGameOver();
  }
  int gamesOver = 0;
};

// The invariants of the board: every code a valid place, no two figures on
// one place, a yard or home slot holding only its own player's figure.
::testing::AssertionResult BoardIsSound(const Game& game) {
  std::set<int> taken;
  if (game.FigurePos[0][0] != 0) return ::testing::AssertionFailure() << "nobody slot moved";
  for (int p = 1; p <= 4; ++p) {
    if (game.FigurePos[p][0] != 0 || game.FigurePos[0][p] != 0) {
      return ::testing::AssertionFailure() << "spare row or column written";
    }
    for (int f = 1; f <= 4; ++f) {
      const int code = game.FigurePos[p][f];
      const bool track = code >= 1 && code <= 48;
      const bool yard = code == YardSlot(p, f);
      const bool home = code <= HomeSlot(p, 1) && code >= HomeSlot(p, 4);
      if (!track && !yard && !home) {
        return ::testing::AssertionFailure() << "figure " << p << "/" << f << " at " << code;
      }
      if (!taken.insert(code).second) {
        return ::testing::AssertionFailure() << "two figures on " << code;
      }
    }
  }
  if (game.CurrentPlayer < 1 || game.CurrentPlayer > 4) {
    return ::testing::AssertionFailure() << "player on turn " << int(game.CurrentPlayer);
  }
  return ::testing::AssertionSuccess();
}

int InputCount() {
  const char* count = std::getenv("MONKEY_INPUTS");
  return count ? std::max(1, std::atoi(count)) : 3000;
}

TEST(Monkey, RandomInputKeepsTheGameSound) {
  const char* seedText = std::getenv("MONKEY_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261215u;
  std::mt19937 random(seed);
  auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };

  MonkeyForm form;
  form.move(TForm1::CentredPlace(QGuiApplication::primaryScreen()->virtualSize()));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QWindow* window = form.windowHandle();
  // The computer seats think fast here, so that whole games go by.
  for (int timer : {Timer2, Timer3, Timer4, Timer5, Timer6}) form.TimerOf(timer)->setInterval(4);

  // Where the inputs land: the die, every figure, the boxes, the edits, the
  // sliders, the flags, New game, minimise, and anywhere at all.
  // New game comes rarely, so that games have time to reach their end.
  std::vector<QWidget*> targets = {form.ImageK, form.TrackBar1, form.TrackBar2, form.BitBtn1,
                                   form.BitBtn3, form.BitBtn4,  form.BitBtn5};
  for (int p = 1; p <= 4; ++p) {
    targets.push_back(form.PlayerBox(p));
    targets.push_back(form.NameEdit(p));
    for (int f = 1; f <= 4; ++f) targets.push_back(form.FigureImage(p, f));
  }
  const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
  const Qt::Key keys[] = {Qt::Key_Tab,  Qt::Key_Space, Qt::Key_Return, Qt::Key_Up,
                          Qt::Key_Down, Qt::Key_Left,  Qt::Key_Right,  Qt::Key_A,
                          Qt::Key_Z,    Qt::Key_Escape, Qt::Key_Backspace};
  Qt::MouseButtons held;

  const int inputs = InputCount();
  for (int input = 0; input < inputs; ++input) {
    const int kind = pick(0, 9);
    if (kind < 7) {
      // A press or a release of some button over some control or anywhere.
      QPoint at;
      if (pick(0, 4) == 0) {
        at = QPoint(pick(0, 750), pick(0, 588));
      } else {
        QWidget* target = targets[static_cast<std::size_t>(pick(0, int(targets.size()) - 1))];
        at = target->mapTo(&form, QPoint(pick(0, target->width() - 1), pick(0, target->height() - 1)));
      }
      const Qt::MouseButton button = buttons[pick(0, 2)];
      if (held.testFlag(button)) {
        QTest::mouseRelease(window, button, {}, at);
        held.setFlag(button, false);
      } else {
        QTest::mousePress(window, button, {}, at);
        held.setFlag(button, true);
      }
      if (pick(0, 1500) == 0) form.Button3->click();
    } else if (kind < 9) {
      if (QWidget* focus = QApplication::focusWidget()) {
        QTest::keyClick(focus, keys[pick(0, int(std::size(keys)) - 1)]);
      }
    } else {
      QTest::qWait(pick(0, 30));
    }
    if (form.isMinimized() || !form.isVisible()) {
      form.showNormal();
      form.show();
    }
    if (input % 50 == 49) {
      QTest::qWait(5);
      ASSERT_TRUE(BoardIsSound(form.GetGame())) << "after input " << input << ", seed " << seed;
    }
  }
  for (Qt::MouseButton button : buttons) {
    if (held.testFlag(button)) QTest::mouseRelease(window, button, {}, QPoint(10, 10));
  }
  QTest::qWait(50);
  EXPECT_TRUE(BoardIsSound(form.GetGame()));
  std::printf("monkey: %d inputs, seed %u, %d game-over messages\n", inputs, seed, form.gamesOver);
}

}  // namespace
}  // namespace kavrone

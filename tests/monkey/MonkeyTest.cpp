#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <random>

#include "BoardInvariants.h"
#include "GameWindow.h"
#include "OpenAlSound.h"

namespace kavrone {
namespace {

// The real sound, counted on its way.
class CountingSound : public Sound {
 public:
  void PlayCue(Cue cue) override {
    ++counts[static_cast<std::size_t>(cue)];
    output.PlayCue(cue);
  }
  void SetCueLevel(Cue cue, int level) override { output.SetCueLevel(cue, level); }
  int CueLevel(Cue cue) const override { return output.CueLevel(cue); }
  void SetMuted(bool muted) override { output.SetMuted(muted); }
  int Count(Cue cue) const { return counts[static_cast<std::size_t>(cue)]; }

  OpenAlSound output;
  std::array<int, kCueCount> counts{};
};

int EnvironmentNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text ? std::max(1, std::atoi(text)) : fallback;
}

// The game played fast, its game-over message answered after a while, and
// random presses, releases, keys and waits thrown at it.
class Monkey : public ::testing::Test {
 protected:
  void SetUp() override {
    seed = static_cast<unsigned>(EnvironmentNumber("MONKEY_SEED", 20261215));
    random.seed(seed);
    window = std::make_unique<GameWindow>(sound);
    ui = &window->Controls();
    window->move(GameWindow::CentredPlace(QGuiApplication::primaryScreen()->virtualSize()));
    window->Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Pauses and computer steps a few milliseconds long, so that whole games go by.
    window->GetTable().SetPace(0.003);
    // The message stays open 40 ms, time for the closing tune's step to run inside it.
    messageWatch.setInterval(5);
    QObject::connect(&messageWatch, &QTimer::timeout, [this] { WatchMessage(); });
    messageWatch.start();
  }
  void TearDown() override {
    messageWatch.stop();
    window.reset();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }

  void WatchMessage() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (modal != openMessage) {
      openMessage = modal;
      openedAt.start();
      closingTunesAtOpen = sound.Count(Cue::GameOver);
      ++gamesOver;
    } else if (openedAt.elapsed() >= 40) {
      if (sound.Count(Cue::GameOver) > closingTunesAtOpen) ++closingTunesInsideMessage;
      openMessage = nullptr;
      modal->close();
    }
  }

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  // Throws `inputs` random inputs at the given controls and anywhere on the
  // window, checking the board every fifty.
  void ThrowInputs(int inputs, const std::vector<QWidget*>& targets, bool newGames) {
    QWindow* handle = window->windowHandle();
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const Qt::Key keys[] = {Qt::Key_Tab,  Qt::Key_Space,  Qt::Key_Return,   Qt::Key_Up,
                            Qt::Key_Down, Qt::Key_Left,   Qt::Key_Right,    Qt::Key_A,
                            Qt::Key_Z,    Qt::Key_Escape, Qt::Key_Backspace};
    Qt::MouseButtons held;
    for (int input = 0; input < inputs; ++input) {
      const int kind = Pick(0, 9);
      if (kind < 7) {
        QPoint at;
        if (Pick(0, 4) == 0) {
          at = QPoint(Pick(0, 750), Pick(0, 588));
        } else {
          QWidget* target = targets[static_cast<std::size_t>(Pick(0, int(targets.size()) - 1))];
          at = target->mapTo(window.get(),
                             QPoint(Pick(0, target->width() - 1), Pick(0, target->height() - 1)));
        }
        const Qt::MouseButton button = buttons[Pick(0, 2)];
        if (held.testFlag(button)) {
          QTest::mouseRelease(handle, button, {}, at);
          held.setFlag(button, false);
        } else {
          QTest::mousePress(handle, button, {}, at);
          held.setFlag(button, true);
        }
        if (newGames && Pick(0, 1500) == 0) ui->newGameButton->click();
      } else if (kind < 9) {
        if (QWidget* focus = QApplication::focusWidget()) {
          QTest::keyClick(focus, keys[Pick(0, int(std::size(keys)) - 1)]);
        }
      } else {
        QTest::qWait(Pick(0, 30));
      }
      if (window->isMinimized() || !window->isVisible()) {
        window->showNormal();
        window->show();
      }
      if (input % 50 == 49) {
        QTest::qWait(5);
        ASSERT_TRUE(BoardIsSound(window->GetGame()))
            << "after input " << input << ", seed " << seed;
      }
    }
    for (Qt::MouseButton button : buttons) {
      if (held.testFlag(button)) QTest::mouseRelease(handle, button, {}, QPoint(10, 10));
    }
    QTest::qWait(50);
    EXPECT_TRUE(BoardIsSound(window->GetGame()));
  }

  unsigned seed = 0;
  std::mt19937 random;
  CountingSound sound;
  std::unique_ptr<GameWindow> window;
  const BoardControls* ui = nullptr;
  QTimer messageWatch;
  QWidget* openMessage = nullptr;
  QElapsedTimer openedAt;
  int closingTunesAtOpen = 0;
  int gamesOver = 0;
  int closingTunesInsideMessage = 0;
};

TEST_F(Monkey, RandomInputAnywhereKeepsTheGameSound) {
  // The die, every figure, the boxes, the edits, the sliders, the flags and
  // minimise; New game comes rarely, so that games have time to go on.
  std::vector<QWidget*> targets = {
      ui->die,      ui->effectsSlider, ui->musicSlider, ui->minimiseButton,
      ui->flags[0], ui->flags[1],      ui->flags[2]};
  for (int p = 1; p <= 4; ++p) {
    targets.push_back(ui->seatBoxes[static_cast<std::size_t>(p)]);
    targets.push_back(ui->nameEdits[static_cast<std::size_t>(p)]);
    for (int f = 1; f <= 4; ++f) targets.push_back(ui->figures[p][f]);
  }
  ThrowInputs(EnvironmentNumber("MONKEY_INPUTS", 3000), targets, /*newGames=*/true);
  std::printf("monkey anywhere: seed %u, %d game-over messages\n", seed, gamesOver);
}

TEST_F(Monkey, RandomInputOnFourComputerSeatsReachesTheEndOfGames) {
  // The seats stay as they are: the computers play on whatever is thrown at
  // the die and the figures, and games come to their end.
  for (int p = 1; p <= 4; ++p) window->GetTable().SetSeatKind(p, PlayerKind::Computer);
  window->GetGame().NewGame();
  std::vector<QWidget*> targets = {ui->die,      ui->effectsSlider, ui->musicSlider,
                                   ui->flags[0], ui->flags[1],      ui->flags[2]};
  for (int p = 1; p <= 4; ++p) {
    for (int f = 1; f <= 4; ++f) targets.push_back(ui->figures[p][f]);
  }
  // Rounds of inputs with time between them for the computers, until two
  // games have ended or a minute has passed.
  const int wantedGames = EnvironmentNumber("MONKEY_GAMES", 1);
  QElapsedTimer clock;
  clock.start();
  while (gamesOver < wantedGames && clock.elapsed() < 60000) {
    ThrowInputs(200, targets, /*newGames=*/false);
    // A finished game waits for New game.
    if (window->GetGame().IsOver()) window->GetGame().NewGame();
    QTest::qWait(300);
  }
  std::printf(
      "monkey on computer seats: seed %u, %d game-over messages, %d closing tunes inside one\n",
      seed, gamesOver, closingTunesInsideMessage);
  EXPECT_GE(gamesOver, 1);
  EXPECT_GE(closingTunesInsideMessage, 1);
}

}  // namespace
}  // namespace kavrone

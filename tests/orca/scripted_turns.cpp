// The real game window, playing turns set up line by line from its standard
// input, so that a screen reader can be heard telling each kind of event.
//
//   lang N              0 Czech, 1 French, 2 English, as the flag's click
//   seats KKKK          H Human, C Computer, N Nobody for players 1..4
//   new                 the New game button
//   focus-die           the keyboard focus to the die, as a press on it
//                       gives it
//   put P F CODE        figure F of player P to the place CODE
//   turn P              player P is on turn and may throw
//   throw FACE          the player on turn throws FACE
//   move P F            a click on figure F of player P
//   load FACE...        the computer's next throws show these faces
//   start P             player P's turn starts, as after the seat before
//                       it; a computer seat then plays
//   hush                the next lines are told as if a screen reader had
//                       said all before them
//   wait-turn P         until player P is on turn and may throw
//   wait-quiet          until no computer step is pending and the die is
//                       still: a computer's step outlives its seat's kind and
//                       a new game, and would act for whoever is on turn
//   wait-closed         until the game-over message has been closed
//
// Each command answers "ok" once what it started has come to rest (a move
// that ends the game, once the game-over message is open), or "error: ..."
// for one it does not know.
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "ChangeState.h"
#include "GameStyle.h"
#include "GameWindow.h"
#include "RecordingSound.h"

namespace kavrone {
namespace {

PlayerKind KindOf(QChar letter) {
  switch (letter.toLatin1()) {
    case 'H':
      return PlayerKind::Human;
    case 'C':
      return PlayerKind::Computer;
    default:
      return PlayerKind::Nobody;
  }
}

class Script {
 public:
  explicit Script(GameWindow& window) : window_(window), game_(window.GetGame()) {
    // The window's own steps, but a computer lets go of a loaded die.
    window_.GetTable().OnStep([this](TimedStep step) {
      if (step == TimedStep::StartMusic) return window_.GetTable().Disarm(step);
      if (step == TimedStep::ComputerReleasesDie && !loaded_.empty()) {
        const int face = loaded_.front();
        loaded_.erase(loaded_.begin());
        ChangeState(game_, [&](GameState& s) { s.face = static_cast<std::uint8_t>(face); });
      }
      game_.RunStep(step);
    });
  }

  // Runs one command and says when it is done.
  void Run(const QString& line) {
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return;
    const QString& verb = words[0];
    auto number = [&](int i) { return i < words.size() ? words[i].toInt() : 0; };
    if (verb == QLatin1String("lang")) {
      window_.Controls().flags[static_cast<std::size_t>(number(1))]->click();
    } else if (verb == QLatin1String("seats") && words.size() > 1) {
      for (int player = 1; player <= 4; ++player) {
        window_.GetTable().SetSeatKind(player, KindOf(words[1].at(player - 1)));
      }
    } else if (verb == QLatin1String("new")) {
      window_.Controls().newGameButton->click();
    } else if (verb == QLatin1String("focus-die")) {
      window_.GetTable().FocusDie();
    } else if (verb == QLatin1String("put")) {
      const int player = number(1);
      const int figure = number(2);
      const auto code = static_cast<Code>(number(3));
      ChangeState(game_, [&](GameState& s) { s.figures[player][figure] = code; });
      window_.GetTable().PlaceFigure(player, figure, code);
    } else if (verb == QLatin1String("turn")) {
      const int player = number(1);
      ChangeState(game_, [&](GameState& s) {
        s.playerOnTurn = static_cast<std::uint8_t>(player);
        s.mayThrow = true;
        s.offTrackThrows = 0;
        s.face = 0;
      });
    } else if (verb == QLatin1String("throw")) {
      // The face shown when the die is let go.
      const int face = number(1);
      game_.PressDie();
      ChangeState(game_, [&](GameState& s) { s.face = static_cast<std::uint8_t>(face); });
      game_.ReleaseDie();
    } else if (verb == QLatin1String("move")) {
      // After this command has answered: a move that ends the game opens
      // the game-over message, which waits for the player.
      PictureControl* figure = window_.Controls().figures[number(1)][number(2)];
      QTimer::singleShot(0, figure, [figure] { figure->OnRelease(); });
    } else if (verb == QLatin1String("load")) {
      for (int i = 1; i < words.size(); ++i) loaded_.push_back(number(i));
    } else if (verb == QLatin1String("start")) {
      const int before = (number(1) + 2) % 4 + 1;
      ChangeState(game_, [&](GameState& s) {
        s.playerOnTurn = static_cast<std::uint8_t>(before);
        s.face = 0;
      });
      game_.NextTurn();
    } else if (verb == QLatin1String("hush")) {
      window_.Accessible().Hush();
    } else if (verb == QLatin1String("wait-turn")) {
      const int player = number(1);
      WhenTrue([this, player] { return game_.PlayerOnTurn() == player && game_.MayThrow(); });
      return;
    } else if (verb == QLatin1String("wait-quiet")) {
      WhenTrue([this] {
        const WindowTable& table = window_.GetTable();
        for (TimedStep step : {TimedStep::RollDie, TimedStep::ComputerPressesDie,
                               TimedStep::ComputerReleasesDie, TimedStep::ComputerChoosesMove}) {
          if (table.IsArmed(step)) return false;
        }
        return true;
      });
      return;
    } else if (verb == QLatin1String("wait-closed")) {
      WhenTrue([] { return QApplication::activeModalWidget() == nullptr; });
      return;
    } else {
      std::printf("error: %s\n", qPrintable(line));
      std::fflush(stdout);
      return;
    }
    Done();
  }

 private:
  // Once the events the command posted have run.
  void Done() {
    QTimer::singleShot(50, [] {
      std::printf("ok\n");
      std::fflush(stdout);
    });
  }
  template <class Condition>
  void WhenTrue(Condition condition) {
    auto* poll = new QTimer(&window_);
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, condition] {
      if (!condition()) return;
      poll->deleteLater();
      Done();
    });
    poll->start(20);
  }

  GameWindow& window_;
  Game& game_;
  std::vector<int> loaded_;
};

}  // namespace
}  // namespace kavrone

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kavrone::ApplyGameLook();
  kavrone::RecordingSound sound;
  kavrone::GameWindow window(sound);
  window.Start();
  window.show();
  window.activateWindow();
  kavrone::Script script(window);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char chunk[256];
    const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got <= 0) {
      QCoreApplication::quit();
      return;
    }
    pending.append(chunk, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      script.Run(QString::fromStdString(pending.substr(0, end)));
      pending.erase(0, end + 1);
    }
  });
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>

#include "AccessibleParts.h"
#include "BoardControls.h"
#include "Cues.h"
#include "GameView.h"
#include "Languages.h"
#include "SeatBoxes.h"
#include "TableEvents.h"

class QAccessibleInterface;

namespace kavrone {

// What a screen reader finds on the card and hears while the game runs: the
// names and live descriptions of the die, the turn, the seats and the
// figures, in the current language, and a spoken line for every event of
// the game. The table tells it what happens; it reads the rest from the game.
class AccessibleBoard : public QObject, public TableEvents {
 public:
  AccessibleBoard(const BoardControls& controls, const GameView& game, const SeatBoxes& seats);
  ~AccessibleBoard() override;
  AccessibleBoard(const AccessibleBoard&) = delete;
  AccessibleBoard& operator=(const AccessibleBoard&) = delete;

  Language CurrentLanguage() const { return language_; }

  // What the table did, told as it happens.
  void FigurePlaced(int player, int figure, Code code) override;
  void DieShown(int face) override;
  void DieReleased() override;
  void CuePlayed(Cue cue) override;
  void TurnMarkerMoved(int player) override;
  void TurnMarkerShown(bool shown) override;
  void PlaceMarkShown(int place, int player) override;
  void PlaceMarksHidden() override;
  void GameOverShown(QWidget& message) override;
  void LanguageChosen(Language language) override;

  // What an assistive tool asks for. Each is handled like the press and
  // release of a mouse: after the current event, so that a pause or the
  // game-over message never holds the tool's call.
  void ThrowDieSoon();
  void MoveFigureSoon(int player, int figure);

  // The clock the board reckons how far a screen reader has got with: a
  // steady one in milliseconds, a test's own in tests.
  void SetClock(std::function<qint64()> now) {
    now_ = std::move(now);
    saidBy_ = 0;
  }

  // Takes it that a screen reader has said all that was told, as when its
  // speech was stopped: it stops at every key and every click.
  void Hush() { saidBy_ = 0; }

  // Every line spoken since the window was built, oldest first.
  const QStringList& Announcements() const { return announcements_; }
  // Speaks what is pending and brings every description up to date now.
  void Flush();

  // How the tree is laid out for a screen reader.
  enum class Piece { None, Die, Figure, TurnMarker, PlaceMark };
  struct PieceInfo {
    Piece piece = Piece::None;
    int player = 0;
    int figure = 0;
  };
  const BoardControls& Controls() const { return controls_; }
  QWidget* ListedDie() const;  // the die as the tree shows it
  std::vector<QWidget*> WindowChildren() const;
  QAccessibleInterface* SeatGroup(int player) const;  // [1..4]
  QString SeatName(int player) const;
  // A seat box's name: the seat's kind, or the place its player took.
  QString SeatBoxName(int player) const;
  QString SeatDescription(int player) const;
  QString ActionDescription(Piece piece) const;
  // What a control tells of itself beyond its name, as it stands now; empty
  // when the game adds nothing to the control's own. Read when asked: a
  // screen reader cannot follow a description as it changes.
  QString DescriptionOf(const QWidget* control) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Anything that may change what the descriptions say.
  void Changed();
  void Say(const QString& line);
  void ScheduleFlush();
  void ApplyNames();
  void Refresh(bool passing);
  void SetDescription(QWidget* widget, const QString& text);
  QStringList DieState() const;
  QString FigureDescription(int player, int figure) const;
  QString TurnDescription() const;
  QString PlacesTaken() const;
  // "Figures that can move: 1, 3." when any can.
  QString MovableFigures(int player) const;
  // A computer plays the turn under way: it is told briefly.
  bool ComputerPlays() const;
  // The computer's turn in one line: its colour, its faces, what came of
  // them; while earlier news is still being said, the shorter outcome and no
  // faces, or nothing of a minor turn.
  void SayBriefly(const QString& outcome, const QString& hurried, bool minor);

  const BoardControls& controls_;
  const GameView& game_;
  const SeatBoxes& seats_;
  Language language_ = Language::Czech;

  std::array<QString, 5> seatNames_;
  std::unordered_map<const QWidget*, QString> descriptions_;
  std::array<int, 5> places_{};  // [player] the place a finisher took, 0 none

  QStringList pending_;  // lines of the event now running
  QString news_;         // the lines spoken last
  QStringList announcements_;
  QString capturedLine_;  // said after the move that captured
  int capturedPlayer_ = 0;
  int capturedFigure_ = 0;
  QStringList briefFaces_;     // the faces of the computer's turn under way
  bool computerTurn_ = false;  // the last throw was the computer's
  std::function<qint64()> now_;
  qint64 saidBy_ = 0;  // when what was told will have been said
  Cue moveCue_ = Cue::Music;
  bool moving_ = false;
  bool rolling_ = false;
  bool throwTold_ = false;  // a throw was told since the last flush
  bool turnStarted_ = false;
  bool flushScheduled_ = false;
  int heldFlushes_ = 0;
  // Made last: the parts read all of the above.
  AccessibleParts parts_;
};

}  // namespace kavrone

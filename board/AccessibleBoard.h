#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "Controls.h"
#include "Cues.h"
#include "Game.h"
#include "Languages.h"
#include "Seats.h"
#include "WindowTable.h"

class QAccessibleInterface;

namespace kavrone {

// What a screen reader finds on the card and hears while the game runs: the
// names and live descriptions of the die, the turn, the seats and the
// figures, in the current language, and a spoken line for every event of
// the game. The table tells it what happens; it reads the rest from the game.
class AccessibleBoard : public QObject {
 public:
  AccessibleBoard(const BoardControls& controls, Game& game, const WindowTable& table,
                  const SeatBoxes& seats);
  ~AccessibleBoard() override;
  AccessibleBoard(const AccessibleBoard&) = delete;
  AccessibleBoard& operator=(const AccessibleBoard&) = delete;

  // The board of the window a control sits in; none once it is gone.
  static AccessibleBoard* Of(const QWidget* control);

  void SetLanguage(Language language);
  Language CurrentLanguage() const { return language_; }

  // What the table did, told as it happens.
  void FigurePlaced(int player, int figure, Code code);
  void DieShown(int face);
  void DieReleased();
  void CuePlayed(Cue cue);
  void PlaceMarkShown(int place, int player);
  void PlaceMarksHidden();
  void GameOverShown();
  // Anything else that may change what the descriptions say.
  void Changed();

  // What an assistive tool asks for. Each is handled like the press and
  // release of a mouse: after the current event, so that a pause or the
  // game-over message never holds the tool's call.
  void ThrowDieSoon();
  void MoveFigureSoon(int player, int figure);

  // Every line spoken since the window was built, oldest first.
  const QStringList& Announcements() const { return announcements_; }
  // Speaks what is pending and brings every description up to date now.
  void Flush();

  // How the tree is laid out for a screen reader.
  enum class Piece { None, Die, Figure, TurnMarker };
  struct PieceInfo {
    Piece piece = Piece::None;
    int player = 0;
    int figure = 0;
  };
  PieceInfo PieceOf(const QWidget* widget) const;
  const BoardControls& Controls() const { return controls_; }
  QWidget* ListedDie() const;  // the die as the tree shows it
  std::vector<QWidget*> WindowChildren() const;
  QAccessibleInterface* SeatGroup(int player) const;  // [1..4]
  QString SeatName(int player) const;
  QString SeatDescription(int player) const;
  QString ActionDescription(Piece piece) const;

 private:
  void Say(const QString& line);
  void ScheduleFlush();
  void ApplyNames();
  void Refresh(bool passing);
  void SetDescription(QWidget* widget, const QString& text);
  QStringList DieState() const;
  QString FigureDescription(int player, int figure) const;
  QString TurnDescription() const;
  QString PlacesTaken() const;
  bool CanMove(int player, int figure) const;

  const BoardControls& controls_;
  Game& game_;
  const WindowTable& table_;
  const SeatBoxes& seats_;
  Language language_ = Language::Czech;

  std::array<QAccessibleInterface*, 5> seatGroups_{};  // [1..4]
  std::array<QString, 5> seatNames_;
  std::array<QString, 5> seatDescriptions_;
  std::array<int, 5> places_{};  // [player] the place a finisher took, 0 none

  QStringList pending_;  // lines of the event now running
  QString news_;         // the lines spoken last
  QStringList announcements_;
  QString capturedLine_;  // said after the move that captured
  Cue moveCue_ = Cue::Music;
  bool moving_ = false;
  bool rolling_ = false;
  bool turnStarted_ = false;
  bool flushScheduled_ = false;
  int heldFlushes_ = 0;
};

}  // namespace kavrone

#pragma once

#include <QWidget>
#include <memory>

#include "AccessibleBoard.h"
#include "BoardControls.h"
#include "DieGrip.h"
#include "Game.h"
#include "InputRouter.h"
#include "LanguageSwitch.h"
#include "SeatBoxes.h"
#include "Sound.h"
#include "TableEvents.h"
#include "WindowTable.h"

namespace kavrone {

// The game's one window: the board card with every control on it. It builds
// the controls and wires them to the game, the seats, the languages and the
// sound it is handed; the rules see it through its table.
class GameWindow : public QWidget {
 public:
  explicit GameWindow(Sound& sound, QWidget* parent = nullptr);
  ~GameWindow() override;

  // The first game, in Czech, with the focus on the die's holder. Called
  // once the window is built, before it is shown.
  void Start();

  // Gives the window its task-bar icon. Called once the window's first
  // picture is on the screen: drawing the icon's sizes for the window
  // system would hold that picture up.
  void ShowTaskBarIcon();

  // Where the window opens for a virtual desktop of the given size.
  static QPoint CentredPlace(QSize virtualDesktop);
  // Renews the see-through shape from what the window shows now.
  void UpdateShape();

  const BoardControls& Controls() const { return controls_; }
  SeatBoxes& Seats() { return *seats_; }
  WindowTable& GetTable() { return *table_; }
  // Whoever listens to what the table does; a screen reader's side of the
  // window is there from the start.
  TableEventList& Events() { return events_; }
  AccessibleBoard& Accessible() { return *accessible_; }
  Game& GetGame() { return *game_; }
  Language CurrentLanguage() const { return languages_->Current(); }

 private:
  void BuildControls();
  void BuildBoard();
  void Wire();
  void StartMusic();
  void RunStep(TimedStep step);

  Sound& sound_;
  BoardControls controls_;
  SeatBoxes* seats_ = nullptr;
  TableEventList events_;
  std::unique_ptr<TableEvents> shapeKeeper_;
  std::unique_ptr<WindowTable> table_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<DieGrip> grip_;
  std::unique_ptr<LanguageSwitch> languages_;
  // Gone before the game and the table it reads.
  std::unique_ptr<AccessibleBoard> accessible_;
  InputRouter* router_ = nullptr;
};

}  // namespace kavrone

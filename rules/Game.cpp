#include "Game.h"

#include <string>

#include "Options.h"

namespace kavrone {

void Game::NewGame() {
  GameOver = false;
  for (int p = 1; p <= 4; ++p) {
    for (int f = 1; f <= 4; ++f) FigurePos[p][f] = YardSlot(p, f);
  }
  for (int p = 1; p <= 4; ++p) {
    for (int f = 1; f <= 4; ++f) table_.PlaceFigure(p, f, FigurePos[p][f]);
  }
  // Seat kinds stay; a seat that finished in the abandoned game plays as Nobody.
  for (int p = 1; p <= 4; ++p) table_.EnableSeat(p, true);
  table_.ShowDieFace(0);
  table_.HidePlaceMarks();
  table_.ShowTurnMarker(true);
  table_.RefreshKindCaptions();
  DieValue = 0;
  for (int f = 1; f <= 4; ++f) MoveOption[f].Target = 0;
  CurrentPlayer = 0;
  NextTurn();
}

void Game::PressDie() {
  table_.FocusDie();
  if (!CanThrow) return;
  table_.ReseedRandom();
  table_.Arm(TimedStep::RollDie);
  CanThrow = false;
  table_.PlayCue(Cue::DieRolls);
}

void Game::RollDie() {
  DieValue = static_cast<std::uint8_t>(table_.RandomInt(1, 6));
  table_.SetDieText(std::to_string(DieValue));
  table_.ShowDieFace(DieValue);
}

void Game::ReleaseDie() {
  table_.Disarm(TimedStep::RollDie);
  // A finished game takes no more throws until New game.
  if (GameOver) return;
  table_.RepaintDie();

  // With no figure on the track a player has three throws to get a six.
  if (AllOffTrack(CurrentPlayer)) {
    ++ThrowCount;
    if (ThrowCount < 3 && DieValue != 6) {
      table_.PlayCue(Cue::FailedThrow);
      CanThrow = true;
    }
    if (ThrowCount == 3 && DieValue != 6) {
      table_.PlayCue(Cue::FailedThrow);
      table_.Pause(750);
      NextTurn();
      return;
    }
  }
  if (DieValue == 6) table_.PlayCue(Cue::Six);
  if (CanThrow) return;
  WorkOutOptions();
}

void Game::WorkOutOptions() {
  WorkOutMoveOptions(FigurePos, CurrentPlayer, DieValue, MoveOption);
  for (int f = 1; f <= 4; ++f) {
    if (MoveOption[f].Target != 0) return;  // wait for a click or the computer
  }
  // Nothing can move: the turn ends, and a six still keeps it.
  table_.Disarm(TimedStep::ComputerChoosesMove);
  table_.PlayCue(Cue::FailedThrow);
  table_.Pause(750);
  NextTurn();
}

void Game::MoveFigure(int player, int figure) {
  if (figure < 1 || figure > 4 || player != CurrentPlayer || MoveOption[figure].Target == 0) {
    table_.PlayCue(Cue::Refused);
    return;
  }
  const MoveOptionRecord option = MoveOption[figure];

  if (FigurePos[player][figure] < 0) {
    table_.PlayCue(Cue::Entry);
  } else if (option.Target < 0) {
    table_.PlayCue(Cue::HomeColumn);
  } else if (option.HitPlayer > 0) {
    table_.PlayCue(Cue::Capture);
  } else {
    table_.PlayCue(Cue::PlainMove);
  }

  // The captured figure goes back to its own yard slot; with no capture this
  // writes the nobody slot.
  const int hp = option.HitPlayer;
  const int hf = option.HitFigure;
  FigurePos[hp][hf] = YardSlot(hp, hf);
  table_.PlaceFigure(hp, hf, FigurePos[hp][hf]);

  FigurePos[player][figure] = option.Target;
  table_.PlaceFigure(player, figure, FigurePos[player][figure]);

  for (int f = 1; f <= 4; ++f) MoveOption[f].Target = 0;
  NextTurn();
}

void Game::NextTurn() {
  const int p = CurrentPlayer;

  // An unchecked box never counts as a finisher, so nobody is placed twice.
  if (Finished(p) && table_.SeatKind(p) != PlayerKind::Nobody) {
    SavedBoxState[p] = table_.SeatKind(p);
    table_.EnableSeat(p, false);
    table_.SetSeatKind(p, PlayerKind::Nobody);
    table_.Arm(TimedStep::WinnerTune);

    // The place is the number of disabled boxes, this one included.
    ThrowCount = 0;
    for (int q = 1; q <= 4; ++q) {
      if (!table_.SeatEnabled(q)) ++ThrowCount;
    }
    table_.SetSeatCaption(p, std::to_string(ThrowCount));
    table_.ShowPlaceMark(ThrowCount, p);

    bool anyoneLeft = false;
    for (int q = 1; q <= 4; ++q) {
      if (table_.SeatKind(q) != PlayerKind::Nobody) anyoneLeft = true;
    }
    if (!anyoneLeft) {
      GameOver = true;
      table_.ShowTurnMarker(false);
      table_.SetWaitCursor(false);
      table_.Arm(TimedStep::ClosingTune);
      table_.ShowGameOver();
      for (ThrowCount = 1; ThrowCount <= 4; ++ThrowCount) {
        table_.SetSeatKind(ThrowCount, SavedBoxState[ThrowCount]);
        table_.EnableSeat(ThrowCount, true);
      }
      CanThrow = false;
      return;
    }
    // A finisher gets no extra turn for its last six.
  } else if (DieValue == 6) {
    StartTurn();  // a six keeps the turn
    return;
  }

  CurrentPlayer = static_cast<std::uint8_t>(CurrentPlayer % 4 + 1);
  table_.MoveTurnMarker(CurrentPlayer);
  table_.RepaintSeats();
  StartTurn();
}

void Game::StartTurn() {
  CanThrow = true;
  ThrowCount = 0;
  DieValue = 0;
  table_.SetDieText("-");
  table_.ShowDieFace(0);
  table_.Disarm(
      TimedStep::ComputerChoosesMove);  // drops a computer choice left from the turn before
  table_.SetWaitCursor(false);
  switch (table_.SeatKind(CurrentPlayer)) {
    case PlayerKind::Computer:
      table_.SetWaitCursor(true);
      table_.Arm(TimedStep::ComputerPressesDie);
      break;
    case PlayerKind::Nobody:
      table_.Arm(TimedStep::PassEmptySeat);  // an empty seat is passed 1 ms later
      break;
    case PlayerKind::Human:
      break;
  }
}

void Game::ComputerPressesDie() {
  table_.Disarm(TimedStep::ComputerPressesDie);
  PressDie();
  table_.Arm(TimedStep::ComputerReleasesDie);
}

void Game::ComputerReleasesDie() {
  table_.Disarm(TimedStep::ComputerReleasesDie);
  ReleaseDie();
  if (!CanThrow) {
    table_.Arm(TimedStep::ComputerChoosesMove);  // options wait for the choice
  } else if (DieValue != 0) {
    table_.Arm(TimedStep::ComputerPressesDie);  // a failed throw: throw again
  }
  // Otherwise the turn has passed and the new turn schedules its own steps.
}

void Game::ComputerChoosesMove() {
  table_.Disarm(TimedStep::ComputerChoosesMove);

  bool anyOption = false;
  for (int f = 1; f <= 4; ++f) {
    if (MoveOption[f].Target != 0) anyOption = true;
  }
  // Someone made this move already and it ended the game.
  if (!anyOption) return;

  std::int16_t hits = 0;
  for (int f = 1; f <= 4; ++f) hits = static_cast<std::int16_t>(hits + MoveOption[f].HitPlayer);

  int i = 0;
  if (hits > 0) {
    // A capture is taken at every draw of its figure, any other move only
    // when the second number is 3: four to one for each capture.
    for (;;) {
      i = table_.RandomInt(1, 4);
      const int r = table_.RandomInt(0, 3);
      if (MoveOption[i].Target != 0 && (r == 3 || MoveOption[i].HitPlayer >= 1)) break;
    }
  } else {
    do {
      i = table_.RandomInt(1, 4);
    } while (MoveOption[i].Target == 0);
  }
  MoveFigure(CurrentPlayer, i);
}

void Game::PlayWinnerTune() {
  table_.PlayCue(Cue::Winner);
  table_.Disarm(TimedStep::WinnerTune);
}

void Game::PlayClosingTune() {
  table_.PlayCue(Cue::GameOver);
  table_.Disarm(TimedStep::ClosingTune);
}

void Game::RunStep(TimedStep step) {
  switch (step) {
    case TimedStep::RollDie:
      RollDie();
      break;
    case TimedStep::ComputerPressesDie:
      ComputerPressesDie();
      break;
    case TimedStep::ComputerReleasesDie:
      ComputerReleasesDie();
      break;
    case TimedStep::ComputerChoosesMove:
      ComputerChoosesMove();
      break;
    case TimedStep::WinnerTune:
      PlayWinnerTune();
      break;
    case TimedStep::ClosingTune:
      PlayClosingTune();
      break;
    case TimedStep::PassEmptySeat:
      PassEmptySeat();
      break;
    case TimedStep::StartMusic:
      break;
  }
}

void Game::PassEmptySeat() {
  table_.Disarm(TimedStep::PassEmptySeat);
  NextTurn();
}

bool Game::AllOffTrack(int player) const {
  int signs = 0;
  for (int f = 1; f <= 4; ++f) {
    const Code c = FigurePos[player][f];
    signs += (c > 0) - (c < 0);
  }
  return signs == -4;
}

bool Game::Finished(int player) const {
  std::int16_t sum = 0;
  for (int f = 1; f <= 4; ++f) sum = static_cast<std::int16_t>(sum + FigurePos[player][f]);
  return sum == -40 * player - 26;
}

}  // namespace kavrone

#include "Game.h"

#include <string>

#include "Options.h"

namespace kavrone {

void Game::NewGame() {
  state_.over = false;
  for (int p = 1; p <= 4; ++p) {
    for (int f = 1; f <= 4; ++f) state_.figures[p][f] = YardSlot(p, f);
  }
  for (int p = 1; p <= 4; ++p) {
    for (int f = 1; f <= 4; ++f) table_.PlaceFigure(p, f, state_.figures[p][f]);
  }
  // Seat kinds stay; a seat that finished in the abandoned game plays as Nobody.
  for (int p = 1; p <= 4; ++p) table_.EnableSeat(p, true);
  table_.ShowDieFace(0);
  table_.HidePlaceMarks();
  table_.ShowTurnMarker(true);
  table_.RefreshKindCaptions();
  state_.face = 0;
  for (int f = 1; f <= 4; ++f) state_.options[f].target = 0;
  state_.playerOnTurn = 0;
  NextTurn();
}

void Game::PressDie() {
  table_.FocusDie();
  if (!state_.mayThrow) return;
  table_.ReseedRandom();
  table_.Arm(TimedStep::RollDie);
  state_.mayThrow = false;
  table_.PlayCue(Cue::DieRolls);
}

void Game::RollDie() {
  state_.face = static_cast<std::uint8_t>(table_.RandomInt(1, 6));
  table_.SetDieText(std::to_string(state_.face));
  table_.ShowDieFace(state_.face);
}

void Game::ReleaseDie() {
  table_.Disarm(TimedStep::RollDie);
  // A finished game takes no more throws until New game.
  if (state_.over) return;
  table_.RepaintDie();

  // With no figure on the track a player has three throws to get a six.
  if (EveryFigureOffTrack(state_.playerOnTurn)) {
    ++state_.offTrackThrows;
    if (state_.offTrackThrows < 3 && state_.face != 6) {
      state_.lastThrow = ThrowOutcome::ThrowAgain;
      table_.PlayCue(Cue::FailedThrow);
      state_.mayThrow = true;
    }
    if (state_.offTrackThrows == 3 && state_.face != 6) {
      state_.lastThrow = ThrowOutcome::ThreeFailed;
      table_.PlayCue(Cue::FailedThrow);
      table_.Pause(750);
      NextTurn();
      return;
    }
  }
  if (state_.face == 6) table_.PlayCue(Cue::Six);
  if (state_.mayThrow) return;
  WorkOutOptions();
}

void Game::WorkOutOptions() {
  OfferMoves(state_);
  for (int f = 1; f <= 4; ++f) {
    if (state_.options[f].target != 0) {
      state_.lastThrow = ThrowOutcome::CanMove;
      return;  // wait for a click or the computer
    }
  }
  // Nothing can move: the turn ends, and a six still keeps it.
  state_.lastThrow = ThrowOutcome::NoMove;
  table_.Disarm(TimedStep::ComputerChoosesMove);
  table_.PlayCue(Cue::FailedThrow);
  table_.Pause(750);
  NextTurn();
}

namespace {

Cue CueOf(MoveKind kind) {
  switch (kind) {
    case MoveKind::Entry:
      return Cue::Entry;
    case MoveKind::HomeColumn:
      return Cue::HomeColumn;
    case MoveKind::Capture:
      return Cue::Capture;
    case MoveKind::Plain:
    case MoveKind::None:
      break;
  }
  return Cue::PlainMove;
}

}  // namespace

FigureMove Game::MoveOf(int player, int figure) const {
  if (figure < 1 || figure > 4 || player != state_.playerOnTurn) return {};
  const MoveOption& option = state_.options[figure];
  if (option.target == 0) return {};
  FigureMove move{MoveKind::Plain, Position(option.target), option.capturedPlayer,
                  option.capturedFigure};
  // The first that holds names the move: out of the yard (also when it
  // captures), into the home column, a capture, else a plain move.
  if (state_.figures[player][figure] < 0) {
    move.kind = MoveKind::Entry;
  } else if (move.to.IsHomeColumn()) {
    move.kind = MoveKind::HomeColumn;
  } else if (option.capturedPlayer > 0) {
    move.kind = MoveKind::Capture;
  }
  return move;
}

void Game::MoveFigure(int player, int figure) {
  const FigureMove move = MoveOf(player, figure);
  if (move.kind == MoveKind::None) {
    table_.PlayCue(Cue::Refused);
    return;
  }
  table_.PlayCue(CueOf(move.kind));

  // The captured figure goes back to its own yard slot; with no capture this
  // writes the nobody slot.
  const int hp = move.capturedPlayer;
  const int hf = move.capturedFigure;
  state_.figures[hp][hf] = YardSlot(hp, hf);
  table_.PlaceFigure(hp, hf, state_.figures[hp][hf]);

  state_.figures[player][figure] = move.to.code();
  table_.PlaceFigure(player, figure, state_.figures[player][figure]);

  for (int f = 1; f <= 4; ++f) state_.options[f].target = 0;
  NextTurn();
}

void Game::NextTurn() {
  const int p = state_.playerOnTurn;

  // An unchecked box never counts as a finisher, so nobody is placed twice.
  if (HasFinished(p) && table_.SeatKind(p) != PlayerKind::Nobody) {
    TakePlace(p);
    bool anyoneLeft = false;
    for (int q = 1; q <= 4; ++q) {
      if (table_.SeatKind(q) != PlayerKind::Nobody) anyoneLeft = true;
    }
    if (!anyoneLeft) {
      EndGame();
      return;
    }
    // A finisher gets no extra turn for its last six.
  } else if (state_.face == 6) {
    StartTurn();  // a six keeps the turn
    return;
  }

  state_.playerOnTurn = static_cast<std::uint8_t>(state_.playerOnTurn % 4 + 1);
  table_.MoveTurnMarker(state_.playerOnTurn);
  table_.RepaintSeats();
  StartTurn();
}

void Game::TakePlace(int player) {
  state_.kindAtFinish[player] = table_.SeatKind(player);
  table_.EnableSeat(player, false);
  table_.SetSeatKind(player, PlayerKind::Nobody);
  table_.Arm(TimedStep::WinnerTune);

  // The place is the number of disabled boxes, this one included.
  int place = 0;
  for (int q = 1; q <= 4; ++q) {
    if (!table_.SeatEnabled(q)) ++place;
  }
  table_.SetSeatCaption(player, std::to_string(place));
  table_.ShowPlaceMark(place, player);
}

void Game::EndGame() {
  state_.over = true;
  table_.ShowTurnMarker(false);
  table_.SetWaitCursor(false);
  table_.Arm(TimedStep::ClosingTune);
  table_.ShowGameOver();
  // Every seat plays again as it did before its player finished.
  for (int p = 1; p <= 4; ++p) {
    table_.SetSeatKind(p, state_.kindAtFinish[p]);
    table_.EnableSeat(p, true);
  }
  state_.mayThrow = false;
}

void Game::StartTurn() {
  state_.mayThrow = true;
  state_.offTrackThrows = 0;
  state_.face = 0;
  state_.lastThrow = ThrowOutcome::None;
  table_.SetDieText("-");
  table_.ShowDieFace(0);
  // Drops a computer choice left from the turn before.
  table_.Disarm(TimedStep::ComputerChoosesMove);
  table_.SetWaitCursor(false);
  switch (table_.SeatKind(state_.playerOnTurn)) {
    case PlayerKind::Computer:
      table_.SetWaitCursor(true);
      table_.Arm(TimedStep::ComputerPressesDie);
      break;
    case PlayerKind::Nobody:
      table_.Arm(TimedStep::PassEmptySeat);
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
  if (!state_.mayThrow) {
    table_.Arm(TimedStep::ComputerChoosesMove);  // options wait for the choice
  } else if (state_.face != 0) {
    table_.Arm(TimedStep::ComputerPressesDie);  // a failed throw: throw again
  }
  // Otherwise the turn has passed and the new turn schedules its own steps.
}

void Game::ComputerChoosesMove() {
  table_.Disarm(TimedStep::ComputerChoosesMove);
  const MoveOption* options = state_.options;

  bool anyOption = false;
  for (int f = 1; f <= 4; ++f) {
    if (options[f].target != 0) anyOption = true;
  }
  // Someone made this move already and it ended the game.
  if (!anyOption) return;

  // Every record counts, also one whose move was refused or that an earlier
  // throw left to a figure now in its home column.
  std::int16_t captures = 0;
  for (int f = 1; f <= 4; ++f) {
    captures = static_cast<std::int16_t>(captures + options[f].capturedPlayer);
  }

  int i = 0;
  if (captures > 0) {
    // A capture is taken at every draw of its figure, any other move only
    // when the second number is 3: four to one for each capture.
    for (;;) {
      i = table_.RandomInt(1, 4);
      const int r = table_.RandomInt(0, 3);
      if (options[i].target != 0 && (r == 3 || options[i].capturedPlayer >= 1)) break;
    }
  } else {
    do {
      i = table_.RandomInt(1, 4);
    } while (options[i].target == 0);
  }
  MoveFigure(state_.playerOnTurn, i);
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

Position Game::Where(int player, int figure) const {
  if (player < 0 || player > 4 || figure < 0 || figure > 4) return Position(0);
  return Position(state_.figures[player][figure]);
}

int Game::ThrowsLeft() const {
  if (!state_.mayThrow) return 0;
  if (EveryFigureOffTrack(state_.playerOnTurn)) return 3 - state_.offTrackThrows;
  return 1;
}

bool Game::EveryFigureOffTrack(int player) const {
  // The signs of the four codes: yard and home slots are negative.
  int signs = 0;
  for (int f = 1; f <= 4; ++f) {
    const Code c = state_.figures[player][f];
    signs += (c > 0) - (c < 0);
  }
  return signs == -4;
}

bool Game::HasFinished(int player) const {
  if (player < 0 || player > 4) return false;
  // Every yard code of a player lies nearer to 0 than every home code, and
  // two figures never share a home slot: only four figures in the four home
  // slots reach this sum.
  std::int16_t sum = 0;
  for (int f = 1; f <= 4; ++f) sum = static_cast<std::int16_t>(sum + state_.figures[player][f]);
  return sum == -40 * player - 26;
}

}  // namespace kavrone

/*
 * Turns what happens in the game into sentences and keeps the spoken names and descriptions of the
 * board's widgets in step with it. The event methods queue lines through Say or just report a
 * change; both lead to one scheduled Flush, which joins the queued lines into news_ and lets
 * Refresh rewrite the descriptions. While the turn passes through empty seats, Flush holds the
 * lines back for a limited number of rounds. In the other direction, an assistive tool's request
 * to throw or move is posted to the event loop and runs the handlers of the picture controls.
 * Seats have no widget of their own here, so their accessible groups are registered by hand and
 * their changes announced by explicit events.
 */
#include "AccessibleBoard.h"

#include <QAccessible>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "Accessibility.h"
#include "AccessibleParts.h"

namespace kavrone {
namespace {

// Shared by the constructor, the destructor and Of, which finds a board from a widget. Being a
// local static, the list is built on first use.
std::vector<AccessibleBoard*>& LiveBoards() {
  static std::vector<AccessibleBoard*> boards;
  return boards;
}

QString Text(const char* text) { return QString::fromUtf8(text); }

// Compares first, so that an unchanged name does not send the reader another change event. A null
// widget is skipped.
void SetName(QWidget* widget, const QString& name) {
  if (widget && widget->accessibleName() != name) widget->setAccessibleName(name);
}

// The turn may run on through empty seats a millisecond apart; the turn line
// and what to do next wait until it comes to rest, a couple of rounds at
// most, so that the lines of the move are said once, whole.
constexpr int kMostHeldFlushes = 8;

}  // namespace

AccessibleBoard::AccessibleBoard(const BoardControls& controls, Game& game,
                                 const WindowTable& table, const SeatBoxes& seats)
    : controls_(controls), game_(game), table_(table), seats_(seats) {
  LiveBoards().push_back(this);
  for (int player = 1; player <= 4; ++player) {
    const auto seat = static_cast<std::size_t>(player);
    seatGroups_[seat] = MakeSeatGroup(this, player);
    // Registering hands the group to Qt's accessibility cache, which owns it from then on; the
    // destructor must therefore remove it by its id and not delete the pointer.
    QAccessible::registerAccessibleInterface(seatGroups_[seat]);
    connect(controls_.seatBoxes[seat], &QCheckBox::stateChanged, this, [this] { Changed(); });
    connect(controls_.nameEdits[seat], &QLineEdit::textChanged, this, [this] { Changed(); });
  }
  connect(controls_.effectsSlider, &QSlider::valueChanged, this, [this] { Changed(); });
  connect(controls_.musicSlider, &QSlider::valueChanged, this, [this] { Changed(); });
  RenewAccessibleParts(controls_);
  // The seat groups must be registered by now, since ApplyNames and Refresh send events on them.
  ApplyNames();
  Refresh(false);
}

AccessibleBoard::~AccessibleBoard() {
  // Leaving the list first means Of can no longer hand out a board that is being torn down.
  auto& boards = LiveBoards();
  boards.erase(std::remove(boards.begin(), boards.end(), this), boards.end());
  for (QAccessibleInterface* group : seatGroups_) {
    if (group) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(group));
  }
}

// Matches by top-level window, so any control inside the game's window finds its board. Gives null
// for a null control or a window without a board.
AccessibleBoard* AccessibleBoard::Of(const QWidget* control) {
  if (!control) return nullptr;
  const QWidget* window = control->window();
  for (AccessibleBoard* board : LiveBoards()) {
    if (board->controls_.window == window) return board;
  }
  return nullptr;
}

void AccessibleBoard::SetLanguage(Language language) {
  language_ = language;
  // What was said last was said in the other language.
  news_.clear();
  ApplyNames();
  Refresh(false);
}

// --- What the table tells --------------------------------------------------

void AccessibleBoard::FigurePlaced(int player, int figure, Code code) {
  Changed();
  // Placements count as a move only after CuePlayed has set moving_; figures put down at other
  // times just refresh the descriptions.
  if (!moving_ || player < 1 || player > 4) return;
  const SpokenTexts& t = SpokenTextsOf(language_);
  const QString name = Text(t.figures[player]).arg(figure);
  // Example: player 1 captures figure 2 of player 2. The placement of player 2's figure comes
  // first and only stores its line; the placement of player 1's figure then says the move,
  // followed by the stored line.
  if (player != game_.CurrentPlayer) {
    // The captured figure goes first; its line follows the move's.
    capturedLine_ = Sentence(Text(t.captured).arg(name));
    return;
  }
  // The mover's own figure ends the move, so later placements stay unspoken until the next move
  // cue.
  moving_ = false;
  const Position at(code);
  switch (moveCue_) {
    case Cue::Entry:
      Say(Sentence(Text(t.enters).arg(name).arg(at.Slot())));
      break;
    case Cue::HomeColumn:
      Say(Sentence(Text(t.goesHome).arg(name).arg(at.Slot())));
      break;
    // Captures and plain moves share this sentence; a capture differs only by the stored line said
    // after it.
    default:
      Say(Sentence(Text(t.moves).arg(name, DescribePlace(language_, code, player))));
      break;
  }
  if (!capturedLine_.isEmpty()) Say(capturedLine_);
  capturedLine_.clear();
}

void AccessibleBoard::DieShown(int face) {
  // Only marks the turn; Flush says the turn line once the turn rests on an occupied seat.
  if (face == 0) turnStarted_ = true;  // every turn starts with the blank die
  Changed();
}

void AccessibleBoard::DieReleased() {
  // A release after a press that did not roll is no new throw.
  if (rolling_) {
    const SpokenTexts& t = SpokenTextsOf(language_);
    const int player = game_.CurrentPlayer;
    if (game_.DieValue == 0) {
      Say(Sentence(Text(t.threwNothing).arg(Text(t.players[player]))));
    } else {
      Say(Sentence(Text(t.threw).arg(Text(t.players[player])).arg(game_.DieValue)));
    }
  }
  rolling_ = false;
  Changed();
}

// Uses the game's sound cues as the signal for what is happening. Some are spoken at once, while a
// move cue only prepares FigurePlaced, because the figure and its target are not known here.
void AccessibleBoard::CuePlayed(Cue cue) {
  const SpokenTexts& t = SpokenTextsOf(language_);
  switch (cue) {
    case Cue::DieRolls:
      rolling_ = true;
      // The outcome of the previous throw must not stay on the die while the new one rolls.
      news_.clear();
      Changed();
      break;
    case Cue::FailedThrow: {
      // The three-throw rule has counted this throw already.
      const bool threeThrowRule = game_.AllOffTrack(game_.CurrentPlayer) && game_.DieValue != 6;
      // With all figures off the track and no six, throws 1 and 2 say to throw again and throw 3
      // says that all three failed. Any other failed throw has no possible move.
      if (threeThrowRule && game_.ThrowCount < 3) {
        Say(Text(t.throwAgain));
      } else if (threeThrowRule && game_.ThrowCount == 3) {
        Say(Text(t.threeFailed));
      } else {
        Say(Text(t.noMove));
      }
      break;
    }
    case Cue::Refused:
      Say(Text(t.refused));
      break;
    case Cue::Entry:
    case Cue::HomeColumn:
    case Cue::Capture:
    case Cue::PlainMove:
      // The figures placed next are the move.
      moving_ = true;
      moveCue_ = cue;
      // Drops a capture line left from an earlier move, so that it cannot be told with this one.
      capturedLine_.clear();
      break;
    default:
      break;
  }
}

void AccessibleBoard::PlaceMarkShown(int place, int player) {
  if (player < 1 || player > 4 || place < 1 || place > 4) return;
  // Kept by player, with 0 for no place yet; PlacesTaken and SeatDescription read it until a new
  // game clears it.
  places_[static_cast<std::size_t>(player)] = place;
  const SpokenTexts& t = SpokenTextsOf(language_);
  Say(Sentence(Text(t.finished).arg(Text(t.players[player]), Text(t.ordinals[place]))));
}

void AccessibleBoard::PlaceMarksHidden() {
  // Only a new game takes the place marks away.
  places_ = {};
  moving_ = false;
  rolling_ = false;
  capturedLine_.clear();
  news_.clear();
  Say(Text(SpokenTextsOf(language_).newGame));
}

void AccessibleBoard::GameOverShown() {
  // Say also schedules a flush; when that one runs after the direct Flush, it finds nothing new to
  // join and leaves news_ standing.
  Say(Text(SpokenTextsOf(language_).gameOver));
  // Said before the message opens and waits.
  Flush();
}

void AccessibleBoard::Changed() { ScheduleFlush(); }

// --- What an assistive tool does -------------------------------------------

void AccessibleBoard::ThrowDieSoon() {
  // The zero timer lets the tool's call return before the game reacts. With this as context, the
  // action is dropped if the board is destroyed first.
  QTimer::singleShot(0, this, [this] {
    PictureControl* die = controls_.die;
    if (die->OnPress) die->OnPress();
    // One turn of the roll, the step the die's timer runs while it is held.
    if (table_.IsArmed(TimedStep::RollDie)) game_.RunStep(TimedStep::RollDie);
    if (die->OnRelease) die->OnRelease();
  });
}

void AccessibleBoard::MoveFigureSoon(int player, int figure) {
  // Checked before posting, as both numbers index the figures array inside the callback.
  if (player < 1 || player > 4 || figure < 1 || figure > 4) return;
  QTimer::singleShot(0, this, [this, player, figure] {
    PictureControl* picture = controls_.figures[player][figure];
    if (picture->OnRelease) picture->OnRelease();
  });
}

// --- Speaking --------------------------------------------------------------

void AccessibleBoard::Say(const QString& line) {
  pending_ << line;
  announcements_ << line;
  ScheduleFlush();
}

// The flag folds all changes made before the event loop runs again into one flush, so the lines of
// a move are told together.
void AccessibleBoard::ScheduleFlush() {
  if (flushScheduled_) return;
  flushScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before Flush, so that a change raised during it can schedule the next one.
    flushScheduled_ = false;
    Flush();
  });
}

void AccessibleBoard::Flush() {
  // Up to eight flushes in a row are held, with heldFlushes_ going from 0 to 8. The ninth goes
  // through even if the step is still armed, and the count starts again from 0.
  const bool passing = table_.IsArmed(TimedStep::PassEmptySeat) && heldFlushes_ < kMostHeldFlushes;
  heldFlushes_ = passing ? heldFlushes_ + 1 : 0;
  if (!passing) {
    const int player = game_.CurrentPlayer;
    // No turn line is due once the game is over or nobody valid is on turn. For an empty seat the
    // mark stays set instead, so the next occupied seat gets the line.
    if (turnStarted_ && (game_.GameOver || player < 1 || player > 4)) turnStarted_ = false;
    if (turnStarted_ && table_.SeatKind(player) != PlayerKind::Nobody) {
      turnStarted_ = false;
      const SpokenTexts& t = SpokenTextsOf(language_);
      const QString line = Sentence(Text(t.onTurn).arg(Text(t.players[player])));
      // Added directly and not through Say, which would schedule another flush; this one joins the
      // line just below.
      pending_ << line;
      announcements_ << line;
    }
    // With nothing pending the old news stays, so a mere change of a slider or a name does not
    // wipe the last move from the die.
    if (!pending_.isEmpty()) {
      news_ = pending_.join(QLatin1Char(' '));
      pending_.clear();
    }
  }
  Refresh(passing);
}

// --- Names and descriptions ------------------------------------------------

void AccessibleBoard::ApplyNames() {
  const SpokenTexts& t = SpokenTextsOf(language_);
  const BoardControls& c = controls_;
  SetName(c.window, QString::fromUtf8(kWindowCaption));
  SetName(c.board, Text(t.board));
  SetName(c.die, Text(t.die));
  SetName(c.focusHolder, Text(t.die));
  SetName(c.turnMarker, Text(t.turn));
  SetName(c.effectsSlider, Text(t.effectsVolume));
  SetName(c.musicSlider, Text(t.musicVolume));
  SetName(c.minimiseButton, Text(t.minimise));
  SetName(c.quitButton, Text(t.quit));
  // Each language's own name for itself, so that anyone finds their flag.
  static const char* const kFlagNames[3] = {"Čeština", "Français", "English"};
  for (std::size_t i = 0; i < 3; ++i) {
    SetName(c.flags[i], Text(kFlagNames[i]));
    SetDescription(c.flags[i], Text(t.flagHints[i]));
  }
  const LanguageSet& kinds = LanguageTexts(language_);
  for (int player = 1; player <= 4; ++player) {
    const auto seat = static_cast<std::size_t>(player);
    SetDescription(c.seatBoxes[seat],
                   Text(t.seatBoxHints[player])
                       .arg(Text(kinds.nobody), Text(kinds.computer), Text(kinds.human)));
    SetName(c.nameEdits[seat], Text(t.nameEdits[player]));
    for (int figure = 1; figure <= 4; ++figure) {
      SetName(c.figures[player][figure], FigureName(language_, player, figure));
    }
    const QString name = PlayerName(language_, player);
    if (seatNames_[seat] != name) {
      // Stored before the event goes out, because a reader may answer it by asking for the name at
      // once, and SeatName reads this copy.
      seatNames_[seat] = name;
      QAccessibleEvent event(seatGroups_[seat], QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
    }
  }
  for (int place = 1; place <= 4; ++place) {
    SetName(c.placeMarks[static_cast<std::size_t>(place)],
            Sentence(Text(t.placeTaken).arg(Text(t.ordinals[place]))));
  }
}

void AccessibleBoard::SetDescription(QWidget* widget, const QString& text) {
  if (widget && widget->accessibleDescription() != text) widget->setAccessibleDescription(text);
}

// Rewrites every description that follows the game. It can run often, since SetDescription and the
// seat comparison below pass on only real differences.
void AccessibleBoard::Refresh(bool passing) {
  const BoardControls& c = controls_;
  // While the turn runs through empty seats the die tells only what happened:
  // what to do next waits until the turn comes to rest.
  if (!passing) {
    QString die = news_;
    // The throw just told says the face already.
    const SpokenTexts& t = SpokenTextsOf(language_);
    // CurrentPlayer may lie outside the seats, for which DieState and Flush also check; the clamp
    // keeps the index into the texts within 0 to 4.
    const int player = std::clamp<int>(game_.CurrentPlayer, 0, 4);
    const bool faceTold =
        news_.contains(Sentence(Text(t.threw).arg(Text(t.players[player])).arg(game_.DieValue)));
    for (const QString& line : DieState()) {
      // The die's text is the news plus the state lines it does not yet hold; without this, the
      // turn line would be heard twice right after Flush added it to the news.
      if (die.contains(line)) continue;
      if (faceTold && line == Text(t.shows).arg(game_.DieValue)) continue;
      if (!die.isEmpty()) die += QLatin1Char(' ');
      die += line;
    }
    SetDescription(c.focusHolder, die);
    SetDescription(c.die, die);
  } else if (!pending_.isEmpty()) {
    // The held lines can be read already but stay in pending_, so the flush that ends the hold
    // still makes them the news.
    SetDescription(c.focusHolder, pending_.join(QLatin1Char(' ')));
    SetDescription(c.die, pending_.join(QLatin1Char(' ')));
  }
  SetDescription(c.turnMarker, TurnDescription());
  for (int player = 1; player <= 4; ++player) {
    for (int figure = 1; figure <= 4; ++figure) {
      SetDescription(c.figures[player][figure], FigureDescription(player, figure));
    }
    const auto seat = static_cast<std::size_t>(player);
    const QString description = SeatDescription(player);
    if (seatDescriptions_[seat] != description) {
      seatDescriptions_[seat] = description;
      QAccessibleEvent event(seatGroups_[seat], QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&event);
    }
  }
  SetDescription(c.effectsSlider, DescribeLevel(language_, c.effectsSlider->value()));
  SetDescription(c.musicSlider, DescribeLevel(language_, c.musicSlider->value()));
}

// The order of the tests decides what is told: the end of the game hides all else, and a rolling
// die hides its face and the moves. After that it depends on whether a throw or a move is due.
QStringList AccessibleBoard::DieState() const {
  const SpokenTexts& t = SpokenTextsOf(language_);
  if (game_.GameOver) return {Text(t.gameOver)};
  const int player = game_.CurrentPlayer;
  if (player < 1 || player > 4) return {};
  if (table_.IsArmed(TimedStep::RollDie)) return {Text(t.rolling)};
  const int face = game_.DieValue;
  if (game_.CanThrow) {
    // A face still showing while a throw is allowed means another throw in the same turn; a blank
    // die means the turn has just begun.
    if (face != 0) return {Text(t.shows).arg(face), Text(t.throwAgain)};
    QStringList lines{Sentence(Text(t.onTurn).arg(Text(t.players[player])))};
    // A computer's seat gets the turn line alone, as there is nothing for the listener to press.
    if (table_.SeatKind(player) == PlayerKind::Human) lines << Text(t.pressToThrow);
    return lines;
  }
  QStringList lines;
  if (face != 0) lines << Text(t.shows).arg(face);
  QStringList movable;
  for (int figure = 1; figure <= 4; ++figure) {
    if (CanMove(player, figure)) movable << QString::number(figure);
  }
  if (!movable.isEmpty()) lines << Text(t.movable).arg(movable.join(QStringLiteral(", ")));
  return lines;
}

bool AccessibleBoard::CanMove(int player, int figure) const {
  // Exactly when a click on the figure is taken.
  return player == game_.CurrentPlayer && game_.MoveOption[figure].Target != 0;
}

QString AccessibleBoard::FigureDescription(int player, int figure) const {
  const SpokenTexts& t = SpokenTextsOf(language_);
  QString text = Sentence(DescribePlace(language_, game_.FigurePos[player][figure], player));
  // The place is told for every figure, but moves only for those of the player on turn in a
  // running game.
  if (game_.GameOver || player != game_.CurrentPlayer) return text;
  const MoveOptionRecord& option = game_.MoveOption[figure];
  if (CanMove(player, figure)) {
    QString move = Text(t.canMoveTo).arg(DescribePlace(language_, option.Target, player));
    // A capture is added only for a positive Target with a real player to hit; HitPlayer 0, for
    // example, leaves the plain move text.
    if (option.Target > 0 && option.HitPlayer >= 1 && option.HitPlayer <= 4) {
      move = Text(t.capturing)
                 .arg(move, Text(t.figuresObject[option.HitPlayer]).arg(option.HitFigure));
    }
    // Said only once the throw is settled: before it, or with a further throw due, a missing
    // option does not yet mean that the figure is stuck.
    text += QStringLiteral(", ") + move;
  } else if (!game_.CanThrow && game_.DieValue != 0) {
    text += QStringLiteral(", ") + Text(t.cannotMove);
  }
  return text;
}

QString AccessibleBoard::PlacesTaken() const {
  const SpokenTexts& t = SpokenTextsOf(language_);
  QStringList entries;
  // Going by place first gives the order of finishing, not of seats: if player 3 came first and
  // player 1 second, player 3 is listed first. Empty while nobody has finished.
  for (int place = 1; place <= 4; ++place) {
    for (int player = 1; player <= 4; ++player) {
      if (places_[static_cast<std::size_t>(player)] != place) continue;
      entries << Text(t.placeEntry).arg(Text(t.ordinals[place]), Text(t.players[player]));
    }
  }
  if (entries.isEmpty()) return {};
  return Text(t.places).arg(entries.join(QStringLiteral(", ")));
}

QString AccessibleBoard::TurnDescription() const {
  const SpokenTexts& t = SpokenTextsOf(language_);
  QString text;
  const int player = game_.CurrentPlayer;
  if (game_.GameOver) {
    text = Text(t.gameOver);
  } else if (player >= 1 && player <= 4) {
    text = Sentence(Text(t.onTurn).arg(Text(t.players[player])));
  }
  // Places are added after the turn or the end of the game, with a space only when there is text
  // before them.
  const QString places = PlacesTaken();
  if (!places.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + places;
  return text;
}

// Gives the copy ApplyNames made, which the constructor fills. The player must be 1 to 4, as it is
// not checked.
QString AccessibleBoard::SeatName(int player) const {
  return seatNames_[static_cast<std::size_t>(player)];
}

QString AccessibleBoard::SeatDescription(int player) const {
  const SpokenTexts& t = SpokenTextsOf(language_);
  const auto seat = static_cast<std::size_t>(player);
  const PlayerKind kind = seats_.Kind(player);
  // A place won replaces the kind of the seat, as the more useful news.
  QString text = places_[seat] != 0
                     ? Sentence(Text(t.placeTaken).arg(Text(t.ordinals[places_[seat]])))
                     : seats_.KindText(kind);
  const QString name = controls_.nameEdits[seat]->text().trimmed();
  // The typed name is told for a human or for a player who has finished; a computer still playing
  // shows only its kind. Names of blanks alone count as empty.
  if (!name.isEmpty() && (kind == PlayerKind::Human || places_[seat] != 0)) text += ", " + name;
  return text;
}

QString AccessibleBoard::ActionDescription(Piece piece) const {
  const SpokenTexts& t = SpokenTextsOf(language_);
  return Text(piece == Piece::Die ? t.throwAction : t.moveAction);
}

// --- The tree --------------------------------------------------------------

AccessibleBoard::PieceInfo AccessibleBoard::PieceOf(const QWidget* widget) const {
  const BoardControls& c = controls_;
  if (!widget) return {};
  if (widget == c.die || widget == c.focusHolder) return {Piece::Die, 0, 0};
  if (widget == c.turnMarker) return {Piece::TurnMarker, 0, 0};
  for (int player = 1; player <= 4; ++player) {
    for (int figure = 1; figure <= 4; ++figure) {
      if (widget == c.figures[player][figure]) return {Piece::Figure, player, figure};
    }
  }
  return {};
}

// The focus holder stands for the die in the tree; it carries the same name and description, so
// listing both would tell the die twice.
QWidget* AccessibleBoard::ListedDie() const { return controls_.focusHolder; }

// Leaves out the die, the turn marker and the figures, which PieceOf recognises as pieces.
std::vector<QWidget*> AccessibleBoard::WindowChildren() const {
  const BoardControls& c = controls_;
  return {c.board,       c.newGameButton, c.flags[0],       c.flags[1],  c.flags[2],
          c.musicSlider, c.effectsSlider, c.minimiseButton, c.quitButton};
}

// The pointer stays owned by Qt's cache and is valid only while this board lives, so callers must
// not delete it.
QAccessibleInterface* AccessibleBoard::SeatGroup(int player) const {
  if (player < 1 || player > 4) return nullptr;
  return seatGroups_[static_cast<std::size_t>(player)];
}

}  // namespace kavrone

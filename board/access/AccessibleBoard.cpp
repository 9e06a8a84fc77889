#include "AccessibleBoard.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

#include "AccessibleParts.h"
#include "SpokenTexts.h"

namespace kavrone {
namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

void SetName(QWidget* widget, const QString& name) {
  if (widget && widget->accessibleName() != name) widget->setAccessibleName(name);
}

// The turn may run on through empty seats a few milliseconds apart; the turn
// line and what to do next wait until it comes to rest, a couple of rounds at
// most, so that the lines of the move are said once, whole. With every seat
// empty it never comes to rest, and nothing waits.
constexpr int kMostHeldFlushes = 8;

}  // namespace

AccessibleBoard::AccessibleBoard(const BoardControls& controls, const GameView& game,
                                 const SeatBoxes& seats)
    : controls_(controls),
      game_(game),
      seats_(seats),
      now_([] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
      }),
      parts_(*this) {
  for (int player = 1; player <= 4; ++player) {
    const auto seat = static_cast<std::size_t>(player);
    connect(controls_.seatBoxes[seat], &QCheckBox::stateChanged, this, [this] { Changed(); });
    // A click or a key on the box: the seat's new kind is told, as a screen
    // reader tells a three-state box's change badly.
    connect(controls_.seatBoxes[seat], &QCheckBox::clicked, this, [this, player] {
      const SpokenTexts& t = SpokenTextsOf(language_);
      Say(Text(t.seatKind).arg(PlayerName(language_, player), SeatBoxName(player)));
    });
    connect(controls_.nameEdits[seat], &QLineEdit::textChanged, this, [this] { Changed(); });
    // An edit tells of its caret's first move, and a screen reader that
    // hears of it before the focus takes the edit as focused already and
    // never says what it is: on the first Tab to an empty edit it moves
    // from nowhere to the start. It has moved there now.
    QLineEdit* edit = controls_.nameEdits[seat];
    edit->setCursorPosition(edit->cursorPosition());
  }
  connect(controls_.effectsSlider, &QSlider::valueChanged, this, [this] { Changed(); });
  connect(controls_.musicSlider, &QSlider::valueChanged, this, [this] { Changed(); });
  ApplyNames();
  Refresh(false);
  qApp->installEventFilter(this);
}

AccessibleBoard::~AccessibleBoard() = default;

bool AccessibleBoard::eventFilter(QObject* watched, QEvent* event) {
  // A screen reader stops speaking at a key or a click, whatever it was
  // still saying.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) Hush();
  return QObject::eventFilter(watched, event);
}

void AccessibleBoard::LanguageChosen(Language language) {
  language_ = language;
  // What was said last was said in the other language.
  news_.clear();
  ApplyNames();
  Refresh(false);
}

// --- What the table tells --------------------------------------------------

void AccessibleBoard::FigurePlaced(int player, int figure, Code code) {
  Changed();
  if (!moving_ || player < 1 || player > 4) return;
  const SpokenTexts& t = SpokenTextsOf(language_);
  const QString name = Text(t.figures[player]).arg(figure);
  if (player != game_.PlayerOnTurn()) {
    // The captured figure goes first; its line follows the move's.
    capturedLine_ = Sentence(Text(t.captured).arg(name));
    capturedPlayer_ = player;
    capturedFigure_ = figure;
    return;
  }
  moving_ = false;
  const Position at(code);
  if (ComputerPlays()) {
    QString move;
    QString hurried;
    switch (moveCue_) {
      case Cue::Entry:
        move = Text(t.briefEnters).arg(figure);
        hurried = Text(t.hurriedEnters).arg(figure);
        break;
      case Cue::HomeColumn:
        move = Text(t.briefHome).arg(figure).arg(at.Slot());
        hurried = Text(t.hurriedHome).arg(figure);
        break;
      default:
        move = Text(t.briefMoves).arg(figure).arg(at.Slot());
        hurried = Text(t.hurriedMoves).arg(figure).arg(at.Slot());
        break;
    }
    // A capture is always told, with the figure it sent back.
    const bool captures = !capturedLine_.isEmpty();
    if (captures) {
      move = Text(t.briefCaptures)
                 .arg(move, Text(t.figuresObject[capturedPlayer_]).arg(capturedFigure_));
      hurried = Text(t.briefCaptures)
                    .arg(hurried, Text(t.hurriedCaptured[capturedPlayer_]).arg(capturedFigure_));
    }
    capturedLine_.clear();
    SayBriefly(move, hurried, !captures);
    return;
  }
  switch (moveCue_) {
    case Cue::Entry:
      Say(Sentence(Text(t.enters).arg(name).arg(at.Slot())));
      break;
    case Cue::HomeColumn:
      Say(Sentence(Text(t.goesHome).arg(name).arg(at.Slot())));
      break;
    default:
      Say(Sentence(Text(t.moves).arg(name, DescribePlace(language_, code, player))));
      break;
  }
  if (!capturedLine_.isEmpty()) Say(capturedLine_);
  capturedLine_.clear();
}

void AccessibleBoard::DieShown(int face) {
  // Every turn starts with the blank die; the faces of a roll change
  // nothing that is told.
  if (face != 0) return;
  turnStarted_ = true;
  Changed();
}

void AccessibleBoard::DieReleased() {
  // A release after a press that did not roll is no new throw.
  if (rolling_) computerTurn_ = ComputerPlays();
  if (rolling_ && computerTurn_) {
    // Told with what comes of it.
    briefFaces_ << QString::number(game_.Face());
  } else if (rolling_) {
    const SpokenTexts& t = SpokenTextsOf(language_);
    const int player = game_.PlayerOnTurn();
    if (game_.Face() == 0) {
      Say(Sentence(Text(t.threwNothing).arg(Text(t.players[player]))));
    } else {
      Say(Sentence(Text(t.threw).arg(Text(t.players[player])).arg(game_.Face())));
    }
    throwTold_ = true;
  }
  rolling_ = false;
  Changed();
}

void AccessibleBoard::CuePlayed(Cue cue) {
  const SpokenTexts& t = SpokenTextsOf(language_);
  switch (cue) {
    case Cue::DieRolls:
      rolling_ = true;
      news_.clear();
      Changed();
      break;
    case Cue::FailedThrow:
      if (ComputerPlays()) {
        // Another throw follows; the third, or a throw without a move, ends the turn.
        if (game_.LastThrow() == ThrowOutcome::ThreeFailed) {
          SayBriefly(Text(t.briefNoSix), Text(t.briefNoSix), true);
        }
        if (game_.LastThrow() == ThrowOutcome::NoMove) {
          SayBriefly(Text(t.briefNoMove), Text(t.briefNoMove), true);
        }
        break;
      }
      switch (game_.LastThrow()) {
        case ThrowOutcome::ThrowAgain:
          Say(Text(t.throwAgain));
          break;
        case ThrowOutcome::ThreeFailed:
          Say(Text(t.threeFailed));
          break;
        default:
          Say(Text(t.noMove));
          break;
      }
      break;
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
      capturedLine_.clear();
      capturedPlayer_ = capturedFigure_ = 0;
      break;
    default:
      break;
  }
}

void AccessibleBoard::PlaceMarkShown(int place, int player) {
  if (player < 1 || player > 4 || place < 1 || place > 4) return;
  places_[static_cast<std::size_t>(player)] = place;
  const SpokenTexts& t = SpokenTextsOf(language_);
  if (computerTurn_) {
    Say(Text(t.briefFinished).arg(Text(t.colours[player]), Text(t.ordinals[place])));
    return;
  }
  Say(Sentence(Text(t.finished).arg(Text(t.players[player]), Text(t.ordinals[place]))));
}

void AccessibleBoard::PlaceMarksHidden() {
  // Only a new game takes the place marks away.
  places_ = {};
  moving_ = false;
  rolling_ = false;
  throwTold_ = false;
  capturedLine_.clear();
  briefFaces_.clear();
  news_.clear();
  Say(Text(SpokenTextsOf(language_).newGame));
}

void AccessibleBoard::GameOverShown(QWidget& message) {
  // Its OK is pressed where it is on the screen, at any scale.
  parts_.TakeMessage(message);
  Say(Text(SpokenTextsOf(language_).gameOver));
  const QString places = PlacesTaken();
  if (!places.isEmpty()) Say(places);
  // Said before the message opens and waits.
  Flush();
}

void AccessibleBoard::TurnMarkerMoved(int) { Changed(); }

void AccessibleBoard::TurnMarkerShown(bool) { Changed(); }

void AccessibleBoard::Changed() { ScheduleFlush(); }

// --- What an assistive tool does -------------------------------------------

void AccessibleBoard::ThrowDieSoon() {
  // A press and its release, as a click: the die's own grip lets go once it
  // has rolled.
  QTimer::singleShot(0, this, [this] {
    PictureControl* die = controls_.die;
    if (die->OnPress) die->OnPress();
    if (die->OnRelease) die->OnRelease();
  });
}

void AccessibleBoard::MoveFigureSoon(int player, int figure) {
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

void AccessibleBoard::ScheduleFlush() {
  if (flushScheduled_) return;
  flushScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    flushScheduled_ = false;
    Flush();
  });
}

void AccessibleBoard::Flush() {
  const bool passing =
      game_.PassingEmptySeat() && seats_.SomeonePlays() && heldFlushes_ < kMostHeldFlushes;
  heldFlushes_ = passing ? heldFlushes_ + 1 : 0;
  if (!passing) {
    const int player = game_.PlayerOnTurn();
    if (turnStarted_ && (game_.IsOver() || player < 1 || player > 4)) turnStarted_ = false;
    // A person is told which figures the throw lets move; the computer
    // chooses by itself.
    if (throwTold_ && game_.LastThrow() == ThrowOutcome::CanMove &&
        seats_.Kind(player) == PlayerKind::Human) {
      const QString movable = MovableFigures(player);
      pending_ << movable;
      announcements_ << movable;
    }
    throwTold_ = false;
    // A person is told that their turn has come; a computer's turn starts
    // with its colour, in the line that tells it.
    if (turnStarted_ && seats_.Kind(player) != PlayerKind::Nobody) {
      turnStarted_ = false;
      if (seats_.Kind(player) == PlayerKind::Human) {
        const SpokenTexts& t = SpokenTextsOf(language_);
        const QString line = Sentence(Text(t.onTurn).arg(Text(t.players[player])));
        pending_ << line;
        announcements_ << line;
      }
    }
    if (!pending_.isEmpty()) {
      news_ = pending_.join(QLatin1Char(' '));
      saidBy_ = std::max(saidBy_, now_());
      for (const QString& line : pending_) saidBy_ += SpokenMs(language_, line);
      pending_.clear();
      parts_.Announce(news_);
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
  // The lettering in the corner reads the title of its own language.
  for (std::size_t i = 0; i < 3; ++i) {
    SetName(c.titles[i], Text(LanguageTexts(static_cast<Language>(i)).title));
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
      seatNames_[seat] = name;
      QAccessibleEvent event(parts_.SeatGroup(player), QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
    }
  }
  for (int place = 1; place <= 4; ++place) {
    SetName(c.placeMarks[static_cast<std::size_t>(place)],
            Sentence(Text(t.placeTaken).arg(Text(t.ordinals[place]))));
  }
}

void AccessibleBoard::SetDescription(QWidget* widget, const QString& text) {
  if (widget) descriptions_[widget] = text;
}

QString AccessibleBoard::DescriptionOf(const QWidget* control) const {
  const auto found = descriptions_.find(control);
  return found == descriptions_.end() ? QString() : found->second;
}

void AccessibleBoard::Refresh(bool passing) {
  const BoardControls& c = controls_;
  // While the turn runs through empty seats the die tells only what happened:
  // what to do next waits until the turn comes to rest.
  if (!passing) {
    QString die = news_;
    // The throw just told says the face already.
    const SpokenTexts& t = SpokenTextsOf(language_);
    const int player = std::clamp(game_.PlayerOnTurn(), 0, 4);
    const bool faceTold =
        news_.contains(Sentence(Text(t.threw).arg(Text(t.players[player])).arg(game_.Face())));
    for (const QString& line : DieState()) {
      if (die.contains(line)) continue;
      if (faceTold && line == Text(t.shows).arg(game_.Face())) continue;
      if (!die.isEmpty()) die += QLatin1Char(' ');
      die += line;
    }
    SetDescription(c.focusHolder, die);
    SetDescription(c.die, die);
  } else if (!pending_.isEmpty()) {
    SetDescription(c.focusHolder, pending_.join(QLatin1Char(' ')));
    SetDescription(c.die, pending_.join(QLatin1Char(' ')));
  }
  SetDescription(c.turnMarker, TurnDescription());
  for (int player = 1; player <= 4; ++player) {
    for (int figure = 1; figure <= 4; ++figure) {
      SetDescription(c.figures[player][figure], FigureDescription(player, figure));
    }
  }
  SetDescription(c.effectsSlider, DescribeLevel(language_, c.effectsSlider->value()));
  SetDescription(c.musicSlider, DescribeLevel(language_, c.musicSlider->value()));
}

QStringList AccessibleBoard::DieState() const {
  const SpokenTexts& t = SpokenTextsOf(language_);
  if (game_.IsOver()) return {Text(t.gameOver)};
  const int player = game_.PlayerOnTurn();
  if (player < 1 || player > 4) return {};
  if (game_.Rolling()) return {Text(t.rolling)};
  const int face = game_.Face();
  if (game_.MayThrow()) {
    if (face != 0 && game_.LastThrow() == ThrowOutcome::ThrowAgain)
      return {Text(t.shows).arg(face), Text(t.throwAgain)};
    QStringList lines{Sentence(Text(t.onTurn).arg(Text(t.players[player])))};
    if (seats_.Kind(player) == PlayerKind::Human) lines << Text(t.pressToThrow);
    return lines;
  }
  QStringList lines;
  if (face != 0) lines << Text(t.shows).arg(face);
  const QString movable = MovableFigures(player);
  if (!movable.isEmpty()) lines << movable;
  return lines;
}

bool AccessibleBoard::ComputerPlays() const {
  const int player = game_.PlayerOnTurn();
  return player >= 1 && player <= 4 && seats_.Kind(player) == PlayerKind::Computer;
}

void AccessibleBoard::SayBriefly(const QString& outcome, const QString& hurried, bool minor) {
  const SpokenTexts& t = SpokenTextsOf(language_);
  const QString colour = Text(t.colours[game_.PlayerOnTurn()]);
  // The computer plays faster than a screen reader at its usual pace says
  // even short lines in some languages: a second behind, a line goes without
  // its faces; further behind, only a capture is told, so that what matters
  // is heard while it is news.
  constexpr qint64 kHurryMs = 1000;
  constexpr qint64 kSkipMs = 2500;
  const qint64 behind = saidBy_ - now_();
  if (minor && behind > kSkipMs) {
    // Not told.
  } else if (behind > kHurryMs || briefFaces_.isEmpty()) {
    Say(Text(t.hurriedTurn).arg(colour, hurried));
  } else {
    Say(Text(t.briefTurn).arg(colour, briefFaces_.join(QStringLiteral(", ")), outcome));
  }
  briefFaces_.clear();
}

QString AccessibleBoard::MovableFigures(int player) const {
  QStringList movable;
  for (int figure = 1; figure <= 4; ++figure) {
    if (game_.MoveOf(player, figure).kind != MoveKind::None) movable << QString::number(figure);
  }
  if (movable.isEmpty()) return {};
  return Text(SpokenTextsOf(language_).movable).arg(movable.join(QStringLiteral(", ")));
}

QString AccessibleBoard::FigureDescription(int player, int figure) const {
  const SpokenTexts& t = SpokenTextsOf(language_);
  QString text = Sentence(DescribePlace(language_, game_.Where(player, figure).code(), player));
  if (game_.IsOver() || player != game_.PlayerOnTurn()) return text;
  const FigureMove move = game_.MoveOf(player, figure);
  if (move.kind != MoveKind::None) {
    QString words = Text(t.canMoveTo).arg(DescribePlace(language_, move.to.code(), player));
    if (move.capturedPlayer >= 1 && move.capturedPlayer <= 4) {
      words = Text(t.capturing)
                  .arg(words, Text(t.figuresObject[move.capturedPlayer]).arg(move.capturedFigure));
    }
    text += QStringLiteral(", ") + words;
  } else if (!game_.MayThrow() && game_.Face() != 0) {
    text += QStringLiteral(", ") + Text(t.cannotMove);
  }
  return text;
}

QString AccessibleBoard::PlacesTaken() const {
  const SpokenTexts& t = SpokenTextsOf(language_);
  QStringList entries;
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
  const int player = game_.PlayerOnTurn();
  if (game_.IsOver()) {
    text = Text(t.gameOver);
  } else if (player >= 1 && player <= 4) {
    text = Sentence(Text(t.onTurn).arg(Text(t.players[player])));
  }
  const QString places = PlacesTaken();
  if (!places.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + places;
  return text;
}

QString AccessibleBoard::SeatBoxName(int player) const {
  const auto seat = static_cast<std::size_t>(player);
  if (places_[seat] != 0) {
    const SpokenTexts& t = SpokenTextsOf(language_);
    return Sentence(Text(t.placeTaken).arg(Text(t.ordinals[places_[seat]])));
  }
  return seats_.KindText(seats_.Kind(player));
}

QString AccessibleBoard::SeatName(int player) const {
  return seatNames_[static_cast<std::size_t>(player)];
}

QString AccessibleBoard::SeatDescription(int player) const {
  const SpokenTexts& t = SpokenTextsOf(language_);
  const auto seat = static_cast<std::size_t>(player);
  const PlayerKind kind = seats_.Kind(player);
  QString text = places_[seat] != 0
                     ? Sentence(Text(t.placeTaken).arg(Text(t.ordinals[places_[seat]])))
                     : seats_.KindText(kind);
  const QString name = controls_.nameEdits[seat]->text().trimmed();
  if (!name.isEmpty() && (kind == PlayerKind::Human || places_[seat] != 0)) text += ", " + name;
  return text;
}

QString AccessibleBoard::ActionDescription(Piece piece) const {
  const SpokenTexts& t = SpokenTextsOf(language_);
  return Text(piece == Piece::Die ? t.throwAction : t.moveAction);
}

// --- The tree --------------------------------------------------------------

QWidget* AccessibleBoard::ListedDie() const { return controls_.focusHolder; }

std::vector<QWidget*> AccessibleBoard::WindowChildren() const {
  const BoardControls& c = controls_;
  return {c.titles[0], c.titles[1], c.titles[2],   c.board,         c.newGameButton,  c.flags[0],
          c.flags[1],  c.flags[2],  c.musicSlider, c.effectsSlider, c.minimiseButton, c.quitButton};
}

QAccessibleInterface* AccessibleBoard::SeatGroup(int player) const {
  return parts_.SeatGroup(player);
}

}  // namespace kavrone

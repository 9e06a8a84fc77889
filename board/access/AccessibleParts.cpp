#include "AccessibleParts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWindow>
#include <array>

#include "AccessibleBoard.h"

namespace kavrone {
namespace {

using Piece = AccessibleBoard::Piece;

QAccessibleInterface* InterfaceOf(QObject* object) {
  return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

QRect GlobalRect(const QWidget* widget) {
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// A container whose children the game lists itself, in the order a player
// reads them.
class ListingPart : public QAccessibleWidget {
 public:
  ListingPart(AccessibleBoard& board, QWidget* widget, QAccessible::Role role)
      : QAccessibleWidget(widget, role), board_(board) {}

  int childCount() const override { return static_cast<int>(Listed().size()); }
  QAccessibleInterface* child(int index) const override {
    const auto listed = Listed();
    if (index < 0 || index >= static_cast<int>(listed.size())) return nullptr;
    return listed[static_cast<std::size_t>(index)];
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto listed = Listed();
    for (std::size_t i = 0; i < listed.size(); ++i) {
      if (listed[i] == child) return static_cast<int>(i);
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (QAccessibleInterface* child : Listed()) {
      if (child && !child->state().invisible && child->rect().contains(x, y)) return child;
    }
    return nullptr;
  }

 protected:
  virtual std::vector<QAccessibleInterface*> Listed() const = 0;
  AccessibleBoard& board_;
};

// The window: the board, then the buttons and sliders down the card's side.
// The card, the lettering and the hidden pictures of the die are drawing.
class WindowPart : public ListingPart {
 public:
  WindowPart(AccessibleBoard& board, QWidget* window)
      : ListingPart(board, window, QAccessible::Window) {}

 protected:
  std::vector<QAccessibleInterface*> Listed() const override {
    std::vector<QAccessibleInterface*> listed;
    for (QWidget* control : board_.WindowChildren()) listed.push_back(InterfaceOf(control));
    return listed;
  }
};

// The board: the die, the turn and the four seats. The squares are drawing;
// the figures say where they stand.
class BoardPart : public ListingPart {
 public:
  BoardPart(AccessibleBoard& board, QWidget* panel)
      : ListingPart(board, panel, QAccessible::Pane) {}

 protected:
  std::vector<QAccessibleInterface*> Listed() const override {
    std::vector<QAccessibleInterface*> listed{InterfaceOf(board_.ListedDie()),
                                              InterfaceOf(board_.Controls().turnMarker)};
    for (int player = 1; player <= 4; ++player) listed.push_back(board_.SeatGroup(player));
    return listed;
  }
};

// A picture on the card: the die and the figures are buttons, the turn
// marker tells the state of the game; other pictures are drawing. The die's
// invisible focus holder stands for the die itself.
class PiecePart : public QAccessibleWidget {
 public:
  PiecePart(AccessibleBoard& board, QWidget* widget, AccessibleBoard::PieceInfo info)
      : QAccessibleWidget(widget), board_(board), info_(info) {}

  QAccessible::Role role() const override {
    switch (info_.piece) {
      case Piece::Die:
      case Piece::Figure:
        return QAccessible::Button;
      case Piece::TurnMarker:
        return QAccessible::StatusBar;
      case Piece::None:
        break;
    }
    return QAccessibleWidget::role();
  }

  QAccessibleInterface* parent() const override {
    if (info_.piece == Piece::Figure) return board_.SeatGroup(info_.player);
    return InterfaceOf(board_.Controls().board);
  }

  QRect rect() const override {
    // Where the die is drawn, also for its focus holder.
    if (info_.piece == Piece::Die) return GlobalRect(board_.Controls().die);
    return QAccessibleWidget::rect();
  }

  QStringList actionNames() const override {
    if (Pressable()) return {pressAction()};
    return QAccessibleWidget::actionNames();
  }

  QString localizedActionDescription(const QString& name) const override {
    if (name == pressAction() && Pressable()) return board_.ActionDescription(info_.piece);
    return QAccessibleWidget::localizedActionDescription(name);
  }

  void doAction(const QString& name) override {
    if (name != pressAction() || !Pressable()) return QAccessibleWidget::doAction(name);
    if (info_.piece == Piece::Die) {
      board_.ThrowDieSoon();
    } else {
      board_.MoveFigureSoon(info_.player, info_.figure);
    }
  }

 private:
  bool Pressable() const { return info_.piece == Piece::Die || info_.piece == Piece::Figure; }

  AccessibleBoard& board_;
  AccessibleBoard::PieceInfo info_;
};

class SeatGroupPart : public QAccessibleInterface {
 public:
  SeatGroupPart(AccessibleBoard& board, int player) : board_(board), player_(player) {}

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return board_.Controls().window->windowHandle(); }

  QAccessibleInterface* parent() const override { return InterfaceOf(board_.Controls().board); }
  QAccessibleInterface* child(int index) const override {
    const auto members = Members();
    if (index < 0 || index >= static_cast<int>(members.size())) return nullptr;
    return InterfaceOf(members[static_cast<std::size_t>(index)]);
  }
  int childCount() const override { return static_cast<int>(Members().size()); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto members = Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (InterfaceOf(members[i]) == child) return static_cast<int>(i);
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (QWidget* member : Members()) {
      if (member->isVisible() && GlobalRect(member).contains(x, y)) return InterfaceOf(member);
    }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    for (QWidget* member : Members()) {
      if (member->hasFocus()) return InterfaceOf(member);
    }
    return nullptr;
  }

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Name:
        return board_.SeatName(player_);
      case QAccessible::Description:
        return board_.SeatDescription(player_);
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    QRect united;
    for (QWidget* member : Members()) {
      if (member->isVisible()) united = united.united(GlobalRect(member));
    }
    return united;
  }
  QAccessible::Role role() const override { return QAccessible::Grouping; }
  QAccessible::State state() const override { return {}; }

 private:
  // The seat box, the name edit, then the four figures.
  std::array<QWidget*, 6> Members() const {
    const BoardControls& c = board_.Controls();
    const auto seat = static_cast<std::size_t>(player_);
    return {c.seatBoxes[seat],     c.nameEdits[seat],     c.figures[player_][1],
            c.figures[player_][2], c.figures[player_][3], c.figures[player_][4]};
  }

  AccessibleBoard& board_;
  int player_;
};

}  // namespace

AccessibleParts::AccessibleParts(AccessibleBoard& board) {
  const BoardControls& c = board.Controls();
  // Replaces what the toolkit may have made for a control already; from now
  // on it hands out ours.
  auto take = [this](QAccessibleInterface* part) {
    if (QObject* object = part->object()) {
      if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
      }
    }
    ids_.push_back(QAccessible::registerAccessibleInterface(part));
    return part;
  };
  take(new WindowPart(board, c.window));
  take(new BoardPart(board, c.board));
  take(new PiecePart(board, c.focusHolder, {Piece::Die, 0, 0}));
  take(new PiecePart(board, c.die, {Piece::Die, 0, 0}));
  take(new PiecePart(board, c.turnMarker, {Piece::TurnMarker, 0, 0}));
  for (int player = 1; player <= 4; ++player) {
    for (int figure = 1; figure <= 4; ++figure) {
      take(new PiecePart(board, c.figures[player][figure], {Piece::Figure, player, figure}));
    }
    seatGroups_[static_cast<std::size_t>(player)] = take(new SeatGroupPart(board, player));
  }
}

AccessibleParts::~AccessibleParts() {
  // The controls outlive the board: the toolkit makes its own parts for them again.
  for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* AccessibleParts::SeatGroup(int player) const {
  if (player < 1 || player > 4) return nullptr;
  return seatGroups_[static_cast<std::size_t>(player)];
}

}  // namespace kavrone

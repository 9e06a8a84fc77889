/*
 * Builds the tree a screen reader walks: the window, the board, a group for each seat, and the
 * die, turn marker and figures. Qt asks GamePartsFactory for an interface, and the factory picks a
 * part by the widget's dynamic type. The widget parts keep no game state: a query looks up the
 * AccessibleBoard through the widget and falls back to QAccessibleWidget while there is none.
 * Parent and child answers have to agree, so a figure names as its parent the seat group that
 * lists it.
 */
#include "AccessibleParts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWindow>
#include <array>
#include <typeinfo>

#include "AccessibleBoard.h"
#include "GameWindow.h"

namespace kavrone {
namespace {

using Piece = AccessibleBoard::Piece;

// Qt caches the interface it makes for an object, so repeated calls give the same pointer; the
// comparisons in indexOfChild depend on that. A null object gives null.
QAccessibleInterface* InterfaceOf(QObject* object) {
  return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// Accessible rectangles are in screen coordinates, while a widget's own geometry is relative to
// its parent.
QRect GlobalRect(const QWidget* widget) {
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// A container whose children the game lists itself, in the order a player
// reads them. Until the board is there (while the window is built or torn
// down) it lists the widgets as they are.
class ListingPart : public QAccessibleWidget {
 public:
  ListingPart(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

  int childCount() const override {
    // Listed() in the derived classes uses Board() without a test, so each override here has to
    // test it first. They also have to switch to the game's list together, or counts and indexes
    // would disagree.
    if (!Board()) return QAccessibleWidget::childCount();
    return static_cast<int>(Listed().size());
  }
  QAccessibleInterface* child(int index) const override {
    if (!Board()) return QAccessibleWidget::child(index);
    const auto listed = Listed();
    // The list is built afresh for each call, so an index from an earlier count is checked again
    // and gives null when it is out of range.
    if (index < 0 || index >= static_cast<int>(listed.size())) return nullptr;
    return listed[static_cast<std::size_t>(index)];
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!Board()) return QAccessibleWidget::indexOfChild(child);
    const auto listed = Listed();
    for (std::size_t i = 0; i < listed.size(); ++i) {
      if (listed[i] == child) return static_cast<int>(i);
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (!Board()) return QAccessibleWidget::childAt(x, y);
    for (QAccessibleInterface* child : Listed()) {
      // Entries can be null. The first hit in list order wins: on the board the die comes before
      // the seat groups, so a group whose rectangle spreads over the die does not hide it.
      if (child && !child->state().invisible && child->rect().contains(x, y)) return child;
    }
    return nullptr;
  }

 protected:
  AccessibleBoard* Board() const { return AccessibleBoard::Of(widget()); }
  virtual std::vector<QAccessibleInterface*> Listed() const = 0;
};

// The window: the board, then the buttons and sliders down the card's side.
// The card, the lettering and the hidden pictures of the die are drawing.
class WindowPart : public ListingPart {
 public:
  explicit WindowPart(QWidget* window) : ListingPart(window, QAccessible::Window) {}

 protected:
  std::vector<QAccessibleInterface*> Listed() const override {
    std::vector<QAccessibleInterface*> listed;
    for (QWidget* control : Board()->WindowChildren()) listed.push_back(InterfaceOf(control));
    return listed;
  }
};

// The board: the die, the turn and the four seats. The squares are drawing;
// the figures say where they stand.
class BoardPart : public ListingPart {
 public:
  explicit BoardPart(QWidget* board) : ListingPart(board, QAccessible::Pane) {}

 protected:
  std::vector<QAccessibleInterface*> Listed() const override {
    AccessibleBoard* board = Board();
    // Index 0 is the die, 1 the turn marker and 2 to 5 the seats of players 1 to 4.
    std::vector<QAccessibleInterface*> listed{InterfaceOf(board->ListedDie()),
                                              InterfaceOf(board->Controls().turnMarker)};
    for (int player = 1; player <= 4; ++player) listed.push_back(board->SeatGroup(player));
    return listed;
  }
};

// A picture on the card: the die and the figures are buttons, the turn
// marker tells the state of the game; other pictures are drawing. The die's
// invisible focus holder stands for the die itself.
class PiecePart : public QAccessibleWidget {
 public:
  explicit PiecePart(QWidget* widget) : QAccessibleWidget(widget) {}

  QAccessible::Role role() const override {
    // Asked anew on each call, because the board may not exist yet when this part is made; until
    // it does, the answer is that of a plain widget.
    switch (Info().piece) {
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
    AccessibleBoard* board = AccessibleBoard::Of(widget());
    const AccessibleBoard::PieceInfo info = Info();
    // The widget tree differs from the one shown here. A figure is a child widget of the board but
    // is listed under its seat group, and the focus holder is a child of the window but is
    // reported under the board.
    if (!board || info.piece == Piece::None) return QAccessibleWidget::parent();
    if (info.piece == Piece::Figure) return board->SeatGroup(info.player);
    return InterfaceOf(board->Controls().board);
  }

  QRect rect() const override {
    AccessibleBoard* board = AccessibleBoard::Of(widget());
    // Where the die is drawn, also for its focus holder.
    if (board && Info().piece == Piece::Die) return GlobalRect(board->Controls().die);
    return QAccessibleWidget::rect();
  }

  QStringList actionNames() const override {
    const Piece piece = Info().piece;
    // Pressing is the one action offered for the die and the figures; doAction accepts the same
    // name and passes other names to the base class.
    if (piece == Piece::Die || piece == Piece::Figure) return {pressAction()};
    return QAccessibleWidget::actionNames();
  }

  QString localizedActionDescription(const QString& name) const override {
    AccessibleBoard* board = AccessibleBoard::Of(widget());
    const Piece piece = Info().piece;
    if (board && name == pressAction() && (piece == Piece::Die || piece == Piece::Figure)) {
      return board->ActionDescription(piece);
    }
    return QAccessibleWidget::localizedActionDescription(name);
  }

  void doAction(const QString& name) override {
    AccessibleBoard* board = AccessibleBoard::Of(widget());
    const AccessibleBoard::PieceInfo info = Info();
    if (!board || name != pressAction()) return QAccessibleWidget::doAction(name);
    // Both calls only ask for the move and return before it is made, so the caller must not expect
    // a changed board when doAction comes back.
    if (info.piece == Piece::Die) {
      board->ThrowDieSoon();
    } else if (info.piece == Piece::Figure) {
      board->MoveFigureSoon(info.player, info.figure);
    } else {
      QAccessibleWidget::doAction(name);
    }
  }

 private:
  AccessibleBoard::PieceInfo Info() const {
    AccessibleBoard* board = AccessibleBoard::Of(widget());
    return board ? board->PieceOf(widget()) : AccessibleBoard::PieceInfo{};
  }
};

// A seat has no widget of its own, so this part implements the whole interface itself and reports
// no object. It keeps a bare pointer to the board and calls itself valid at all times, so it must
// not be used after the board is gone.
class SeatGroupPart : public QAccessibleInterface {
 public:
  SeatGroupPart(AccessibleBoard* board, int player) : board_(board), player_(player) {}

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  // Null until the window has its native handle.
  QWindow* window() const override { return board_->Controls().window->windowHandle(); }

  QAccessibleInterface* parent() const override { return InterfaceOf(board_->Controls().board); }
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
        return board_->SeatName(player_);
      case QAccessible::Description:
        return board_->SeatDescription(player_);
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    // Uniting with a null rectangle gives the other one, so the start value does not pull the
    // result towards the origin. Visible members of 25 by 33 at (100, 100) and (200, 100) give 125
    // by 33 at (100, 100); with no visible member the result stays null.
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
    const BoardControls& c = board_->Controls();
    const auto seat = static_cast<std::size_t>(player_);
    // The order fixes the child indexes: 0 is the box, 1 the edit and 2 to 5 the figures 1 to 4,
    // so child(4) is figure 3.
    return {c.seatBoxes[seat],     c.nameEdits[seat],     c.figures[player_][1],
            c.figures[player_][2], c.figures[player_][3], c.figures[player_][4]};
  }

  AccessibleBoard* board_;
  int player_;
};

QAccessibleInterface* GamePartsFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (dynamic_cast<GameWindow*>(widget)) return new WindowPart(widget);
  // Every control is a QWidget too, so the exact type is compared: only a plain QWidget placed
  // directly in the game window counts as the board.
  if (typeid(*widget) == typeid(QWidget) && dynamic_cast<GameWindow*>(widget->parentWidget())) {
    return new BoardPart(widget);
  }
  if (dynamic_cast<PictureControl*>(widget) || dynamic_cast<FocusHolder*>(widget)) {
    return new PiecePart(widget);
  }
  // Null leaves the object to Qt's own interfaces, as for the buttons, sliders and name edits.
  return nullptr;
}

}  // namespace

void InstallAccessibleParts() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(GamePartsFactory);
}

void RenewAccessibleParts(const BoardControls& c) {
  std::vector<QWidget*> pieces{c.window, c.board, c.focusHolder, c.die, c.turnMarker};
  for (int player = 1; player <= 4; ++player) {
    for (int figure = 1; figure <= 4; ++figure) pieces.push_back(c.figures[player][figure]);
  }
  for (QWidget* piece : pieces) {
    // This query creates an interface if none is cached. By now the widgets are fully constructed,
    // so one made here already has the right type.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(piece);
    const bool ours = dynamic_cast<ListingPart*>(made) || dynamic_cast<PiecePart*>(made);
    // Deleting by id also clears Qt's cache entry, so the next query reaches the factory again.
    // The pointer is dead after this call.
    if (made && !ours) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  }
}

// The result is not tied to any QObject, so Qt does not delete it along with a widget.
QAccessibleInterface* MakeSeatGroup(AccessibleBoard* board, int player) {
  return new SeatGroupPart(board, player);
}

}  // namespace kavrone

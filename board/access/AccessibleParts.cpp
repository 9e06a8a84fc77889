#include "AccessibleParts.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <array>
#include <cmath>

#include "AccessibleBoard.h"

namespace kavrone {
namespace {

using Piece = AccessibleBoard::Piece;

QAccessibleInterface* InterfaceOf(QObject* object) {
  return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// A place on the screen as the screen counts it. The toolkit hands out
// places in its own units, which the window's scale makes larger on the
// screen; a screen reader clicks in the screen's pixels. Only whole pixels
// that lie inside the place count: a click on its first column hits it.
QRect OnScreen(const QWidget* widget, const QRect& place) {
  const QWindow* window = widget->window()->windowHandle();
  const qreal scale = window ? window->devicePixelRatio() : 1.0;
  if (qFuzzyCompare(scale, 1.0)) return place;
  const QScreen* screen = window->screen();
  const QPointF origin = screen ? QPointF(screen->geometry().topLeft()) : QPointF();
  const QPointF first = origin + (QPointF(place.topLeft()) - origin) * scale;
  const QPointF end =
      origin + (QPointF(place.topLeft() + QPoint(place.width(), place.height())) - origin) * scale;
  const QPoint topLeft(static_cast<int>(std::ceil(first.x() - 1e-6)),
                       static_cast<int>(std::ceil(first.y() - 1e-6)));
  const QPoint past(static_cast<int>(std::floor(end.x() + 1e-6)),
                    static_cast<int>(std::floor(end.y() + 1e-6)));
  return QRect(topLeft, past - QPoint(1, 1));
}

QRect GlobalRect(const QWidget* widget) {
  return OnScreen(widget, QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

// The game's own live description of a control, else the control's own.
QString Described(const AccessibleBoard& board, const QAccessibleWidget& part,
                  QAccessible::Text kind) {
  if (kind == QAccessible::Description) {
    const QString live = board.DescriptionOf(static_cast<QWidget*>(part.object()));
    if (!live.isEmpty()) return live;
  }
  return part.QAccessibleWidget::text(kind);
}

template <class List>
int IndexIn(const List& listed, const QAccessibleInterface* child) {
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (listed[i] == child) return static_cast<int>(i);
  }
  return -1;
}

template <class List>
QAccessibleInterface* At(const List& listed, int index) {
  if (index < 0 || index >= static_cast<int>(listed.size())) return nullptr;
  return listed[static_cast<std::size_t>(index)];
}

// A container whose children the game lists itself, in the order a player
// reads them.
class ListingPart : public QAccessibleWidget {
 public:
  ListingPart(AccessibleBoard& board, QWidget* widget, QAccessible::Role role)
      : QAccessibleWidget(widget, role), board_(board) {}

  int childCount() const override { return static_cast<int>(Listed().size()); }
  QAccessibleInterface* child(int index) const override { return At(Listed(), index); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return IndexIn(Listed(), child);
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (QAccessibleInterface* child : Listed()) {
      if (child && !child->state().invisible && child->rect().contains(x, y)) return child;
    }
    return nullptr;
  }
  QRect rect() const override { return GlobalRect(widget()); }

 protected:
  virtual std::vector<QAccessibleInterface*> Listed() const = 0;
  AccessibleBoard& board_;
};

// The window: the lettering of the title (one shows, in the language
// chosen), the board, then the buttons and sliders down the card's side.
// The card and the hidden pictures of the die are drawing.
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

// The board: the die, the turn, the four seats and the place marks, shown
// at the seats that finished. The squares are drawing; the figures say
// where they stand.
class BoardPart : public ListingPart {
 public:
  BoardPart(AccessibleBoard& board, QWidget* panel)
      : ListingPart(board, panel, QAccessible::Pane) {}

 protected:
  std::vector<QAccessibleInterface*> Listed() const override {
    std::vector<QAccessibleInterface*> listed{InterfaceOf(board_.ListedDie()),
                                              InterfaceOf(board_.Controls().turnMarker)};
    for (int player = 1; player <= 4; ++player) listed.push_back(board_.SeatGroup(player));
    for (int place = 1; place <= 4; ++place) {
      listed.push_back(InterfaceOf(board_.Controls().placeMarks[static_cast<std::size_t>(place)]));
    }
    return listed;
  }
};

// A picture on the card: the die and the figures are buttons, the turn
// marker tells the state of the game and holds the game's news. The die's
// invisible focus holder stands for the die itself.
class PiecePart : public QAccessibleWidget {
 public:
  PiecePart(AccessibleBoard& board, QWidget* widget, AccessibleBoard::PieceInfo info,
            const std::vector<QAccessibleInterface*>* notices = nullptr)
      : QAccessibleWidget(widget), board_(board), info_(info), notices_(notices) {}

  QAccessible::Role role() const override {
    switch (info_.piece) {
      case Piece::Die:
      case Piece::Figure:
        return QAccessible::Button;
      case Piece::TurnMarker:
        return QAccessible::StatusBar;
      case Piece::PlaceMark:
        return QAccessible::Graphic;
      case Piece::None:
        break;
    }
    return QAccessibleWidget::role();
  }

  QAccessibleInterface* parent() const override {
    if (info_.piece == Piece::Figure) return board_.SeatGroup(info_.player);
    return InterfaceOf(board_.Controls().board);
  }
  QString text(QAccessible::Text kind) const override { return Described(board_, *this, kind); }

  // The turn marker holds the notices the news is told through.
  int childCount() const override { return notices_ ? static_cast<int>(notices_->size()) : 0; }
  QAccessibleInterface* child(int index) const override {
    return notices_ ? At(*notices_, index) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return notices_ ? IndexIn(*notices_, child) : -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QRect rect() const override {
    // Where the die is drawn, also for its focus holder: a click there
    // reaches the die.
    if (info_.piece == Piece::Die) return GlobalRect(board_.Controls().die);
    return GlobalRect(widget());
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
  const std::vector<QAccessibleInterface*>* notices_;
};

// A member of a seat: it names the seat as its parent, where the seat lists it.
class SeatMemberPart : public QAccessibleWidget {
 public:
  SeatMemberPart(AccessibleBoard& board, QWidget* widget, QAccessible::Role role, int player)
      : QAccessibleWidget(widget, role), board_(board), player_(player) {}

  QAccessibleInterface* parent() const override { return board_.SeatGroup(player_); }
  QRect rect() const override { return GlobalRect(widget()); }
  QString text(QAccessible::Text kind) const override { return Described(board_, *this, kind); }

 protected:
  AccessibleBoard& board_;
  int player_;
};

// A seat box: its kind (or the place its player took) as its name, and its
// three states told apart: a person checked, the computer partly checked.
class SeatBoxPart : public SeatMemberPart {
 public:
  SeatBoxPart(AccessibleBoard& board, QCheckBox* box, int player)
      : SeatMemberPart(board, box, QAccessible::CheckBox, player) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return board_.SeatBoxName(player_);
    return SeatMemberPart::text(kind);
  }
  QAccessible::State state() const override {
    QAccessible::State state = SeatMemberPart::state();
    state.checkable = true;
    state.checked = Box()->checkState() == Qt::Checked;
    state.checkStateMixed = Box()->checkState() == Qt::PartiallyChecked;
    return state;
  }
  QStringList actionNames() const override { return {toggleAction()}; }
  void doAction(const QString& name) override {
    if ((name == toggleAction() || name == pressAction()) && Box()->isEnabled()) Box()->click();
  }

 private:
  QCheckBox* Box() const { return static_cast<QCheckBox*>(widget()); }
};

// A seat's name edit, its text told whole: the toolkit's own gives every
// character an empty run of attributes, and a screen reader then drops the
// last letter of the name.
class NameEditPart : public SeatMemberPart,
                     public QAccessibleTextInterface,
                     public QAccessibleEditableTextInterface {
 public:
  NameEditPart(AccessibleBoard& board, QLineEdit* edit, int player)
      : SeatMemberPart(board, edit, QAccessible::EditableText, player) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return SeatMemberPart::interface_cast(type);
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Edit()->text();
    return SeatMemberPart::text(kind);
  }
  QAccessible::State state() const override {
    QAccessible::State state = SeatMemberPart::state();
    state.editable = true;
    state.selectableText = true;
    return state;
  }

  // Text.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !Edit()->hasSelectedText()) return;
    *start = Edit()->selectionStart();
    *end = *start + static_cast<int>(Edit()->selectedText().size());
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { Edit()->deselect(); }
  void setSelection(int, int start, int end) override { Edit()->setSelection(start, end - start); }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  QString text(int start, int end) const override { return Edit()->text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
  QRect characterRect(int offset) const override {
    const QFontMetrics metrics(Edit()->font());
    const QString text = Edit()->text();
    const QRect inside = Edit()->contentsRect();
    const int x = metrics.horizontalAdvance(text.left(offset));
    const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 1;
    const QPoint corner = Edit()->mapToGlobal(inside.topLeft());
    return OnScreen(Edit(), QRect(corner.x() + x, corner.y(), width, inside.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    for (int i = 0; i < characterCount(); ++i) {
      if (characterRect(i).contains(point)) return i;
    }
    return -1;
  }
  void scrollToSubstring(int, int) override {}
  // One run over the whole name, with no attributes of its own.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  // Editable text.
  void deleteText(int start, int end) override { replaceText(start, end, {}); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    QString name = Edit()->text();
    Edit()->setText(name.replace(start, end - start, text));
  }

 private:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

// The lettering of the title in the card's corner: a picture that reads the
// title of its language, shown while that language is chosen.
class TitlePart : public QAccessibleWidget {
 public:
  TitlePart(const AccessibleBoard& board, QWidget* title)
      : QAccessibleWidget(title, QAccessible::Graphic), board_(board) {}
  QAccessibleInterface* parent() const override { return InterfaceOf(board_.Controls().window); }
  QRect rect() const override { return GlobalRect(widget()); }

 private:
  const AccessibleBoard& board_;
};

// A push button down the card's side or in the game-over message, where it
// is on the screen.
class ButtonPart : public QAccessibleWidget {
 public:
  ButtonPart(const AccessibleBoard& board, QAbstractButton* button)
      : QAccessibleWidget(button, QAccessible::Button), board_(board) {
    addControllingSignal(QStringLiteral("clicked(bool)"));
  }

  QString text(QAccessible::Text kind) const override {
    QString text = Described(board_, *this, kind);
    // Named by its caption, as the toolkit's own button is, unless named.
    if (kind == QAccessible::Name && text.isEmpty()) text = Button()->text().remove(u'&');
    return text;
  }
  QRect rect() const override { return GlobalRect(widget()); }
  QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction()) {
      if (Button()->isEnabled()) Button()->animateClick();
      return;
    }
    QAccessibleWidget::doAction(name);
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }

  const AccessibleBoard& board_;
};

// Any other part of the game-over message, in the role the toolkit gives
// it, where it is on the screen: a screen reader reviews only what lies
// inside the message as the message itself says.
class MessagePart : public QAccessibleWidget {
 public:
  MessagePart(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && accessibleName().isEmpty()) {
      if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
    }
    return QAccessibleWidget::text(kind);
  }
  QRect rect() const override { return GlobalRect(widget()); }

 private:
  QString accessibleName() const { return widget()->accessibleName(); }
};

// A volume slider with its position, where it is on the screen.
class SliderPart : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  SliderPart(const AccessibleBoard& board, QAbstractSlider* slider)
      : QAccessibleWidget(slider, QAccessible::Slider), board_(board) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return QString::number(Slider()->value());
    return Described(board_, *this, kind);
  }
  QRect rect() const override { return GlobalRect(widget()); }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QVariant currentValue() const override { return Slider()->value(); }
  void setCurrentValue(const QVariant& value) override { Slider()->setValue(value.toInt()); }
  QVariant maximumValue() const override { return Slider()->maximum(); }
  QVariant minimumValue() const override { return Slider()->minimum(); }
  QVariant minimumStepSize() const override { return Slider()->singleStep(); }

 private:
  QAbstractSlider* Slider() const { return static_cast<QAbstractSlider*>(widget()); }

  const AccessibleBoard& board_;
};

// One player's seat: the seat box, the name edit, then the four figures.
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
      QAccessibleInterface* part = InterfaceOf(member);
      if (member->isVisible() && part->rect().contains(x, y)) return part;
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
      if (member->isVisible()) united = united.united(InterfaceOf(member)->rect());
    }
    return united;
  }
  QAccessible::Role role() const override { return QAccessible::Grouping; }
  QAccessible::State state() const override { return {}; }

 private:
  std::array<QWidget*, 6> Members() const {
    const BoardControls& c = board_.Controls();
    const auto seat = static_cast<std::size_t>(player_);
    return {c.seatBoxes[seat],     c.nameEdits[seat],     c.figures[player_][1],
            c.figures[player_][2], c.figures[player_][3], c.figures[player_][4]};
  }

  AccessibleBoard& board_;
  int player_;
};

// A line of the game's news as a screen reader is told it: a notice that
// shows for a moment. It is no control and never on the screen, so that
// reviewing the screen does not meet it; the turn marker holds it.
class NoticePart : public QAccessibleInterface {
 public:
  explicit NoticePart(AccessibleBoard& board) : board_(board) {}

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return board_.Controls().window->windowHandle(); }
  QAccessibleInterface* parent() const override {
    return InterfaceOf(board_.Controls().turnMarker);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? line_ : QString();
  }
  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind == QAccessible::Name) line_ = text;
  }
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = true;
    return state;
  }

 private:
  AccessibleBoard& board_;
  QString line_;
};

// A screen reader reads a notice when it comes to it, which may be after the
// next line: this many take turns, so that none is renamed before it is read.
constexpr std::size_t kNotices = 8;

}  // namespace

QAccessibleInterface* AccessibleParts::Take(QAccessibleInterface* part) {
  if (QObject* object = part->object()) {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object)) {
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
  }
  QAccessible::registerAccessibleInterface(part);
  return part;
}

AccessibleParts::AccessibleParts(AccessibleBoard& board) : board_(board) {
  const BoardControls& c = board.Controls();
  auto take = [this](QAccessibleInterface* part) {
    ids_.push_back(QAccessible::uniqueId(Take(part)));
    return part;
  };
  for (std::size_t i = 0; i < kNotices; ++i) notices_.push_back(take(new NoticePart(board)));
  take(new WindowPart(board, c.window));
  take(new BoardPart(board, c.board));
  for (QPushButton* button :
       {c.newGameButton, c.minimiseButton, c.quitButton, c.flags[0], c.flags[1], c.flags[2]}) {
    take(new ButtonPart(board, button));
  }
  take(new SliderPart(board, c.effectsSlider));
  take(new SliderPart(board, c.musicSlider));
  take(new PiecePart(board, c.focusHolder, {Piece::Die, 0, 0}));
  take(new PiecePart(board, c.die, {Piece::Die, 0, 0}));
  take(new PiecePart(board, c.turnMarker, {Piece::TurnMarker, 0, 0}, &notices_));
  for (PictureControl* title : c.titles) take(new TitlePart(board, title));
  for (int place = 1; place <= 4; ++place) {
    take(new PiecePart(board, c.placeMarks[static_cast<std::size_t>(place)],
                       {Piece::PlaceMark, 0, 0}));
  }
  for (int player = 1; player <= 4; ++player) {
    const auto seat = static_cast<std::size_t>(player);
    for (int figure = 1; figure <= 4; ++figure) {
      take(new PiecePart(board, c.figures[player][figure], {Piece::Figure, player, figure}));
    }
    take(new SeatBoxPart(board, c.seatBoxes[seat], player));
    take(new NameEditPart(board, c.nameEdits[seat], player));
    seatGroups_[seat] = take(new SeatGroupPart(board, player));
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

void AccessibleParts::TakeMessage(QWidget& message) {
  // The toolkit lets a part go with its control: nothing to keep here.
  std::vector<QWidget*> widgets{&message};
  for (QWidget* widget : message.findChildren<QWidget*>()) widgets.push_back(widget);
  for (QWidget* widget : widgets) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      Take(new ButtonPart(board_, button));
    } else if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget)) {
      Take(new MessagePart(widget, made->role()));
    }
  }
}

void AccessibleParts::Announce(const QString& line) {
  QAccessibleInterface* notice = notices_[nextNotice_];
  nextNotice_ = (nextNotice_ + 1) % notices_.size();
  notice->setText(QAccessible::Name, line);
  QAccessibleEvent shown(notice, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace kavrone

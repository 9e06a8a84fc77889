/*
 * Keeps each seat's kind in the check state of its box and converts between the two, so no second
 * copy has to be held in step. A change of state, by a click or through SetKind, reaches
 * KindChanged by the box's signal, which renews the caption and shows or hides the name edit.
 * Players count from 1; slot 0 of the arrays stays unused.
 */
#include "SeatBoxes.h"

#include "Geometry.h"

namespace kavrone {
namespace {

constexpr Place kSeatPlaces[5] = {{}, {88, 432}, {24, 144}, {312, 80}, {376, 368}};

PlayerKind KindOf(Qt::CheckState state) {
  switch (state) {
    case Qt::Checked:
      return PlayerKind::Human;
    case Qt::PartiallyChecked:
      return PlayerKind::Computer;
    default:
      return PlayerKind::Nobody;
  }
}

Qt::CheckState StateOf(PlayerKind kind) {
  switch (kind) {
    case PlayerKind::Human:
      return Qt::Checked;
    case PlayerKind::Computer:
      return Qt::PartiallyChecked;
    default:
      return Qt::Unchecked;
  }
}

}  // namespace

SeatBoxes::SeatBoxes(QWidget* board) : QObject(board) {
  // The caption texts must be there before the first box is built with one.
  SetLanguage(LanguageTexts(Language::Czech));
  for (int player = 1; player <= 4; ++player) {
    auto* box = new QCheckBox(KindText(PlayerKind::Human), board);
    box->setObjectName(QStringLiteral("seatBox%1").arg(player));
    const Place at = kSeatPlaces[player];
    box->setGeometry(at.x, at.y, 73, 17);
    box->setTristate(true);
    box->setCheckState(Qt::Checked);
    boxes_[static_cast<std::size_t>(player)] = box;
  }
  for (int player = 1; player <= 4; ++player) {
    auto* edit = new QLineEdit(board);
    edit->setObjectName(QStringLiteral("nameEdit%1").arg(player));
    const Place at = kSeatPlaces[player];
    // The edit starts 16 to the right of its box, so the box's left end stays uncovered: for
    // player 1 at x = 88 + 16 = 104.
    edit->setGeometry(at.x + 16, at.y, 65, 21);
    edits_[static_cast<std::size_t>(player)] = edit;
  }
  // Connected only now: building the boxes checked runs no handler.
  for (int player = 1; player <= 4; ++player) {
    connect(Box(player), &QCheckBox::stateChanged, this, [this, player] { KindChanged(player); });
  }
}

PlayerKind SeatBoxes::Kind(int player) const { return KindOf(Box(player)->checkState()); }

bool SeatBoxes::SomeonePlays() const {
  for (int player = 1; player <= 4; ++player)
    if (Kind(player) != PlayerKind::Nobody) return true;
  return false;
}

void SeatBoxes::SetKind(int player, PlayerKind kind) { Box(player)->setCheckState(StateOf(kind)); }

void SeatBoxes::SetCaption(int player, const QString& caption) { Box(player)->setText(caption); }

void SeatBoxes::SetLanguage(const LanguageSet& texts) {
  kindTexts_[static_cast<std::size_t>(PlayerKind::Nobody)] = QString::fromUtf8(texts.nobody);
  kindTexts_[static_cast<std::size_t>(PlayerKind::Human)] = QString::fromUtf8(texts.human);
  kindTexts_[static_cast<std::size_t>(PlayerKind::Computer)] = QString::fromUtf8(texts.computer);
  // Box(1) is still null during the constructor's own call, when there are no captions to renew.
  if (Box(1)) RefreshKindCaptions();
}

const QString& SeatBoxes::KindText(PlayerKind kind) const {
  return kindTexts_[static_cast<std::size_t>(kind)];
}

void SeatBoxes::RefreshKindCaptions() {
  // A caption given through SetCaption, such as a finished seat's place, is overwritten here by
  // the text of the kind.
  for (int player = 1; player <= 4; ++player) SetCaption(player, KindText(Kind(player)));
}

void SeatBoxes::KindChanged(int player) {
  QCheckBox* box = Box(player);
  box->setText(KindText(Kind(player)));
  // A disabled box (a finished seat) leaves its name edit as it is.
  if (!box->isEnabled()) return;
  QLineEdit* edit = NameEdit(player);
  if (Kind(player) == PlayerKind::Human) {
    edit->show();
    edit->setFocus();
  } else {
    edit->hide();
  }
}

}  // namespace kavrone

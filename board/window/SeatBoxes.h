#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <array>

#include "Languages.h"
#include "Table.h"

namespace kavrone {

// The four seat boxes with their name edits. A box's state is the seat's
// kind: unchecked Nobody, checked Human, grayed Computer. Its caption names
// the kind in the current language, or a finished seat's place.
class SeatBoxes : public QObject {
 public:
  // Builds the boxes, then the edits, on the board at the seats' places.
  explicit SeatBoxes(QWidget* board);

  QCheckBox* Box(int player) const { return boxes_[static_cast<std::size_t>(player)]; }
  QLineEdit* NameEdit(int player) const { return edits_[static_cast<std::size_t>(player)]; }

  PlayerKind Kind(int player) const;
  // Some seat is a person's or the computer's.
  bool SomeonePlays() const;
  // Another kind runs the box's handler once; its own kind does nothing.
  void SetKind(int player, PlayerKind kind);
  void SetCaption(int player, const QString& caption);

  // The captions of the kinds in a language; every box shows its kind anew.
  void SetLanguage(const LanguageSet& texts);
  void RefreshKindCaptions();
  const QString& KindText(PlayerKind kind) const;

 private:
  // A box changed its state, by a click or by the program.
  void KindChanged(int player);

  std::array<QCheckBox*, 5> boxes_{};
  std::array<QLineEdit*, 5> edits_{};
  std::array<QString, 3> kindTexts_;  // by PlayerKind
};

}  // namespace kavrone

/*
 * Builds fixed English texts for a screen reader and writes them onto the game's widgets. The
 * small functions each turn one value (a player, a place, a die face, a slider position) into a
 * phrase and keep no state. NameControls walks the controls and combines those phrases with
 * literal names. It writes a snapshot: descriptions taken from a value, such as the slider levels,
 * stay as they were until it is called again.
 */
#include "Accessibility.h"

namespace kavrone {

// The player indexes the table unchecked, so it must lie in 0 to 4; 0 picks the empty colour and
// leaves just " player".
QString PlayerName(int player) {
  static const char* const kColours[5] = {"", "Red", "Green", "Yellow", "Blue"};
  return QStringLiteral("%1 player").arg(QString::fromUtf8(kColours[player]));
}

QString DescribePlace(Code code) {
  const Position at(code);
  switch (at.kind()) {
    case Position::Kind::Ring:
      return QStringLiteral("on square %1").arg(at.Slot());
    case Position::Kind::Yard:
      return QStringLiteral("in the yard");
    case Position::Kind::HomeColumn:
      return QStringLiteral("home, slot %1").arg(at.Slot());
    default:
      return QStringLiteral("off the board");
  }
}

QString DescribeDie(int face) {
  return face == 0 ? QStringLiteral("blank: press and hold to roll")
                   : QStringLiteral("shows %1").arg(face);
}

QString DescribeTurn(int player) { return QStringLiteral("%1 is on turn").arg(PlayerName(player)); }

// Counts down from full level: position 37 gives -0.5 * 37, told as "-18.5 dB". From 200 on the
// text is "silent" instead of -100.0 dB.
QString DescribeLevel(int position) {
  if (position >= 200) return QStringLiteral("silent");
  return position == 0 ? QStringLiteral("full level")
                       : QStringLiteral("%1 dB").arg(-0.5 * position, 0, 'f', 1);
}

void NameControls(const BoardControls& c) {
  c.window->setAccessibleName(QString::fromUtf8(kWindowCaption));
  c.die->setAccessibleName(QStringLiteral("Die"));
  c.turnMarker->setAccessibleName(QStringLiteral("Turn marker"));
  c.focusHolder->setAccessibleName(QStringLiteral("Die"));
  c.effectsSlider->setAccessibleName(QStringLiteral("Effects volume"));
  c.musicSlider->setAccessibleName(QStringLiteral("Music volume"));
  c.effectsSlider->setAccessibleDescription(DescribeLevel(c.effectsSlider->value()));
  c.musicSlider->setAccessibleDescription(DescribeLevel(c.musicSlider->value()));
  c.minimiseButton->setAccessibleName(QStringLiteral("Minimise"));
  c.quitButton->setAccessibleName(QStringLiteral("Quit"));
  // The order here must match that of c.flags, as one index picks the widget, its name and its
  // hint.
  static const char* const kFlagNames[3] = {"Čeština", "Français", "English"};
  static const char* const kFlagHints[3] = {"Play in Czech", "Play in French", "Play in English"};
  for (std::size_t i = 0; i < 3; ++i) {
    c.flags[i]->setAccessibleName(QString::fromUtf8(kFlagNames[i]));
    c.flags[i]->setAccessibleDescription(QString::fromUtf8(kFlagHints[i]));
  }
  for (int player = 1; player <= 4; ++player) {
    const auto seat = static_cast<std::size_t>(player);
    c.seatBoxes[seat]->setAccessibleDescription(
        QStringLiteral("%1's seat: Nobody, Computer or Human").arg(PlayerName(player)));
    c.nameEdits[seat]->setAccessibleName(QStringLiteral("%1's name").arg(PlayerName(player)));
    for (int figure = 1; figure <= 4; ++figure) {
      c.figures[player][figure]->setAccessibleName(
          QStringLiteral("%1, figure %2").arg(PlayerName(player)).arg(figure));
    }
  }
  for (int place = 1; place <= 4; ++place) {
    c.placeMarks[static_cast<std::size_t>(place)]->setAccessibleName(
        QStringLiteral("Place %1").arg(place));
  }
}

}  // namespace kavrone

#include "Accessibility.h"

#include "Unit1.h"

namespace kavrone {

QString PlayerName(int player) {
  static const char* const kColours[5] = {"", "Red", "Green", "Yellow", "Blue"};
  return QStringLiteral("%1 player").arg(QString::fromUtf8(kColours[player]));
}

QString DescribePlace(std::int16_t code) {
  if (code >= 1 && code <= 48) return QStringLiteral("on square %1").arg(code);
  const int slot = -code % 10;
  if (code < 0 && slot >= 1 && slot <= 4) return QStringLiteral("in the yard");
  if (code < 0 && slot >= 5 && slot <= 8) return QStringLiteral("home, slot %1").arg(slot - 4);
  return QStringLiteral("off the board");
}

void NameControls(TForm1& form) {
  form.setAccessibleName(QString::fromUtf8(kWindowCaption));
  form.ImageK->setAccessibleName(QStringLiteral("Die"));
  form.ImageS->setAccessibleName(QStringLiteral("Turn marker"));
  form.Button1->setAccessibleName(QStringLiteral("Die"));
  form.TrackBar1->setAccessibleName(QStringLiteral("Effects volume"));
  form.TrackBar2->setAccessibleName(QStringLiteral("Music volume"));
  form.BitBtn1->setAccessibleName(QStringLiteral("Minimise"));
  form.BitBtn2->setAccessibleName(QStringLiteral("Quit"));
  form.BitBtn3->setAccessibleName(QString::fromUtf8("Čeština"));
  form.BitBtn4->setAccessibleName(QString::fromUtf8("Français"));
  form.BitBtn5->setAccessibleName(QStringLiteral("English"));
  form.BitBtn3->setAccessibleDescription(QStringLiteral("Play in Czech"));
  form.BitBtn4->setAccessibleDescription(QStringLiteral("Play in French"));
  form.BitBtn5->setAccessibleDescription(QStringLiteral("Play in English"));
  for (int player = 1; player <= 4; ++player) {
    form.PlayerBox(player)->setAccessibleDescription(
        QStringLiteral("%1's seat: Nobody, Computer or Human").arg(PlayerName(player)));
    form.NameEdit(player)->setAccessibleName(QStringLiteral("%1's name").arg(PlayerName(player)));
    for (int figure = 1; figure <= 4; ++figure) {
      form.FigureImage(player, figure)
          ->setAccessibleName(QStringLiteral("%1, figure %2").arg(PlayerName(player)).arg(figure));
    }
  }
  for (int place = 1; place <= 4; ++place) {
    form.PlaceMark[static_cast<std::size_t>(place)]->setAccessibleName(
        QStringLiteral("Place %1").arg(place));
  }
}

}  // namespace kavrone

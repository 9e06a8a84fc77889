// Every caption of every language whole in its control, measured against the
// room the style gives it.

#include <QPainter>
#include <QStyleOptionButton>

#include "Geometry.h"
#include "WindowFixture.h"

namespace kavrone {
namespace {

class TextFit : public WindowTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (HasFatalFailure()) return;
    ChooseByFlag(GetParam());
  }
  void ChooseByFlag(Language language) {
    QTest::mouseClick(ui->flags[static_cast<std::size_t>(language)], Qt::LeftButton);
    ASSERT_EQ(window->CurrentLanguage(), language);
  }

  // Where a seat box draws its caption, in the box's pixels.
  static QRect CaptionRoom(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  }
  static int TextWidth(QWidget* control, const QString& text) {
    return control->fontMetrics().horizontalAdvance(text);
  }
};

TEST_P(TextFit, EveryKindCaptionIsWholeInEverySeatBox) {
  for (int player = 1; player <= 4; ++player) {
    QCheckBox* box = ui->seatBoxes[static_cast<std::size_t>(player)];
    for (PlayerKind kind : {PlayerKind::Nobody, PlayerKind::Computer, PlayerKind::Human}) {
      table().SetSeatKind(player, kind);
      const QString caption = box->text();
      ASSERT_FALSE(caption.isEmpty());
      EXPECT_LE(TextWidth(box, caption), CaptionRoom(box).width())
          << caption.toStdString() << " in seat " << player;
      // The caption starts under the name edit, which leaves the tick square in view.
      EXPECT_LE(CaptionRoom(box).left(), 16);
    }
  }
}

TEST_P(TextFit, ThePlaceNumbersAreWholeInEverySeatBox) {
  for (int player = 1; player <= 4; ++player) {
    QCheckBox* box = ui->seatBoxes[static_cast<std::size_t>(player)];
    for (int place = 1; place <= 4; ++place) {
      table().SetSeatCaption(player, std::to_string(place));
      EXPECT_LE(TextWidth(box, box->text()), CaptionRoom(box).width());
    }
  }
}

TEST_P(TextFit, TheNewGameCaptionIsWholeBesideItsPicture) {
  QPushButton* button = ui->newGameButton;
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  const QRect room =
      button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  // The picture, four pixels, then the caption, all centred together.
  EXPECT_LE(button->iconSize().width() + 4 + TextWidth(button, button->text()), room.width())
      << button->text().toStdString();
  EXPECT_LE(button->fontMetrics().height(), room.height());
}

// The opaque pixels of a place mark, in board pixels.
QImage InkOf(PictureControl* mark) {
  QImage ink(mark->size(), QImage::Format_ARGB32);
  ink.fill(Qt::transparent);
  mark->render(&ink, QPoint(), QRegion(), QWidget::DrawChildren);
  return ink;
}

// The squares are drawn over the place marks: every mark stands whole beside
// every seat, its digit clear of the yard squares there.
TEST_F(WindowTest, EveryPlaceMarkStandsWholeBesideEverySeat) {
  for (int place = 1; place <= 4; ++place) {
    PictureControl* mark = ui->placeMarks[static_cast<std::size_t>(place)];
    for (int player = 1; player <= 4; ++player) {
      table().ShowPlaceMark(place, player);
      const QImage ink = InkOf(mark);
      int covered = 0;
      for (const Square* square : ui->squares) {
        const QRect overlap = square->geometry().intersected(mark->geometry());
        for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
          for (int x = overlap.left(); x <= overlap.right(); ++x)
            covered += qAlpha(ink.pixel(QPoint(x, y) - mark->pos())) > 0 ? 1 : 0;
        }
      }
      EXPECT_EQ(covered, 0) << "place " << place << " beside seat " << player;
    }
    table().HidePlaceMarks();
  }
}

// The title's lettering lies on the card under the track's squares and the
// figures in their yards, beside the ribbon across the card's top: its green
// letters stay on the card and keep clear of all of them, whole in every
// language (their blue edge may touch the ribbon's tail). The ribbon is the
// card's gold there.
TEST_P(TextFit, TheTitleStandsClearOfTheSquaresTheFiguresAndTheRibbon) {
  PictureControl* title = ui->titles[static_cast<std::size_t>(GetParam())];
  ASSERT_TRUE(title->isVisible());
  // What lies over the title, in the window's pixels.
  QImage over(window->size(), QImage::Format_ARGB32);
  over.fill(Qt::transparent);
  {
    QPainter paint(&over);
    // Each with a gap of two pixels round it: letters that touch a square
    // or a figure look caught under it.
    for (const Square* square : ui->squares) {
      paint.fillRect(
          QRect(square->mapTo(window.get(), QPoint()), square->size()).adjusted(-2, -2, 2, 2),
          Qt::black);
    }
    for (int player = 1; player <= 4; ++player) {
      for (int figure = 1; figure <= 4; ++figure) {
        PictureControl* piece = ui->figures[player][figure];
        const QImage figureInk = InkOf(piece);
        for (int dy = -2; dy <= 2; ++dy) {
          for (int dx = -2; dx <= 2; ++dx)
            paint.drawImage(piece->mapTo(window.get(), QPoint(dx, dy)), figureInk);
        }
      }
    }
  }
  QImage card(ui->card->size(), QImage::Format_ARGB32);
  card.fill(Qt::transparent);
  ui->card->render(&card, QPoint(), QRegion(), QWidget::DrawChildren);
  const QImage ink = InkOf(title);
  int covered = 0, onTheRibbon = 0, offTheCard = 0, letters = 0;
  QPoint firstCovered, firstOn, firstOff;
  for (int y = 0; y < ink.height(); ++y) {
    for (int x = 0; x < ink.width(); ++x) {
      const QRgb letter = ink.pixel(x, y);
      if (qAlpha(letter) < 160 || qGreen(letter) < 150 || qBlue(letter) > 120) continue;
      ++letters;
      const QPoint inWindow = title->mapTo(window.get(), QPoint(x, y));
      if (qAlpha(over.pixel(inWindow)) > 0 && covered++ == 0) firstCovered = inWindow;
      const QPoint onCard = inWindow - ui->card->pos();
      if ((!card.rect().contains(onCard) || qAlpha(card.pixel(onCard)) < 255) && offTheCard++ == 0)
        firstOff = inWindow;
      if (!card.rect().contains(onCard)) continue;
      const QRgb under = card.pixel(onCard);
      const bool gold = qRed(under) > 150 && qGreen(under) > 90 && qBlue(under) < 110;
      if (gold && onTheRibbon++ == 0) firstOn = inWindow;
    }
  }
  EXPECT_GT(letters, 2000);
  EXPECT_EQ(covered, 0) << "first at " << firstCovered.x() << "," << firstCovered.y();
  EXPECT_EQ(onTheRibbon, 0) << "first at " << firstOn.x() << "," << firstOn.y();
  EXPECT_EQ(offTheCard, 0) << "first at " << firstOff.x() << "," << firstOff.y();
}

// A finished seat shows its place mark beside its box; a change of language
// writes the kind caption over the place number. It stays clear of the mark.
TEST_P(TextFit, AFinishedSeatsCaptionStaysClearOfEveryPlaceMark) {
  for (int player = 1; player <= 4; ++player) {
    QCheckBox* box = ui->seatBoxes[static_cast<std::size_t>(player)];
    table().EnableSeat(player, false);
    table().SetSeatKind(player, PlayerKind::Nobody);
    for (int place = 1; place <= 4; ++place) {
      table().SetSeatCaption(player, std::to_string(place));
      table().ShowPlaceMark(place, player);
      ChooseByFlag(GetParam());
      ASSERT_EQ(box->text(), QString::fromUtf8(LanguageTexts(GetParam()).nobody));
      const QRect room = CaptionRoom(box);
      const QRect caption(box->pos() + room.topLeft(),
                          QSize(TextWidth(box, box->text()), room.height()));
      PictureControl* mark = ui->placeMarks[static_cast<std::size_t>(place)];
      const QImage ink = InkOf(mark);
      const QRect overlap = caption.intersected(mark->geometry());
      int touching = 0;
      for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
        for (int x = overlap.left(); x <= overlap.right(); ++x) {
          touching += qAlpha(ink.pixel(QPoint(x, y) - mark->pos())) > 0 ? 1 : 0;
        }
      }
      EXPECT_EQ(touching, 0) << "seat " << player << ", place " << place << ": "
                             << box->text().toStdString();
    }
    table().HidePlaceMarks();
  }
}

std::string LanguageName(const ::testing::TestParamInfo<Language>& language) {
  static const char* const kNames[] = {"Czech", "French", "English"};
  return kNames[static_cast<int>(language.param)];
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit,
                         ::testing::Values(Language::Czech, Language::French, Language::English),
                         LanguageName);

}  // namespace
}  // namespace kavrone

// The game-over message as a window manager shows it: wide enough for its
// title, with the text of the language and one OK button.

#include <QMessageBox>

#include "WindowFixture.h"

namespace kavrone {
namespace {

class GameOverBox : public WindowTest, public ::testing::WithParamInterface<Language> {};

TEST_P(GameOverBox, IsWideEnoughForItsTitleWithItsTextAndOneButton) {
  ui->flags[static_cast<std::size_t>(GetParam())]->click();
  struct Seen {
    QString title, text, button;
    int buttons = 0;
    QSize size;
    int titleWidth = 0;
  } seen;
  QTimer::singleShot(100, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen = {box->windowTitle(),
            box->text(),
            box->buttons().value(0)->text(),
            static_cast<int>(box->buttons().size()),
            box->size(),
            QFontMetrics(QApplication::font("QWorkspaceTitleBar"))
                .horizontalAdvance(box->windowTitle())};
    box->button(QMessageBox::Ok)->click();
  });
  table().ShowGameOver();

  EXPECT_EQ(seen.title, QStringLiteral("Information"));
  EXPECT_EQ(seen.text, QString::fromUtf8(LanguageTexts(GetParam()).gameOver));
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_EQ(seen.button.remove(QLatin1Char('&')), QStringLiteral("OK"));
  // The title, with room for a window manager's icon and buttons beside it.
  EXPECT_GE(seen.size.width(), WindowTable::kGameOverMinWidth);
  EXPECT_GE(seen.size.width(), seen.titleWidth + 150);
  // No taller than a line of text and a button need.
  EXPECT_LT(seen.size.height(), 160);
}

std::string LanguageName(const ::testing::TestParamInfo<Language>& language) {
  static const char* const kNames[] = {"Czech", "French", "English"};
  return kNames[static_cast<int>(language.param)];
}

INSTANTIATE_TEST_SUITE_P(Languages, GameOverBox,
                         ::testing::Values(Language::Czech, Language::French, Language::English),
                         LanguageName);

}  // namespace
}  // namespace kavrone

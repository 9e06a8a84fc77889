/*
 * Puts a chosen language into the window title, lettering, button, seat captions and game-over
 * text, and tells the listeners last, when Current() and the controls already follow it.
 */
#include "LanguageSwitch.h"

namespace kavrone {

void LanguageSwitch::Choose(Language language) {
  const LanguageSet& texts = LanguageTexts(language);
  current_ = language;
  controls_.window->setWindowTitle(QString::fromUtf8(texts.title));
  for (std::size_t i = 0; i < controls_.titles.size(); ++i) {
    controls_.titles[i]->setVisible(static_cast<Language>(i) == language);
  }
  controls_.newGameButton->setText(QString::fromUtf8(texts.newGame));
  seats_.SetLanguage(texts);
  table_.SetGameOverText(QString::fromUtf8(texts.gameOver));
  controls_.board->update();
  events_.LanguageChosen(language);
}

}  // namespace kavrone

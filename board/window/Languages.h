#pragma once

#include <QString>

namespace kavrone {

enum class Language { Czech = 0, French = 1, English = 2 };

// Everything that changes with the language.
struct LanguageSet {
  const char* flagPicture;   // the flag on its button
  const char* title;         // the application title in the task bar
  const char* titlePicture;  // the lettering in the top-left corner
  const char* newGame;       // the caption of the New game button
  const char* human;
  const char* nobody;
  const char* computer;
  const char* gameOver;
};

const LanguageSet& LanguageTexts(Language language);

// The window's own caption, the same in every language.
inline constexpr const char* kWindowCaption = "Kavrone, nezlob se!";

}  // namespace kavrone

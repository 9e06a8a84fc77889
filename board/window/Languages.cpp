#include "Languages.h"

namespace kavrone {
namespace {

// The French marks after "L" and "t" are grave accents (U+0060), as lettered
// on the French box; the English set's title is in German, like its lettering.
constexpr LanguageSet kLanguages[3] = {
    {"flag_cz.svg", "Jane Kavrone, nezlob se!", "title_cz.svg", "Nová hra", "Člověk", "Nikdo",
     "Počítač", "Konec hry"},
    {"flag_fr.svg", "Jean Kavron, t` en fais pas!", "title_fr.svg", "Le jeu nouveau", "L`homme",
     "Personne", "L`ordinateur", "La fin du jeu."},
    {"flag_uk.svg", "John Kavron, ärgere Dich nicht!", "title_uk.svg", "New game", "Human",
     "Nobody", "Computer", "Game over"},
};

}  // namespace

const LanguageSet& LanguageTexts(Language language) {
  return kLanguages[static_cast<int>(language)];
}

}  // namespace kavrone

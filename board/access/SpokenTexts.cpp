/*
 * Holds the phrases a screen reader speaks as one constant table with an entry per language, and
 * the helpers that turn game state into spoken text. The helpers get a language's entry through
 * SpokenTextsOf, decode its UTF-8 templates with Text, and fill the numbered markers with
 * QString::arg. Names also pass through Sentence, while places and slider levels come back as
 * fragments that keep their case. SpokenMs works the other way round: it takes a finished line and
 * estimates how long it lasts. Nothing here changes after start-up, so the helpers can be called
 * in any order.
 */
#include "SpokenTexts.h"

namespace kavrone {
namespace {

// In the order of Language: Czech, French, English.
constexpr SpokenTexts kSpoken[3] = {
    {
        "Hrací plán",
        "Kostka",
        "Tah",
        "Hlasitost zvuků",
        "Hlasitost hudby",
        "Minimalizovat",
        "Ukončit",
        {"Hrát česky", "Hrát francouzsky", "Hrát anglicky"},
        "Hodit kostkou",
        "Táhnout touto figurkou",
        {"", "červený hráč", "zelený hráč", "žlutý hráč", "modrý hráč"},
        {"", "červená figurka %1", "zelená figurka %1", "žlutá figurka %1", "modrá figurka %1"},
        {"", "červenou figurku %1", "zelenou figurku %1", "žlutou figurku %1", "modrou figurku %1"},
        {"", "Jméno červeného hráče", "Jméno zeleného hráče", "Jméno žlutého hráče",
         "Jméno modrého hráče"},
        {"", "Kdo hraje za červeného: %1, %2 nebo %3", "Kdo hraje za zeleného: %1, %2 nebo %3",
         "Kdo hraje za žlutého: %1, %2 nebo %3", "Kdo hraje za modrého: %1, %2 nebo %3"},
        "na startu",
        "pole %1",
        "pole %1, %2 %3 před domečkem",
        {"pole", "pole", "polí"},
        "v domečku, pole %1",
        {"", "1.", "2.", "3.", "4."},
        "%1 místo",
        "%1 místo: %2",
        "Pořadí: %1.",
        "může táhnout: %1",
        "%1 a vyhodit %2",
        "tímto hodem táhnout nemůže",
        "%1 je na tahu.",
        "Stiskněte kostku a hoďte.",
        "Kostka se kutálí.",
        "Na kostce je %1.",
        "Nepadla šestka: házejte znovu.",
        "Táhnout mohou figurky %1.",
        "%1 hodil %2.",
        "%1 nehodil nic.",
        "Ani třetím hodem nepadla šestka.",
        "Žádná figurka nemůže táhnout.",
        "Tahle figurka teď táhnout nemůže.",
        "%1 vstupuje do hry na pole %2.",
        "%1 táhne na %2.",
        "%1 vchází do domečku na pole %2.",
        "%1 je vyhozena zpět na start.",
        "%1 dokončil hru na %2 místě.",
        "Konec hry.",
        "Nová hra.",
        "%1: %2.",
        {"", "Červený", "Zelený", "Žlutý", "Modrý"},
        "%1 %2: %3.",
        "figurka %1 nasazena",
        "figurka %1 na %2",
        "figurka %1 do domečku, pole %2",
        "%1, vyhazuje %2",
        "bez šestky",
        "nemůže táhnout",
        "%1: %2.",
        "%1 na %2",
        "%1 nasazena",
        "%1 do domečku",
        "%1: %2 místo.",
        {"", "červenou %1", "zelenou %1", "žlutou %1", "modrou %1"},
        95,
        "ticho",
        "plná hlasitost",
        ',',
    },
    {
        "Plateau",
        "Dé",
        "Tour",
        "Volume des effets",
        "Volume de la musique",
        "Réduire",
        "Quitter",
        {"Jouer en tchèque", "Jouer en français", "Jouer en anglais"},
        "Lancer le dé",
        "Jouer ce pion",
        {"", "le joueur rouge", "le joueur vert", "le joueur jaune", "le joueur bleu"},
        {"", "le pion rouge %1", "le pion vert %1", "le pion jaune %1", "le pion bleu %1"},
        {"", "le pion rouge %1", "le pion vert %1", "le pion jaune %1", "le pion bleu %1"},
        {"", "Nom du joueur rouge", "Nom du joueur vert", "Nom du joueur jaune",
         "Nom du joueur bleu"},
        {"", "Qui joue les rouges : %1, %2 ou %3", "Qui joue les verts : %1, %2 ou %3",
         "Qui joue les jaunes : %1, %2 ou %3", "Qui joue les bleus : %1, %2 ou %3"},
        "au départ",
        "case %1",
        "case %1, à %2 %3 de l'arrivée",
        {"case", "cases", "cases"},
        "à l'arrivée, case %1",
        {"", "1re", "2e", "3e", "4e"},
        "%1 place",
        "%1 place : %2",
        "Classement : %1.",
        "peut aller : %1",
        "%1 et prendre %2",
        "ne peut pas jouer avec ce lancer",
        "%1 joue.",
        "Appuyez sur le dé pour lancer.",
        "Le dé roule.",
        "Le dé montre %1.",
        "Pas de six : relancez.",
        "Pions jouables : %1.",
        "%1 fait %2.",
        "%1 n'a rien lancé.",
        "Pas de six en trois lancers.",
        "Aucun pion ne peut jouer.",
        "Ce pion ne peut pas jouer maintenant.",
        "%1 entre en jeu sur la case %2.",
        "%1 va sur la %2.",
        "%1 entre à l'arrivée, case %2.",
        "%1 est pris et retourne au départ.",
        "%1 termine à la %2 place.",
        "Fin de la partie.",
        "Nouvelle partie.",
        "%1 : %2.",
        {"", "Rouge", "Vert", "Jaune", "Bleu"},
        "%1 %2 : %3.",
        "pion %1 entre",
        "pion %1 sur %2",
        "pion %1 à l'arrivée, case %2",
        "%1, prend %2",
        "pas de six",
        "pas de coup",
        "%1 : %2.",
        "%1 sur %2",
        "%1 entre",
        "%1 à l'arrivée",
        "%1 : %2 place.",
        {"", "le rouge %1", "le vert %1", "le jaune %1", "le bleu %1"},
        70,
        "silence",
        "volume maximal",
        ',',
    },
    {
        "Board",
        "Die",
        "Turn",
        "Effects volume",
        "Music volume",
        "Minimise",
        "Quit",
        {"Play in Czech", "Play in French", "Play in English"},
        "Throw the die",
        "Move this figure",
        {"", "Red player", "Green player", "Yellow player", "Blue player"},
        {"", "Red figure %1", "Green figure %1", "Yellow figure %1", "Blue figure %1"},
        {"", "Red figure %1", "Green figure %1", "Yellow figure %1", "Blue figure %1"},
        {"", "Red player's name", "Green player's name", "Yellow player's name",
         "Blue player's name"},
        {"", "Who plays red: %1, %2 or %3", "Who plays green: %1, %2 or %3",
         "Who plays yellow: %1, %2 or %3", "Who plays blue: %1, %2 or %3"},
        "in the yard",
        "square %1",
        "square %1, %2 %3 before home",
        {"square", "squares", "squares"},
        "home slot %1",
        {"", "1st", "2nd", "3rd", "4th"},
        "%1 place",
        "%1 place: %2",
        "Places: %1.",
        "can move to %1",
        "%1, capturing %2",
        "cannot move with this throw",
        "%1 is on turn.",
        "Press the die to throw.",
        "The die is rolling.",
        "The die shows %1.",
        "No six: throw again.",
        "Figures that can move: %1.",
        "%1 throws %2.",
        "%1 threw nothing.",
        "No six in three throws.",
        "No figure can move.",
        "That figure cannot move now.",
        "%1 enters the board on square %2.",
        "%1 moves to %2.",
        "%1 reaches home slot %2.",
        "%1 is captured and goes back to its yard.",
        "%1 finishes in %2 place.",
        "Game over.",
        "New game.",
        "%1: %2.",
        {"", "Red", "Green", "Yellow", "Blue"},
        "%1 %2: %3.",
        "figure %1 enters",
        "figure %1 to %2",
        "figure %1 home, slot %2",
        "%1, captures %2",
        "no six",
        "no move",
        "%1: %2.",
        "%1 to %2",
        "%1 enters",
        "%1 home",
        "%1: %2 place.",
        {"", "Red %1", "Green %1", "Yellow %1", "Blue %1"},
        80,
        "silent",
        "full level",
        '.',
    },
};

// The table's literals are UTF-8, with accented Czech and French letters, so they are decoded here
// before any arg() or change of case works on characters rather than bytes.
QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// The reference points into the constant table, so it stays valid for the whole run and callers
// need not copy the entry.
const SpokenTexts& SpokenTextsOf(Language language) {
  // The enum's value is the index, unchecked: Language must count from 0 in the table's order, and
  // a new language needs its entry at the matching position.
  return kSpoken[static_cast<std::size_t>(language)];
}

QString Sentence(const QString& text) {
  // front() needs at least one character, so an empty text goes back as it came.
  if (text.isEmpty()) return text;
  // Only the first character changes: "le pion rouge 2" becomes "Le pion rouge 2", and a text that
  // already starts with a capital stays the same.
  return text.front().toUpper() + text.mid(1);
}

QString PlayerName(Language language, int player) {
  // Players count from 1 and index the five-entry array directly; any other number gets an empty
  // string instead of a read outside it.
  if (player < 1 || player > 4) return {};
  return Sentence(Text(SpokenTextsOf(language).players[player]));
}

// The player is checked because it picks the template; the figure's number is only printed into
// it, so it is not checked.
QString FigureName(Language language, int player, int figure) {
  if (player < 1 || player > 4) return {};
  return Sentence(Text(SpokenTextsOf(language).figures[player]).arg(figure));
}

// The code alone settles the wording for the yard and the home column; owner matters only on the
// ring, where the distance to home depends on whose figure it is.
QString DescribePlace(Language language, Code code, int owner) {
  const SpokenTexts& t = SpokenTextsOf(language);
  const Position at(code);
  switch (at.kind()) {
    case Position::Kind::Yard:
      return Text(t.inYard);
    case Position::Kind::HomeColumn:
      return Text(t.inHome).arg(at.Slot());
    case Position::Kind::Ring: {
      // Without a real player there is no home to measure to, so the square is named alone.
      if (owner < 1 || owner > 4) return Text(t.onSquare).arg(at.Slot());
      // Steps to the first home slot, counted from the last square before it.
      const int steps = (LastSquareBeforeHome(owner) - at.Slot() + 48) % 48 + 1;
      // Adding 48 before the remainder keeps the count positive across the ring's end. If the last
      // square before home is 12, a figure on 12 is 1 step away, on 10 it is 3, and on 13, just
      // past it, 48. Beyond 6, the highest throw, the distance is left out.
      if (steps > 6) return Text(t.onSquare).arg(at.Slot());
      // Czech needs three forms: 1 takes "pole", 2 to 4 take the second entry, 5 and 6 take
      // "polí". French and English repeat their plural in the last two entries.
      const int form = steps == 1 ? 0 : steps <= 4 ? 1 : 2;
      // Each arg() fills the lowest marker still left, so the order must stay square, steps, noun.
      return Text(t.nearHome).arg(at.Slot()).arg(steps).arg(Text(t.squareNoun[form]));
    }
    default:
      return {};
  }
}

// Positions run downwards in loudness: 0 is full level, 25 gives "-12.5 dB" in English and "-12,5
// dB" in Czech and French, 199 gives 99.5 below full, and from 200 on the word for silence
// replaces the number.
QString DescribeLevel(Language language, int position) {
  const SpokenTexts& t = SpokenTextsOf(language);
  if (position >= 200) return Text(t.silent);
  if (position <= 0) return Text(t.fullLevel);
  QString decibels = QString::number(-0.5 * position, 'f', 1);
  // QString::number writes a point whatever the locale, so the language's own sign is put in
  // afterwards.
  decibels.replace(QLatin1Char('.'), QLatin1Char(t.decimalPoint));
  return decibels + QStringLiteral(" dB");
}

// A 20-character English line without commas takes 500 + 20 * 80 = 2100 ms; an empty line still
// counts as 500.
int SpokenMs(Language language, const QString& line) {
  // Measured with the desktop's usual voice at its usual rate: every line
  // takes half a second, then its letters; a comma holds a moment more.
  constexpr int kLineMs = 500;
  constexpr int kCommaMs = 200;
  const auto characters = static_cast<int>(line.size());
  // A comma is counted twice, once as a character and once for its pause; a decimal comma, as in
  // "-12,5 dB", counts as a pause too.
  const auto commas = static_cast<int>(line.count(QLatin1Char(',')));
  return kLineMs + characters * SpokenTextsOf(language).msPerCharacter + commas * kCommaMs;
}

}  // namespace kavrone

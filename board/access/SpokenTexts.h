#pragma once

#include <QString>
#include <QStringList>

#include "Languages.h"
#include "Position.h"

namespace kavrone {

// What a screen reader says, in each of the game's languages. Players and
// figures are written the way they start a sentence in the middle of one
// (lower case where the language wants it); Sentence() capitalises.
struct SpokenTexts {
  const char* board;
  const char* die;
  const char* turn;
  const char* effectsVolume;
  const char* musicVolume;
  const char* minimise;
  const char* quit;
  const char* flagHints[3];  // by Language
  const char* throwAction;
  const char* moveAction;

  const char* players[5];        // [1..4] as the subject of a sentence
  const char* figures[5];        // [1..4] "%1" the figure's number, as a subject
  const char* figuresObject[5];  // [1..4] the same as the object of a verb
  const char* nameEdits[5];      // [1..4]
  const char* seatBoxHints[5];   // [1..4] %1 Nobody, %2 Computer, %3 Human

  // Places.
  const char* inYard;
  const char* onSquare;       // %1 the square
  const char* nearHome;       // %1 the square, %2 how many, %3 squares
  const char* squareNoun[3];  // one, two to four, five and more
  const char* inHome;         // %1 the home slot
  const char* ordinals[5];    // [1..4]
  const char* placeTaken;     // %1 the ordinal
  const char* placeEntry;     // %1 the ordinal, %2 the player
  const char* places;         // %1 the list of places taken

  // What a figure can do with the throw.
  const char* canMoveTo;  // %1 the place
  const char* capturing;  // %1 the move, %2 the figure captured
  const char* cannotMove;

  // The die and the turn.
  const char* onTurn;  // %1 the player
  const char* pressToThrow;
  const char* rolling;
  const char* shows;  // %1 the face
  const char* throwAgain;
  const char* movable;  // %1 the figures' numbers

  // Events.
  const char* threw;  // %1 the player, %2 the face
  const char* threwNothing;
  const char* threeFailed;
  const char* noMove;
  const char* refused;
  const char* enters;    // %1 the figure, %2 the square
  const char* moves;     // %1 the figure, %2 the place
  const char* goesHome;  // %1 the figure, %2 the home slot
  const char* captured;  // %1 the figure
  const char* finished;  // %1 the player, %2 the ordinal
  const char* gameOver;
  const char* newGame;
  const char* seatKind;  // %1 the player, %2 the seat's kind

  // A computer's turn, told in one short line once it is played: the
  // computer throws faster than long sentences are said.
  const char* colours[5];     // [1..4] the seat's colour alone
  const char* briefTurn;      // %1 the colour, %2 the faces thrown, %3 what came of them
  const char* briefEnters;    // %1 the figure's number
  const char* briefMoves;     // %1 the figure's number, %2 the square
  const char* briefHome;      // %1 the figure's number, %2 the home slot
  const char* briefCaptures;  // %1 the move, %2 the figure captured
  const char* briefNoSix;
  const char* briefNoMove;
  // The same while earlier news is still being said: no faces, a plain move
  // by its figure's number alone.
  const char* hurriedTurn;         // %1 the colour, %2 what came of the throw
  const char* hurriedMoves;        // %1 the figure's number, %2 the square
  const char* hurriedEnters;       // %1 the figure's number
  const char* hurriedHome;         // %1 the figure's number
  const char* briefFinished;       // %1 the colour, %2 the ordinal
  const char* hurriedCaptured[5];  // [1..4] %1 the figure's number, as an object
  // How long a screen reader at its usual pace takes to say a line: a
  // moment, then this many milliseconds a character.
  int msPerCharacter;

  // The volume sliders.
  const char* silent;
  const char* fullLevel;
  char decimalPoint;
};

const SpokenTexts& SpokenTextsOf(Language language);

// The first letter in upper case: the texts start sentences in lower case
// where the language writes them so inside a sentence.
QString Sentence(const QString& text);

QString PlayerName(Language language, int player);
QString FigureName(Language language, int player, int figure);
// A figure's place in the words a player uses: in the yard, square 17 (and
// how far from home once it is within a throw of it), home slot 2.
QString DescribePlace(Language language, Code code, int owner);
// A slider's level, half a decibel a step; the bottom is silence.
QString DescribeLevel(Language language, int position);
// About how long a screen reader at its usual pace takes to say a line.
int SpokenMs(Language language, const QString& line);

}  // namespace kavrone

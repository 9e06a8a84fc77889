#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <array>
#include <vector>

#include "Buttons.h"
#include "Languages.h"
#include "Picture.h"
#include "PictureControl.h"
#include "Square.h"
#include "VolumeSlider.h"

namespace kavrone {

// Every control on the card, by what it is in the game. The window builds
// them; the table, the seat boxes and the accessible names work on them.
struct BoardControls {
  QWidget* window = nullptr;
  PictureControl* card = nullptr;           // the board card under everything
  PictureControl* sliderScale = nullptr;    // the picture beside the sliders
  std::array<PictureControl*, 3> titles{};  // the lettering, by Language
  FocusHolder* focusHolder = nullptr;
  QWidget* board = nullptr;  // the panel of squares and pieces

  VolumeSlider* effectsSlider = nullptr;
  VolumeSlider* musicSlider = nullptr;
  QPushButton* minimiseButton = nullptr;
  QPushButton* quitButton = nullptr;
  std::array<QPushButton*, 3> flags{};  // by Language
  QPushButton* newGameButton = nullptr;

  // Hidden holders of the die's pictures: [0] the blank die, [1..6] the faces.
  std::array<PictureControl*, 7> dieFaces{};
  PictureControl* die = nullptr;
  PictureControl* turnMarker = nullptr;
  std::array<PictureControl*, 5> placeMarks{};  // [1..4]
  std::vector<Square*> squares;
  // [player 1..4][figure 1..4]; [0][0] is the picture of the nobody slot.
  PictureControl* figures[5][5] = {};
  std::array<QCheckBox*, 5> seatBoxes{};  // [1..4]
  std::array<QLineEdit*, 5> nameEdits{};  // [1..4]
};

}  // namespace kavrone

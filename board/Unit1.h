#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <random>

#include "Game.h"
#include "Languages.h"
#include "Picture.h"
#include "Sound.h"
#include "Table.h"

namespace kavrone {

// The invisible focus holder under the board: it takes the keyboard focus at
// every press of the die and repeats the die in its caption.
class FocusHolder : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {}
};

// One square of the board: a small rounded rectangle, outlined or filled.
class Square : public QWidget {
 public:
  Square(QWidget* parent, std::int16_t code);
  std::int16_t Code() const { return code_; }
  bool Filled() const { return filled_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  // A square takes the press, so the die beneath it does not roll.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::int16_t code_;
  bool filled_;
  QColor colour_;
};

// The game's one window: the board card with every control on it.
class TForm1 : public QWidget, public Table {
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Window commands and language buttons.
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void Button3Click();
  void CheckAClick(QCheckBox* box);
  void RefreshKindCaptions() override;
  void TrackBar1Change();
  void TrackBar2Change();

  // The die and the figures.
  void Button1MouseDown();
  void Button1MouseUp();
  void FigureMouseUp(int player, int figure);

  // Where the window opens for a virtual desktop of the given size.
  static QPoint CentredPlace(QSize virtualDesktop);

  Game& GetGame() { return game_; }
  Language CurrentLanguage() const { return language_; }
  QString TextHuman, TextNobody, TextComputer, TextGameOver;
  QTimer* TimerOf(int timer) const { return timers_[static_cast<std::size_t>(timer)]; }
  QCheckBox* PlayerBox(int player) const { return boxes_[static_cast<std::size_t>(player)]; }
  QLineEdit* NameEdit(int player) const { return edits_[static_cast<std::size_t>(player)]; }
  PictureControl* FigureImage(int player, int figure) const { return figures_[player][figure]; }

  // Renews the see-through shape from what the window shows now.
  void UpdateShape();

  // Table: what the rules ask of the window.
  void PlaceFigure(int player, int figure, std::int16_t code) override;
  void ShowDieFace(int face) override;
  void RepaintDie() override;
  void SetDieText(const std::string& text) override;
  void FocusDie() override;
  PlayerKind BoxState(int player) const override;
  void SetBoxState(int player, PlayerKind kind) override;
  bool BoxEnabled(int player) const override;
  void SetBoxEnabled(int player, bool enabled) override;
  void SetBoxCaption(int player, const std::string& caption) override;
  void RepaintBoxes() override;
  void MoveTurnMarker(int player) override;
  void ShowTurnMarker(bool shown) override;
  void ShowPlaceMark(int place, int player) override;
  void HidePlaceMarks() override;
  void SetWaitCursor(bool wait) override;
  void SetTimer(int timer, bool enabled) override;
  bool TimerEnabled(int timer) const override;
  void Pause(int ms) override;
  void ShowGameOver() override;
  void PlayCue(int cue) override;
  void ReseedRandom() override;
  int RandomInt(int low, int high) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildPanel();
  void BuildTimers();
  void FormCreate();
  void ApplyLanguage(Language language);
  // The caption of a seat box's kind in the current language.
  const QString& KindText(const QCheckBox* box) const;
  void Timer7Timer();
  void RouteRelease(QWidget* target);
  QWidget* ControlAt(QPoint global) const;

  // Built first: the sound opens while the window is built.
  Sound sound_;
  Game game_{*this};
  Language language_ = Language::Czech;
  std::mt19937 random_;
  bool waitCursor_ = false;

 public:
  // The controls, named as on the board.
  std::array<PictureControl*, 8> Image{};  // [1..6] faces, [7] blank die
  PictureControl* ImageP = nullptr;
  PictureControl* Image8 = nullptr;
  PictureControl* kavrcz = nullptr;
  PictureControl* kavruk = nullptr;
  PictureControl* kavrfr = nullptr;
  FocusHolder* Button1 = nullptr;
  QWidget* Panel1 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QSlider* TrackBar2 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QPushButton* BitBtn5 = nullptr;
  QPushButton* Button3 = nullptr;
  std::array<PictureControl*, 5> PlaceMark{};  // [1] ic, [2] ni, [3] san, [4] si
  PictureControl* ImageK = nullptr;
  PictureControl* ImageS = nullptr;
  std::vector<Square*> Squares;
  PictureControl* fig00 = nullptr;

 private:
  PictureControl* figures_[5][5] = {};
  std::array<QCheckBox*, 5> boxes_{};
  std::array<QLineEdit*, 5> edits_{};
  std::array<QTimer*, 9> timers_{};
};

}  // namespace kavrone

#pragma once

#include <vector>

class QWidget;

#include "Cues.h"
#include "Languages.h"
#include "Position.h"

namespace kavrone {

// What the window did for the rules, told as it happens, on the window's
// thread, to whoever follows the game other than by looking at the card:
// a screen reader's side of the window, or a test. A listener takes what it
// needs; the rest does nothing.
class TableEvents {
 public:
  virtual ~TableEvents() = default;

  virtual void FigurePlaced(int /*player*/, int /*figure*/, Code /*code*/) {}
  // Face 0 is the blank die that starts every turn.
  virtual void DieShown(int /*face*/) {}
  virtual void DieReleased() {}
  virtual void CuePlayed(Cue /*cue*/) {}
  virtual void TurnMarkerMoved(int /*player*/) {}
  virtual void TurnMarkerShown(bool /*shown*/) {}
  virtual void PlaceMarkShown(int /*place*/, int /*player*/) {}
  virtual void PlaceMarksHidden() {}
  // Just before the message opens and waits for the player; it lives until
  // the player has closed it.
  virtual void GameOverShown(QWidget& /*message*/) {}
  virtual void LanguageChosen(Language /*language*/) {}
};

// Tells every listener added, in the order they were added.
class TableEventList : public TableEvents {
 public:
  void Add(TableEvents& listener) { listeners_.push_back(&listener); }
  void Remove(TableEvents& listener) { std::erase(listeners_, &listener); }

  void FigurePlaced(int player, int figure, Code code) override {
    for (TableEvents* l : listeners_) l->FigurePlaced(player, figure, code);
  }
  void DieShown(int face) override {
    for (TableEvents* l : listeners_) l->DieShown(face);
  }
  void DieReleased() override {
    for (TableEvents* l : listeners_) l->DieReleased();
  }
  void CuePlayed(Cue cue) override {
    for (TableEvents* l : listeners_) l->CuePlayed(cue);
  }
  void TurnMarkerMoved(int player) override {
    for (TableEvents* l : listeners_) l->TurnMarkerMoved(player);
  }
  void TurnMarkerShown(bool shown) override {
    for (TableEvents* l : listeners_) l->TurnMarkerShown(shown);
  }
  void PlaceMarkShown(int place, int player) override {
    for (TableEvents* l : listeners_) l->PlaceMarkShown(place, player);
  }
  void PlaceMarksHidden() override {
    for (TableEvents* l : listeners_) l->PlaceMarksHidden();
  }
  void GameOverShown(QWidget& message) override {
    for (TableEvents* l : listeners_) l->GameOverShown(message);
  }
  void LanguageChosen(Language language) override {
    for (TableEvents* l : listeners_) l->LanguageChosen(language);
  }

 private:
  std::vector<TableEvents*> listeners_;
};

}  // namespace kavrone

#pragma once

#include <cstdint>
#include <string>

namespace kavrone {

// The kind of a seat is the state of its box: unchecked, checked or grayed.
enum class PlayerKind : std::uint8_t { Nobody = 0, Human = 1, Computer = 2 };

// The eight timers of the window, by number.
enum TimerId : int {
  Timer1 = 1,  // 3 ms, rolls the die
  Timer2 = 2,  // 750 ms, the computer presses the die
  Timer3 = 3,  // 500 ms, the computer releases the die
  Timer4 = 4,  // 1000 ms, the computer chooses a move
  Timer5 = 5,  // 1500 ms, the winner's tune after a finish
  Timer6 = 6,  // 4100 ms, the closing tune after the game's end
  Timer7 = 7,  // 300 ms, starts the music
  Timer8 = 8,  // 1 ms, passes an empty seat
};

int TimerInterval(int timer);

// The eleven sounds, by number.
enum Cue : int {
  hudba = 0,     // the looped music
  kostka = 1,    // the die starts rolling
  moje = 2,      // a plain move along the ring
  cizi = 3,      // a refused click
  vyhozeni = 4,  // a capture
  sestka = 5,    // a six
  nasazeni = 6,  // a figure enters the ring
  domecek = 7,   // a figure turns into its home column
  vitez = 8,     // a player has finished
  spatny = 9,    // a failed throw or a throw without a move
  konec = 10,    // the game is over
};

// What the rules ask of the window around them. The real window implements it
// with Qt widgets and timers; the tests implement it on a virtual clock.
class Table {
 public:
  virtual ~Table() = default;

  // Moves the picture of figure (player, figure) to the square of `code`.
  // A code without a square leaves the picture where it stands.
  virtual void PlaceFigure(int player, int figure, std::int16_t code) = 0;

  // The die: face 0 is the blank die, 1..6 the faces.
  virtual void ShowDieFace(int face) = 0;
  virtual void RepaintDie() = 0;
  // The caption of the focus holder and the hint of the die ("-" or the face).
  virtual void SetDieText(const std::string& text) = 0;
  // Keyboard focus to the invisible focus holder.
  virtual void FocusDie() = 0;

  // Seat boxes, players 1..4. Setting a box to another state runs its
  // change handler before returning; setting it to its own state does nothing.
  virtual PlayerKind BoxState(int player) const = 0;
  virtual void SetBoxState(int player, PlayerKind kind) = 0;
  virtual bool BoxEnabled(int player) const = 0;
  virtual void SetBoxEnabled(int player, bool enabled) = 0;
  virtual void SetBoxCaption(int player, const std::string& caption) = 0;
  virtual void RepaintBoxes() = 0;
  // Every box shows its kind in the current language.
  virtual void RefreshKindCaptions() = 0;

  // The turn marker stands at a player's yard; place marks 1..4 at a finisher's.
  virtual void MoveTurnMarker(int player) = 0;
  virtual void ShowTurnMarker(bool shown) = 0;
  virtual void ShowPlaceMark(int place, int player) = 0;
  virtual void HidePlaceMarks() = 0;

  // true: the wait cursor over the whole window; false: every control's own.
  virtual void SetWaitCursor(bool wait) = 0;

  // Enabling an enabled timer does not restart its interval; disabling and
  // enabling again starts a full interval.
  virtual void SetTimer(int timer, bool enabled) = 0;
  virtual bool TimerEnabled(int timer) const = 0;

  // Holds everything for `ms`: no drawing, no input, no timer tick.
  virtual void Pause(int ms) = 0;
  // The modal game-over message in the current language; timers still tick
  // while it is open. Returns when the player closes it.
  virtual void ShowGameOver() = 0;

  // Starts a sound and returns at once.
  virtual void PlayCue(int cue) = 0;

  // The random source: reseeded from a clock at each press that starts a roll.
  virtual void ReseedRandom() = 0;
  // A uniformly distributed integer in [low, high].
  virtual int RandomInt(int low, int high) = 0;
};

}  // namespace kavrone

#pragma once

#include <functional>

#include "Controls.h"
#include "Languages.h"
#include "Seats.h"
#include "WindowTable.h"

namespace kavrone {

// The three flags: everything that reads in a language follows the one
// chosen last. Every run starts in Czech.
class LanguageSwitch {
 public:
  LanguageSwitch(const BoardControls& controls, SeatBoxes& seats, WindowTable& table)
      : controls_(controls), seats_(seats), table_(table) {}

  void Choose(Language language);
  Language Current() const { return current_; }
  // Runs after every switch.
  void OnChosen(std::function<void(Language)> chosen) { chosen_ = std::move(chosen); }

 private:
  const BoardControls& controls_;
  SeatBoxes& seats_;
  WindowTable& table_;
  Language current_ = Language::Czech;
  std::function<void(Language)> chosen_;
};

}  // namespace kavrone

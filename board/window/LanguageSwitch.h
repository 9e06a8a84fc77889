#pragma once

#include <functional>

#include "BoardControls.h"
#include "Languages.h"
#include "SeatBoxes.h"
#include "TableEvents.h"
#include "WindowTable.h"

namespace kavrone {

// The three flags: everything that reads in a language follows the one
// chosen last, and the listeners are told. Every run starts in Czech.
class LanguageSwitch {
 public:
  LanguageSwitch(const BoardControls& controls, SeatBoxes& seats, WindowTable& table,
                 TableEvents& events)
      : controls_(controls), seats_(seats), table_(table), events_(events) {}

  void Choose(Language language);
  Language Current() const { return current_; }

 private:
  const BoardControls& controls_;
  SeatBoxes& seats_;
  WindowTable& table_;
  TableEvents& events_;
  Language current_ = Language::Czech;
};

}  // namespace kavrone

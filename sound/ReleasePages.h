#pragma once

#include <string_view>

namespace kavrone {

// Hands back the resident pages that lie wholly inside built-in data: they
// are read-only pages of the program file, never written, so a later read
// simply brings them in again from the file. Pages shared with anything
// else stay.
void ReleasePages(std::string_view bytes);

}  // namespace kavrone

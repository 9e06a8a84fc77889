/*
 * Rounds a byte range inward to whole pages and advises the kernel to drop them.
 */
#include "ReleasePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace kavrone {

void ReleasePages(std::string_view bytes) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(bytes.data());
  const std::uintptr_t begin = (first + page - 1) / page * page;
  const std::uintptr_t end = (first + bytes.size()) / page * page;
  // A range within one page can leave begin above end, and the unsigned difference would wrap.
  if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace kavrone

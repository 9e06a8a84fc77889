// Stands in for a library someone left in a directory: it carries the name of
// one the game needs (libxcb.so.1) but none of its contents. Loaded by
// mistake, it says so and ends the program.

#include <cstdio>
#include <cstdlib>

namespace {

[[gnu::constructor]] void Loaded() {
  std::fputs("planted library loaded\n", stderr);
  std::_Exit(42);
}

}  // namespace

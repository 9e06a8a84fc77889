// first_paint PROGRAM [ARGS...]
//
// Starts PROGRAM and watches the screen region where a 751 x 589 window
// opens centred on the X display. Prints how long after the exec the window
// was mapped and how long until the region first showed the picture that it
// settles on (the first complete paint), in milliseconds:
//
//   map_ms 123.4
//   paint_ms 156.7
//
// Pixels that are still the desktop in the settled picture (the see-through
// parts of a shaped window) are not looked at. The program is ended with
// SIGTERM once the picture has stayed unchanged for a while.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 751;
constexpr int kHeight = 589;
constexpr int kStep = 3;              // every third pixel in each direction is compared
constexpr double kMatch = 0.995;      // share of looked-at pixels that must match
constexpr int kSettleMs = 1500;       // unchanged this long after mapping: settled
constexpr int kTimeoutMs = 20000;

struct Snapshot {
  double ms;
  std::vector<std::uint32_t> pixels;
};

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The sampled pixels of the window's region of the root window.
std::vector<std::uint32_t> Grab(xcb_connection_t* c, xcb_window_t root, int x, int y) {
  std::vector<std::uint32_t> pixels;
  auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(x),
                              static_cast<int16_t>(y), kWidth, kHeight, ~0u);
  xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
  if (!reply) return pixels;
  const int length = xcb_get_image_data_length(reply);
  const std::uint8_t* data = xcb_get_image_data(reply);
  // A 24-bit screen hands out 32 bits a pixel.
  if (length >= kWidth * kHeight * 4) {
    pixels.reserve(static_cast<std::size_t>((kWidth / kStep + 1) * (kHeight / kStep + 1)));
    for (int row = 0; row < kHeight; row += kStep) {
      for (int col = 0; col < kWidth; col += kStep) {
        std::uint32_t p;
        std::memcpy(&p, data + (row * kWidth + col) * 4, 4);
        pixels.push_back(p & 0xffffffu);
      }
    }
  }
  std::free(reply);
  return pixels;
}

// The top-level windows that are shown now.
std::set<xcb_window_t> Viewable(xcb_connection_t* c, xcb_window_t root) {
  std::set<xcb_window_t> shown;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) return shown;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int count = xcb_query_tree_children_length(tree);
  std::vector<xcb_get_window_attributes_cookie_t> cookies;
  for (int i = 0; i < count; ++i) cookies.push_back(xcb_get_window_attributes(c, children[i]));
  for (int i = 0; i < count; ++i) {
    auto* a = xcb_get_window_attributes_reply(c, cookies[static_cast<std::size_t>(i)], nullptr);
    if (a && a->map_state == XCB_MAP_STATE_VIEWABLE) shown.insert(children[i]);
    std::free(a);
  }
  std::free(tree);
  return shown;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_paint PROGRAM [ARGS...]\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "first_paint: no X display\n");
    return 2;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t root = screen->root;
  const int x = std::max(0, (screen->width_in_pixels - kWidth) / 2);
  const int y = std::max(0, (screen->height_in_pixels - kHeight) / 2);
  const std::vector<std::uint32_t> desktop = Grab(c, root, x, y);
  const std::set<xcb_window_t> before = Viewable(c, root);

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    std::perror("first_paint: exec");
    _exit(127);
  }

  double mapMs = -1;
  std::vector<Snapshot> changes;
  double lastChangeMs = 0;
  bool exited = false;
  while (MsSince(start) < kTimeoutMs) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      exited = true;
      break;
    }
    if (mapMs < 0) {
      // Until the window shows, only the cheap question of what is mapped.
      std::set<xcb_window_t> now = Viewable(c, root);
      if (std::any_of(now.begin(), now.end(),
                      [&before](xcb_window_t w) { return before.count(w) == 0; })) {
        mapMs = MsSince(start);
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        continue;
      }
    }
    std::vector<std::uint32_t> pixels = Grab(c, root, x, y);
    const double ms = MsSince(start);
    if (changes.empty() || pixels != changes.back().pixels) {
      changes.push_back({ms, std::move(pixels)});
      lastChangeMs = ms;
    } else if (ms - lastChangeMs > kSettleMs) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!exited) {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
  }
  xcb_disconnect(c);
  if (mapMs < 0 || changes.empty()) {
    std::fprintf(stderr, "first_paint: the window never showed\n");
    return 1;
  }

  // The earliest picture that already looks like the settled one.
  const std::vector<std::uint32_t>& settled = changes.back().pixels;
  double paintMs = changes.back().ms;
  for (const Snapshot& s : changes) {
    std::size_t looked = 0;
    std::size_t same = 0;
    for (std::size_t i = 0; i < settled.size() && i < s.pixels.size(); ++i) {
      if (i < desktop.size() && settled[i] == desktop[i]) continue;
      ++looked;
      if (s.pixels[i] == settled[i]) ++same;
    }
    if (looked > 0 && static_cast<double>(same) >= kMatch * static_cast<double>(looked)) {
      paintMs = s.ms;
      break;
    }
  }
  std::printf("map_ms %.1f\npaint_ms %.1f\n", mapMs, paintMs);
  return 0;
}

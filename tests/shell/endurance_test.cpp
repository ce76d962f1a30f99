// Endurance: paging through documents and going back and forth between the
// menus ten thousand times takes the same stack depth and the same memory in
// the last round as in the first.
#include <gtest/gtest.h>
#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "shell/run_loop.h"
#include "viewer_scenario.h"

namespace tarnwick::testing {
namespace {

// One round from the main menu back to it: a document paged to its end and
// left by SPACE, a long one left by ESC from its first page, the file reader
// left by Q, and ESC from the document menu.
const std::vector<std::string> kRound = {
    key_text::kEnter,  key_text::kEnter, key_text::kSpace, key_text::kSpace,
    key_text::kSpace,  // READ ME to its end
    key_text::kSpace,  key_text::kEnter,
    key_text::kEscape,  // Catalog, ESC
    key_text::kSpace,  key_text::kSpace, key_text::kSpace, key_text::kEnter, "q",
    key_text::kEnter,   // FILE READER, Q
    key_text::kEscape,  // the main menu
};
constexpr int kRounds = 10000;

// Hands out the colour answer and then the rounds, one key at a time, and
// measures each round: the deepest stack frame of a key wait, and the heap in
// use when the round begins.
class RoundsTerminal : public ScriptedTerminal {
 public:
  // Room for every measurement up front, so that keeping them takes no heap
  // during the rounds.
  RoundsTerminal() {
    heapInUse.reserve(kRounds);
    deepestFrames.reserve(kRounds);
  }

  void waitForInput() override {
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (!deepestFrames.empty())
      deepestFrames.back() = std::min(deepestFrames.back(), frame);
    if (waitingKeys() == 0)
      typeNext();
    ScriptedTerminal::waitForInput();
  }

  std::vector<std::size_t> heapInUse;
  std::vector<std::uintptr_t> deepestFrames;

 private:
  void typeNext() {
    if (!answered_) {
      type({"N", key_text::kEnter});
      answered_ = true;
      return;
    }
    if (key_ == 0) {
      if (round_ == kRounds)
        throw ScriptEnded{};
      ++round_;
      heapInUse.push_back(mallinfo2().uordblks);
      deepestFrames.push_back(std::numeric_limits<std::uintptr_t>::max());
    }
    typeKey(kRound[key_]);
    key_ = (key_ + 1) % kRound.size();
  }

  bool answered_ = false;
  int round_ = 0;
  std::size_t key_ = 0;
};

struct Endurance {
  Endurance() {
    disk.writeFile("MENUFILE.TXT", menuFileOf(2));
    disk.writeFile("Tarnwick.txt", numberedLines(28));
    disk.writeFile("Catalog.txt", numberedLines(250));
  }
  void run() {
    try {
      runShell(shell);
    } catch (const ScriptEnded&) {
    }
  }

  Scenario disk;
  RoundsTerminal terminal;
  Console console{terminal};
  Shell shell{console, disk.dos()};
};

// Runs work on a thread with a stack of the given size.
void onSmallStack(std::size_t stackBytes, void (*work)(void*), void* argument) {
  struct Call {
    void (*work)(void*);
    void* argument;
  } call{work, argument};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackBytes), 0);
  pthread_t thread;
  auto start = [](void* data) -> void* {
    auto* c = static_cast<Call*>(data);
    c->work(c->argument);
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, start, &call), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST(Endurance, TenThousandRoundsTakeTheSameStackAndMemory) {
  Endurance endurance;
  onSmallStack(
      256 << 10, [](void* e) { static_cast<Endurance*>(e)->run(); }, &endurance);

  const RoundsTerminal& terminal = endurance.terminal;
  ASSERT_EQ(terminal.heapInUse.size(), static_cast<std::size_t>(kRounds));
  EXPECT_TRUE(isDocumentMenu(terminal.lastShown) ||
              trimmedText(terminal.lastShown, 10, 35, 50) == "Instructions");
  EXPECT_EQ(trimmedText(terminal.lastShown, 10, 35, 50), "Instructions");
  EXPECT_EQ(terminal.heapInUse.back(), terminal.heapInUse[1]);
  const auto [lowest, highest] =
      std::minmax_element(terminal.deepestFrames.begin() + 1, terminal.deepestFrames.end());
  EXPECT_EQ(*lowest, *highest) << "the deepest key wait moved by " << (*highest - *lowest)
                               << " bytes";
}

}  // namespace
}  // namespace tarnwick::testing

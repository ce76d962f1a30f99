/*
 * Plays keyboard and display for the shell. The first arrived_ keys of keys_ can be taken now:
 * waitForInput raises that count from zero and takeKey lowers it. show checks a screen's row marks
 * against its cells, then keeps it as lastShown for the next show to compare with.
 */
#include "support/scripted_terminal.h"

#include <algorithm>
#include <stdexcept>

namespace tarnwick {

void ScriptedTerminal::type(std::initializer_list<std::string> keys) {
  for (const std::string& k : keys)
    typeKey(k);
}

void ScriptedTerminal::typeText(std::string_view text) {
  for (char c : text)
    typeKey(std::string(1, c));
}

void ScriptedTerminal::typeKey(std::string key) {
  keys_.push_back({std::move(key), false});
}

void ScriptedTerminal::typeAhead(const std::vector<std::string>& keys) {
  // True when no queued key is still to arrive, so the paste can be taken without a wait.
  // Otherwise its first key waits its turn and brings the rest: after a typed "a", a paste of "b",
  // "c" arrives whole at the second wait.
  const bool atOnce = keys_.size() == arrived_;
  for (std::size_t i = 0; i < keys.size(); ++i)
    keys_.push_back({keys[i], atOnce || i > 0});
  if (atOnce)
    arrived_ = keys_.size();
}

// A real terminal looks only at the rows marked written, so a row that
// changed unmarked would never reach it: that ends the test.
void ScriptedTerminal::show(const Screen& screen) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    if ((screen.writtenRows & Screen::rowBit(row)) != 0)
      continue;
    if (!std::equal(screen.rowCells(row), screen.rowCells(row) + Screen::kColumns,
                    lastShown.rowCells(row))) {
      throw std::logic_error("row " + std::to_string(row) + " changed but was not marked written");
    }
  }
  for (int row = 1; row <= Screen::kRows; ++row) {
    const Cell* cells = screen.rowCells(row);
    if ((screen.uniformRows & Screen::rowBit(row)) != 0 &&
        !std::all_of(cells, cells + Screen::kColumns,
                     [&](const Cell& cell) { return cell == cells[0]; })) {
      throw std::logic_error("row " + std::to_string(row) + " is noted as one cell but is not");
    }
  }
  lastShown = screen;
  ++shows;
}

// The next key, and every key typed ahead with it, arrives.
void ScriptedTerminal::waitForInput() {
  if (arrived_ > 0)
    return;
  if (keys_.empty())
    throw ScriptEnded{};
  arrived_ = 1;
  while (arrived_ < keys_.size() && keys_[arrived_].withKeyBefore)
    ++arrived_;
}

std::optional<std::string> ScriptedTerminal::takeKey() {
  // Keys may be queued even so; a typed one cannot be taken before a wait lets it arrive.
  if (arrived_ == 0)
    return std::nullopt;
  // Goes down with the pop below, so the count still covers just the arrived keys at the front.
  --arrived_;
  std::string k = std::move(keys_.front().key);
  keys_.pop_front();
  return k;
}

void ScriptedTerminal::pause(std::chrono::milliseconds duration) {
  pauses.push_back(duration);
  shownAtPause.push_back(lastShown);
}

}  // namespace tarnwick

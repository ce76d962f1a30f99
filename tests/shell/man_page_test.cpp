// Every example menu file of the man page reads as the page says it does.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "scenario.h"
#include "shell/menu_file.h"

namespace tarnwick::testing {
namespace {

// One example: the menu file's lines and what the page says they give.
struct MenuExample {
  // Unescaped and without line ends; the test adds CR LF when it writes the file.
  std::vector<std::string> lines;
  int entries = 0;
  std::vector<std::string> labels;
  std::vector<std::string> commands;
};

// Undoes the roff escapes the examples use: \e is a backslash.
std::string unescaped(std::string_view text) {
  std::string plain;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // The backslash itself is kept and only the e after it is skipped, so "A\eB" becomes "A\B".
    // Other escapes, and a backslash at the very end, pass through unchanged.
    const bool escape = text[at] == '\\' && at + 1 < text.size() && text[at + 1] == 'e';
    plain += text[at];
    if (escape)
      ++at;
  }
  return plain;
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  if (text.empty())
    return parts;
  std::stringstream stream(text);
  // An empty part between two separators is kept, but one after a last separator is not: "A||B"
  // gives three parts and "A|" gives one.
  for (std::string part; std::getline(stream, part, separator);)
    parts.push_back(part);
  return parts;
}

// The value of "key=" in a comment line, up to the next " key=" or the end.
std::string field(const std::string& line, const std::string& key,
                  const std::vector<std::string>& keys) {
  const auto start = line.find(key + "=");
  if (start == std::string::npos)
    return {};
  const auto from = start + key.size() + 1;
  auto to = std::string::npos;
  // A value may hold blanks, so only a blank followed by a known key and "=" ends it. In
  // "labels=My games|Work commands=A|B" the labels are "My games|Work". The nearest key wins,
  // whatever the order of the keys.
  for (const auto& other : keys) {
    const auto next = line.find(" " + other + "=", from);
    if (next != std::string::npos && next < to)
      to = next;
  }
  return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// A marker comment opens an example and the next .EX block supplies its lines. A block before the
// first marker, or a second block after the same marker, is passed over because the last example
// must still be without lines.
std::vector<MenuExample> examplesOfManPage() {
  std::ifstream page(std::string(TARNWICK_SOURCE_DIR) + "/docs/tarnwick.1");
  std::vector<MenuExample> examples;
  const std::vector<std::string> keys = {"entries", "labels", "commands"};
  bool inExample = false;
  for (std::string line; std::getline(page, line);) {
    // rfind with position 0 tests for a prefix only and does not search the rest of the line.
    if (line.rfind(".\\\" menu-example:", 0) == 0) {
      MenuExample example;
      // A marker without a number after "entries=" makes stoi throw, which fails the test.
      example.entries = std::stoi(field(line, "entries", keys));
      example.labels = split(unescaped(field(line, "labels", keys)), '|');
      example.commands = split(unescaped(field(line, "commands", keys)), '|');
      examples.push_back(example);
    } else if (line == ".EX" && !examples.empty() && examples.back().lines.empty()) {
      inExample = true;
    } else if (line == ".EE") {
      inExample = false;
    } else if (inExample) {
      examples.back().lines.push_back(unescaped(line));
    }
  }
  return examples;
}

TEST(ManPage, EveryMenuFileExampleReadsAsDescribed) {
  const auto examples = examplesOfManPage();
  // A page that cannot be opened gives no examples, and the loop below would then pass without
  // checking anything.
  ASSERT_GE(examples.size(), 3u);
  for (const MenuExample& example : examples) {
    SCOPED_TRACE(example.lines.front());
    Scenario scenario;
    std::string bytes;
    for (const auto& line : example.lines)
      bytes += line + "\r\n";
    scenario.writeFile("MENUFILE.TXT", bytes);
    Shell& shell = scenario.shell();
    EXPECT_EQ(loadMenuFile(shell).step, Step::PaintMenu);
    EXPECT_EQ(shell.state.entryCount, static_cast<float>(example.entries));
    // Both sizes are asserted first because the loop indexes the lists by the entry count.
    ASSERT_EQ(example.labels.size(), static_cast<std::size_t>(example.entries));
    ASSERT_EQ(example.commands.size(), static_cast<std::size_t>(example.entries));
    for (int entry = 0; entry < example.entries; ++entry) {
      // Menu entries are stored from slot 2 on, so the first example label belongs in labels[2].
      EXPECT_EQ(shell.state.menu.labels[entry + 2], example.labels[entry]);
      EXPECT_EQ(shell.state.menu.commands[entry + 2], example.commands[entry]);
    }
    EXPECT_EQ(scenario.dos().openFileCount(), 0);
  }
}

}  // namespace
}  // namespace tarnwick::testing

// The sample disk in demo/: every entry of its menu starts a program that this
// system has, and its documents are CR LF text that fits the viewer's page box.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/failure.h"
#include "console/console.h"
#include "dos/dos.h"
#include "shell/menu_file.h"
#include "shell/shell.h"
#include "support/scripted_terminal.h"

namespace tarnwick::testing {
namespace {

const std::filesystem::path kSampleDisk = std::filesystem::path(TARNWICK_SOURCE_DIR) / "demo";

TEST(SampleDisk, EveryMenuEntryStartsAProgramOfThisSystem) {
  Dos::Setup setup;
  setup.currentDirectory = kSampleDisk;
  Dos dos(std::move(setup));
  ScriptedTerminal terminal;
  Console console(terminal);
  Shell shell(console, dos);
  ASSERT_EQ(loadMenuFile(shell).step, Step::PaintMenu);
  const int entries = static_cast<int>(shell.state.entryCount);
  // Keeps the loop below from passing without checking anything.
  ASSERT_GE(entries, 1);
  for (int entry = 0; entry < entries; ++entry) {
    // Index 1 holds the built-in entry, so the first one from the file is at 2.
    const std::string& command = shell.state.menu.commands[entry + 2];
    SCOPED_TRACE(shell.state.menu.labels[entry + 2] + ": " + command);
    // A program that is not found is reported by an exception; catching it here lets the remaining
    // entries be checked too.
    try {
      const ProgramFile program = dos.findProgram(command);
      EXPECT_EQ(::access(program.hostPath.c_str(), X_OK), 0) << program.hostPath;
    } catch (const Failure& failure) {
      ADD_FAILURE() << failure.message();
    }
  }
}

TEST(SampleDisk, DocumentsAreCrLfLinesThatFitThePageBox) {
  for (const char* name : {"Tarnwick.txt", "Catalog.txt", "Author.txt", "MENUFILE.TXT"}) {
    SCOPED_TRACE(name);
    // Binary mode hands over the bytes unchanged, so a missing CR stays visible.
    std::ifstream file(kSampleDisk / name, std::ios::binary);
    ASSERT_TRUE(file);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string text = bytes.str();
    // With a CR LF at the very end the loop stops exactly at the size: AB CR LF C CR LF has line
    // starts 0 and 4, then 7, which is its size.
    ASSERT_TRUE(text.ends_with("\r\n"));
    int lineNumber = 1;
    for (std::size_t start = 0; start < text.size(); ++lineNumber) {
      const std::size_t end = text.find("\r\n", start);
      ASSERT_NE(end, std::string::npos) << "line " << lineNumber << " has no CR LF";
      const std::string line = text.substr(start, end - start);
      // A lone CR or LF does not match the search for the pair and would pass as part of a line.
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "line " << lineNumber;
      EXPECT_LE(line.size(), 76u) << "line " << lineNumber;
      start = end + 2;
    }
  }
}

}  // namespace
}  // namespace tarnwick::testing

// Draws the README's screenshots from the real program: the shell in an
// 80 x 25 pseudo-terminal on a copy of the sample disk, walked as a user
// would to the colour question, the main menu, the first page of READ ME!
// in the document viewer and the file reader's listing of drive C; each
// screen is written as an SVG picture.
//   screenshots SAMPLE_DISK OUTPUT_DIRECTORY
// The copy's files get one fixed time, so that the listing is the same on
// every machine.
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "screen_picture.h"
#include "terminal/shell_in_pty.h"

namespace fs = std::filesystem;
using namespace tarnwick::pty;

namespace {

// The time every file of the copied disk gets: 20 December 2026, noon.
constexpr std::time_t kDiskTime = 1797768000;

void copyDisk(const fs::path& sample, const ScratchDisk& disk) {
  for (const auto& entry : fs::directory_iterator(sample)) {
    const fs::path target = disk.path() / entry.path().filename();
    fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
  }
  const auto time =
      std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(kDiskTime));
  for (const auto& entry : fs::directory_iterator(disk.path()))
    fs::last_write_time(entry.path(), time);
}

// The first line of a document as the viewer shows it, without its line end.
std::string firstLine(const fs::path& document) {
  std::ifstream file(document, std::ios::binary);
  std::string line;
  std::getline(file, line);
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return line;
}

void save(const PtySession& session, const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << screenPicture(shownScreen(session));
  if (!out)
    throw std::runtime_error("cannot write " + file.string());
  std::cout << file.string() << '\n';
}

void require(bool shown, const char* screen) {
  if (!shown)
    throw std::runtime_error(std::string("the shell never showed ") + screen);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: screenshots SAMPLE_DISK OUTPUT_DIRECTORY\n";
    return 2;
  }
  try {
    const fs::path sample = argv[1];
    const fs::path output = argv[2];
    fs::create_directories(output);
    const ScratchDisk disk("DEMO");
    copyDisk(sample, disk);

    // The listing's times in UTC, whatever the machine's zone.
    PtyProgram program = shellProgram(disk);
    program.environment.push_back("TZ=UTC");
    auto session = startShell(program);
    session->settle();
    save(*session, output / "colour-question.svg");

    require(answerColourQuestion(*session), "the main menu");
    session->settle();
    save(*session, output / "main-menu.svg");

    require(enterDocumentMenu(*session), "the document menu");
    require(openReadMe(*session, firstLine(sample / "Tarnwick.txt")), "READ ME!'s first page");
    session->settle();
    save(*session, output / "document-viewer.svg");

    session->send("\x1b");
    require(documentMenuShown(*session), "the document menu again");
    require(openFileReader(*session), "the file reader's drive prompt");
    require(listDriveC(*session), "the listing of drive C");
    session->settle();
    save(*session, output / "file-reader.svg");

    session->signal(SIGTERM);
    session->waitForExit();
  } catch (const std::exception& error) {
    std::cerr << "screenshots: " << error.what() << '\n';
    return 1;
  }
  return 0;
}

// The program loader: program names and execve.
#include "dos/program_loader.h"

#include <unistd.h>

#include <cerrno>

#include "base/failure.h"

namespace tarnwick {
namespace {

// A command text becomes a DOS name, a header is tested for its kind, and execve puts the program
// in place of this process. Control returns from execProgram only after a refusal, with the errno
// from which execRefusalMessage picks its text.
constexpr std::string_view kProgramExtension = ".EXE";

// Why the host refused to start a program, as the two lines the shell prints.
struct ExecRefusal {
  int error;
  const char* message;
};

constexpr ExecRefusal kExecRefusals[] = {
    {ENOEXEC, "run-time error R6006\n- bad format on exec"},
    {EACCES, "run-time error R6006\n- bad format on exec"},
    {E2BIG, "run-time error R6007\n- bad environment on exec"},
};
constexpr const char* kOtherExecRefusal = "run-time error R6005\n- not enough memory on exec";

// The result points into the strings of texts, which must outlive it and stay unchanged; execve
// finds the end by the closing null.
std::vector<char*> pointersOf(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (auto& text : texts)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

DosName programNameOf(std::string_view commandText) {
  if (commandText.empty())
    throw Failure(failure_text::kBadFileName);
  DosName name = parseDosName(asciiUpper(commandText));
  std::string& last = name.parts.back();
  // "nano" gives "NANO.EXE", while "." and ".." stay as they are.
  if (!hasExtension(last) && last != "." && last != "..")
    last += kProgramExtension;
  return name;
}

bool isRelocatable(std::string_view header) {
  // A header shorter than two bytes, even an empty one, compares unequal, as substr cuts its count
  // to what is there.
  return header.substr(0, 2) == "MZ";
}

int execProgram(const std::filesystem::path& hostPath, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment) {
  std::vector<std::string> argumentTexts{hostPath.string()};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  // Copied because execve wants pointers to mutable characters, which const strings do not give.
  std::vector<std::string> environmentTexts = environment;
  const std::vector<char*> argv = pointersOf(argumentTexts);
  const std::vector<char*> envp = pointersOf(environmentTexts);
  ::execve(hostPath.c_str(), argv.data(), envp.data());
  return errno;
}

std::string execRefusalMessage(int error) {
  for (const ExecRefusal& refusal : kExecRefusals) {
    if (refusal.error == error)
      return refusal.message;
  }
  // ENOENT, for example, has no row and gets this text.
  return kOtherExecRefusal;
}

}  // namespace tarnwick

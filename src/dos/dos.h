// Dos: the operating system as the shell sees it. Drive C is a directory of
// the host (normally its root) with a current directory; DOS names are mapped
// onto host names; text files are read sequentially and kept in one registry
// of open files; directories are listed with DOS names and attributes; and
// programs are started in the shell's place. Failures are thrown as Failure
// with the fixed texts (base/failure.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dos/directory_listing.h"
#include "dos/dos_attributes.h"
#include "dos/text_reader.h"

namespace tarnwick {

// A program file checked and ready to start.
struct ProgramFile {
  std::string dosName;  // completed, upper-cased, ".EXE" appended when it had no extension
  std::filesystem::path hostPath;
  bool relocatable = false;  // begins with "MZ"
};

using FileHandle = int;

class Dos {
 public:
  struct Setup {
    std::filesystem::path root = "/";        // drive C's root directory on the host
    std::filesystem::path currentDirectory;  // on the host, inside root; empty: the process's
    std::vector<std::string> arguments;      // the shell's own command-line arguments
    std::vector<std::string> environment;    // the shell's environment, NAME=value
  };

  explicit Dos(Setup setup);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  char currentDrive() const { return 'C'; }

  // The host path of a DOS name ("MENUFILE.TXT", "A:CATALOG.TXT",
  // "C:\USR\BIN\NANO.", "..\DOCS\X.TXT"): drive, then the current directory
  // unless the name starts at the root, then component by component the exact
  // name, a case-insensitive match, or a match of the short name; ".." never
  // leaves the root. A missing last part gives the path where it would be; a
  // missing directory on the way fails with "Path not found", a name DOS
  // refuses with "Bad file name", another drive with "Device unavailable".
  std::filesystem::path resolve(std::string_view dosName) const;

  // Opens a text file for sequential reading and registers it.
  FileHandle openText(std::string_view dosName);
  TextReader& reader(FileHandle handle);
  void close(FileHandle handle);
  // Closes every open file (the shell's "close every file").
  void closeAll();
  int openFileCount() const;

  // The current directory of a drive, as DirectoryListing::currentDirectory;
  // a letter that names no drive fails with "Device unavailable".
  std::string currentDirectory(char drive) const;
  // Opens the listing of the current directory of a drive.
  DirectoryListing listDirectory(char drive, ListingDetail detail = ListingDetail::Full) const;

  // Completes, checks and opens a program named by a menu entry's command
  // text (no arguments in it): "Bad file name", "File not found",
  // "Path/File access error", "Too many files".
  ProgramFile findProgram(std::string_view commandText) const;
  // Replaces the process by the program, with the shell's environment and
  // argv = host path followed by the shell's own arguments. Returns only when
  // the host refuses, with its errno. The caller restores the terminal first.
  int startProgram(const ProgramFile& program) const;

 private:
  Setup setup_;
  std::filesystem::path root_;
  // The host names of the current directory's parts below the root.
  std::vector<std::string> currentParts_;
  // The current directory is the process's own: paths may be relative to it.
  bool currentIsProcessDirectory_ = false;
  std::map<FileHandle, TextReader> openFiles_;
  FileHandle nextHandle_ = 1;
};

}  // namespace tarnwick

// DOS names: how names are taken apart, which ones DOS refuses, and which
// program file a command text names.
#include "dos/dos_names.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "dos/program_loader.h"
#include "temp_disk.h"

namespace tarnwick {
namespace {

using testing::failureOf;

// parseDosName only splits a name into drive, root flag and parts. It looks nothing up and adds
// nothing, which leaves extensions and case to the later steps.
TEST(DosNames, TakenApart) {
  const DosName plain = parseDosName("MENUFILE.TXT");
  EXPECT_FALSE(plain.drive);
  EXPECT_FALSE(plain.fromRoot);
  EXPECT_EQ(plain.parts, std::vector<std::string>{"MENUFILE.TXT"});

  // The lower-case drive letter comes back as 'C'. The backslash right after the colon sets
  // fromRoot and leaves no empty part in front, and the last part keeps its closing dot, which
  // programNameOf later reads as "no .EXE wanted".
  const DosName full = parseDosName("c:\\USR\\BIN\\NANO.");
  EXPECT_EQ(full.drive, 'C');
  EXPECT_TRUE(full.fromRoot);
  // The extra parentheses keep the commas of the braced list from splitting the macro's arguments;
  // the one-element lists above and below need none.
  EXPECT_EQ(full.parts, (std::vector<std::string>{"USR", "BIN", "NANO."}));

  // A drive without a backslash behind it leaves the name relative. The parts "." and ".." are
  // handed on as they stand, four parts in all here, since folding them needs the current
  // directory, which is not known at this point.
  const DosName relative = parseDosName("A:..\\DOCS\\.\\X.TXT");
  EXPECT_EQ(relative.drive, 'A');
  EXPECT_FALSE(relative.fromRoot);
  EXPECT_EQ(relative.parts, (std::vector<std::string>{"..", "DOCS", ".", "X.TXT"}));

  // A blank is an ordinary character of a part and does not end the name.
  EXPECT_EQ(parseDosName("MY FILE.TXT").parts, std::vector<std::string>{"MY FILE.TXT"});
}

TEST(DosNames, NamesDosRefuses) {
  // The rows cover, in turn, names without a last part, an empty part in the middle, wildcards and
  // reserved characters, a colon anywhere but behind a single letter, more than one dot in a part,
  // control characters and length. "X\\A..B" shows that the dot rule holds for later parts too.
  // The zero-byte row gives its length, 5, because a plain literal would end at the zero and
  // arrive as the legal name "NUL".
  const std::vector<std::string> refused = {"",
                                            "C:",
                                            "C:\\",
                                            "DOCS\\",
                                            "A\\\\B",
                                            "*.TXT",
                                            "A?.TXT",
                                            "A\"B",
                                            "A+B",
                                            "A,B",
                                            "A;B",
                                            "A<B",
                                            "A=B",
                                            "A>B",
                                            "A[B]",
                                            "A|B",
                                            "A/B",
                                            "..\\../X",
                                            "AB:C",
                                            "C:X:Y",
                                            "1:X",
                                            ":X",
                                            "A.B.C",
                                            "...",
                                            "X\\A..B",
                                            "TAB\tX",
                                            std::string("NUL\0X", 5),
                                            "ESC\x1b",
                                            std::string(256, 'A')};
  for (const auto& name : refused) {
    // The brackets make an empty name or an invisible character stand out in the message of a
    // failed check.
    EXPECT_EQ(failureOf([&] { parseDosName(name); }), failure_text::kBadFileName)
        << "[" << name << "]";
  }
  // The longest name accepted has 255 characters, one less than the last row above. failureOf
  // gives an empty text when the work does not fail.
  EXPECT_EQ(failureOf([] { parseDosName(std::string(255, 'A')); }), "");
}

// A closing dot counts as an extension, though an empty one, so "NANO." is not completed to
// "NANO.EXE". The dots of ".." are a directory name and no extension.
TEST(DosNames, Extensions) {
  EXPECT_TRUE(hasExtension("EDIT.COM"));
  EXPECT_TRUE(hasExtension("NANO."));
  EXPECT_FALSE(hasExtension("EDIT"));
  EXPECT_FALSE(hasExtension(".."));
  EXPECT_EQ(withoutEmptyExtension("NANO."), "NANO");
  EXPECT_EQ(withoutEmptyExtension("EDIT.COM"), "EDIT.COM");
  // Cutting the last dot here would turn the parent directory ".." into the current one, ".".
  EXPECT_EQ(withoutEmptyExtension(".."), "..");
}

// A command text against the parts of the program file it names, or the
// failure it gives.
TEST(ProgramNames, CommandTexts) {
  // The parts are compared only in rows whose failure text is empty; the refused rows leave them
  // empty.
  struct Case {
    std::string commandText;
    std::vector<std::string> parts;
    std::string failure;
  };
  // The text is put into upper case, and the last part gets ".EXE" if it has no extension:
  // "..\\games\\chess" gives "..", "GAMES", "CHESS.EXE", with ".." left alone. "nano." has its
  // empty extension and stays as it is. The refused rows give the same failure text as
  // parseDosName does.
  const std::vector<Case> cases = {
      {"edit", {"EDIT.EXE"}, ""},
      {"EDIT.COM", {"EDIT.COM"}, ""},
      {"c:\\usr\\bin\\nano.", {"USR", "BIN", "NANO."}, ""},
      {"my prog", {"MY PROG.EXE"}, ""},
      {"..\\games\\chess", {"..", "GAMES", "CHESS.EXE"}, ""},
      {"", {}, std::string(failure_text::kBadFileName)},
      {"ed*t", {}, std::string(failure_text::kBadFileName)},
      {"edit?", {}, std::string(failure_text::kBadFileName)},
      {"run \"x\"", {}, std::string(failure_text::kBadFileName)},
      {"a+b", {}, std::string(failure_text::kBadFileName)},
      {"a,b", {}, std::string(failure_text::kBadFileName)},
      {"a;b", {}, std::string(failure_text::kBadFileName)},
      {"a<b", {}, std::string(failure_text::kBadFileName)},
      {"a=b", {}, std::string(failure_text::kBadFileName)},
      {"a>b", {}, std::string(failure_text::kBadFileName)},
      {"a[b]", {}, std::string(failure_text::kBadFileName)},
      {"a|b", {}, std::string(failure_text::kBadFileName)},
      {"bin:edit", {}, std::string(failure_text::kBadFileName)},
      {"edit.exe.bak", {}, std::string(failure_text::kBadFileName)},
      {"line\r", {}, std::string(failure_text::kBadFileName)},
  };
  for (const auto& test : cases) {
    // Declared outside the lambda so that the parts outlive the call; they stay empty when
    // programNameOf fails before the assignment.
    std::vector<std::string> parts;
    const std::string failure = failureOf([&] { parts = programNameOf(test.commandText).parts; });
    EXPECT_EQ(failure, test.failure) << test.commandText;
    if (test.failure.empty()) {
      EXPECT_EQ(parts, test.parts) << test.commandText;
    }
  }
}

// The letters M and Z at the start decide, in this order. A text of one byte or none has to give
// false without a look at a second byte.
TEST(ProgramNames, Relocatable) {
  EXPECT_TRUE(isRelocatable("MZ\x90\x00"));
  EXPECT_FALSE(isRelocatable("ZM"));
  EXPECT_FALSE(isRelocatable("M"));
  EXPECT_FALSE(isRelocatable(""));
}

}  // namespace
}  // namespace tarnwick

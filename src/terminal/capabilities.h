// What a terminal can do, as the bytes it takes: plain data, filled from the
// terminal's description (terminfo.h) or written out by hand in tests, so that
// the renderer never needs the terminal database.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace tarnwick {

// A capability with numbers in it: the text for a count, or for a row and a
// column, counted from 0 and in cells. Most descriptions give literal text
// around decimal numbers that may count from 1; such a form is held as its
// pieces and spelled straight into the bytes, with its length known without
// spelling it (the renderer weighs moves for every run of cells it draws).
// Any other form is spelled by a function. Empty when the terminal lacks
// the capability.
class NumberedText {
 public:
  using Spell = std::function<std::string(int first, int second)>;

  NumberedText() = default;
  // Any form: the text spelled by a function of the numbers.
  explicit NumberedText(Spell spell);
  // Literal text around one decimal number (a count): before, the number
  // plus origin, after.
  static NumberedText decimal(std::string before, int origin, std::string after);
  // Literal text around two decimal numbers (a row and a column): before,
  // the first number plus origin, between, the second plus origin, after;
  // with secondFirst, the second number is spelled first.
  static NumberedText decimal(std::string before, int origin, std::string between,
                              std::string after, bool secondFirst = false);

  // The room writeTo may use past the text's end.
  static constexpr std::size_t kWriteSlack = 15;

  explicit operator bool() const { return numbers_ > 0 || static_cast<bool>(spell_); }

  // The number of bytes of the text for these numbers. The decimal forms
  // are kept inline, also where code is optimised for size: the renderer
  // weighs and writes them for every run of cells it draws.
  [[gnu::always_inline]] std::size_t size(int first, int second = 0) const {
    if (numbers_ == 0)
      return spelledSize(first, second);
    std::size_t size = pieceBytes_ + digits(first + origin_);
    if (numbers_ == 2)
      size += digits(second + origin_);
    return size;
  }
  // The fewest bytes the text takes for any numbers: its literal pieces and
  // a digit a number; nothing known (0) for a spelled form.
  std::size_t fewestSize() const {
    return numbers_ == 0 ? 0 : pieceBytes_ + static_cast<std::size_t>(numbers_);
  }
  // Writes the text for these numbers where there is room for size() +
  // kWriteSlack bytes, and returns where it ends; the bytes after the end may
  // be overwritten.
  [[gnu::always_inline]] char* writeTo(char* out, int first, int second = 0) const {
    if (numbers_ == 0)
      return writeSpelled(out, first, second);
    if (secondFirst_)
      std::swap(first, second);
    out = pieces_[0].writeTo(out);
    out = writeNumber(out, first + origin_);
    out = pieces_[1].writeTo(out);
    if (numbers_ == 2) {
      out = writeNumber(out, second + origin_);
      out = pieces_[2].writeTo(out);
    }
    return out;
  }
  // Appends the text for these numbers.
  void appendTo(std::string& bytes, int first, int second = 0) const;
  std::string operator()(int first, int second = 0) const;

 private:
  // A literal piece of a decimal form; longer pieces make a spelled form.
  struct Piece {
    static constexpr std::size_t kMostBytes = kWriteSlack;
    std::array<char, kMostBytes> bytes{};
    std::uint8_t size = 0;

    // The whole piece is copied at once (a few stores rather than a loop);
    // what follows its size is written over next or left past the end.
    [[gnu::always_inline]] char* writeTo(char* out) const {
      std::memcpy(out, bytes.data(), kMostBytes);
      return out + size;
    }
  };

  // The numbers of a screen, below 100, without a loop or a call.
  [[gnu::always_inline]] static std::size_t digits(int number) {
    if (number >= 0 && number < 100)
      return number < 10 ? 1 : 2;
    return longDigits(number);
  }
  [[gnu::always_inline]] static char* writeNumber(char* out, int number) {
    if (number >= 0 && number < 100) {
      if (number >= 10)
        *out++ = static_cast<char>('0' + number / 10);
      *out++ = static_cast<char>('0' + number % 10);
      return out;
    }
    return writeLongNumber(out, number);
  }
  static std::size_t longDigits(int number);
  static char* writeLongNumber(char* out, int number);
  std::size_t spelledSize(int first, int second) const;
  char* writeSpelled(char* out, int first, int second) const;
  static NumberedText decimalForm(std::array<std::string, 3> pieces, int numbers, int origin,
                                  bool secondFirst);

  // The pieces of a decimal form, and how many numbers go between them (0:
  // not a decimal form).
  std::array<Piece, 3> pieces_{};
  int numbers_ = 0;
  std::size_t pieceBytes_ = 0;
  int origin_ = 0;
  bool secondFirst_ = false;
  Spell spell_;
};

struct TerminalCapabilities {
  NumberedText cursorAddress;                                  // always there: a row and a column
  NumberedText cursorRight, cursorLeft, cursorUp, cursorDown;  // a count
  std::string cursorRightOne, cursorLeftOne, carriageReturn;
  std::string clearScreen;     // also puts the cursor home
  std::string clearToLineEnd;  // leaves the cursor where it stands
  std::string resetAttributes;
  std::string defaultColours;
  std::string bold, blink, reverse;
  std::string underline;  // the description's underline, or its bold without one
  std::function<std::string(short)> foreground, background;
  // The attribute and colour sequences are the standard ESC [ ... m forms of
  // a 256-colour terminal: each change of look goes as one combined sequence.
  bool combinedAttributes = false;
  // Erasing fills with the current background rather than the default one.
  bool erasesInColour = false;
  // Writing the bottom right cell scrolls the screen, unless automatic
  // margins are turned off around it. Without that, the cell is written
  // one column to its left and pushed into place by inserting the cell that
  // belongs there in front of it: by one inserted blank (ich1, or ich of
  // one), or in insert mode (smir, rmir).
  bool lastCellScrolls = false;
  std::string automaticMarginsOff, automaticMarginsOn;
  std::string insertBlank;
  std::string insertModeOn, insertModeOff;
};

}  // namespace tarnwick

// The key decoder: the bytes each family of terminals sends against the
// console's keys, sequences it does not know, and the escape delay.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/keys.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

std::string ext(std::uint8_t scanCode) {
  return extendedKey(scanCode);
}
std::string chr(char c) {
  return characterKey(c);
}
std::string chr(unsigned code) {
  return characterKey(static_cast<char>(code));
}

// Every key the decoder gives from the bytes, up to the moment given.
std::vector<std::string> keysUntil(KeyDecoder& decoder, InputTime now) {
  std::vector<std::string> keys;
  while (auto key = decoder.next(now))
    keys.push_back(*key);
  return keys;
}

// The keys from bytes that arrive in two pieces, the second 10 ms after the
// first (within the escape delay), with as long a wait after them as a lone
// ESC or an unterminated string needs.
std::vector<std::string> keysSplitAt(std::string_view bytes, std::size_t at) {
  KeyDecoder decoder;
  decoder.feed(bytes.substr(0, at), 0ms);
  std::vector<std::string> keys = keysUntil(decoder, 0ms);
  decoder.feed(bytes.substr(at), 10ms);
  for (const InputTime now : {10ms, 10ms + kDefaultEscapeDelay, 10ms + kLongestStringWait}) {
    for (const std::string& key : keysUntil(decoder, now))
      keys.push_back(key);
  }
  EXPECT_EQ(decoder.bytesWaiting(), 0u);
  EXPECT_FALSE(decoder.decideAt());
  return keys;
}

// The keys from bytes that arrive at once.
std::vector<std::string> keysOf(std::string_view bytes) {
  return keysSplitAt(bytes, bytes.size());
}

struct KeyCase {
  const char* what;
  std::string_view bytes;
  std::vector<std::string> keys;
};

void expectKeys(std::span<const KeyCase> cases) {
  for (const KeyCase& c : cases)
    EXPECT_EQ(keysOf(c.bytes), c.keys) << c.what;
}

// The same, with the bytes split at every place.
void expectKeysHoweverSplit(std::span<const KeyCase> cases) {
  for (const KeyCase& c : cases) {
    for (std::size_t at = 0; at <= c.bytes.size(); ++at)
      EXPECT_EQ(keysSplitAt(c.bytes, at), c.keys) << c.what << ", split at " << at;
  }
}

TEST(KeyDecoder, XtermAndVteCursorAndEditingKeysInBothModes) {
  const KeyCase cases[] = {
      {"up", "\x1b[A", {ext(0x48)}},
      {"down", "\x1b[B", {ext(0x50)}},
      {"right", "\x1b[C", {ext(0x4D)}},
      {"left", "\x1b[D", {ext(0x4B)}},
      {"home", "\x1b[H", {ext(0x47)}},
      {"end", "\x1b[F", {ext(0x4F)}},
      {"up in application mode", "\x1bOA", {ext(0x48)}},
      {"down in application mode", "\x1bOB", {ext(0x50)}},
      {"right in application mode", "\x1bOC", {ext(0x4D)}},
      {"left in application mode", "\x1bOD", {ext(0x4B)}},
      {"home in application mode", "\x1bOH", {ext(0x47)}},
      {"end in application mode", "\x1bOF", {ext(0x4F)}},
      {"insert", "\x1b[2~", {ext(0x52)}},
      {"delete", "\x1b[3~", {ext(0x53)}},
      {"page up", "\x1b[5~", {ext(0x49)}},
      {"page down", "\x1b[6~", {ext(0x51)}},
      {"shift tab", "\x1b[Z", {ext(0x0F)}},
      {"ctrl left", "\x1b[1;5D", {ext(0x73)}},
      {"ctrl right", "\x1b[1;5C", {ext(0x74)}},
      {"ctrl home", "\x1b[1;5H", {ext(0x77)}},
      {"ctrl end", "\x1b[1;5F", {ext(0x75)}},
      {"ctrl page up", "\x1b[5;5~", {ext(0x84)}},
      {"ctrl page down", "\x1b[6;5~", {ext(0x76)}},
      {"ctrl left in the older form", "\x1b[5D", {ext(0x73)}},
      {"ctrl left after SS3", "\x1bO5D", {ext(0x73)}},
      {"an empty first parameter", "\x1b[;5D", {ext(0x73)}},
      {"a modifier of 1 is none", "\x1b[1;1A", {ext(0x48)}},
      // Keys the PC has no code for give no key.
      {"shift home", "\x1b[1;2H", {}},
      {"ctrl up", "\x1b[1;5A", {}},
      {"alt left", "\x1b[1;3D", {}},
      {"ctrl shift left", "\x1b[1;6D", {}},
      {"meta left", "\x1b[1;9D", {}},
      {"shift delete", "\x1b[3;2~", {}},
      {"ctrl insert", "\x1b[2;5~", {}},
  };
  expectKeys(cases);
}

TEST(KeyDecoder, XtermFunctionKeysWithEveryModifier) {
  const KeyCase cases[] = {
      {"F1", "\x1bOP", {ext(0x3B)}},
      {"F2", "\x1bOQ", {ext(0x3C)}},
      {"F3", "\x1bOR", {ext(0x3D)}},
      {"F4", "\x1bOS", {ext(0x3E)}},
      {"F5", "\x1b[15~", {ext(0x3F)}},
      {"F6", "\x1b[17~", {ext(0x40)}},
      {"F7", "\x1b[18~", {ext(0x41)}},
      {"F8", "\x1b[19~", {ext(0x42)}},
      {"F9", "\x1b[20~", {ext(0x43)}},
      {"F10", "\x1b[21~", {ext(0x44)}},
      {"F11", "\x1b[23~", {ext(0x85)}},
      {"F12", "\x1b[24~", {ext(0x86)}},
      {"F1 after CSI", "\x1b[P", {ext(0x3B)}},
      {"shift F1", "\x1b[1;2P", {ext(0x54)}},
      {"shift F1 after SS3", "\x1bO2P", {ext(0x54)}},
      {"shift F5", "\x1b[15;2~", {ext(0x58)}},
      {"shift F10", "\x1b[21;2~", {ext(0x5D)}},
      {"shift F11", "\x1b[23;2~", {ext(0x87)}},
      {"shift F12", "\x1b[24;2~", {ext(0x88)}},
      {"ctrl F1", "\x1b[1;5P", {ext(0x5E)}},
      {"ctrl F4", "\x1b[1;5S", {ext(0x61)}},
      {"ctrl F10", "\x1b[21;5~", {ext(0x67)}},
      {"ctrl F11", "\x1b[23;5~", {ext(0x89)}},
      {"ctrl F12", "\x1b[24;5~", {ext(0x8A)}},
      {"alt F1", "\x1b[1;3P", {ext(0x68)}},
      {"alt F10", "\x1b[21;3~", {ext(0x71)}},
      {"alt F11", "\x1b[23;3~", {ext(0x8B)}},
      {"alt F12", "\x1b[24;3~", {ext(0x8C)}},
      {"ctrl shift F1 has no PC key", "\x1b[1;6P", {}},
      {"alt shift F1 has no PC key", "\x1b[1;4P", {}},
      {"ctrl alt F5 has no PC key", "\x1b[15;7~", {}},
      {"all three with F5 have no PC key", "\x1b[15;8~", {}},
  };
  expectKeys(cases);
}

TEST(KeyDecoder, TmuxScreenAndLinuxConsoleKeys) {
  const KeyCase cases[] = {
      {"home as tmux and screen send it", "\x1b[1~", {ext(0x47)}},
      {"end as tmux and screen send it", "\x1b[4~", {ext(0x4F)}},
      {"ctrl home in the numbered form", "\x1b[1;5~", {ext(0x77)}},
      {"F1 as screen sends it", "\x1b[11~", {ext(0x3B)}},
      {"console F1", "\x1b[[A", {ext(0x3B)}},
      {"console F2", "\x1b[[B", {ext(0x3C)}},
      {"console F3", "\x1b[[C", {ext(0x3D)}},
      {"console F4", "\x1b[[D", {ext(0x3E)}},
      {"console F5", "\x1b[[E", {ext(0x3F)}},
      {"console F6", "\x1b[17~", {ext(0x40)}},
      {"an unknown console letter", "\x1b[[Z", {}},
      {"console form cut by a control", "\x1b[[\r", {chr(key::kEnter)}},
  };
  expectKeys(cases);
}

TEST(KeyDecoder, RxvtKeysWithTheirSuffixedModifiers) {
  const KeyCase cases[] = {
      {"home", "\x1b[7~", {ext(0x47)}},
      {"end", "\x1b[8~", {ext(0x4F)}},
      {"F1", "\x1b[11~", {ext(0x3B)}},
      {"F4", "\x1b[14~", {ext(0x3E)}},
      {"ctrl home", "\x1b[7^", {ext(0x77)}},
      {"ctrl end", "\x1b[8^", {ext(0x75)}},
      {"ctrl page up", "\x1b[5^", {ext(0x84)}},
      {"ctrl page down", "\x1b[6^", {ext(0x76)}},
      {"shift F3", "\x1b[25~", {ext(0x56)}},
      {"shift F4", "\x1b[26~", {ext(0x57)}},
      {"shift F5", "\x1b[28~", {ext(0x58)}},
      {"shift F10", "\x1b[34~", {ext(0x5D)}},
      {"shift F11", "\x1b[23$", {ext(0x87)}},
      {"shift F12", "\x1b[24$", {ext(0x88)}},
      {"ctrl F1", "\x1b[11^", {ext(0x5E)}},
      {"ctrl F12", "\x1b[24^", {ext(0x8A)}},
      {"ctrl left", "\x1bOd", {ext(0x73)}},
      {"ctrl right", "\x1bOc", {ext(0x74)}},
      // The PC has no code for these.
      {"shift home", "\x1b[7$", {}},
      {"shift insert", "\x1b[2$", {}},
      {"ctrl shift home", "\x1b[7@", {}},
      {"ctrl shift F1", "\x1b[11@", {}},
      {"ctrl shift F3", "\x1b[25^", {}},
      {"ctrl up", "\x1bOa", {}},
      {"ctrl down", "\x1bOb", {}},
      {"shift up", "\x1b[a", {}},
      {"shift left", "\x1b[d", {}},
      {"a key typed at once after a dollar form", "\x1b[2$x", {chr('x')}},
  };
  expectKeys(cases);
}

TEST(KeyDecoder, ApplicationKeypadAsThePcKeypadReadsIt) {
  const KeyCase cases[] = {
      {"enter", "\x1bOM", {chr(key::kEnter)}},
      {"keypad 7 is home", "\x1bOw", {ext(0x47)}},
      {"keypad 1 is end", "\x1bOq", {ext(0x4F)}},
      {"keypad 9 is page up", "\x1bOy", {ext(0x49)}},
      {"keypad 3 is page down", "\x1bOs", {ext(0x51)}},
      {"keypad 8 is up", "\x1bOx", {ext(0x48)}},
      {"keypad 0 is insert", "\x1bOp", {ext(0x52)}},
      {"keypad point is delete", "\x1bOn", {ext(0x53)}},
      {"keypad 5 is nothing", "\x1bOu", {}},
      {"keypad plus", "\x1bOk", {chr('+')}},
      {"keypad minus", "\x1bOm", {chr('-')}},
      {"keypad star", "\x1bOj", {chr('*')}},
      {"keypad slash", "\x1bOo", {chr('/')}},
  };
  expectKeys(cases);
}

TEST(KeyDecoder, SequencesItDoesNotKnowGiveNoKeyAndNeverText) {
  const std::string manyParameters = "\x1b[" + std::string(200, '1') + ";2;3~x";
  std::string overlong = "\x1b[";
  for (int i = 0; i < 100; ++i)
    overlong += "1;";
  overlong += "~y";
  const KeyCase cases[] = {
      {"an unknown number", "\x1b[99~x", {chr('x')}},
      {"an unknown final byte", "\x1b[5X", {}},
      {"focus in", "\x1b[I", {}},
      {"focus out", "\x1b[O", {}},
      {"bracketed paste markers", "\x1b[200~ab\x1b[201~", {chr('a'), chr('b')}},
      {"an SGR mouse report", "\x1b[<0;12;5M\x1b[<0;12;5m", {}},
      // No mouse reports are asked for: CSI M is st's Ctrl+Delete.
      {"CSI M is a whole sequence", "\x1b[MCx", {chr('C'), chr('x')}},
      {"a device report", "\x1b[?1;2c", {}},
      {"many parameters", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12~", {}},
      {"a huge parameter", "\x1b[99999999999999999999~", {}},
      {"many digits then a key", manyParameters, {chr('x')}},
      {"a sequence too long to keep", overlong, {chr('y')}},
      {"sub-parameters", "\x1b[1:5D", {}},
      {"a private marker", "\x1b[>1;5D", {}},
      {"an intermediate before parameters", "\x1b[!1~", {}},
      {"an intermediate byte", "\x1b[1 D", {}},
      {"an unknown SS3 key", "\x1bOz", {}},
      {"cut by a control", "\x1b[1;5\tx", {chr(key::kTab), chr('x')}},
      {"cut by ESC", "\x1b[1;5\x1b[D", {ext(0x4B)}},
      {"unfinished at the end", "\x1b[1;5", {}},
      {"unfinished SS3", "\x1bO5", {}},
  };
  expectKeys(cases);
}

TEST(KeyDecoder, StringsGiveNoKeyHoweverTheyAreSplit) {
  const KeyCase cases[] = {
      {"a colour reply ended by ST", "\x1b]11;rgb:1a1a/1a1a/1a1a\x1b\\x", {chr('x')}},
      {"a title ended by BEL, which does not beep", "\x1b]0;title\ax", {chr('x')}},
      {"a DECRQSS answer", "\x1bP1$r0m\x1b\\x", {chr('x')}},
      {"a graphics reply", "\x1b_Gi=1;OK\x1b\\x", {chr('x')}},
      {"a privacy message", "\x1b^secret\x1b\\x", {chr('x')}},
      {"a start of string", "\x1bXany\x1b\\x", {chr('x')}},
      {"an empty string", "\x1bP\x1b\\x", {chr('x')}},
      {"controls, UTF-8 and an 8-bit ST inside a 7-bit string",
       "\x1b]2;\r\t\x03\xc3\xa9\xc5\x9c\a\x1b[B",
       {ext(0x50)}},
      {"8-bit OSC and ST",
       "\x9d"
       "0;t\xe2\x95\x90\x9cx",
       {chr('x')}},
      {"8-bit DCS ended by ESC \\",
       "\x90"
       "1$r\x1b\\x",
       {chr('x')}},
      {"a string cut by a key's sequence", "\x1b]11;rgb\x1b[Ax", {ext(0x48), chr('x')}},
      {"a string cut by ESC, read anew", "\x1bPab\x1b\x1bx", {chr(key::kEscape), ext(0x2D)}},
      {"two strings and keys between", "\x1b]0;a\ay\x1bPb\x1b\\z", {chr('y'), chr('z')}},
      {"ESC before a string", "\x1b\x1b]0;a\a", {chr(key::kEscape)}},
      {"SS2 and its character", "\x1bNax", {chr('x')}},
      {"an unterminated string", "\x1b]11;rgb:1a1a", {}},
  };
  expectKeysHoweverSplit(cases);
}

TEST(KeyDecoder, AnUnterminatedStringIsGivenUpAndDropped) {
  KeyDecoder decoder;
  decoder.feed("\x1b]11;rgb:", 0ms);
  EXPECT_FALSE(decoder.next(0ms));
  EXPECT_EQ(decoder.decideAt(), kStringPause);
  // Its bytes are read however late they come, up to the pause.
  decoder.feed("1a1a/", 400ms);
  EXPECT_FALSE(decoder.next(800ms));
  EXPECT_EQ(decoder.decideAt(), 400ms + kStringPause);
  EXPECT_FALSE(decoder.next(900ms));
  EXPECT_FALSE(decoder.decideAt());
  decoder.feed("x", 950ms);
  EXPECT_EQ(decoder.next(950ms), chr('x'));

  // A string that keeps coming without its end is given up all the same.
  KeyDecoder flooded;
  InputTime now{};
  flooded.feed("\x1bPq", now);
  for (; now < kLongestStringWait; now += 100ms) {
    flooded.feed("#0;2;0;0;0", now);
    EXPECT_FALSE(flooded.next(now));
  }
  EXPECT_FALSE(flooded.next(now));
  EXPECT_FALSE(flooded.decideAt());
  flooded.feed("y", now);
  EXPECT_EQ(flooded.next(now), chr('y'));
  EXPECT_FALSE(flooded.takeDeviceReply());
}

TEST(KeyDecoder, TheLastWholeDcsStringIsTheDevicesReply) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.takeDeviceReply());
  decoder.feed("\x1bP1$r2 q\x1b\\", 0ms);
  EXPECT_FALSE(decoder.next(0ms));
  EXPECT_EQ(decoder.takeDeviceReply(), "1$r2 q");
  EXPECT_FALSE(decoder.takeDeviceReply());

  const std::string longest = "\x1bP" + std::string(kLongestDeviceReply, 'a') + "\x1b\\";
  const std::string tooLong = "\x1bP" + std::string(kLongestDeviceReply + 1, 'b') + "\x1b\\";
  struct Reply {
    const char* what;
    std::string bytes;
    std::optional<std::string> reply;
  };
  const Reply replies[] = {
      {"the last of two", "\x1bP0$r\x1b\\\x1bP1$r4 q\x1b\\", "1$r4 q"},
      {"ended by BEL", "\x1bP1$r0 q\a", "1$r0 q"},
      {"8-bit",
       "\x90"
       "1$r6 q\x9c",
       "1$r6 q"},
      {"as long as is kept", longest, std::string(kLongestDeviceReply, 'a')},
      {"too long to keep", tooLong, std::nullopt},
      {"cut by ESC", "\x1bP1$r2 q\x1b[A", std::nullopt},
      {"unterminated", "\x1bP1$r2 q", std::nullopt},
      {"an OSC string", "\x1b]1$r2 q\x1b\\", std::nullopt},
  };
  for (const Reply& r : replies) {
    for (std::size_t at = 0; at <= r.bytes.size(); at += 3) {
      KeyDecoder split;
      split.feed(std::string_view(r.bytes).substr(0, at), 0ms);
      keysUntil(split, 0ms);
      split.feed(std::string_view(r.bytes).substr(at), 10ms);
      keysUntil(split, 10ms);
      keysUntil(split, 10ms + kLongestStringWait);
      EXPECT_EQ(split.takeDeviceReply(), r.reply) << r.what << ", split at " << at;
    }
  }
}

TEST(KeyDecoder, EscapeAndAltKeys) {
  const KeyCase cases[] = {
      {"escape alone", "\x1b", {chr(key::kEscape)}},
      {"escape twice", "\x1b\x1b", {chr(key::kEscape), chr(key::kEscape)}},
      {"alt x", "\x1bx", {ext(0x2D)}},
      {"alt Q by row position", "\x1bQ", {ext(0x10)}},
      {"alt m", "\x1bm", {ext(0x32)}},
      {"alt 1",
       "\x1b"
       "1",
       {ext(0x78)}},
      {"alt 9",
       "\x1b"
       "9",
       {ext(0x80)}},
      {"alt 0",
       "\x1b"
       "0",
       {ext(0x81)}},
      {"alt O alone", "\x1bO", {ext(0x18)}},
      {"alt O before escape", "\x1bO\x1b", {ext(0x18), chr(key::kEscape)}},
      {"alt O before a space", "\x1bO ", {ext(0x18), chr(' ')}},
      {"alt [ alone is no key", "\x1b[", {}},
      {"alt F1 as escape and F1", "\x1b\x1bOP", {ext(0x68)}},
      {"alt F12 as escape and F12", "\x1b\x1b[24~", {ext(0x8C)}},
      {"escape before a cursor key stands alone", "\x1b\x1b[D", {chr(key::kEscape), ext(0x4B)}},
      {"escape before alt F1", "\x1b\x1b\x1bOP", {chr(key::kEscape), ext(0x68)}},
      {"escape with another character is never escape", "\x1b;", {}},
      {"escape with a non-ASCII letter", "\x1b\xc3\xa9", {}},
      {"escape with enter", "\x1b\r", {}},
      {"escape with an invalid byte",
       "\x1b\xff"
       "a",
       {chr('a')}},
      {"keys after a sequence", "\x1b[Aab", {ext(0x48), chr('a'), chr('b')}},
  };
  expectKeys(cases);
}

TEST(KeyDecoder, TypedCharacters) {
  const KeyCase cases[] = {
      {"letters", "yN", {chr('y'), chr('N')}},
      {"space and tilde", " ~", {chr(' '), chr('~')}},
      {"enter", "\r", {chr(key::kEnter)}},
      {"ctrl J stays a line feed", "\n", {chr(key::kLineFeed)}},
      {"tab", "\t", {chr(key::kTab)}},
      {"backspace as 8", "\x08", {chr(key::kBackspace)}},
      {"backspace as 127", "\x7f", {chr(key::kBackspace)}},
      {"ctrl C, S, Q and Z", "\x03\x13\x11\x1a", {chr(3u), chr(19u), chr(17u), chr(26u)}},
      {"character 0 would read as a two-character key", std::string_view("\0a", 2), {chr('a')}},
      {"e acute in code page 437", "\xc3\xa9", {chr(130u)}},
      {"pound sign", "\xc2\xa3", {chr(156u)}},
      {"a box glyph", "\xe2\x95\x90", {chr(205u)}},
      {"no-break space is code 255", "\xc2\xa0", {chr(255u)}},
      {"a character with no code page 437 code", "\xe2\x82\xac", {}},
      {"a character beyond the first plane", "\xf0\x9f\x98\x80", {}},
      {"a C1 control", "\xc2\x85", {}},
      {"the glyph of code 3 is not ctrl C", "\xe2\x99\xa5", {}},
      {"a lone continuation byte", "\x80x", {chr('x')}},
      {"an invalid lead byte", "\xff\xfe", {}},
      {"a character cut short", "\xc3x", {chr('x')}},
      {"a character cut short at the end", "\xe2\x95", {}},
      {"an overlong form", "\xc0\xaf\xe0\x80\xaf", {}},
      {"a surrogate", "\xed\xa0\x80", {}},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", {}},
  };
  expectKeys(cases);
}

TEST(KeyDecoder, ALoneEscapeWaitsTheDelayThenIsEscape) {
  KeyDecoder decoder;
  decoder.feed("", 0ms);
  EXPECT_FALSE(decoder.next(0ms));
  EXPECT_FALSE(decoder.decideAt());
  decoder.feed("\x1b", 100ms);
  EXPECT_FALSE(decoder.next(100ms));
  EXPECT_EQ(decoder.decideAt(), 125ms);
  EXPECT_FALSE(decoder.next(124ms));
  EXPECT_EQ(decoder.next(125ms), chr(key::kEscape));
  EXPECT_FALSE(decoder.decideAt());
  EXPECT_FALSE(decoder.next(200ms));
}

TEST(KeyDecoder, ASequenceInPiecesWithinTheDelayIsOneKey) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 0ms);
  EXPECT_FALSE(decoder.next(10ms));
  decoder.feed("[1", 20ms);
  EXPECT_FALSE(decoder.next(30ms));
  // Each piece gives the next one the whole delay.
  EXPECT_EQ(decoder.decideAt(), 45ms);
  decoder.feed(";5", 40ms);
  EXPECT_FALSE(decoder.next(60ms));
  decoder.feed("D", 60ms);
  EXPECT_EQ(decoder.next(60ms), ext(0x73));
  EXPECT_EQ(decoder.bytesWaiting(), 0u);
}

TEST(KeyDecoder, PiecesAfterTheDelayAreReadOnTheirOwn) {
  struct Split {
    const char* what;
    std::string_view first;
    std::string_view second;
    bool askedBetween;  // whether next() was asked before the second piece came
    std::vector<std::string> keys;
  };
  const Split splits[] = {
      {"escape, then x", "\x1b", "x", true, {chr(key::kEscape), chr('x')}},
      {"escape, then x, asked late", "\x1b", "x", false, {chr(key::kEscape), chr('x')}},
      {"SS3, then P", "\x1bO", "P", false, {ext(0x18), chr('P')}},
      {"an unfinished CSI, then its end", "\x1b[1;5", "Dz", false, {chr('D'), chr('z')}},
      {"half a character, then the rest", "\xc3", "\xa9", false, {}},
      // A string's start alone is the key that sends the same bytes.
      {"DCS start, then text", "\x1bP", "1$r", false, {ext(0x19), chr('1'), chr('$'), chr('r')}},
      {"SOS start, then text", "\x1bX", "y", false, {ext(0x2D), chr('y')}},
      {"SS2 start, then text", "\x1bN", "y", false, {ext(0x31), chr('y')}},
      {"OSC start, then text", "\x1b]", "0", false, {chr(key::kEscape), chr(']'), chr('0')}},
      {"APC start, then text", "\x1b_", "G", false, {chr(key::kEscape), chr('_'), chr('G')}},
  };
  for (const Split& split : splits) {
    KeyDecoder decoder;
    decoder.feed(split.first, 0ms);
    std::vector<std::string> keys;
    if (split.askedBetween)
      keys = keysUntil(decoder, 30ms);
    decoder.feed(split.second, 30ms);
    for (const std::string& key : keysUntil(decoder, 30ms))
      keys.push_back(key);
    for (const std::string& key : keysUntil(decoder, 60ms))
      keys.push_back(key);
    EXPECT_EQ(keys, split.keys) << split.what;
  }
}

TEST(KeyDecoder, TheDelayIsTheOneGiven) {
  KeyDecoder decoder(100ms);
  decoder.feed("\x1b", 0ms);
  EXPECT_FALSE(decoder.next(99ms));
  decoder.feed("[", 99ms);
  decoder.feed("A", 150ms);
  EXPECT_EQ(decoder.next(150ms), ext(0x48));

  KeyDecoder atOnce(0ms);
  atOnce.feed("\x1b", 0ms);
  EXPECT_EQ(atOnce.next(0ms), chr(key::kEscape));
}

TEST(KeyDecoder, EscapeDelayFromItsSetting) {
  struct Setting {
    const char* text;
    std::chrono::milliseconds delay;
  };
  const Setting settings[] = {
      {nullptr, 25ms},    {"10", 10ms},
      {"0", 0ms},         {"", 25ms},
      {"abc", 25ms},      {"-5", 25ms},
      {"12x", 25ms},      {" 12", 25ms},
      {"70000", 60000ms}, {"99999999999999999999999", 60000ms},
  };
  for (const Setting& setting : settings) {
    EXPECT_EQ(escapeDelayFrom(setting.text), setting.delay)
        << (setting.text != nullptr ? setting.text : "unset");
  }
}

TEST(KeyDecoder, TheTerminalsDescriptionAddsSequencesButOverridesNone) {
  KeyDecoder decoder(kDefaultEscapeDelay, {{"\x1b[99~", ext(0x3B)},
                                           {"\x1b[A", ext(0x50)},
                                           {"\x1bOz", chr(key::kEnter)},
                                           {"\x1b[[Z", ext(0x52)}});
  decoder.feed("\x1b[99~\x1b[A\x1bOz\x1b[[Z\x1b\x1b[99~", 0ms);
  const std::vector<std::string> expected = {ext(0x3B), ext(0x48), chr(key::kEnter), ext(0x52),
                                             ext(0x68)};
  EXPECT_EQ(keysUntil(decoder, 0ms), expected);
}

TEST(KeyDecoder, KeyCapabilitiesNameTheirKeys) {
  std::vector<std::pair<std::string, std::string>> names;
  for (const KeyCapability& capability : keyCapabilities())
    names.emplace_back(capability.name, capability.key);
  const std::pair<std::string, std::string> expected[] = {
      {"kcuu1", ext(0x48)}, {"khome", ext(0x47)}, {"kend", ext(0x4F)},  {"kdch1", ext(0x53)},
      {"kcbt", ext(0x0F)},  {"kc1", ext(0x4F)},   {"kent", chr(13u)},   {"kLFT5", ext(0x73)},
      {"kRIT5", ext(0x74)}, {"kHOM5", ext(0x77)}, {"kEND5", ext(0x75)}, {"kNXT5", ext(0x76)},
      {"kPRV5", ext(0x84)}, {"kf1", ext(0x3B)},   {"kf10", ext(0x44)},  {"kf11", ext(0x85)},
      {"kf12", ext(0x86)},  {"kf13", ext(0x54)},  {"kf24", ext(0x88)},  {"kf25", ext(0x5E)},
      {"kf36", ext(0x8A)},  {"kf49", ext(0x68)},  {"kf58", ext(0x71)},  {"kf60", ext(0x8C)},
  };
  for (const auto& pair : expected) {
    EXPECT_NE(std::find(names.begin(), names.end(), pair), names.end()) << pair.first;
  }
  for (const char* absent : {"kf37", "kf48", "kf61"}) {
    EXPECT_EQ(std::find_if(names.begin(), names.end(),
                           [&](const auto& named) { return named.first == absent; }),
              names.end())
        << absent;
  }
}

}  // namespace
}  // namespace tarnwick

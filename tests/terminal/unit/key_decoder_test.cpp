// The key decoder: sequences it does not know, strings, ESC with a key, typed
// characters, the escape delay and the terminal's description. What each
// family sends is the key table's test.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/keys.h"
#include "decoded_keys.h"

namespace tarnwick {
namespace {

using namespace test;

// Feeds raw terminal bytes to a KeyDecoder and compares the keys it yields with the expected ones.
// Cases that need no clock are rows for expectKeys, or for expectKeysHoweverSplit where the place
// at which a read breaks off must not matter. Tests about time call feed() and next() with
// invented times, so nothing sleeps; decideAt() tells when the waiting for further bytes ends.
// Many rows end in a plain letter: its arrival as a key shows that the sequence before it was
// consumed up to its right end.
struct KeyCase {
  const char* what;
  // A view, not a copy: a string built at run time must outlive the row, and a literal ends at its
  // first NUL unless its length is given.
  std::string_view bytes;
  std::vector<KeyCode> keys;
};

void expectKeys(std::span<const KeyCase> cases) {
  for (const KeyCase& c : cases)
    EXPECT_EQ(keysOf(c.bytes), c.keys) << c.what;
}

// The same, with the bytes split at every place.
void expectKeysHoweverSplit(std::span<const KeyCase> cases) {
  for (const KeyCase& c : cases) {
    // Both ends count: at 0 the first piece is empty and at size() the second, so n bytes are
    // tried in n + 1 ways.
    for (std::size_t at = 0; at <= c.bytes.size(); ++at)
      EXPECT_EQ(keysSplitAt(c.bytes, at), c.keys) << c.what << ", split at " << at;
  }
}

TEST(KeyDecoder, SequencesItDoesNotKnowGiveNoKeyAndNeverText) {
  const std::string manyParameters = "\x1b[" + std::string(200, '1') + ";2;3~x";
  // Two hundred bytes of parameters; however few are kept, the decoder has to skip to the ~ and
  // then give y.
  std::string overlong = "\x1b[";
  for (int i = 0; i < 100; ++i)
    overlong += "1;";
  overlong += "~y";
  // Unknown sequences are swallowed up to their final byte. Two rows end early instead: a control
  // byte inside CSI drops the sequence and is a key itself, and a second ESC starts afresh, so ESC
  // [ 1 ; 5 ESC [ D gives just Left, 0x4B.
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
  // In the UTF-8 row the bytes C5 9C are one character whose second byte equals the 8-bit ST;
  // taken singly it would end the title too soon. An ESC without a backslash cuts the string: ESC
  // P a b ESC ESC x gives Escape, then Alt+X, 0x2D. Some literals are broken in two because a hex
  // escape takes in every hex digit that follows.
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
  // The times below need a pause above 400 ms, or the second piece would come too late, and of at
  // most 500 ms, or the string would still be open at 900 ms.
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

  // Bytes that come once the string was given up are not part of it, even
  // when no key was asked for in between.
  KeyDecoder late;
  late.feed("\x1b]0;title", 0ms);
  EXPECT_FALSE(late.next(0ms));
  // The decoder has to judge z by the time it was fed. The deadline is inclusive: exactly
  // kStringPause after the last byte is already too late for the title.
  late.feed("z", kStringPause);
  EXPECT_EQ(late.next(kStringPause), chr('z'));

  // A string that keeps coming without its end is given up all the same.
  KeyDecoder flooded;
  InputTime now{};
  flooded.feed("\x1bPq", now);
  // Pieces 100 ms apart never reach the pause, so only the limit on the whole string can end it.
  // The loop leaves now at the first multiple of 100 ms not below kLongestStringWait.
  for (; now < kLongestStringWait; now += 100ms) {
    flooded.feed("#0;2;0;0;0", now);
    EXPECT_FALSE(flooded.next(now));
  }
  EXPECT_FALSE(flooded.next(now));
  EXPECT_FALSE(flooded.decideAt());
  flooded.feed("y", now);
  EXPECT_EQ(flooded.next(now), chr('y'));
  // A DCS string that was given up must not pass for a reply.
  EXPECT_FALSE(flooded.takeDeviceReply());
}

TEST(KeyDecoder, TheLastWholeDcsStringIsTheDevicesReply) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.takeDeviceReply());
  decoder.feed("\x1bP1$r2 q\x1b\\", 0ms);
  EXPECT_FALSE(decoder.next(0ms));
  // The reply is the contents alone, without introducer and terminator, and taking it empties the
  // store.
  EXPECT_EQ(decoder.takeDeviceReply(), "1$r2 q");
  EXPECT_FALSE(decoder.takeDeviceReply());

  // These sit on either side of the limit: kLongestDeviceReply bytes are kept, and one more makes
  // the whole reply vanish rather than be shortened.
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
      // Late enough for an unterminated string to be given up, which must not turn it into a
      // reply.
      keysUntil(split, 10ms + kLongestStringWait);
      EXPECT_EQ(split.takeDeviceReply(), r.reply) << r.what << ", split at " << at;
    }
  }
}

TEST(KeyDecoder, EscapeAndAltKeys) {
  // ESC before a letter or digit gives the PC's scan code for Alt with that key: 1 is 0x78, 9 is
  // 0x78 + 8 = 0x80, and 0 follows at 0x81. Before a whole sequence, ESC selects the key's Alt
  // form if there is one; otherwise Escape comes first and the key after it. Of three ESCs before
  // O P, the first is Escape by itself and the others make Alt+F1.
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
      {"alt minus", "\x1b-", {ext(0x82)}},
      {"alt equals", "\x1b=", {ext(0x83)}},
      {"escape before alt F1", "\x1b\x1b\x1bOP", {chr(key::kEscape), ext(0x68)}},
      {"escape before a sequence with no key", "\x1b\x1b[99~x", {chr(key::kEscape), chr('x')}},
      {"escape before a key without an alt form", "\x1b\x1bOk", {chr(key::kEscape), chr('+')}},
      // ESC and a key with no Alt form: both keys, none lost.
      {"escape with space", "\x1b ", {chr(key::kEscape), chr(' ')}},
      {"escape with enter", "\x1b\r", {chr(key::kEscape), chr(key::kEnter)}},
      {"escape with backspace", "\x1b\x7f", {chr(key::kEscape), chr(key::kBackspace)}},
      {"escape with tab", "\x1b\t", {chr(key::kEscape), chr(key::kTab)}},
      {"escape with ctrl C", "\x1b\x03", {chr(key::kEscape), chr(key::kCtrlC)}},
      {"escape with a punctuation mark", "\x1b;", {chr(key::kEscape), chr(';')}},
      {"escape with a non-ASCII letter", "\x1b\xc3\xa9", {chr(key::kEscape), chr(130u)}},
      {"escape with an invalid byte",
       "\x1b\xff"
       "a",
       {chr(key::kEscape), chr('a')}},
      {"keys after a sequence", "\x1b[Aab", {ext(0x48), chr('a'), chr('b')}},
  };
  expectKeys(cases);
}

TEST(KeyDecoder, TypedCharacters) {
  // UTF-8 is decoded, then mapped to code page 437: C3 A9 is U+00E9, code 130 there. The heart
  // gives nothing, as its code 3 would be taken for Ctrl+C. Malformed input loses only its bad
  // bytes, so the x after a lone C3 is still a key. The row with character 0 passes its length,
  // because a view of the literal alone would be empty.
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
  // 100 ms plus the default delay of 25 ms. One millisecond earlier the key is still withheld,
  // because the ESC may begin a sequence.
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
  // The piece at 40 ms moved the deadline to 40 + 25 = 65 ms. D is in time, though it comes 60 ms
  // after the ESC, more than twice the delay.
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
    std::vector<KeyCode> keys;
  };
  // Once the delay is over the first piece is settled by itself: ESC O is Alt+O, 0x18, and the P
  // after it is typed text, not F1. An unfinished CSI or half a character is dropped, and its
  // belated end is read as new input. ESC ] has no Alt form and becomes Escape and ].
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
    std::vector<KeyCode> keys;
    // Asked or not, the result must be the same: the times alone tell that the pieces are apart.
    if (split.askedBetween)
      keys = keysUntil(decoder, 30ms);
    decoder.feed(split.second, 30ms);
    for (const KeyCode key : keysUntil(decoder, 30ms))
      keys.push_back(key);
    // A piece still undecided at 30 ms has its deadline at 55 ms, so asking at 60 ms brings out
    // the rest.
    for (const KeyCode key : keysUntil(decoder, 60ms))
      keys.push_back(key);
    EXPECT_EQ(keys, split.keys) << split.what;
  }
}

TEST(KeyDecoder, TheDelayIsTheOneGiven) {
  KeyDecoder decoder(100ms);
  decoder.feed("\x1b", 0ms);
  EXPECT_FALSE(decoder.next(99ms));
  // One millisecond before the 100 ms are over, the delay starts anew, so A may come until 199 ms.
  // The default of 25 ms would have given Escape long before.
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
  // An unset text gives the default of 25 ms, as does one that is not digits throughout: 12x is
  // not read as 12. Large numbers are brought down to 60000 ms, even one too long for an integer
  // type.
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
  // CSI 99 ~, ESC O z and CSI [ Z have no key of their own, so the description names them. CSI A
  // stays Up although it is described as Down. CSI 1 ; 2 A is a known form for a key the PC lacks
  // and gives none, so the seven sequences fed make six keys.
  KeyDecoder decoder(kDefaultEscapeDelay, {{"\x1b[99~", {NamedKey::F1}},
                                           {"\x1b[A", {NamedKey::Down}},
                                           {"\x1bOz", {NamedKey::Enter}},
                                           {"\x1b[[Z", {NamedKey::Insert}},
                                           {"\x1b[1;2A", {NamedKey::Up, kCtrl}},
                                           {"\x1b"
                                            "a",
                                            {NamedKey::F2}}});
  decoder.feed(
      "\x1b[99~\x1b[A\x1bOz\x1b[[Z\x1b\x1b[99~\x1b[1;2A\x1b"
      "a",
      0ms);
  // Under Alt, F1 as the description names it; a row that names no key
  // still overrides the description.
  const std::vector<KeyCode> expected = {ext(0x3B), ext(0x48), chr(key::kEnter),
                                         ext(0x52), ext(0x68), ext(0x3C)};
  EXPECT_EQ(keysUntil(decoder, 0ms), expected);
}

TEST(KeyDecoder, KeyCapabilitiesNameTheirKeys) {
  std::vector<std::pair<std::string, KeyCode>> names;
  for (const KeyCapability& capability : keyCapabilities())
    names.emplace_back(capability.name, pcKey(capability.key));
  // Function keys are numbered in blocks of twelve: kf1 plain, kf13 Shift, kf25 Ctrl, kf37 Ctrl
  // with Shift, kf49 Alt. So kf58 lies 58 - 49 = 9 places after Alt+F1 and is Alt+F10, 0x71. The
  // block from kf37 repeats the Ctrl codes.
  const std::pair<std::string, KeyCode> expected[] = {
      {"kcuu1", ext(0x48)}, {"khome", ext(0x47)}, {"kend", ext(0x4F)},  {"kdch1", ext(0x53)},
      {"kcbt", ext(0x0F)},  {"kc1", ext(0x4F)},   {"kent", chr(13u)},   {"kLFT5", ext(0x73)},
      {"kRIT5", ext(0x74)}, {"kHOM5", ext(0x77)}, {"kEND5", ext(0x75)}, {"kNXT5", ext(0x76)},
      {"kPRV5", ext(0x84)}, {"kf1", ext(0x3B)},   {"kf10", ext(0x44)},  {"kf11", ext(0x85)},
      {"kf12", ext(0x86)},  {"kf13", ext(0x54)},  {"kf24", ext(0x88)},  {"kf25", ext(0x5E)},
      {"kf36", ext(0x8A)},  {"kf37", ext(0x5E)},  {"kf48", ext(0x8A)},  {"kf49", ext(0x68)},
      {"kf58", ext(0x71)},  {"kf60", ext(0x8C)},
  };
  // Name and code are looked up as a pair, so a right name with a wrong key fails.
  for (const auto& pair : expected) {
    EXPECT_NE(std::find(names.begin(), names.end(), pair), names.end()) << pair.first;
  }
  for (const char* absent : {"kf0", "kf61"}) {
    EXPECT_EQ(std::find_if(names.begin(), names.end(),
                           [&](const auto& named) { return named.first == absent; }),
              names.end())
        << absent;
  }
}

}  // namespace
}  // namespace tarnwick

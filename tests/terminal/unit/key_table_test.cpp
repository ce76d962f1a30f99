// The key table as the decoder reads it: a row for each family of terminals
// and key, with the bytes that family sends (whole and split at every byte)
// and the console's key they make.
#include "terminal/key_table.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "decoded_keys.h"

namespace tarnwick {
namespace {

using namespace test;

// Holds a table of byte sequences with the keys they must give, and feeds each row to the decoder
// through keysSplitAt under the row's own family. The family matters where terminals disagree
// about the same bytes: CSI P is Delete for one and F1 elsewhere. Expected keys are the PC's
// codes, with ext() around a scan code and chr() around a character. A second test covers the step
// before that, how the name of a terminal type selects the family. Support for another terminal's
// bytes is tested by adding rows to kSentKeys; the loop needs no change.
constexpr TerminalFamily kCommon = TerminalFamily::Common;
// Under this family a few short CSI forms change their meaning: CSI P is Delete, CSI 4 h is Insert
// and CSI J is Ctrl+End. Forms shared with the common family, such as CSI 3 ~ for Delete, still
// work, so both keypad modes can be read.
constexpr TerminalFamily kSt = TerminalFamily::St;
// Here ESC TAB is a single key, Shift+Tab; in the common family the same two bytes are Escape and
// then Tab. A row moved to the wrong family would therefore expect the wrong keys.
constexpr TerminalFamily kLinux = TerminalFamily::LinuxConsole;

// One row: what a family sends for a key, and what the decoder has to make of it. The loop runs it
// once for each place where the bytes can be split.
struct Sent {
  const char* what;  // the family, then the key
  // Passed on with the bytes, since the same bytes can be different keys.
  TerminalFamily family;
  // The literals hold no NUL, so the view has their full length, and no hex digit follows an ESC
  // that the escape would swallow.
  std::string_view bytes;
  // Empty where no key may come out: the bytes must still be consumed, not typed as text.
  std::vector<KeyCode> keys;
};

// Scan codes by name, for the rows.
constexpr std::uint8_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D, kHome = 0x47,
                       kEnd = 0x4F, kIns = 0x52, kDel = 0x53, kPgUp = 0x49, kPgDn = 0x51,
                       kF1 = 0x3B, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F, kF10 = 0x44, kF11 = 0x85,
                       kF12 = 0x86, kShiftF1 = 0x54, kShiftF3 = 0x56, kShiftF5 = 0x58,
                       kShiftF10 = 0x5D, kShiftF11 = 0x87, kShiftF12 = 0x88, kCtrlF1 = 0x5E,
                       kCtrlF3 = 0x60, kCtrlF4 = 0x61, kCtrlF10 = 0x67, kCtrlF12 = 0x8A,
                       kAltF1 = 0x68, kAltF5 = 0x6C, kAltF10 = 0x71, kAltF12 = 0x8C,
                       kCtrlLeft = 0x73, kCtrlRight = 0x74, kCtrlEnd = 0x75, kCtrlPgDn = 0x76,
                       kCtrlHome = 0x77, kCtrlPgUp = 0x84, kShiftTab = 0x0F, kAltHome = 0x97,
                       kAltUp = 0x98, kAltLeft = 0x9B, kAltDown = 0xA0, kAltDel = 0xA3;

// The second parameter in xterm's forms is 1 plus the modifiers held, with Shift 1, Alt 2, Ctrl 4
// and Meta 8. So 5 is Ctrl, 7 is Alt with Ctrl and counts as Alt, and 9 is Meta, which gives no
// key. In rxvt's final byte $ is Shift, ^ is Ctrl and @ is both. CSI 25 ^ combines two ways: 25 is
// already Shift+F3 and ^ adds Ctrl, which makes Ctrl+F3, 0x60. A letter after some forms checks
// that they take no byte too many: CSI M C must leave C as typed text.
const Sent kSentKeys[] = {
    // xterm, normal cursor mode (and VTE, konsole, kitty, alacritty, foot, mlterm).
    {"xterm up", kCommon, "\x1b[A", {ext(kUp)}},
    {"xterm down", kCommon, "\x1b[B", {ext(kDown)}},
    {"xterm right", kCommon, "\x1b[C", {ext(kRight)}},
    {"xterm left", kCommon, "\x1b[D", {ext(kLeft)}},
    {"xterm home", kCommon, "\x1b[H", {ext(kHome)}},
    {"xterm end", kCommon, "\x1b[F", {ext(kEnd)}},
    {"xterm insert", kCommon, "\x1b[2~", {ext(kIns)}},
    {"xterm delete", kCommon, "\x1b[3~", {ext(kDel)}},
    {"xterm page up", kCommon, "\x1b[5~", {ext(kPgUp)}},
    {"xterm page down", kCommon, "\x1b[6~", {ext(kPgDn)}},
    {"xterm shift tab", kCommon, "\x1b[Z", {ext(kShiftTab)}},
    // xterm, application cursor mode.
    {"xterm up, application mode", kCommon, "\x1bOA", {ext(kUp)}},
    {"xterm left, application mode", kCommon, "\x1bOD", {ext(kLeft)}},
    {"xterm home, application mode", kCommon, "\x1bOH", {ext(kHome)}},
    {"xterm end, application mode", kCommon, "\x1bOF", {ext(kEnd)}},
    // xterm's modifiers (the same in both cursor modes).
    {"xterm ctrl left", kCommon, "\x1b[1;5D", {ext(kCtrlLeft)}},
    {"xterm ctrl right", kCommon, "\x1b[1;5C", {ext(kCtrlRight)}},
    {"xterm ctrl home", kCommon, "\x1b[1;5H", {ext(kCtrlHome)}},
    {"xterm ctrl end", kCommon, "\x1b[1;5F", {ext(kCtrlEnd)}},
    {"xterm ctrl page up", kCommon, "\x1b[5;5~", {ext(kCtrlPgUp)}},
    {"xterm ctrl page down", kCommon, "\x1b[6;5~", {ext(kCtrlPgDn)}},
    {"xterm alt up", kCommon, "\x1b[1;3A", {ext(kAltUp)}},
    {"xterm alt left", kCommon, "\x1b[1;3D", {ext(kAltLeft)}},
    {"xterm alt delete", kCommon, "\x1b[3;3~", {ext(kAltDel)}},
    {"xterm ctrl alt left is alt left", kCommon, "\x1b[1;7D", {ext(kAltLeft)}},
    {"xterm an empty first parameter", kCommon, "\x1b[;5D", {ext(kCtrlLeft)}},
    {"xterm a modifier of 1 is none", kCommon, "\x1b[1;1A", {ext(kUp)}},
    {"xterm ctrl left, older form", kCommon, "\x1b[5D", {ext(kCtrlLeft)}},
    {"xterm ctrl left after SS3, older form", kCommon, "\x1bO5D", {ext(kCtrlLeft)}},
    // Keys the PC has no code for.
    {"xterm shift home", kCommon, "\x1b[1;2H", {}},
    {"xterm ctrl up", kCommon, "\x1b[1;5A", {}},
    {"xterm ctrl shift left", kCommon, "\x1b[1;6D", {}},
    {"xterm meta left", kCommon, "\x1b[1;9D", {}},
    {"xterm shift delete", kCommon, "\x1b[3;2~", {}},
    {"xterm ctrl insert", kCommon, "\x1b[2;5~", {}},
    // xterm's function keys with every combination of modifiers: the
    // strongest one held (Alt, Ctrl, Shift) names the PC's key.
    {"xterm F1", kCommon, "\x1bOP", {ext(kF1)}},
    {"xterm F4", kCommon, "\x1bOS", {ext(kF4)}},
    {"xterm F5", kCommon, "\x1b[15~", {ext(kF5)}},
    {"xterm F10", kCommon, "\x1b[21~", {ext(kF10)}},
    {"xterm F11", kCommon, "\x1b[23~", {ext(kF11)}},
    {"xterm F12", kCommon, "\x1b[24~", {ext(kF12)}},
    {"xterm shift F1", kCommon, "\x1b[1;2P", {ext(kShiftF1)}},
    {"xterm shift F5", kCommon, "\x1b[15;2~", {ext(kShiftF5)}},
    {"xterm shift F10", kCommon, "\x1b[21;2~", {ext(kShiftF10)}},
    {"xterm shift F12", kCommon, "\x1b[24;2~", {ext(kShiftF12)}},
    {"xterm ctrl F1", kCommon, "\x1b[1;5P", {ext(kCtrlF1)}},
    {"xterm ctrl F4", kCommon, "\x1b[1;5S", {ext(kCtrlF4)}},
    {"xterm ctrl F10", kCommon, "\x1b[21;5~", {ext(kCtrlF10)}},
    {"xterm alt F1", kCommon, "\x1b[1;3P", {ext(kAltF1)}},
    {"xterm alt F12", kCommon, "\x1b[24;3~", {ext(kAltF12)}},
    {"xterm ctrl shift F1", kCommon, "\x1b[1;6P", {ext(kCtrlF1)}},
    {"xterm alt shift F1", kCommon, "\x1b[1;4P", {ext(kAltF1)}},
    {"xterm ctrl alt F5", kCommon, "\x1b[15;7~", {ext(kAltF5)}},
    {"xterm all three with F5", kCommon, "\x1b[15;8~", {ext(kAltF5)}},
    {"xterm meta F5", kCommon, "\x1b[15;9~", {}},
    // konsole's older modifier form after SS3.
    {"konsole shift F1", kCommon, "\x1bO2P", {ext(kShiftF1)}},
    // kitty's and foot's legacy forms.
    {"kitty F3", kCommon, "\x1bOR", {ext(kF3)}},
    {"kitty shift F3", kCommon, "\x1b[13;2~", {ext(kShiftF3)}},
    {"kitty ctrl F1", kCommon, "\x1b[1;5P", {ext(kCtrlF1)}},
    {"foot alt down", kCommon, "\x1b[1;3B", {ext(kAltDown)}},
    {"foot ctrl shift F3", kCommon, "\x1b[1;6R", {ext(kCtrlF3)}},
    // tmux and GNU screen.
    {"tmux home", kCommon, "\x1b[1~", {ext(kHome)}},
    {"tmux end", kCommon, "\x1b[4~", {ext(kEnd)}},
    {"tmux ctrl home, numbered", kCommon, "\x1b[1;5~", {ext(kCtrlHome)}},
    {"screen F1 under some TERMs", kCommon, "\x1b[11~", {ext(kF1)}},
    // rxvt: its numbers, its modifiers in the final byte, and ESC for Alt.
    {"rxvt home", kCommon, "\x1b[7~", {ext(kHome)}},
    {"rxvt end", kCommon, "\x1b[8~", {ext(kEnd)}},
    {"rxvt F4", kCommon, "\x1b[14~", {ext(kF4)}},
    {"rxvt ctrl home", kCommon, "\x1b[7^", {ext(kCtrlHome)}},
    {"rxvt ctrl end", kCommon, "\x1b[8^", {ext(kCtrlEnd)}},
    {"rxvt ctrl page up", kCommon, "\x1b[5^", {ext(kCtrlPgUp)}},
    {"rxvt shift F3", kCommon, "\x1b[25~", {ext(kShiftF3)}},
    {"rxvt shift F10", kCommon, "\x1b[34~", {ext(kShiftF10)}},
    {"rxvt shift F11", kCommon, "\x1b[23$", {ext(kShiftF11)}},
    {"rxvt ctrl F1", kCommon, "\x1b[11^", {ext(kCtrlF1)}},
    {"rxvt ctrl F12", kCommon, "\x1b[24^", {ext(kCtrlF12)}},
    {"rxvt ctrl shift F1", kCommon, "\x1b[11@", {ext(kCtrlF1)}},
    {"rxvt ctrl shift F3", kCommon, "\x1b[25^", {ext(kCtrlF3)}},
    {"rxvt ctrl left", kCommon, "\x1bOd", {ext(kCtrlLeft)}},
    {"rxvt ctrl right", kCommon, "\x1bOc", {ext(kCtrlRight)}},
    {"rxvt alt up", kCommon, "\x1b\x1b[A", {ext(kAltUp)}},
    {"rxvt alt left", kCommon, "\x1b\x1b[D", {ext(kAltLeft)}},
    {"rxvt alt home", kCommon, "\x1b\x1b[7~", {ext(kAltHome)}},
    {"rxvt alt F1", kCommon, "\x1b\x1bOP", {ext(kAltF1)}},
    {"rxvt alt F10", kCommon, "\x1b\x1b[21~", {ext(kAltF10)}},
    {"rxvt ctrl alt F1", kCommon, "\x1b\x1b[11^", {ext(kAltF1)}},
    {"rxvt shift home", kCommon, "\x1b[7$", {}},
    {"rxvt ctrl shift home", kCommon, "\x1b[7@", {}},
    {"rxvt ctrl up", kCommon, "\x1bOa", {}},
    {"rxvt shift up", kCommon, "\x1b[a", {}},
    {"rxvt a key typed at once after a dollar form", kCommon, "\x1b[2$x", {chr('x')}},
    // st without keypad transmit, where its TERM decides; its forms with it.
    {"st delete", kSt, "\x1b[P", {ext(kDel)}},
    {"st insert", kSt, "\x1b[4h", {ext(kIns)}},
    {"st ctrl end", kSt, "\x1b[J", {ext(kCtrlEnd)}},
    {"st ctrl delete, then a key", kSt, "\x1b[MC", {chr('C')}},
    {"st shift end", kSt, "\x1b[K", {}},
    {"st shift home", kSt, "\x1b[2J", {}},
    {"st shift insert", kSt, "\x1b[4l", {}},
    {"st home", kSt, "\x1b[H", {ext(kHome)}},
    {"st end", kSt, "\x1b[4~", {ext(kEnd)}},
    {"st delete in keypad transmit mode", kSt, "\x1b[3~", {ext(kDel)}},
    {"st ctrl end in keypad transmit mode", kSt, "\x1b[1;5F", {ext(kCtrlEnd)}},
    {"st F1", kSt, "\x1bOP", {ext(kF1)}},
    {"elsewhere CSI P is F1", kCommon, "\x1b[P", {ext(kF1)}},
    {"elsewhere CSI 4 h is no key", kCommon, "\x1b[4hx", {chr('x')}},
    // mlterm.
    {"mlterm home", kCommon, "\x1b[H", {ext(kHome)}},
    {"mlterm ctrl F5", kCommon, "\x1b[15;5~", {ext(0x62)}},
    // The Linux console.
    {"Linux console F1", kLinux, "\x1b[[A", {ext(kF1)}},
    {"Linux console F5", kLinux, "\x1b[[E", {ext(kF5)}},
    {"Linux console F6", kLinux, "\x1b[17~", {ext(0x40)}},
    {"Linux console shift tab", kLinux, "\x1b\t", {ext(kShiftTab)}},
    {"Linux console home", kLinux, "\x1b[1~", {ext(kHome)}},
    {"Linux console an unknown letter", kLinux, "\x1b[[Z", {}},
    {"Linux console a form cut by a control", kLinux, "\x1b[[\r", {chr('\r')}},
    {"elsewhere ESC TAB is ESC, then TAB", kCommon, "\x1b\t", {chr('\x1b'), chr('\t')}},
    // The numeric keypad in application mode, as the PC's keypad reads it.
    {"keypad enter", kCommon, "\x1bOM", {chr('\r')}},
    {"keypad 7 is home", kCommon, "\x1bOw", {ext(kHome)}},
    {"keypad 1 is end", kCommon, "\x1bOq", {ext(kEnd)}},
    {"keypad 9 is page up", kCommon, "\x1bOy", {ext(kPgUp)}},
    {"keypad 3 is page down", kCommon, "\x1bOs", {ext(kPgDn)}},
    {"keypad 8 is up", kCommon, "\x1bOx", {ext(kUp)}},
    {"keypad 0 is insert", kCommon, "\x1bOp", {ext(kIns)}},
    {"keypad point is delete", kCommon, "\x1bOn", {ext(kDel)}},
    {"keypad 5 is nothing", kCommon, "\x1bOu", {}},
    {"keypad plus", kCommon, "\x1bOk", {chr('+')}},
    {"keypad minus", kCommon, "\x1bOm", {chr('-')}},
    {"keypad star", kCommon, "\x1bOj", {chr('*')}},
    {"keypad slash", kCommon, "\x1bOo", {chr('/')}},
};

// A split after ESC or ESC O is the hard case. Those bytes are keys by themselves, Escape and
// Alt+O, so the decoder has to hold them back until the second piece turns ESC O P into F1.
TEST(KeyTable, EachFamilysBytesMakeTheirKeyHoweverTheyAreSplit) {
  for (const Sent& sent : kSentKeys) {
    // Positions run from 0 to size(), so ESC [ 1 ; 5 D with its six bytes is read seven times; at
    // either end one piece is empty and the sequence arrives whole.
    for (std::size_t at = 0; at <= sent.bytes.size(); ++at) {
      // The message names the row and the split, as a row may fail at a single position only.
      EXPECT_EQ(keysSplitAt(sent.bytes, at, sent.family), sent.keys)
          << sent.what << ", split at " << at;
    }
  }
}

TEST(KeyTable, TheFamilyIsTheTerminalTypes) {
  struct Type {
    const char* name;
    TerminalFamily family;
  };
  // The part before the first dash decides and has to match in full: st-256color is st, but stupid
  // merely begins with the same letters. The name screen.linux does not begin with linux, so the
  // end of it does not count. An unknown or empty name falls back to the common family.
  const Type types[] = {
      {"st", kSt},         {"st-256color", kSt},      {"stterm-256color", kSt},
      {"linux", kLinux},   {"linux-16color", kLinux}, {"xterm-256color", kCommon},
      {"stupid", kCommon}, {"screen.linux", kCommon}, {"", kCommon},
  };
  // EXPECT, not ASSERT, so that one wrong name does not hide the others.
  for (const Type& type : types)
    EXPECT_EQ(terminalFamilyOf(type.name), type.family) << type.name;
}

}  // namespace
}  // namespace tarnwick

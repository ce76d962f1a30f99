/*
 * Turns what the key decoder recognised, a named key with modifiers or a character, into the
 * console's key codes, and those codes into key text. Named keys go through a constant table with
 * a row for each key and a column for the modifier, while characters go through range checks and
 * the code page lookup. The list of capability names pairs each name with a keystroke in the same
 * form that pcKey takes. Nothing here keeps state between calls.
 */
#include "terminal/key_names.h"

#include <iterator>

#include "console/keys.h"
#include "terminal/glyphs.h"

namespace tarnwick {

namespace {

// The DEL character as typed, not the Delete key, whose scan code is scan::kDelete.
constexpr char32_t kDelete = 127;

constexpr KeyCode character(char c) {
  // Without the unsigned step, a negative char would be sign-extended and set the kExtended bit.
  return static_cast<unsigned char>(c);
}

// The console's code of each named key, plain and with each modifier alone;
// kNoKey where the PC has no such key.
struct PcCodes {
  KeyCode plain;
  KeyCode shift;
  KeyCode ctrl;
  KeyCode alt;
};
// pcKey indexes this by the value of NamedKey, so the rows must stay in the order of that enum.
constexpr PcCodes kPcCodes[] = {
    {extended(scan::kUp), kNoKey, kNoKey, extended(scan::kAltUp)},
    {extended(scan::kDown), kNoKey, kNoKey, extended(scan::kAltDown)},
    {extended(scan::kRight), kNoKey, extended(scan::kCtrlRight), extended(scan::kAltRight)},
    {extended(scan::kLeft), kNoKey, extended(scan::kCtrlLeft), extended(scan::kAltLeft)},
    {extended(scan::kHome), kNoKey, extended(scan::kCtrlHome), extended(scan::kAltHome)},
    {extended(scan::kEnd), kNoKey, extended(scan::kCtrlEnd), extended(scan::kAltEnd)},
    {extended(scan::kInsert), kNoKey, kNoKey, extended(scan::kAltInsert)},
    {extended(scan::kDelete), kNoKey, kNoKey, extended(scan::kAltDelete)},
    {extended(scan::kPageUp), kNoKey, extended(scan::kCtrlPageUp), extended(scan::kAltPageUp)},
    {extended(scan::kPageDown), kNoKey, extended(scan::kCtrlPageDown),
     extended(scan::kAltPageDown)},
    {extended(0x3B), extended(0x54), extended(0x5E), extended(0x68)},
    {extended(0x3C), extended(0x55), extended(0x5F), extended(0x69)},
    {extended(0x3D), extended(0x56), extended(0x60), extended(0x6A)},
    {extended(0x3E), extended(0x57), extended(0x61), extended(0x6B)},
    {extended(0x3F), extended(0x58), extended(0x62), extended(0x6C)},
    {extended(0x40), extended(0x59), extended(0x63), extended(0x6D)},
    {extended(0x41), extended(0x5A), extended(0x64), extended(0x6E)},
    {extended(0x42), extended(0x5B), extended(0x65), extended(0x6F)},
    {extended(0x43), extended(0x5C), extended(0x66), extended(0x70)},
    {extended(0x44), extended(0x5D), extended(0x67), extended(0x71)},
    {extended(scan::kF11), extended(scan::kShiftF11), extended(scan::kCtrlF11),
     extended(scan::kAltF11)},
    {extended(scan::kF12), extended(scan::kShiftF12), extended(scan::kCtrlF12),
     extended(scan::kAltF12)},
    {character(key::kTab), extended(scan::kShiftTab), kNoKey, kNoKey},
    {character(key::kEnter), kNoKey, kNoKey, kNoKey},
    {character('*'), kNoKey, kNoKey, kNoKey},
    {character('+'), kNoKey, kNoKey, kNoKey},
    {character(','), kNoKey, kNoKey, kNoKey},
    {character('-'), kNoKey, kNoKey, kNoKey},
    {character('/'), kNoKey, kNoKey, kNoKey},
    {character('='), kNoKey, kNoKey, kNoKey},
};
// Catches a missing or extra row while KeypadEquals is the last key, but not two rows in the wrong
// order.
static_assert(std::size(kPcCodes) == static_cast<std::size_t>(NamedKey::KeypadEquals) + 1);

// Relies on F1 to F12 standing together in NamedKey.
bool isFunctionKey(NamedKey named) {
  return named >= NamedKey::F1 && named <= NamedKey::F12;
}

}  // namespace

KeyCode pcKey(Keystroke keystroke) {
  const PcCodes& codes = kPcCodes[static_cast<std::size_t>(keystroke.named)];
  const Modifiers modifiers = keystroke.modifiers;
  // Any sum with kBeyond or a higher bit in it is at least 8, whatever else is held.
  if (modifiers >= kBeyond)
    return kNoKey;
  if (modifiers == 0)
    return codes.plain;
  // Tested before Ctrl and Shift, so Alt wins for every key: Ctrl+Alt+Left (6) gives the same code
  // as Alt+Left.
  if ((modifiers & kAlt) != 0)
    return codes.alt;
  // Only Shift, Ctrl or both remain here. Ctrl+Shift+F5 (5) takes the Ctrl column, 0x62.
  if (isFunctionKey(keystroke.named))
    return (modifiers & kCtrl) != 0 ? codes.ctrl : codes.shift;
  if (modifiers == kCtrl)
    return codes.ctrl;
  // Ctrl+Shift on any other key matches neither column and gives no key.
  return modifiers == kShift ? codes.shift : kNoKey;
}

KeyCode typedCharacterKey(char32_t c) {
  if (c == kDelete)
    return key::kBackspace;
  if (c == 0)
    return kNoKey;
  // Control characters must be passed on before the lookup below, which finds no code for them.
  if (c < 32)
    return static_cast<KeyCode>(c);
  // For example, U+00E9 becomes code 130.
  if (const auto code = codeOfTyped(c))
    return *code;
  return kNoKey;
}

KeyCode altCharacterKey(char32_t c) {
  // The digits 1 to 9 are counted up from kAlt1, so '3' is kAlt1 + 2; 0 has its own constant.
  if (c == '0')
    return extended(scan::kAlt0);
  if (c >= '1' && c <= '9')
    return extended(static_cast<std::uint8_t>(scan::kAlt1 + (c - '1')));
  if (c == '-')
    return extended(scan::kAltMinus);
  if (c == '=')
    return extended(scan::kAltEquals);
  // The bound keeps the cast to char from losing bits: U+0141 would otherwise be taken for 'A'. A
  // scan code of 0 becomes kNoKey in extended.
  if (c < 128)
    return extended(altLetterScanCode(static_cast<char>(c)));
  return kNoKey;
}

std::string keyText(KeyCode key) {
  const auto low = static_cast<std::uint8_t>(key & 0xFF);
  if ((key & kExtended) != 0)
    return extendedKey(low);
  return characterKey(static_cast<char>(low));
}

// Several names may stand for one keystroke, as khome and ka1 do for Home. An entry without
// modifiers leaves them at 0.
std::vector<KeyCapability> keyCapabilities() {
  std::vector<KeyCapability> capabilities = {
      {"kcuu1", {NamedKey::Up}},
      {"kcud1", {NamedKey::Down}},
      {"kcub1", {NamedKey::Left}},
      {"kcuf1", {NamedKey::Right}},
      {"khome", {NamedKey::Home}},
      {"kend", {NamedKey::End}},
      {"kich1", {NamedKey::Insert}},
      {"kdch1", {NamedKey::Delete}},
      {"kpp", {NamedKey::PageUp}},
      {"knp", {NamedKey::PageDown}},
      {"kcbt", {NamedKey::Tab, kShift}},
      {"ka1", {NamedKey::Home}},
      {"ka3", {NamedKey::PageUp}},
      {"kc1", {NamedKey::End}},
      {"kc3", {NamedKey::PageDown}},
      {"kent", {NamedKey::Enter}},
      {"kLFT5", {NamedKey::Left, kCtrl}},
      {"kRIT5", {NamedKey::Right, kCtrl}},
      {"kHOM5", {NamedKey::Home, kCtrl}},
      {"kEND5", {NamedKey::End, kCtrl}},
      {"kNXT5", {NamedKey::PageDown, kCtrl}},
      {"kPRV5", {NamedKey::PageUp, kCtrl}},
  };
  // Function keys: F1-F12, with Shift as F13-F24, with Ctrl as F25-F36, with
  // Ctrl+Shift as F37-F48 and with Alt as F49-F60.
  constexpr Modifiers kGroups[] = {0, kShift, kCtrl, kCtrl | kShift, kAlt};
  constexpr int kKeysPerGroup = 12;
  int number = 1;
  for (const Modifiers modifiers : kGroups) {
    // The number runs on from group to group while i starts again, so kf30 is the sixth key of the
    // third group, Ctrl+F6.
    for (int i = 0; i < kKeysPerGroup; ++i, ++number) {
      const auto named = static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + i);
      capabilities.push_back({"kf" + std::to_string(number), {named, modifiers}});
    }
  }
  return capabilities;
}

}  // namespace tarnwick

#include "platform/X11Keys.h"

namespace platform {
namespace {

// The X11 modifier masks (X.h).
constexpr std::uint16_t kShiftMask = 1 << 0;
constexpr std::uint16_t kControlMask = 1 << 2;
constexpr std::uint16_t kMod1Mask = 1 << 3; // Alt
constexpr std::uint16_t kMod4Mask = 1 << 6; // the logo key

// Key symbols (keysymdef.h) of the keys shortcuts use.
constexpr std::uint32_t kSymSmallA = 0x61;
constexpr std::uint32_t kSymSmallZ = 0x7a;
constexpr std::uint32_t kSymF1 = 0xffbe;
constexpr std::uint32_t kSymF35 = 0xffe0;

Qt::Key keyOf(std::uint32_t symbol) {
    if (symbol >= kSymSmallA && symbol <= kSymSmallZ)
        return Qt::Key(Qt::Key_A + int(symbol - kSymSmallA));
    // Printable Latin-1 symbols are the key codes the framework gives them.
    if (symbol >= 0x20 && symbol <= 0x7e)
        return Qt::Key(symbol);
    if (symbol >= kSymF1 && symbol <= kSymF35)
        return Qt::Key(Qt::Key_F1 + int(symbol - kSymF1));
    return Qt::Key_unknown;
}

} // namespace

QKeyCombination fKeyFromX11(const std::vector<std::uint32_t>& symbols, std::uint16_t state) {
    Qt::Key key = Qt::Key_unknown;
    for (std::uint32_t symbol : symbols)
        if (symbol != 0) {
            key = keyOf(symbol);
            break;
        }
    Qt::KeyboardModifiers modifiers;
    if (state & kShiftMask)
        modifiers |= Qt::ShiftModifier;
    if (state & kControlMask)
        modifiers |= Qt::ControlModifier;
    if (state & kMod1Mask)
        modifiers |= Qt::AltModifier;
    if (state & kMod4Mask)
        modifiers |= Qt::MetaModifier;
    return QKeyCombination(modifiers, key);
}

} // namespace platform

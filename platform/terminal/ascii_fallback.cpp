#include "platform/terminal/ascii_fallback.h"

namespace standin::terminal {

namespace {

// U+00A0 to U+00FF, Latin-1's upper half, one ASCII character each: the
// letters without their accents, the signs as their nearest.
constexpr char kLatin1[] =
    " !cL$Y|S\"ca\"--R-o+23'uP.,1o\"423?"  // A0-BF
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"    // C0-DF
    "aaaaaaaceeeeiiiidnooooo/ouuuuyty";   // E0-FF
static_assert(sizeof kLatin1 == 0x60 + 1);

}  // namespace

char32_t AsciiForm(char32_t ch)
{
    if (ch < 0x80) return ch;
    if (ch >= 0xA0 && ch <= 0xFF) return char32_t(static_cast<unsigned char>(kLatin1[ch - 0xA0]));
    switch (ch) {
    case U'─': return U'-';
    case U'═': return U'=';
    case U'│':
    case U'║': return U'|';
    case U'┌':
    case U'┐':
    case U'└':
    case U'┘':
    case U'╔':
    case U'╗':
    case U'╚':
    case U'╝': return U'+';
    case U'█': return U'#';
    // Partial blocks: the bar's last cell, not yet full.
    case U'▏':
    case U'▎':
    case U'▍':
    case U'▌':
    case U'▋':
    case U'▊':
    case U'▉': return U' ';
    case U'▼': return U'v';
    case U'▲': return U'^';
    case U'…': return U'.';
    case U'‘':
    case U'’': return U'\'';
    case U'“':
    case U'”': return U'"';
    case U'–':
    case U'—': return U'-';
    case U'€': return U'E';
    default: return U'?';
    }
}

}  // namespace standin::terminal

// What a character becomes on a terminal whose character set cannot show
// it (a locale without UTF-8: plain ASCII, or Latin-1 without line drawing):
// one ASCII character in the same cell. Frames become -, |, = and +, the
// progress bar #, the list's arrows v and ^, letters lose their accents.
// Terminal line-drawing sets (ACS) are never used: what they show depends on
// the terminal and on tmux or screen between, and often comes out as the
// letters lqqqk.
#pragma once

namespace standin::terminal {

// An ASCII character for ch (ch itself when it is ASCII); '?' when there is
// no sensible one.
char32_t AsciiForm(char32_t ch);

}  // namespace standin::terminal

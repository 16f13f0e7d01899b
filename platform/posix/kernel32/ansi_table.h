// The ANSI code page (Windows-1252) as the system converts it, measured
// under Wine by scripts/make-ansi-table, which writes ansi_table.cpp.
//
// ANSI_FORMS lists, by rising unit, every UTF-16 unit that becomes a byte of
// its own on the way to ANSI text: the code page's own characters and the
// close substitutes Windows uses before its default character ("a" for
// U+0101). Every other unit becomes the default character.
#pragma once

struct AnsiForm {
    char16_t unit;
    unsigned char byte;
};

extern const char16_t ANSI_TO_UNIT[256];
extern const AnsiForm ANSI_FORMS[];
extern const int ANSI_FORM_COUNT;

// Asks the system (Wine, or Windows) how its ANSI code page converts text,
// and writes the answer as the stand-in's table: every UTF-16 unit that
// WideCharToMultiByte(CP_ACP, 0, ...) turns into a byte of its own, exact or
// a close substitute, and the unit MultiByteToWideChar(CP_ACP, ...) gives for
// each of the 256 bytes. Run by scripts/make-ansi-table; a Windows program.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ansi_table OUTPUT.cpp\n");
        return 2;
    }
    if (GetACP() != 1252) {
        std::fprintf(stderr, "the ANSI code page here is %u, not 1252\n", GetACP());
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 1;
    std::fprintf(out,
                 "// Written by scripts/make-ansi-table from what the system answered; rerun it\n"
                 "// rather than editing this file.\n"
                 "#include \"platform/posix/kernel32/ansi_table.h\"\n\n"
                 "const char16_t ANSI_TO_UNIT[256] = {");
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        WCHAR unit = 0;
        if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, &byte, 1, &unit, 1) != 1) return 1;
        std::fprintf(out, "%s0x%04X,", b % 8 ? " " : "\n    ", static_cast<unsigned>(unit));
    }
    std::fprintf(out, "\n};\n\nconst AnsiForm ANSI_FORMS[] = {");
    int count = 0;
    for (unsigned u = 0; u < 0x10000; ++u) {
        const WCHAR unit = static_cast<WCHAR>(u);
        char bytes[4] = {};
        BOOL usedDefault = FALSE;
        const int n = WideCharToMultiByte(CP_ACP, 0, &unit, 1, bytes, sizeof bytes, nullptr, &usedDefault);
        if (n != 1) {
            std::fprintf(stderr, "U+%04X gives %d bytes\n", u, n);
            return 1;
        }
        if (usedDefault) continue;
        std::fprintf(out, "%s{0x%04X, 0x%02X},", count % 6 ? " " : "\n    ", u,
                     static_cast<unsigned>(static_cast<unsigned char>(bytes[0])));
        ++count;
    }
    std::fprintf(out, "\n};\n\nconst int ANSI_FORM_COUNT = %d;\n", count);
    return std::fclose(out) == 0 ? 0 : 1;
}

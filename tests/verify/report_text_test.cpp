/*
 * Tests the report's two written forms and the helpers they use. JsonString escapes file names;
 * ReportJson writes every field on one line, with null for values that are unknown or unset;
 * ReportText gives a Spanish summary whose clauses and closing verdict depend on which counts are
 * non-zero; TimeOfDayText formats milliseconds since midnight.
 */
#include "verify/report_text.h"

#include <gtest/gtest.h>

#include "fill/random_generator.h"
#include "verify/chunk_check.h"

namespace {

TEST(ReportText, FileNamesAreEscapedForJson)
{
    const std::pair<std::string, std::string> cases[] = {
        {"relleno.bin", "\"relleno.bin\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"l\xC3\xADnea\n\ttab\r", "\"l\xC3\xADnea\\n\\ttab\\r\""},          // UTF-8 stays as it is
        {std::string("\x01\x1F\x7F", 3), "\"\\u0001\\u001f\\u007f\""},
        {"\xF0\x9F\x92\xBE.bin", "\"\xF0\x9F\x92\xBE.bin\""},                 // four bytes, U+1F4BE
        {"caf\xE9.bin", "\"caf\\u00e9.bin\""},                                 // Latin-1, not UTF-8
        {"\xC3", "\"\\u00c3\""},                                               // cut short
        {"\xC0\xAF\xED\xA0\x80", "\"\\u00c0\\u00af\\u00ed\\u00a0\\u0080\""},   // overlong, surrogate
    };
    for (const auto& [name, json] : cases) EXPECT_EQ(JsonString(name), json) << name;
}

// Builds a report with every class non-zero. The chunk counts add up to 24 (16 + 2 + 4 + 2),
// repeats is a part of damaged and untried a part of unreadable. The expected JSON shows 24 chunks
// plus 5 bytes as 25165829, so a chunk is 1048576 bytes.
FileReport Damaged()
{
    FileReport r;
    r.file = "D:\\relleno \"1\".bin";
    r.bytes = 24 * CHUNK_SIZE + 5;
    r.chunks = 24;
    r.seedFound = true;
    r.seed = SeedFromMilliseconds(3723004);  // 01:02:03.004
    r.intact = 16;
    r.missing = 2;
    r.damaged = 4;
    r.repeats = 3;
    r.unreadable = 2;
    r.untried = 1;
    r.shortTailBytes = 5;
    // The bad ranges include the unreadable chunks 0 and 23 as well as the missing and damaged
    // ones.
    r.badRanges = {{0, 0}, {5, 6}, {20, 23}};
    r.unreadableRanges = {{0, 0}, {23, 23}};
    return r;
}

// Two names that differ only in being UTF-8 or not never read back the
// same: the bytes of the one that is not are given whole.
TEST(ReportText, ANameThatIsNotUtf8IsWrittenWithoutLoss)
{
    FileReport latin1, utf8;
    latin1.file = "caf\xE9.bin";
    utf8.file = "caf\xC3\xA9.bin";
    const std::string a = ReportJson(latin1), b = ReportJson(utf8);
    // A name that is not valid UTF-8 also gets file_bytes_hex, its raw bytes in lowercase hex, so
    // it can be rebuilt exactly. A valid UTF-8 name gets null there.
    EXPECT_EQ(a.substr(0, a.find(",\"bytes\"")), "{\"file\":\"caf\\u00e9.bin\",\"file_bytes_hex\":\"636166e92e62696e\"");
    EXPECT_EQ(b.substr(0, b.find(",\"bytes\"")), "{\"file\":\"caf\xC3\xA9.bin\",\"file_bytes_hex\":null");
}

TEST(ReportText, JsonHasEveryFieldOnOneLine)
{
    FileReport damaged = Damaged();
    damaged.allocatedBytes = 4096;
    // first_bad_chunk is the start of the first bad range, 0 here. ok is false because chunks are
    // bad.
    EXPECT_EQ(ReportJson(damaged),
              "{\"file\":\"D:\\\\relleno \\\"1\\\".bin\",\"file_bytes_hex\":null,\"bytes\":25165829,"
              "\"allocated_bytes\":4096,\"compressed_bytes\":null,\"chunks\":24,\"seed_found\":true,\"started\":\"01:02:03.004\",\"intact\":16,"
              "\"missing\":2,\"damaged\":4,\"repeats\":3,\"unreadable\":2,\"unreadable_untried\":1,"
              "\"short_tail_bytes\":5,\"first_bad_chunk\":0,\"bad_ranges\":[[0,0],[5,6],[20,23]],"
              "\"unreadable_ranges\":[[0,0],[23,23]],\"ok\":false}");

    FileReport empty;
    empty.file = "vacio.bin";
    // A default report writes zeros and empty lists, but started and first_bad_chunk are null and
    // ok is false, since no seed was found.
    EXPECT_EQ(ReportJson(empty),
              "{\"file\":\"vacio.bin\",\"file_bytes_hex\":null,\"bytes\":0,\"allocated_bytes\":null,\"compressed_bytes\":null,\"chunks\":0,"
              "\"seed_found\":false,\"started\":null,\"intact\":0,\"missing\":0,\"damaged\":0,\"repeats\":0,"
              "\"unreadable\":0,\"unreadable_untried\":0,\"short_tail_bytes\":0,\"first_bad_chunk\":null,"
              "\"bad_ranges\":[],\"unreadable_ranges\":[],\"ok\":false}");

    FileReport intact = Damaged();
    intact.bytes = 24 * CHUNK_SIZE, intact.shortTailBytes = 0, intact.intact = 24;
    intact.missing = intact.damaged = intact.repeats = intact.unreadable = intact.untried = 0;
    intact.badRanges.clear(), intact.unreadableRanges.clear();
    // Once every chunk is intact, there is no tail and no lists are left, ok turns true; only the
    // end of the line is checked.
    EXPECT_NE(ReportJson(intact).find(",\"first_bad_chunk\":null,\"bad_ranges\":[],\"unreadable_ranges\":[],\"ok\":true}"),
              std::string::npos);

    FileReport unopened;
    unopened.file = "x.bin";
    unopened.error = "no existe";
    // With an error, every measured field is null; only file, file_bytes_hex and the error keep
    // values, and the error comes right after file_bytes_hex.
    EXPECT_EQ(ReportJson(unopened),
              "{\"file\":\"x.bin\",\"file_bytes_hex\":null,\"error\":\"no existe\",\"bytes\":null,"
              "\"allocated_bytes\":null,\"compressed_bytes\":null,\"chunks\":null,\"seed_found\":null,\"started\":null,\"intact\":null,"
              "\"missing\":null,\"damaged\":null,\"repeats\":null,\"unreadable\":null,\"unreadable_untried\":null,"
              "\"short_tail_bytes\":null,\"first_bad_chunk\":null,\"bad_ranges\":null,\"unreadable_ranges\":null,"
              "\"ok\":false}");
}

TEST(ReportText, TheTextSaysWhatWasFoundAndWhere)
{
    // The repeats clause and the untried clause appear because those counts are above zero. The
    // closing verdict is the one for chunks that come back from elsewhere.
    EXPECT_EQ(ReportText(Damaged()),
              "D:\\relleno \"1\".bin: 24 MiB, 24 bloques de 1 MiB y 5 bytes sueltos al final.\n"
              "  Escrito por una pasada que empez\u00f3 a las 01:02:03.004.\n"
              "  Intactos: 16. Vac\u00edos: 2. Da\u00f1ados: 4, de ellos 3 repiten otro bloque. Ilegibles: 2, de "
              "ellos 1 dados por ilegibles sin leerlos uno a uno, por no alargar la comprobaci\u00f3n.\n"
              "  Primer bloque malo: el del MiB 0.\n"
              "  Bloques malos: MiB 0, MiB 5-6, MiB 20-23.\n"
              "  Bloques ilegibles: MiB 0, MiB 23.\n"
              "  Mal: el disco devuelve bloques de otro sitio, como un disco que aparenta m\u00e1s capacidad de la "
              "que tiene.\n");

    FileReport unreadable = Damaged();
    unreadable.repeats = unreadable.damaged = unreadable.untried = 0, unreadable.intact = 20;
    // The allocated-size line rounds both sizes up: 3 MiB less one byte reads as 3, and 24 MiB
    // plus 5 bytes as 25, while the first line says 24.
    unreadable.allocatedBytes = 3 * CHUNK_SIZE - 1;
    // With repeats, damaged and untried at zero, their clauses drop out and the verdict turns to
    // unreadable chunks.
    EXPECT_EQ(ReportText(unreadable),
              "D:\\relleno \"1\".bin: 24 MiB, 24 bloques de 1 MiB y 5 bytes sueltos al final.\n"
              "  El sistema de ficheros solo guarda 3 MiB de sus 25 MiB (huecos o compresi\u00f3n): el disco no "
              "est\u00e1 lleno de lo que se escribi\u00f3.\n"
              "  Escrito por una pasada que empez\u00f3 a las 01:02:03.004.\n"
              "  Intactos: 20. Vac\u00edos: 2. Da\u00f1ados: 0. Ilegibles: 2.\n"
              "  Primer bloque malo: el del MiB 0.\n"
              "  Bloques malos: MiB 0, MiB 5-6, MiB 20-23.\n"
              "  Bloques ilegibles: MiB 0, MiB 23.\n"
              "  Mal: el disco no deja leer parte de lo que se escribi\u00f3.\n");

    FileReport many = Damaged();
    many.badRanges.clear();
    // This gives 25 single-chunk ranges, 0 to 48 in steps of 2. The text lists the first 20, up to
    // MiB 38, and sums up the other 5.
    for (long long k = 0; k < 50; k += 2) many.badRanges.emplace_back(k, k);
    const std::string text = ReportText(many);
    EXPECT_NE(text.find("MiB 36, MiB 38 y 5 tramos m\u00e1s.\n"), std::string::npos) << text;
}

TEST(ReportText, TimesOfDay)
{
    EXPECT_EQ(TimeOfDayText(0), "00:00:00.000");
    EXPECT_EQ(TimeOfDayText(86399999), "23:59:59.999");
    // 45296789 ms is 12 h (43200000) plus 34 min (2040000) plus 56789 ms, which gives
    // 12:34:56.789.
    EXPECT_EQ(TimeOfDayText(45296789), "12:34:56.789");
}

}  // namespace

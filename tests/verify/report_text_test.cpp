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
        {"caf\xE9.bin", "\"caf\\ufffd.bin\""},                                 // Latin-1, not UTF-8
        {"\xC3", "\"\\ufffd\""},                                               // cut short
        {"\xC0\xAF\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\\ufffd\""},   // overlong, surrogate
    };
    for (const auto& [name, json] : cases) EXPECT_EQ(JsonString(name), json) << name;
}

FileReport Damaged()
{
    FileReport r;
    r.file = "D:\\relleno \"1\".bin";
    r.bytes = 24 * CHUNK_BYTES + 5;
    r.chunks = 24;
    r.seedFound = true;
    r.seed = SeedFromMilliseconds(3723004);  // 01:02:03.004
    r.intact = 18;
    r.missing = 2;
    r.damaged = 4;
    r.repeats = 3;
    r.shortTailBytes = 5;
    r.badRanges = {{0, 0}, {5, 6}, {20, 22}};
    return r;
}

TEST(ReportText, JsonHasEveryFieldOnOneLine)
{
    EXPECT_EQ(ReportJson(Damaged()),
              "{\"file\":\"D:\\\\relleno \\\"1\\\".bin\",\"bytes\":25165829,\"chunks\":24,\"seed_found\":true,"
              "\"started\":\"01:02:03.004\",\"intact\":18,\"missing\":2,\"damaged\":4,\"short_tail_bytes\":5,"
              "\"first_bad_chunk\":0,\"bad_ranges\":[[0,0],[5,6],[20,22]],\"ok\":false}");

    FileReport empty;
    empty.file = "vacio.bin";
    EXPECT_EQ(ReportJson(empty),
              "{\"file\":\"vacio.bin\",\"bytes\":0,\"chunks\":0,\"seed_found\":false,\"started\":null,\"intact\":0,"
              "\"missing\":0,\"damaged\":0,\"short_tail_bytes\":0,\"first_bad_chunk\":null,\"bad_ranges\":[],"
              "\"ok\":false}");

    FileReport intact = Damaged();
    intact.bytes = 24 * CHUNK_BYTES, intact.shortTailBytes = 0, intact.intact = 24;
    intact.missing = intact.damaged = intact.repeats = 0, intact.badRanges.clear();
    EXPECT_NE(ReportJson(intact).find(",\"first_bad_chunk\":null,\"bad_ranges\":[],\"ok\":true}"), std::string::npos);

    FileReport unreadable;
    unreadable.file = "x.bin";
    unreadable.error = "no existe";
    EXPECT_EQ(ReportJson(unreadable),
              "{\"file\":\"x.bin\",\"error\":\"no existe\",\"bytes\":null,\"chunks\":null,\"seed_found\":null,"
              "\"started\":null,\"intact\":null,\"missing\":null,\"damaged\":null,\"short_tail_bytes\":null,"
              "\"first_bad_chunk\":null,\"bad_ranges\":null,\"ok\":false}");
}

TEST(ReportText, TheTextSaysWhatWasFoundAndWhere)
{
    EXPECT_EQ(ReportText(Damaged()),
              "D:\\relleno \"1\".bin: 24 MiB, 24 bloques de 1 MiB y 5 bytes sueltos al final.\n"
              "  Escrito por una pasada que empez\u00f3 a las 01:02:03.004.\n"
              "  Intactos: 18. Vac\u00edos: 2. Da\u00f1ados: 4, de ellos 3 repiten otro bloque.\n"
              "  Primer bloque malo: el del MiB 0.\n"
              "  Bloques malos: MiB 0, MiB 5-6, MiB 20-22.\n"
              "  Mal: el disco devuelve bloques de otro sitio, como un disco que aparenta m\u00e1s capacidad de la "
              "que tiene.\n");

    FileReport many = Damaged();
    many.badRanges.clear();
    for (long long k = 0; k < 50; k += 2) many.badRanges.emplace_back(k, k);
    const std::string text = ReportText(many);
    EXPECT_NE(text.find("MiB 36, MiB 38 y 5 tramos m\u00e1s.\n"), std::string::npos) << text;
}

TEST(ReportText, TimesOfDay)
{
    EXPECT_EQ(TimeOfDayText(0), "00:00:00.000");
    EXPECT_EQ(TimeOfDayText(86399999), "23:59:59.999");
    EXPECT_EQ(TimeOfDayText(45296789), "12:34:56.789");
}

}  // namespace

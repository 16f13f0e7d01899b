/*
 * Builds the report of one checked file in two forms: Spanish lines for a person, and one JSON
 * object on a single line. Both read the same FileReport fields. Both rely on DiskKeepsLess and
 * FileIsIntact for their verdicts, and both print a found seed as a time of day. Local helpers
 * format numbers, sizes and chunk ranges, and check UTF-8 so that JsonString can escape stray
 * bytes and ReportJson can add the name's hex. The JSON lists every range, while the text caps
 * them at kRangesShown.
 */
#include "verify/report_text.h"

#include <cstdio>

#include "verify/chunk_check.h"
#include "verify/seed_search.h"

namespace {

// Bad ranges listed in the text; the JSON has them all.
constexpr std::size_t kRangesShown = 20;

std::string Number(long long n) { return std::to_string(n); }

// The length of the UTF-8 sequence that starts at text[i], or 0 when it is
// not a valid one.
std::size_t Utf8Length(const std::string& text, std::size_t i)
{
    // Bytes are read as unsigned so that comparisons such as c < 0x80 hold for bytes whose char
    // value would be negative.
    const auto byte = [&](std::size_t j) { return static_cast<unsigned char>(text[j]); };
    const unsigned char c = byte(i);
    std::size_t n;
    unsigned long code;
    if (c < 0x80) return 1;
    // Lead bytes 0xC0 and 0xC1 are left out, since they could only start overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF) n = 2, code = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, code = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, code = c & 0x07;
    else return 0;
    // A sequence cut short by the end of the text counts as invalid.
    if (i + n > text.size()) return 0;
    for (std::size_t j = 1; j < n; ++j) {
        if ((byte(i + j) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i + j) & 0x3F);
    }
    // E0 80 80 decodes to 0, under 0x800, so it is overlong; F4 90 80 80 decodes to 0x110000 and
    // fails the range test below.
    const bool overlong = (n == 3 && code < 0x800) || (n == 4 && code < 0x10000);
    // For example, ED A0 80 decodes to 0xD800, a surrogate, which UTF-8 may not encode.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    return n;
}

std::string MiBRange(const std::pair<long long, long long>& range)
{
    // A one-chunk range prints one number: {5,5} gives "MiB 5" and {5,9} gives "MiB 5-9".
    if (range.first == range.second) return "MiB " + Number(range.first);
    return "MiB " + Number(range.first) + "-" + Number(range.second);
}

std::string RangesText(const ChunkRanges& ranges)
{
    std::string text;
    // With 23 ranges, 20 are listed and the tail says 3 more.
    for (std::size_t i = 0; i < ranges.size() && i < kRangesShown; ++i) text += (i > 0 ? ", " : "") + MiBRange(ranges[i]);
    if (ranges.size() > kRangesShown)
        text += " y " + Number(static_cast<long long>(ranges.size() - kRangesShown)) + " tramos m\u00e1s";
    return text;
}

std::string RangesJson(const ChunkRanges& ranges)
{
    std::string json = "[";
    for (std::size_t i = 0; i < ranges.size(); ++i)
        json += (i > 0 ? ",[" : "[") + Number(ranges[i].first) + "," + Number(ranges[i].second) + "]";
    return json + "]";
}

// A size in whole MiB, or KiB under one MiB, rounded up: never less than held.
std::string Amount(long long bytes)
{
    // Both branches round up. One byte shows as 1 KiB, 1025 bytes as 2 KiB, and CHUNK_SIZE + 1
    // bytes as 2 MiB.
    if (bytes < CHUNK_SIZE) return Number((bytes + 1023) / 1024) + " KiB";
    return Number((bytes + CHUNK_SIZE - 1) / CHUNK_SIZE) + " MiB";
}

bool IsUtf8(const std::string& text)
{
    // An empty text counts as valid, so its JSON gets a null hex field.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string HexBytes(const std::string& text)
{
    const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : text) {
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

}  // namespace

std::string TimeOfDayText(std::uint32_t milliseconds)
{
    char text[16];
    // Hours are not wrapped at 24. The largest uint32 gives 1193 hours, 13 characters with the
    // terminator, which still fits the buffer. For example, 3,723,004 ms becomes 01:02:03.004.
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", milliseconds / 3600000, milliseconds / 60000 % 60,
                  milliseconds / 1000 % 60, milliseconds % 1000);
    return text;
}

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t n = Utf8Length(text, i);
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (n == 0 || c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            n = 1;
        } else {
            // A valid sequence, one byte or several, is copied whole.
            out.append(text, i, n);
        }
        i += n;
    }
    return out + "\"";
}

std::string ReportText(const FileReport& r)
{
    // A file that could not be read gets one line and no counts.
    if (!r.error.empty()) return r.file + ": no se puede leer: " + r.error + ".\n";
    // The MiB figure here truncates, unlike Amount, which rounds up.
    std::string text = r.file + ": " + Number(r.bytes / CHUNK_SIZE) + " MiB, " + Number(r.chunks) +
                       " bloques de 1 MiB";
    if (r.shortTailBytes > 0) text += " y " + Number(r.shortTailBytes) + " bytes sueltos al final";
    text += ".\n";
    // The allocated-size wording is used only when the allocation is known and under nine tenths
    // of the size. With bytes = 1000 the threshold is 900, so 899 takes it; otherwise the
    // compressed-size wording is used.
    if (DiskKeepsLess(r) && r.allocatedBytes >= 0 && r.allocatedBytes < r.bytes - r.bytes / 10)
        text += "  El sistema de ficheros solo guarda " + Amount(r.allocatedBytes) + " de sus " + Amount(r.bytes) +
                " (huecos o compresi\u00f3n): el disco no est\u00e1 lleno de lo que se escribi\u00f3.\n";
    else if (DiskKeepsLess(r))
        text += "  El sistema de ficheros guarda comprimidos " + Amount(r.compressedBytes) + " de sus " +
                Amount(r.bytes) + " (los ceros de un fichero de relleno ocupan muy poco comprimidos): el disco no est\u00e1 "
                "lleno de lo que se escribi\u00f3.\n";
    if (r.seedFound)
        text += "  Escrito por una pasada que empez\u00f3 a las " + TimeOfDayText(SeedMilliseconds(r.seed)) + ".\n";
    else if (r.chunks > 0)
        text += "  Ninguna pasada de Colmatron explica sus bloques.\n";
    text += "  Intactos: " + Number(r.intact) + ". Vac\u00edos: " + Number(r.missing) + ". Da\u00f1ados: " +
            Number(r.damaged);
    if (r.repeats > 0) text += ", de ellos " + Number(r.repeats) + " repiten otro bloque";
    text += ". Ilegibles: " + Number(r.unreadable);
    if (r.untried > 0)
        text += ", de ellos " + Number(r.untried) + " dados por ilegibles sin leerlos uno a uno, por no alargar la "
                "comprobaci\u00f3n";
    text += ".\n";
    if (!r.badRanges.empty()) {
        text += "  Primer bloque malo: el del MiB " + Number(r.badRanges.front().first) + ".\n";
        text += "  Bloques malos: " + RangesText(r.badRanges) + ".\n";
    }
    if (!r.unreadableRanges.empty()) text += "  Bloques ilegibles: " + RangesText(r.unreadableRanges) + ".\n";
    // The verdicts are tried in order, so a file with both repeated and unreadable chunks is
    // reported for its repeats.
    if (FileIsIntact(r)) {
        text += DiskKeepsLess(r) ? "  Correcto: lo que se lee es lo que se escribi\u00f3.\n"
                                 : "  Correcto: el disco guarda lo que se escribi\u00f3.\n";
    } else if (!r.seedFound) {
        text += "  No es un fichero de relleno de Colmatron, o no queda nada de lo que se escribi\u00f3.\n";
    } else if (r.repeats > 0) {
        text += "  Mal: el disco devuelve bloques de otro sitio, como un disco que aparenta m\u00e1s capacidad de la "
                "que tiene.\n";
    } else if (r.unreadable > 0) {
        text += "  Mal: el disco no deja leer parte de lo que se escribi\u00f3.\n";
    } else {
        text += "  Mal: el disco no guarda todo lo que se escribi\u00f3.\n";
    }
    return text;
}

std::string ReportJson(const FileReport& r)
{
    // The hex copy of the name is given only when the name is not valid UTF-8, and is null
    // otherwise.
    std::string json = "{\"file\":" + JsonString(r.file) + ",\"file_bytes_hex\":" +
                       (IsUtf8(r.file) ? std::string("null") : "\"" + HexBytes(r.file) + "\"");
    if (!r.error.empty()) {
        // An error object still carries every key, all null, so readers see one fixed shape, and
        // ok is false.
        return json + ",\"error\":" + JsonString(r.error) +
               ",\"bytes\":null,\"allocated_bytes\":null,\"compressed_bytes\":null,\"chunks\":null,\"seed_found\":null,\"started\":null,"
               "\"intact\":null,\"missing\":null,\"damaged\":null,\"repeats\":null,\"unreadable\":null,"
               "\"unreadable_untried\":null,\"short_tail_bytes\":null,\"first_bad_chunk\":null,\"bad_ranges\":null,"
               "\"unreadable_ranges\":null,\"ok\":false}";
    }
    // Negative allocated or compressed sizes are written as null. first_bad_chunk is null when
    // there are no bad ranges.
    json += ",\"bytes\":" + Number(r.bytes) +
            ",\"allocated_bytes\":" + (r.allocatedBytes >= 0 ? Number(r.allocatedBytes) : std::string("null")) +
            ",\"compressed_bytes\":" + (r.compressedBytes >= 0 ? Number(r.compressedBytes) : std::string("null")) +
            ",\"chunks\":" + Number(r.chunks) + ",\"seed_found\":" + (r.seedFound ? "true" : "false") +
            ",\"started\":" +
            (r.seedFound ? "\"" + TimeOfDayText(SeedMilliseconds(r.seed)) + "\"" : std::string("null")) +
            ",\"intact\":" + Number(r.intact) + ",\"missing\":" + Number(r.missing) +
            ",\"damaged\":" + Number(r.damaged) + ",\"repeats\":" + Number(r.repeats) +
            ",\"unreadable\":" + Number(r.unreadable) + ",\"unreadable_untried\":" + Number(r.untried) +
            ",\"short_tail_bytes\":" + Number(r.shortTailBytes) +
            ",\"first_bad_chunk\":" + (r.badRanges.empty() ? std::string("null") : Number(r.badRanges[0].first)) +
            ",\"bad_ranges\":" + RangesJson(r.badRanges) + ",\"unreadable_ranges\":" + RangesJson(r.unreadableRanges);
    // ok follows FileIsIntact, the same test that picks the "Correcto" line in the text.
    return json + ",\"ok\":" + (FileIsIntact(r) ? "true" : "false") + "}";
}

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
    const auto byte = [&](std::size_t j) { return static_cast<unsigned char>(text[j]); };
    const unsigned char c = byte(i);
    std::size_t n;
    unsigned long code;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) n = 2, code = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, code = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, code = c & 0x07;
    else return 0;
    if (i + n > text.size()) return 0;
    for (std::size_t j = 1; j < n; ++j) {
        if ((byte(i + j) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i + j) & 0x3F);
    }
    const bool overlong = (n == 3 && code < 0x800) || (n == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    return n;
}

std::string MiBRange(const std::pair<long long, long long>& range)
{
    if (range.first == range.second) return "MiB " + Number(range.first);
    return "MiB " + Number(range.first) + "-" + Number(range.second);
}

}  // namespace

std::string TimeOfDayText(std::uint32_t milliseconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", milliseconds / 3600000, milliseconds / 60000 % 60,
                  milliseconds / 1000 % 60, milliseconds % 1000);
    return text;
}

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out.append(text, i, n);
        }
        i += n;
    }
    return out + "\"";
}

std::string ReportText(const FileReport& r)
{
    if (!r.error.empty()) return r.file + ": no se puede leer: " + r.error + ".\n";
    std::string text = r.file + ": " + Number(r.bytes / CHUNK_BYTES) + " MiB, " + Number(r.chunks) +
                       " bloques de 1 MiB";
    if (r.shortTailBytes > 0) text += " y " + Number(r.shortTailBytes) + " bytes sueltos al final";
    text += ".\n";
    if (r.seedFound)
        text += "  Escrito por una pasada que empez\u00f3 a las " + TimeOfDayText(SeedMilliseconds(r.seed)) + ".\n";
    else if (r.chunks > 0)
        text += "  Ninguna pasada de Colmatron explica sus bloques.\n";
    text += "  Intactos: " + Number(r.intact) + ". Vac\u00edos: " + Number(r.missing) + ". Da\u00f1ados: " +
            Number(r.damaged);
    if (r.repeats > 0) text += ", de ellos " + Number(r.repeats) + " repiten otro bloque";
    text += ".\n";
    if (!r.badRanges.empty()) {
        text += "  Primer bloque malo: el del MiB " + Number(r.badRanges.front().first) + ".\n  Bloques malos: ";
        for (std::size_t i = 0; i < r.badRanges.size() && i < kRangesShown; ++i)
            text += (i > 0 ? ", " : "") + MiBRange(r.badRanges[i]);
        if (r.badRanges.size() > kRangesShown)
            text += " y " + Number(static_cast<long long>(r.badRanges.size() - kRangesShown)) + " tramos m\u00e1s";
        text += ".\n";
    }
    if (FileIsIntact(r)) text += "  Correcto: el disco guarda lo que se escribi\u00f3.\n";
    else if (!r.seedFound) text += "  No es un fichero de relleno de Colmatron, o no queda nada de lo que se escribi\u00f3.\n";
    else if (r.repeats > 0) text += "  Mal: el disco devuelve bloques de otro sitio, como un disco que aparenta m\u00e1s capacidad de la que tiene.\n";
    else text += "  Mal: el disco no guarda todo lo que se escribi\u00f3.\n";
    return text;
}

std::string ReportJson(const FileReport& r)
{
    std::string json = "{\"file\":" + JsonString(r.file);
    if (!r.error.empty()) {
        return json + ",\"error\":" + JsonString(r.error) +
               ",\"bytes\":null,\"chunks\":null,\"seed_found\":null,\"started\":null,\"intact\":null,"
               "\"missing\":null,\"damaged\":null,\"short_tail_bytes\":null,\"first_bad_chunk\":null,"
               "\"bad_ranges\":null,\"ok\":false}";
    }
    json += ",\"bytes\":" + Number(r.bytes) + ",\"chunks\":" + Number(r.chunks) +
            ",\"seed_found\":" + (r.seedFound ? "true" : "false") + ",\"started\":" +
            (r.seedFound ? "\"" + TimeOfDayText(SeedMilliseconds(r.seed)) + "\"" : std::string("null")) +
            ",\"intact\":" + Number(r.intact) + ",\"missing\":" + Number(r.missing) +
            ",\"damaged\":" + Number(r.damaged) + ",\"short_tail_bytes\":" + Number(r.shortTailBytes) +
            ",\"first_bad_chunk\":" + (r.badRanges.empty() ? std::string("null") : Number(r.badRanges[0].first)) +
            ",\"bad_ranges\":[";
    for (std::size_t i = 0; i < r.badRanges.size(); ++i)
        json += (i > 0 ? ",[" : "[") + Number(r.badRanges[i].first) + "," + Number(r.badRanges[i].second) + "]";
    return json + "],\"ok\":" + (FileIsIntact(r) ? "true" : "false") + "}";
}

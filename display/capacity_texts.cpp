#include "display/capacity_texts.h"

#include <charconv>

const CapacityRow CAPACITY_TABLE[CAPACITY_ROWS] = {
    {1, "001 Gbyte ("},  {2, "002 Gbyte ("},  {3, "003 Gbyte ("},  {4, "004 Gbyte ("},
    {5, "005 Gbyte ("},  {10, "010 Gbyte ("}, {20, "020 Gbyte ("}, {30, "030 Gbyte ("},
    {40, "040 Gbyte ("}, {50, "050 Gbyte ("}, {100, "100 Gbyte ("}, {200, "200 Gbyte ("},
};

namespace {

constexpr size_t kFieldWidth = 19;
constexpr double kBytesPerGiB = 1073741824.0;

// "1,073,741,824.00": the count with two decimals, rounded on its exact
// binary value (a 5 followed only by zeros goes to the even digit), and the
// whole part grouped by threes.
std::string GroupedDecimal(double count)
{
    char digits[400];
    const auto end = std::to_chars(digits, digits + sizeof digits, count, std::chars_format::fixed, 2).ptr;
    const std::string plain(digits, end);
    const size_t point = plain.find('.');
    const std::string whole = plain.substr(0, point);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    return grouped + plain.substr(point);
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string FormatByteCount(double byteCount)
{
    std::string swapped;
    for (char c : GroupedDecimal(byteCount)) swapped += c == ',' ? '.' : c == '.' ? '\'' : c;
    swapped.resize(kFieldWidth, ' ');
    return swapped;
}

std::string CapacityListText(int row)
{
    const CapacityRow& entry = CAPACITY_TABLE[row];
    return std::string(entry.prefix) + Trimmed(FormatByteCount(entry.capacityGiB * kBytesPerGiB)) + " bytes)";
}

SHORT CapacityOfListText(const std::string& text)
{
    // Read as BASIC's Val reads a number: the digits it starts with.
    SHORT value = 0;
    for (size_t i = 0; i < text.size() && i < 3 && text[i] >= '0' && text[i] <= '9'; ++i)
        value = static_cast<SHORT>(value * 10 + (text[i] - '0'));
    return value;
}

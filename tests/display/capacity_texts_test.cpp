/*
 * Checks the capacity list: each row's text, the capacity read back from it, and that the texts
 * sort in row order. It also checks how the read-back treats short or odd texts. Last, it checks
 * FormatByteCount's digit grouping, rounding to two decimals and fixed width of 19 characters.
 */
#include "display/capacity_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(CapacityTexts, TwelveListTextsInOrderAndTheirCapacitiesReadBack)
{
    const char* expected[CAPACITY_ROWS] = {
        "001 Gbyte (1.073.741.824'00 bytes)",   "002 Gbyte (2.147.483.648'00 bytes)",
        "003 Gbyte (3.221.225.472'00 bytes)",   "004 Gbyte (4.294.967.296'00 bytes)",
        "005 Gbyte (5.368.709.120'00 bytes)",   "010 Gbyte (10.737.418.240'00 bytes)",
        "020 Gbyte (21.474.836.480'00 bytes)",  "030 Gbyte (32.212.254.720'00 bytes)",
        "040 Gbyte (42.949.672.960'00 bytes)",  "050 Gbyte (53.687.091.200'00 bytes)",
        "100 Gbyte (107.374.182.400'00 bytes)", "200 Gbyte (214.748.364.800'00 bytes)",
    };
    const SHORT capacities[CAPACITY_ROWS] = {1, 2, 3, 4, 5, 10, 20, 30, 40, 50, 100, 200};
    for (int row = 0; row < CAPACITY_ROWS; ++row) {
        const std::string text = CapacityListText(row);
        EXPECT_EQ(text, expected[row]);
        EXPECT_EQ(CapacityOfListText(text), capacities[row]);
        if (row > 0) {
            // The zero-padded three-digit prefix makes text order match number order, for example
            // "050 ..." < "100 ..." because '0' < '1'.
            EXPECT_LT(CapacityListText(row - 1), text) << "sorting as text keeps the table order";
        }
    }
}

TEST(CapacityTexts, ReadingBackTakesTheDigitsTheFirstThreeCharactersStartWith)
{
    struct Case {
        const char* text;
        SHORT capacity;
    } cases[] = {
        {"", 0},   {"x", 0},   {"7", 7},       {"01", 1},
        {"5x", 5}, {"007", 7}, {"2000", 200}, {"12 Gbyte", 12}, {"999", 999},
    };
    // Only the leading digits within the first three characters count: "2000" gives 200, "5x"
    // gives 5, and "" or "x" give 0.
    for (const Case& c : cases) EXPECT_EQ(CapacityOfListText(c.text), c.capacity) << '"' << c.text << '"';
}

TEST(FormatByteCount, GroupsRoundsAndFillsNineteenCharacters)
{
    struct Case {
        double count;
        const char* text;
    } cases[] = {
        {0, "0'00"},
        {1073741824.0, "1.073.741.824'00"},
        {214748364800.0, "214.748.364.800'00"},
        {999, "999'00"},
        {1000, "1.000'00"},
        {0.125, "0'12"},          // exact tie: even digit
        {0.375, "0'38"},          // exact tie: even digit
        {0.005, "0'01"},          // just above 0.005 in binary
        {2.675, "2'67"},          // just below 2.675 in binary
        {0.999, "1'00"},          // carry into the whole part
        {1234567.891, "1.234.567'89"},
        {1e15, "1.000.000.000.000.0"},  // 24 characters, cut to 19
    };
    for (const Case& c : cases) {
        std::string expected = c.text;
        // Short results must come back padded with spaces to 19 characters; the long 1e15 case
        // already fills all 19 once it is cut.
        expected.resize(19, ' ');
        EXPECT_EQ(FormatByteCount(c.count), expected) << c.count;
    }
}

}  // namespace

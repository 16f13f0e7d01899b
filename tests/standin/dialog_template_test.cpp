// The stand-in's template reader on raw bytes: headers plain and extended,
// the font block, classes and titles by ordinal or by name, items on DWORD
// boundaries, and templates cut short. This reads the stand-in's own parser
// directly, so it runs on POSIX only; how Windows reads the program's
// template is held by the conformance suite through
// CreateDialogIndirectParamW on both homes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/posix/user32/dialog_template.h"
#include "platform/win32.h"

namespace standin::wm {
namespace {

// A template as the 16-bit units it is made of.
struct Units {
    std::vector<WORD> w;
    Units& operator()(std::initializer_list<WORD> units)
    {
        w.insert(w.end(), units);
        return *this;
    }
    Units& Text(const wchar_t* s)
    {
        for (; *s; ++s) w.push_back(static_cast<WORD>(*s));
        w.push_back(0);
        return *this;
    }
};

constexpr WORD kExtended[] = {1, 0xFFFF};

struct ExpectedItem {
    DWORD style, exStyle, id;
    const wchar_t* className;
    const wchar_t* title;
};

struct Case {
    const char* name;
    Units units;
    DWORD style, exStyle;
    short x, y, cx, cy;
    const wchar_t* className;
    const wchar_t* title;
    DialogFontSpec font;  // pointSize 0: no font block
    std::vector<ExpectedItem> items;
};

Units ExtendedHeader(DWORD exStyle, DWORD style, WORD count)
{
    Units u;
    u({kExtended[0], kExtended[1], 0, 0})({LOWORD(exStyle), HIWORD(exStyle), LOWORD(style), HIWORD(style), count})(
        {1, 2, 30, 40});
    return u;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    cases.push_back({"minimal extended", ExtendedHeader(WS_EX_TOPMOST, WS_POPUP, 0)({0, 0, 0}), WS_POPUP,
                     WS_EX_TOPMOST, 1, 2, 30, 40, L"", L"", {}, {}});
    {
        Units u = ExtendedHeader(0, WS_POPUP | DS_SETFONT, 0)({0, 0}).Text(L"Hi");
        u({8, 700, 0x0001}).Text(L"MS Shell Dlg");  // italic 1, charset 0
        cases.push_back({"extended with font", u, WS_POPUP | DS_SETFONT, 0, 1, 2, 30, 40, L"", L"Hi",
                         {8, 700, 1, 0, L"MS Shell Dlg"}, {}});
    }
    cases.push_back({"class by ordinal", ExtendedHeader(0, WS_POPUP, 0)({0, 0xFFFF, 0x0085, 0}), WS_POPUP, 0, 1, 2,
                     30, 40, L"COMBOBOX", L"", {}, {}});
    cases.push_back({"class by name", ExtendedHeader(0, WS_POPUP, 0)({0}).Text(L"Mine").Text(L"T"), WS_POPUP, 0, 1,
                     2, 30, 40, L"Mine", L"T", {}, {}});
    {
        // Title "A" leaves the first item one unit short of a DWORD
        // boundary, the first item's one-letter title the second.
        Units u = ExtendedHeader(0, WS_POPUP, 2)({0, 0}).Text(L"A")({0xEEEE});
        u({0, 0, 0, 0, LOWORD(WS_VISIBLE | BS_DEFPUSHBUTTON), HIWORD(WS_VISIBLE | BS_DEFPUSHBUTTON)})(
            {1, 1, 20, 10, 1, 0})({0xFFFF, 0x0080}).Text(L"O")({0})({0xEEEE});
        u({0, 0, LOWORD(WS_EX_CLIENTEDGE), HIWORD(WS_EX_CLIENTEDGE), 0, 0})({1, 12, 20, 10, 0x0102, 0x0001})(
            {0xFFFF, 0x0081})({0xFFFF, 0x0007})({0});
        cases.push_back({"items by ordinal, each on a DWORD boundary", u, WS_POPUP, 0, 1, 2, 30, 40, L"", L"A", {},
                         {{WS_VISIBLE | BS_DEFPUSHBUTTON, 0, 1, L"BUTTON", L"O"},
                          {0, WS_EX_CLIENTEDGE, 0x10102, L"EDIT", L""}}});
    }
    {
        // DLGTEMPLATE: style before extended style, 16-bit item ids, no
        // help ids; its font block is the size and the face only.
        Units u;
        u({LOWORD(WS_POPUP | DS_SETFONT), HIWORD(WS_POPUP | DS_SETFONT), 0, 0, 1})({1, 2, 30, 40})({0, 0, 0})(
            {9}).Text(L"Arial");
        u({0xEEEE});
        u({LOWORD(SS_LEFT), HIWORD(WS_CHILD), 0, 0})({0, 0, 10, 8, 7})({0xFFFF, 0x0082}).Text(L"Label")({0});
        cases.push_back({"plain template", u, WS_POPUP | DS_SETFONT, 0, 1, 2, 30, 40, L"", L"", {9, 0, 0, 0, L"Arial"},
                         {{WS_CHILD | SS_LEFT, 0, 7, L"STATIC", L"Label"}}});
    }
    return cases;
}

// The units copied into a buffer of exactly n bytes, so that a read past
// the end is one the address sanitizer sees.
std::vector<BYTE> FirstBytes(const Units& u, size_t n)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(u.w.data());
    return std::vector<BYTE>(bytes, bytes + n);
}

TEST(DialogTemplateReader, ReadsEachFieldOfTheTemplate)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> bytes = FirstBytes(c.units, c.units.w.size() * 2);
        DialogTemplate t;
        ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), t));
        EXPECT_EQ(t.style, c.style);
        EXPECT_EQ(t.exStyle, c.exStyle);
        EXPECT_EQ(t.x, c.x);
        EXPECT_EQ(t.y, c.y);
        EXPECT_EQ(t.cx, c.cx);
        EXPECT_EQ(t.cy, c.cy);
        EXPECT_EQ(t.className, c.className);
        EXPECT_EQ(t.title, c.title);
        EXPECT_EQ(t.hasFont, c.font.pointSize != 0);
        EXPECT_EQ(t.font.pointSize, c.font.pointSize);
        EXPECT_EQ(t.font.weight, c.font.weight);
        EXPECT_EQ(t.font.italic, c.font.italic);
        EXPECT_EQ(t.font.charset, c.font.charset);
        EXPECT_EQ(t.font.face, c.font.face);
        ASSERT_EQ(t.items.size(), c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(t.items[i].style, c.items[i].style);
            EXPECT_EQ(t.items[i].exStyle, c.items[i].exStyle);
            EXPECT_EQ(t.items[i].id, c.items[i].id);
            EXPECT_EQ(t.items[i].className, c.items[i].className);
            EXPECT_EQ(t.items[i].title, c.items[i].title);
            EXPECT_EQ(t.items[i].creationData, nullptr);
        }
    }
}

TEST(DialogTemplateReader, CreationDataPointsAtItsSizeWord)
{
    Units u = ExtendedHeader(0, WS_POPUP, 1)({0, 0, 0});
    u({0, 0, 0, 0, 0, 0})({0, 0, 10, 10, 5, 0}).Text(L"Mine")({0})({4, 0xBEEF, 0xCAFE});
    const std::vector<BYTE> bytes = FirstBytes(u, u.w.size() * 2);
    DialogTemplate t;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), t));
    ASSERT_EQ(t.items.size(), 1u);
    const auto* data = static_cast<const BYTE*>(t.items[0].creationData);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data, bytes.data() + bytes.size() - 6);
    EXPECT_EQ(data[0], 4);
    EXPECT_EQ(data[2], 0xEF);
}

// A template cut anywhere, even inside the padding before an item or the
// last item's creation data, is refused without a byte read past its end.
TEST(DialogTemplateReader, RefusesATemplateCutShortAtAnyLength)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const size_t whole = c.units.w.size() * 2;
        for (size_t n = 0; n < whole; ++n) {
            const std::vector<BYTE> bytes = FirstBytes(c.units, n);
            DialogTemplate t;
            EXPECT_FALSE(ParseDialogTemplate(bytes.data(), bytes.size(), t)) << "cut at " << n << " of " << whole;
        }
    }
    DialogTemplate t;
    EXPECT_FALSE(ParseDialogTemplate(nullptr, 64, t));
}

}  // namespace
}  // namespace standin::wm

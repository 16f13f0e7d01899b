// EDIT, single line with ES_AUTOHSCROLL, as the file name box uses it: what
// typing and the editing keys leave in it, read back exactly as the program
// reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/conformance/control_host.h"

namespace {

using namespace control_host;

constexpr int kEditId = 1005;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;

class EditControl : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        edit = host->AddControl(L"EDIT", L"", kEditStyle, kEditId, 1, 6, 30, 2, WS_EX_CLIENTEDGE);
        ASSERT_NE(edit, nullptr);
    }

    void FocusEdit()
    {
        ASSERT_TRUE(host->Activate());
        SetFocus(edit);
        Settle();
        ASSERT_EQ(GetFocus(), edit);
    }

    // Where the caret is: the moving end of the selection, which is the
    // selection itself when nothing is selected.
    DWORD Caret()
    {
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, end) << "nothing selected";
        return end;
    }

    HWND edit = nullptr;
};

TEST_F(EditControl, TypedTextReadsBackExactly)
{
    const std::wstring pair = std::wstring() + static_cast<wchar_t>(0xD83D) + static_cast<wchar_t>(0xDE00);
    const std::wstring texts[] = {
        L"relleno.bin",
        L"\u00D1and\u00FA \u20ACuro",        // Latin-1 and beyond (the euro sign)
        L"\u03A9\u03BC\u03AD\u03B3\u03B1",  // Greek
        L"\u6587\u4EF6 \u0444\u0430\u0439\u043B",  // CJK and Cyrillic
        L"a" + pair + L"b",                 // a character outside the BMP: two units
        L"  spaces  around  ",
    };
    FocusEdit();
    for (const std::wstring& text : texts) {
        SetWindowTextW(edit, L"");
        Type(text);
        Settle();
        EXPECT_EQ(GetWindowTextLengthW(edit), static_cast<int>(text.size())) << testing::PrintToString(text);
        EXPECT_EQ(WindowText(edit), text);
    }
}

TEST_F(EditControl, TextLongerThanTheBoxIsKeptWhole)
{
    std::wstring text;
    for (int i = 0; i < 300; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
    FocusEdit();
    Type(text);
    Settle();
    EXPECT_EQ(GetWindowTextLengthW(edit), 300);
    EXPECT_EQ(WindowText(edit), text);
    EXPECT_EQ(Caret(), 300u);

    const std::wstring longer(5000, L'\u00E9');
    SetWindowTextW(edit, longer.c_str());
    EXPECT_EQ(WindowText(edit), longer) << "a set text is not limited by the typing limit either";
}

TEST_F(EditControl, ShortBufferGetsTheStartOfTheText)
{
    SetWindowTextW(edit, L"abcdef");
    WCHAR buffer[8] = L"#######";
    EXPECT_EQ(GetWindowTextW(edit, buffer, 4), 3);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    EXPECT_EQ(buffer[4], L'#');
}

// One step of editing: a key pressed (alone or with Shift), or a text typed.
struct Step {
    WORD vk;
    bool shift;
    const wchar_t* typed;
};
Step K(WORD vk) { return {vk, false, nullptr}; }
Step S(WORD vk) { return {vk, true, nullptr}; }
Step T(const wchar_t* text) { return {0, false, text}; }

TEST_F(EditControl, EditingKeys)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::wstring text;
        DWORD caret;
    } cases[] = {
        {"End Backspace", {K(VK_END), K(VK_BACK)}, L"abcde", 5},
        {"Home Delete", {K(VK_HOME), K(VK_DELETE)}, L"bcdef", 0},
        {"End Left Left Backspace", {K(VK_END), K(VK_LEFT), K(VK_LEFT), K(VK_BACK)}, L"abcef", 3},
        {"Home Right Right typed", {K(VK_HOME), K(VK_RIGHT), K(VK_RIGHT), T(L"XY")}, L"abXYcdef", 4},
        {"End Left Delete", {K(VK_END), K(VK_LEFT), K(VK_DELETE)}, L"abcde", 5},
        {"Backspace at the start", {K(VK_HOME), K(VK_BACK)}, L"abcdef", 0},
        {"Delete at the end", {K(VK_END), K(VK_DELETE)}, L"abcdef", 6},
        {"Left at the start", {K(VK_HOME), K(VK_LEFT), T(L"<")}, L"<abcdef", 1},
        {"Right at the end", {K(VK_END), K(VK_RIGHT), T(L">")}, L"abcdef>", 7},
        {"Home End typed", {K(VK_HOME), K(VK_END), T(L"!")}, L"abcdef!", 7},
        {"Backspace Backspace", {K(VK_END), K(VK_BACK), K(VK_BACK), T(L"Z")}, L"abcdZ", 5},
        {"typed right after the text was set", {T(L"X")}, L"Xabcdef", 1},
        // On one line, Up and Down move as Left and Right.
        {"Up", {K(VK_END), K(VK_UP), T(L"X")}, L"abcdeXf", 6},
        {"Down", {K(VK_HOME), K(VK_DOWN), T(L"X")}, L"aXbcdef", 2},
        {"Shift+Home typed", {K(VK_END), S(VK_HOME), T(L"Q")}, L"Q", 1},
        {"Shift+Left Backspace", {K(VK_END), S(VK_LEFT), S(VK_LEFT), K(VK_BACK)}, L"abcd", 4},
        {"Shift+Right Delete", {K(VK_HOME), S(VK_RIGHT), K(VK_DELETE)}, L"bcdef", 0},
        // An arrow without Shift drops the selection and moves on from the caret.
        {"Shift+Left then Left", {K(VK_END), S(VK_LEFT), S(VK_LEFT), K(VK_LEFT), T(L"_")}, L"abc_def", 4},
        {"Shift+Left then Right", {K(VK_END), S(VK_LEFT), S(VK_LEFT), K(VK_RIGHT), T(L"_")}, L"abcde_f", 6},
    };
    FocusEdit();
    for (const Case& c : cases) {
        SetWindowTextW(edit, L"abcdef");
        for (const Step& s : c.steps) {
            if (s.typed) Type(s.typed);
            else if (s.shift) PressWith(VK_SHIFT, s.vk);
            else Press(s.vk);
        }
        Settle();
        EXPECT_EQ(WindowText(edit), c.text) << c.name;
        EXPECT_EQ(Caret(), c.caret) << c.name;
    }
}

}  // namespace

#include "platform/terminal/screen_painter.h"

#include <algorithm>
#include <string>

namespace standin::terminal {

namespace {

// The colours of the desktop: the terminal's own background around the
// windows, dialogs in black on white like the system's grey face.
constexpr Style kDesktop{};
constexpr Style kFace{Colour::Black, Colour::White, 0};
constexpr Style kFrameActive{Colour::Black, Colour::White, Bold};
constexpr Style kFrameInactive{Colour::Black, Colour::White, 0};
constexpr Style kCaptionActive{Colour::White, Colour::Blue, Bold};
constexpr Style kCaptionInactive{Colour::White, Colour::Black, 0};
constexpr Style kField{Colour::Black, Colour::Cyan, 0};
constexpr Style kButton{Colour::Black, Colour::Green, 0};
constexpr Style kButtonFocused{Colour::White, Colour::Green, Bold};
constexpr Style kButtonPressed{Colour::Green, Colour::Black, 0};
constexpr Style kList{Colour::Black, Colour::Cyan, 0};
constexpr Style kListHot{Colour::White, Colour::Blue, Bold};
constexpr Style kProgressBar{Colour::Blue, Colour::White, 0};
constexpr Style kNotice{Colour::White, Colour::Red, Bold};

struct BoxChars {
    char32_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};
constexpr BoxChars kSingleBox{U'─', U'│', U'┌', U'┐', U'└', U'┘'};
constexpr BoxChars kDoubleBox{U'═', U'║', U'╔', U'╗', U'╚', U'╝'};

constexpr char32_t kDownArrow = U'▼';
constexpr char32_t kUpArrow = U'▲';
constexpr char32_t kFullBlock = U'█';
// Left-aligned partial blocks: one to seven eighths of a cell.
constexpr char32_t kEighths[8] = {U' ', U'▏', U'▎', U'▍', U'▌', U'▋', U'▊', U'▉'};

constexpr DWORD kStaticNoPrefix = 0x80;  // SS_NOPREFIX
constexpr DWORD kEditPassword = 0x20;    // ES_PASSWORD

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
bool Empty(const RECT& r) { return Width(r) <= 0 || Height(r) <= 0; }

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (Empty(r)) r = RECT{0, 0, 0, 0};
    return r;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The nearest of the eight terminal colours: each channel on or off.
Colour NearestColour(COLORREF colour)
{
    const bool r = GetRValue(colour) > 127, g = GetGValue(colour) > 127, b = GetBValue(colour) > 127;
    static constexpr Colour kByBits[8] = {Colour::Black, Colour::Red,  Colour::Green,   Colour::Yellow,
                                          Colour::Blue,  Colour::Magenta, Colour::Cyan, Colour::White};
    return kByBits[(r ? 1 : 0) | (g ? 2 : 0) | (b ? 4 : 0)];
}

Style WithFont(Style style, const WindowView& view)
{
    if (view.fontWeight >= 600) style.attributes |= Bold;  // FW_SEMIBOLD and heavier
    if (!view.enabled) style.attributes |= Dim;
    return style;
}

// What a label or button shows: a single '&' marks the next character as
// the mnemonic and is not drawn; "&&" is one ampersand.
std::u32string WithoutMnemonics(std::u32string_view text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'&' && i + 1 < text.size()) ++i;
        else if (text[i] == U'&') continue;
        out.push_back(text[i]);
    }
    return out;
}

// A screen seen through a clipping rectangle: a child draws only inside its
// parent's client area.
struct Canvas {
    Screen& screen;
    RECT clip;

    bool Inside(int x, int y) const { return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom; }
    void Put(int x, int y, char32_t ch, Style style)
    {
        if (Inside(x, y)) screen.Put(x, y, ch, style);
    }
    void Fill(const RECT& r, char32_t ch, Style style) { screen.Fill(Intersect(r, clip), ch, style); }
    void Text(int x, int y, std::u32string_view text, Style style, int right)
    {
        if (y < clip.top || y >= clip.bottom) return;
        screen.Text(x, y, text, style, clip.left, std::min<int>(right, clip.right));
    }
    // Text centred between left and right (rounded to the left when the
    // space left over is odd), or starting at left when it is too wide.
    void CentredText(int left, int right, int y, std::u32string_view text, Style style)
    {
        const int spare = (right - left) - TextWidth(text);
        Text(left + std::max(spare / 2, 0), y, text, style, right);
    }
    void Box(const RECT& r, const BoxChars& box, Style style)
    {
        if (Width(r) < 2 || Height(r) < 2) return;
        for (int x = r.left + 1; x < r.right - 1; ++x) {
            Put(x, r.top, box.horizontal, style);
            Put(x, r.bottom - 1, box.horizontal, style);
        }
        for (int y = r.top + 1; y < r.bottom - 1; ++y) {
            Put(r.left, y, box.vertical, style);
            Put(r.right - 1, y, box.vertical, style);
        }
        Put(r.left, r.top, box.topLeft, style);
        Put(r.right - 1, r.top, box.topRight, style);
        Put(r.left, r.bottom - 1, box.bottomLeft, style);
        Put(r.right - 1, r.bottom - 1, box.bottomRight, style);
    }
};

// The visible part of an edit field's text: starts at the field's own first
// shown unit, moved just enough to keep the caret inside the field (the
// caret needs a cell of its own after the last character).
struct FieldText {
    std::u32string shown;
    int caretColumn = 0;  // relative to the field's left edge
};

FieldText LayOutField(const WindowView& view, int width, bool password)
{
    // Code points with the UTF-16 unit each one starts at.
    std::u32string text = FromUtf16(view.text);
    if (password) std::fill(text.begin(), text.end(), U'*');
    std::vector<int> unitOf;
    int unit = 0;
    for (char32_t c : text) {
        unitOf.push_back(unit);
        unit += c >= 0x10000 ? 2 : 1;
    }
    auto indexOfUnit = [&](int u) {
        return int(std::lower_bound(unitOf.begin(), unitOf.end(), u) - unitOf.begin());
    };
    const int caret = indexOfUnit(std::clamp(view.caret, 0, unit));
    int first = std::min(indexOfUnit(std::max(view.scroll, 0)), caret);
    auto columnsBetween = [&](int from, int to) {
        return TextWidth(std::u32string_view(text).substr(size_t(from), size_t(to - from)));
    };
    while (first < caret && columnsBetween(first, caret) > std::max(width - 1, 0)) ++first;
    FieldText field;
    field.shown = text.substr(size_t(first));
    field.caretColumn = columnsBetween(first, caret);
    return field;
}

struct DroppedList {
    WindowView view;
    RECT clip;
};

struct Painter {
    Screen& screen;
    std::vector<DroppedList> dropped;

    void PaintTopLevel(const WindowTree& tree);
    void PaintChildren(const WindowTree& tree, const RECT& clip);
    void PaintControl(const WindowView& view, const RECT& clip);
    void PaintStatic(Canvas& c, const WindowView& view);
    void PaintButton(Canvas& c, const WindowView& view);
    void PaintField(Canvas& c, const WindowView& view, const RECT& field, bool showCaret, bool password);
    void PaintEdit(Canvas& c, const WindowView& view);
    void PaintComboBox(Canvas& c, const WindowView& view);
    void PaintProgress(Canvas& c, const WindowView& view);
    void PaintList(const DroppedList& list);

    // A caret under a window or a list drawn later is not shown.
    void HideCaretUnder(const RECT& r)
    {
        const POINT& p = screen.caret;
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) screen.caretVisible = false;
    }
};

void Painter::PaintTopLevel(const WindowTree& tree)
{
    const WindowView& view = tree.view;
    Canvas c{screen, RECT{0, 0, screen.Columns(), screen.Rows()}};
    const RECT& w = view.window;
    const RECT& client = view.client;
    HideCaretUnder(w);
    c.Fill(w, U' ', kFace);

    // A frame of one cell on every side, when the window has one.
    const bool framed = client.left > w.left && client.right < w.right && client.bottom < w.bottom && client.top > w.top;
    if (framed) c.Box(w, view.active ? kDoubleBox : kSingleBox, view.active ? kFrameActive : kFrameInactive);

    if (framed && (view.style & WS_CAPTION) == WS_CAPTION) {
        // The top edge is the caption bar, with the title set into its line.
        const Style caption = view.active ? kCaptionActive : kCaptionInactive;
        for (int x = w.left; x < w.right; ++x) {
            if (c.Inside(x, w.top)) screen.Restyle(x, w.top, caption);
        }
        c.Text(w.left + 2, w.top, U" " + FromUtf16(view.text) + U" ", caption, w.right - 2);
    }
    PaintChildren(tree, Intersect(client, c.clip));
}

void Painter::PaintChildren(const WindowTree& tree, const RECT& clip)
{
    // The first child created is at the top of its siblings' z-order, as
    // in a dialog, so siblings are drawn from the last to the first.
    for (auto child = tree.children.rbegin(); child != tree.children.rend(); ++child) {
        PaintControl(child->view, clip);
        PaintChildren(*child, Intersect(child->view.client, clip));
    }
}

void Painter::PaintControl(const WindowView& view, const RECT& clip)
{
    Canvas c{screen, clip};
    switch (view.kind) {
    case WindowKind::Static: PaintStatic(c, view); break;
    case WindowKind::Button: PaintButton(c, view); break;
    case WindowKind::Edit: PaintEdit(c, view); break;
    case WindowKind::ComboBox: PaintComboBox(c, view); break;
    case WindowKind::Progress: PaintProgress(c, view); break;
    default: c.Fill(view.window, U' ', kFace); break;
    }
}

void Painter::PaintStatic(Canvas& c, const WindowView& view)
{
    Style style = view.ownColours ? Style{NearestColour(view.textColour), NearestColour(view.backColour), 0} : kFace;
    style = WithFont(style, view);
    const RECT& r = Empty(view.client) ? view.window : view.client;
    c.Fill(r, U' ', Style{style.fg, style.bg, 0});
    std::u32string text = FromUtf16(view.text);
    if (!(view.style & kStaticNoPrefix)) text = WithoutMnemonics(text);
    const DWORD align = view.style & 0x3;
    int y = r.top;
    for (const std::u32string& line : WrapLines(text, Width(r))) {
        if (y >= r.bottom) break;
        if (align == SS_CENTER) c.CentredText(r.left, r.right, y, line, style);
        else if (align == SS_RIGHT) c.Text(r.right - TextWidth(line), y, line, style, r.right);
        else c.Text(r.left, y, line, style, r.right);
        ++y;
    }
}

void Painter::PaintButton(Canvas& c, const WindowView& view)
{
    const RECT& r = view.window;
    Style style = view.pressed ? kButtonPressed : view.focused ? kButtonFocused : kButton;
    style = WithFont(style, view);
    c.Fill(r, U' ', Style{style.fg, style.bg, 0});
    const int y = r.top + (Height(r) - 1) / 2;
    // The focused button is marked by its ends, so it shows in plain text too.
    const bool wide = Width(r) >= 3;
    if (wide) {
        c.Put(r.left, y, view.focused ? U'>' : U'[', style);
        c.Put(r.right - 1, y, view.focused ? U'<' : U']', style);
    }
    const int inset = wide ? 1 : 0;
    c.CentredText(r.left + inset, r.right - inset, y, WithoutMnemonics(FromUtf16(view.text)), style);
}

void Painter::PaintField(Canvas& c, const WindowView& view, const RECT& field, bool showCaret, bool password)
{
    const Style style = WithFont(kField, view);
    c.Fill(field, U' ', Style{style.fg, style.bg, 0});
    const int y = field.top + (Height(field) - 1) / 2;
    const FieldText text = LayOutField(view, Width(field), password);
    c.Text(field.left, y, text.shown, style, field.right);
    const int caretX = field.left + text.caretColumn;
    if (showCaret && c.Inside(caretX, y) && caretX < field.right) {
        screen.caretVisible = true;
        screen.caret = POINT{caretX, y};
    }
}

void Painter::PaintEdit(Canvas& c, const WindowView& view)
{
    // A client edge too thick to leave a row for the text is not drawn.
    const RECT field = Empty(view.client) ? view.window : view.client;
    if (!SameRect(field, view.window)) c.Fill(view.window, U' ', kFace);
    PaintField(c, view, field, view.focused, view.style & kEditPassword);
}

void Painter::PaintComboBox(Canvas& c, const WindowView& view)
{
    // One row: the edit field and the arrow button at its right end. The
    // rest of the window's height belongs to the list when it drops.
    const RECT& r = view.window;
    if (Width(r) < 2 || Height(r) < 1) return;
    const RECT field{r.left, r.top, r.right - 1, r.top + 1};
    const bool dropDownList = (view.style & 0x3) == CBS_DROPDOWNLIST;
    PaintField(c, view, field, view.focused && !dropDownList, false);
    if (dropDownList && view.focused) {
        for (int x = field.left; x < field.right; ++x) c.screen.Restyle(x, r.top, WithFont(kListHot, view));
    }
    c.Put(r.right - 1, r.top, kDownArrow, WithFont(kButton, view));
    if (view.dropped) dropped.push_back(DroppedList{view, RECT{0, 0, screen.Columns(), screen.Rows()}});
}

void Painter::PaintProgress(Canvas& c, const WindowView& view)
{
    const RECT& w = view.window;
    RECT bar = view.client;
    if (Empty(bar)) bar = w;
    // A border (WS_BORDER, or a client area inside the window) takes the
    // outer cells when there is room for a bar inside it.
    if (SameRect(bar, w) && (view.style & WS_BORDER) && Width(w) >= 3 && Height(w) >= 3)
        bar = RECT{w.left + 1, w.top + 1, w.right - 1, w.bottom - 1};
    c.Fill(w, U' ', kFace);
    if (!SameRect(bar, w) && bar.left > w.left && bar.top > w.top) c.Box(w, kSingleBox, kFace);
    const int width = Width(bar);
    if (width <= 0 || Height(bar) <= 0) return;
    const long long range = (long long)view.rangeMax - view.rangeMin;
    const long long done = std::clamp<long long>((long long)view.pos - view.rangeMin, 0, std::max(range, 0LL));
    // In eighths of a cell, rounded down: the bar is full only at the end.
    const long long eighths = range > 0 ? done * width * 8 / range : 0;
    for (int y = bar.top; y < bar.bottom; ++y) {
        for (int i = 0; i < width; ++i) {
            const long long here = eighths - 8LL * i;
            const char32_t ch = here >= 8 ? kFullBlock : here > 0 ? kEighths[here] : U' ';
            c.Put(bar.left + i, y, ch, kProgressBar);
        }
    }
}

void Painter::PaintList(const DroppedList& list)
{
    Canvas c{screen, list.clip};
    const WindowView& view = list.view;
    const RECT& r = view.list;
    if (Empty(r)) return;
    HideCaretUnder(r);
    c.Fill(r, U' ', kList);
    const int highlighted = view.hotItem >= 0 ? view.hotItem : view.curSel;
    const int count = int(view.items.size());
    const int top = std::clamp(view.topIndex, 0, std::max(count - 1, 0));
    for (int row = 0; row < Height(r) && top + row < count; ++row) {
        const int item = top + row;
        const int y = r.top + row;
        const Style style = WithFont(item == highlighted ? kListHot : kList, view);
        if (item == highlighted) c.Fill(RECT{r.left, y, r.right, y + 1}, U' ', style);
        // The highlighted item is also marked with a sign, for plain text.
        c.Put(r.left, y, item == highlighted ? U'>' : U' ', style);
        c.Text(r.left + 1, y, FromUtf16(view.items[size_t(item)]), style, r.right - 1);
    }
    // Arrows at the right edge when there is more above or below.
    if (top > 0) c.Put(r.right - 1, r.top, kUpArrow, kList);
    if (top + Height(r) < count) c.Put(r.right - 1, r.bottom - 1, kDownArrow, kList);
}

void PaintNotice(Screen& screen, int neededColumns, int neededRows)
{
    Canvas c{screen, RECT{0, 0, screen.Columns(), screen.Rows()}};
    c.Fill(c.clip, U' ', kDesktop);
    const std::u32string lines[2] = {
        U"Terminal demasiado pequeño",
        FromUtf16(L"(hacen falta " + std::to_wstring(neededColumns) + L"x" + std::to_wstring(neededRows) + L")"),
    };
    const int top = std::max((screen.Rows() - 2) / 2, 0);
    for (int i = 0; i < 2; ++i) c.CentredText(0, screen.Columns(), top + i, lines[i], kNotice);
}

SIZE Needed(const std::vector<WindowTree>& windows)
{
    SIZE needed{0, 0};
    for (const WindowTree& tree : windows) {
        needed.cx = std::max<LONG>(needed.cx, Width(tree.view.window));
        needed.cy = std::max<LONG>(needed.cy, Height(tree.view.window));
    }
    return needed;
}

}  // namespace

bool FitsOnScreen(SIZE screenSize, const std::vector<WindowTree>& windows)
{
    const SIZE needed = Needed(windows);
    return needed.cx <= screenSize.cx && needed.cy <= screenSize.cy;
}

Screen PaintDesktop(SIZE screenSize, const std::vector<WindowTree>& windows, int rowsBelow)
{
    Screen screen(screenSize.cx, screenSize.cy);
    Painter painter{screen, {}};
    if (!FitsOnScreen(SIZE{screen.Columns(), screen.Rows()}, windows)) {
        const SIZE needed = Needed(windows);
        PaintNotice(screen, needed.cx, needed.cy + rowsBelow);
        return screen;
    }
    for (const WindowTree& tree : windows) painter.PaintTopLevel(tree);
    for (const DroppedList& list : painter.dropped) painter.PaintList(list);
    return screen;
}

}  // namespace standin::terminal

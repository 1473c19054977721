// The main window as a user meets it: where each part stands at the start
// and after a resize, the smallest size, the menu, the hints, the cursor over
// the labels, the Tab order, the colours, and what the window reports for a
// click, a menu item, a shortcut and a drop.
#include "MainWindow.h"
#include "Layout.h"

#include "ShellDrop.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace velmora::win32 {
namespace {

// The window rectangle comes in screen coordinates. Mapping both corners into the parent's client
// area makes the box comparable with the designed boxes, which are measured from there.
Box BoxOf(HWND part) {
    RECT rect{};
    GetWindowRect(part, &rect);
    MapWindowPoints(nullptr, GetParent(part), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// A client rectangle starts at 0, 0, so its right and bottom edges are the width and the height.
Size ClientOf(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return {rect.right, rect.bottom};
}

// The buffer has one character more than the reported length, for the closing NUL. The text is
// then cut to the count that was really copied, as the reported length may be larger.
std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Empties the queue and returns without waiting. Messages go straight to their windows and not
// through TakeShortcut, which the shortcut test calls by itself.
void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Sets the client area to `client` pixels; what that makes due is done
// unless `pump` is false.
void ResizeClient(HWND window, Size client, bool pump = true) {
    RECT outer{0, 0, client.width, client.height};
    // The wanted client area is widened by the frame, and TRUE adds one line of menu bar. Left and
    // top become negative, so the outer size has to be taken as a difference of edges.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    // Without pumping, the areas due for repainting stay pending, which the shrinking test needs
    // to read them.
    if (pump)
        PumpMessages();
}

// Each test gets a new window and empty records. The two handlers write down what the window
// reports, and the tests compare these records with what they expect.
class MainWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
        form.SetCommandHandler([this](core::Command command) { commands.push_back(command); });
        form.SetDropHandler(
            [this](const std::vector<std::wstring>& names) { drops.push_back(names); });
        // Left hidden: a shown window takes wine two seconds to take down
        // without a window manager, and nothing here needs it on the screen.
        PumpMessages();
        // A failed assertion here keeps the test body from running, so a display of another
        // resolution gives this one message and not a long list of wrong places.
        ASSERT_EQ(form.Dpi(), 96U) << "the expected places are those at 96 dots per inch";
    }

    HWND Window(int id) const { return form.PartWindow(id); }
    // Visible within the window, whether or not the window is shown.
    bool Visible(int id) const {
        // The part's own style bit is read because IsWindowVisible also asks for every parent to
        // be visible, and the form is left hidden in most tests.
        return (GetWindowLongPtrW(Window(id), GWL_STYLE) & WS_VISIBLE) != 0;
    }

    MainWindow form;
    // In the order reported, so a test can check the sequence as well as the contents.
    std::vector<core::Command> commands;
    // One entry for each drop, holding all the names of that drop.
    std::vector<std::vector<std::wstring>> drops;
};

TEST_F(MainWindowTest, StartsAtTheDesignedClientSizeWithItsCaption) {
    // The extra parentheses keep the comma within the braces from being taken as one between the
    // macro's arguments.
    EXPECT_EQ(ClientOf(form.Handle()), (Size{644, 412}));
    EXPECT_EQ(TextOf(form.Handle()), L"Velmora 3");
    EXPECT_NE(GetMenu(form.Handle()), nullptr);
}

struct PlaceCase {
    int id;
    Box atStart;
    Box grown; // in a client area 200 wider and 150 higher
};

// Fields and the check box have their designed boxes; captions and command
// labels are as wide as their text, so only their fixed edges are checked.
const PlaceCase kPlaces[] = {
    {kIdTextField, {8, 20, 538, 195}, {8, 20, 738, 345}},
    {kIdCodeField, {8, 235, 538, 150}, {8, 385, 738, 150}},
    {kIdLines, {32, 390, 81, 17}, {32, 540, 81, 17}},
};

// The client grows from 644 x 412 to 844 x 562. The text field takes up the growth both ways (538
// to 738, 195 to 345), the code field grows only in width and moves down by 150, and the check box
// only moves down.
TEST_F(MainWindowTest, FieldsAndCheckBoxKeepToTheirAnchors) {
    for (const PlaceCase& c : kPlaces)
        EXPECT_EQ(BoxOf(Window(c.id)), c.atStart) << "part " << c.id;
    ResizeClient(form.Handle(), {844, 562});
    for (const PlaceCase& c : kPlaces)
        EXPECT_EQ(BoxOf(Window(c.id)), c.grown) << "part " << c.id;
}

struct LabelCase {
    int id;
    int left;   // at the start
    int top;    // at the start
    int dx, dy; // how far it moves when the client grows by 200 x 150
};

// The first three labels are held to the right edge alone and keep their height in the window. The
// last three are held to the bottom too, so they also move down by 150.
const LabelCase kLabels[] = {
    {kIdOpenText, 552 + 18, 20, 200, 0},        {kIdCipher, 552 + 18, 72, 200, 0},
    {kIdClearText, 552 + 18, 176, 200, 0},      {kIdOpenCode, 552 + 12, 243, 200, 150},
    {kIdAllocateCode, 552 + 12, 321, 200, 150}, {kIdClose, 552 + 12, 386, 200, 150},
};

TEST_F(MainWindowTest, CommandLabelsFollowTheirGroupsEdge) {
    // Filled in the order of kLabels, so that the same index finds a label's old box after the
    // resize.
    std::vector<Box> before;
    for (const LabelCase& c : kLabels) {
        const Box box = BoxOf(Window(c.id));
        EXPECT_EQ(box.x, c.left) << "label " << c.id;
        EXPECT_EQ(box.y, c.top) << "label " << c.id;
        EXPECT_EQ(box.height, 20) << "label " << c.id;
        EXPECT_GT(box.width, 0) << "label " << c.id;
        before.push_back(box);
    }
    ResizeClient(form.Handle(), {844, 562});
    for (size_t i = 0; i < std::size(kLabels); ++i) {
        const Box box = BoxOf(Window(kLabels[i].id));
        EXPECT_EQ(box.x - before[i].x, kLabels[i].dx) << "label " << kLabels[i].id;
        EXPECT_EQ(box.y - before[i].y, kLabels[i].dy) << "label " << kLabels[i].id;
    }
}

TEST_F(MainWindowTest, CaptionsStayCentredOverTheirField) {
    for (const int id : {kIdTextCaption, kIdCodeCaption}) {
        const Part* part = FindPart(id);
        const Box box = BoxOf(Window(id));
        // Twice the centre is compared, which avoids halving an odd width. A tolerance of 1 is
        // thus half a pixel, what is lost when the width of the text and that of the designed box
        // differ by an odd number.
        EXPECT_NEAR(box.x * 2 + box.width, part->designed.x * 2 + part->designed.width, 1)
            << "caption " << id;
        EXPECT_EQ(box.y, part->designed.y) << "caption " << id;
    }
    ResizeClient(form.Handle(), {844, 562});
    const Box text = BoxOf(Window(kIdTextCaption));
    // The centre moves in proportion to the client's width: doubled it is 554 at the start, and
    // 554 * 844 / 644 gives 726, so the centre goes from 277 to 363. The tolerance of 2 is one
    // pixel.
    EXPECT_NEAR(text.x * 2 + text.width, (244 * 2 + 66) * 844 / 644, 2);
    EXPECT_EQ(BoxOf(Window(kIdCodeCaption)).y, 217 + 150);
}

// Made smaller, the window repaints each part that moved, whole, and the
// panel where the parts were: bits copied from a part's old place are not
// trusted, as under wine they left pieces of the labels on the panel.
TEST_F(MainWindowTest, ShrinkingRepaintsEveryMovedPartAndWhereItWas) {
    // The window is grown first so that it can shrink to 700 x 450 and still be above its smallest
    // size.
    ResizeClient(form.Handle(), {844, 562});
    // This test has to show the window: a hidden one collects no area to repaint, and the regions
    // read below would be empty.
    form.Show(SW_SHOWNOACTIVATE);
    UpdateWindow(form.Handle());
    std::vector<std::pair<HWND, Box>> before;
    // Hidden parts are left out, as they neither get repainted nor cover any of the panel.
    for (const Part& part : DesignedParts()) {
        if (Visible(part.id))
            before.emplace_back(Window(part.id), BoxOf(Window(part.id)));
    }
    // Pumping here would deliver the paint messages and clear the very regions that are to be
    // examined.
    ResizeClient(form.Handle(), {700, 450}, false);

    // GetUpdateRgn fills a region that already exists, so an empty one is made to receive the
    // answer. FALSE leaves the background alone.
    const HRGN panelDue = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(form.Handle(), panelDue, FALSE);
    int moved = 0;
    for (const auto& [window, old] : before) {
        const Box now = BoxOf(window);
        // A part that stayed where it was owes no repaint, so nothing is asked of it.
        if (now == old)
            continue;
        ++moved;
        RECT due{};
        GetUpdateRect(window, &due, FALSE);
        RECT whole{};
        GetClientRect(window, &whole);
        EXPECT_TRUE(EqualRect(&due, &whole)) << "part " << GetDlgCtrlID(window);
        // The old place within the client area, but for what the parts
        // cover now, is the panel's.
        const HRGN uncovered = CreateRectRgn(old.x, old.y, old.x + old.width, old.y + old.height);
        // Some old places now lie outside the window. The close label stood at 764, 536 in the
        // larger client, wholly beyond 700 x 450, so nothing of its old place is left to check.
        const HRGN client = CreateRectRgn(0, 0, 700, 450);
        CombineRgn(uncovered, uncovered, client, RGN_AND);
        DeleteObject(client);
        // The present boxes of all the recorded parts are taken away, the moved part's own among
        // them, since its new place may overlap its old one.
        for (const auto& [other, unused] : before) {
            const Box at = BoxOf(other);
            const HRGN covered = CreateRectRgn(at.x, at.y, at.x + at.width, at.y + at.height);
            CombineRgn(uncovered, uncovered, covered, RGN_DIFF);
            DeleteObject(covered);
        }
        // What remains is bare panel. Taking away the area due for repainting must leave nothing;
        // any rest would be a spot still showing the old picture.
        EXPECT_EQ(CombineRgn(uncovered, uncovered, panelDue, RGN_DIFF), NULLREGION)
            << "part " << GetDlgCtrlID(window);
        DeleteObject(uncovered);
    }
    DeleteObject(panelDue);
    // Guards against a test that passes because hardly anything moved and the checks in the loop
    // were skipped.
    EXPECT_GT(moved, 10);
    PumpMessages();
}

// The limit is that of the outer window: 660 x 470 leaves 16 pixels across and 58 down beyond the
// designed client of 644 x 412 for the frame, the caption and the menu.
TEST_F(MainWindowTest, CannotBeMadeSmallerThanDesigned) {
    MINMAXINFO limits{};
    SendMessageW(form.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 660);
    EXPECT_EQ(limits.ptMinTrackSize.y, 470);
}

// Moved to a monitor of 144 dots per inch, the window scales everything by
// one and a half, as the system suggests.
TEST_F(MainWindowTest, ScalesToTheResolutionOfAnotherMonitor) {
    // Plays the system's part: the rectangle sent along with the message is the suggested outer
    // window, built here around a client of 966 x 618.
    RECT outer{0, 0, 644 * 3 / 2, 412 * 3 / 2};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(form.Handle(), GWL_STYLE)),
                       TRUE, static_cast<DWORD>(GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE)));
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&outer));
    PumpMessages();
    EXPECT_EQ(form.Dpi(), 144U);
    MINMAXINFO limits{};
    SendMessageW(form.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // One and a half times the outer limits at 96 dots per inch, 660 and 470.
    EXPECT_EQ(limits.ptMinTrackSize.x, 990);
    EXPECT_EQ(limits.ptMinTrackSize.y, 705);
    const Size client = ClientOf(form.Handle());
    const Box code = BoxOf(Window(kIdCodeField));
    EXPECT_EQ(code.x, 12);
    EXPECT_EQ(code.height, 225);
    // The code field ends at 385 in the design, 27 above the bottom edge. Scaled that is 40.5,
    // which the whole-number division makes 40.
    EXPECT_EQ(client.height - (code.y + code.height), (412 - 385) * 3 / 2);
    const Box close = BoxOf(Window(kIdClose));
    EXPECT_EQ(close.height, 30);
    EXPECT_EQ(client.width - close.x, (644 - 552 - 12) * 3 / 2);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Window(kIdClose), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    // A negative height means the height of the characters without the internal leading. 24 pixels
    // here are 16 at 96 dots per inch.
    EXPECT_EQ(font.lfHeight, -24);
}

TEST_F(MainWindowTest, OnlyTheOneOfEachPairOfLabelsIsShownAtStart) {
    const std::pair<int, bool> visible[] = {
        {kIdTextCaption, true}, {kIdTextLatent, false}, {kIdCodeCaption, true},
        {kIdCodeLatent, false}, {kIdHideText, true},    {kIdShowText, false},
        {kIdHideCode, true},    {kIdShowCode, false},   {kIdTextField, true},
        {kIdCodeField, true},
    };
    for (const auto& [id, shown] : visible)
        EXPECT_EQ(Visible(id), shown) << "part " << id;
    form.ShowPart(kIdShowText, true);
    form.ShowPart(kIdHideText, false);
    EXPECT_TRUE(Visible(kIdShowText));
    EXPECT_FALSE(Visible(kIdHideText));
}

TEST_F(MainWindowTest, MenuBarHasTheDesignedCaptions) {
    const HMENU bar = GetMenu(form.Handle());
    // The first entry of each row is the caption on the bar and the others are the items below it,
    // hence the "size - 1" and "i - 1" further down. Spaces, ampersands and the shortcut after the
    // tab are all part of the comparison.
    const std::vector<std::vector<std::wstring>> expected = {
        {L" &Text", L" &Open\tCtrl+O", L" &Save\tCtrl+S", L"&Font", L"&Color", L"C&arry"},
        {L"&Code", L"&Open\tCtrl+Shift+O", L"&Save\tCtrl+Shift+S", L"&Font", L"&Color", L"C&arry",
         L"S&trong"},
        {L"&Help", L"&Help\tF1", L"Program &site"},
    };
    ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(expected.size()));
    const auto caption = [](HMENU menu, int position) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
        return std::wstring(text);
    };
    for (size_t m = 0; m < expected.size(); ++m) {
        EXPECT_EQ(caption(bar, static_cast<int>(m)), expected[m][0]);
        const HMENU items = GetSubMenu(bar, static_cast<int>(m));
        ASSERT_EQ(GetMenuItemCount(items), static_cast<int>(expected[m].size() - 1));
        for (size_t i = 1; i < expected[m].size(); ++i)
            EXPECT_EQ(caption(items, static_cast<int>(i - 1)), expected[m][i]);
    }
}

TEST_F(MainWindowTest, LabelsAndMenuItemsReportTheirCommand) {
    // A click is a press and a release at the same point within the label. Nothing is pumped
    // before the final check, so the command has to be reported while these messages are handled.
    for (const int id : {kIdCipher, kIdClose, kIdOpenCode}) {
        SendMessageW(Window(id), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(Window(id), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(CommandId(core::Command::CarryCode), 0), 0);
    SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(CommandId(core::Command::ProgramSite), 0),
                 0);
    // An edit field's notification is no command, nor is an identifier
    // beyond the commands.
    SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(kIdTextField, EN_CHANGE),
                 reinterpret_cast<LPARAM>(Window(kIdTextField)));
    SendMessageW(form.Handle(), WM_COMMAND,
                 MAKEWPARAM(kFirstCommandId + core::CommandTable().size(), 0), 0);
    using enum core::Command;
    // The two messages that are no commands came last, so either of them being reported would show
    // as an extra entry at the end.
    EXPECT_EQ(commands,
              (std::vector<core::Command>{Cipher, Close, OpenCode, CarryCode, ProgramSite}));
}

// Each shortcut of the command table, pressed with the focus in a field,
// reaches the window as its command and not the field as a key.
TEST_F(MainWindowTest, ShortcutsReportTheirCommand) {
    // The keyboard state belongs to the thread and outlives the test, so it is saved here and put
    // back at the end. Otherwise a held Ctrl or Shift could reach later tests.
    BYTE before[256] = {};
    GetKeyboardState(before);
    for (const core::CommandRow& row : core::CommandTable()) {
        if (!row.shortcut.Exists())
            continue;
        BYTE keys[256];
        std::memcpy(keys, before, sizeof keys);
        // Letters are pressed with Ctrl and function keys without it. 0x80 is the bit that marks a
        // key as down.
        const bool letter = row.shortcut.letter != 0;
        keys[VK_CONTROL] = letter ? 0x80 : 0;
        keys[VK_SHIFT] = row.shortcut.shift ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG message{};
        message.hwnd = Window(kIdTextField);
        message.message = WM_KEYDOWN;
        // Function keys count from 1, so F1 itself is VK_F1 + 1 - 1.
        message.wParam = letter ? static_cast<WPARAM>(row.shortcut.letter)
                                : static_cast<WPARAM>(VK_F1 + row.shortcut.functionKey - 1);
        // Emptied for every row, so that each shortcut must report exactly one command, its own.
        commands.clear();
        EXPECT_TRUE(form.TakeShortcut(message)) << core::ShortcutText(row.shortcut);
        EXPECT_EQ(commands, std::vector<core::Command>{row.command})
            << core::ShortcutText(row.shortcut);
    }
    // Without Ctrl a letter is typing.
    BYTE keys[256];
    std::memcpy(keys, before, sizeof keys);
    keys[VK_CONTROL] = 0;
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    MSG typed{};
    typed.hwnd = Window(kIdTextField);
    typed.message = WM_KEYDOWN;
    typed.wParam = 'O';
    commands.clear();
    EXPECT_FALSE(form.TakeShortcut(typed));
    EXPECT_TRUE(commands.empty());
    SetKeyboardState(before);
}

TEST_F(MainWindowTest, CheckMarksFollowTheCore) {
    const HMENU bar = GetMenu(form.Handle());
    // Searching by command also looks into the submenus, so the bar is enough. For an item that
    // does not exist all bits come back set, which reads as checked, so the checks for false also
    // fail if an item is missing.
    const auto checked = [bar](core::Command command) {
        return (GetMenuState(bar, static_cast<UINT>(CommandId(command)), MF_BYCOMMAND) &
                MF_CHECKED) != 0;
    };
    form.SetChecked(core::Command::CarryCode, true);
    EXPECT_TRUE(checked(core::Command::CarryCode));
    // Both menus have a "Carry" item with the same caption; the mark must land in the right one.
    EXPECT_FALSE(checked(core::Command::CarryText));
    form.SetChecked(core::Command::CarryCode, false);
    EXPECT_FALSE(checked(core::Command::CarryCode));

    // "Strong" shows beside "Lines" too, only while it is checked.
    EXPECT_FALSE(Visible(kIdStrong));
    form.SetChecked(core::Command::Strong, true);
    EXPECT_TRUE(checked(core::Command::Strong));
    EXPECT_TRUE(Visible(kIdStrong));
    form.SetChecked(core::Command::Strong, false);
    EXPECT_FALSE(checked(core::Command::Strong));
    EXPECT_FALSE(Visible(kIdStrong));
}

TEST_F(MainWindowTest, HandCursorOverCommandLabelsOnly) {
    const HCURSOR hand = LoadCursorW(nullptr, MAKEINTRESOURCEW(32649));
    const HCURSOR arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    const std::pair<int, bool> cases[] = {{kIdCipher, true},
                                          {kIdClose, true},
                                          {kIdOpenCode, true},
                                          {kIdTextCaption, false},
                                          {kIdLines, false}};
    for (const auto& [id, wantsHand] : cases) {
        // Put back before each case, or the hand from the previous label would still be there and
        // count for this one.
        SetCursor(arrow);
        SendMessageW(Window(id), WM_SETCURSOR, reinterpret_cast<WPARAM>(Window(id)),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // System cursors are shared, so comparing the handles is enough to recognise one.
        EXPECT_EQ(GetCursor() == hand, wantsHand) << "part " << id;
    }
}

TEST_F(MainWindowTest, LabelColours) {
    const std::pair<int, COLORREF> cases[] = {
        {kIdCipher, RGB(0, 0, 128)},
        {kIdDecode, RGB(0, 0, 128)},
        {kIdClose, RGB(255, 0, 0)},
        {kIdSaveText, GetSysColor(COLOR_WINDOWTEXT)},
        {kIdCodeCaption, GetSysColor(COLOR_WINDOWTEXT)},
    };
    const HDC dc = GetDC(form.Handle());
    for (const auto& [id, color] : cases) {
        // Asks for the colours as a label does before it is painted: the window sets them in the
        // device context, from which they are read back without drawing anything.
        SendMessageW(form.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(Window(id)));
        EXPECT_EQ(GetTextColor(dc), color) << "part " << id;
        EXPECT_EQ(GetBkColor(dc), RGB(0, 255, 255)) << "part " << id;
    }
    ReleaseDC(form.Handle(), dc);
}

TEST_F(MainWindowTest, OnlyTheTwoOpenLabelsHaveHints) {
    // The window's own hints: any other program on the desktop may have some.
    HWND hints = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr);
    // Tooltip windows are top-level, so they are told apart by their owner. The search goes on
    // from the last one found and ends with null if none belongs to this form.
    while (hints != nullptr && GetWindow(hints, GW_OWNER) != form.Handle()) {
        hints = FindWindowExW(nullptr, hints, TOOLTIPS_CLASSW, nullptr);
    }
    ASSERT_NE(hints, nullptr);
    const std::pair<int, const wchar_t*> cases[] = {
        {kIdOpenText, L"File dragging the Left button"},
        {kIdOpenCode, L"File dragging, the Left button + Ctrl "},
    };
    // With the count fixed at two, the two texts below also show that no other part has a hint.
    EXPECT_EQ(SendMessageW(hints, TTM_GETTOOLCOUNT, 0, 0), 2);
    for (const auto& [id, hint] : cases) {
        wchar_t text[128] = {};
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = form.Handle();
        // A hint is looked up by the pair of the owning window and an identifier, which here is
        // the label's window handle and not its number.
        tool.uId = reinterpret_cast<UINT_PTR>(Window(id));
        tool.lpszText = text;
        SendMessageW(hints, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
        EXPECT_STREQ(text, hint);
    }
}

TEST_F(MainWindowTest, TabMovesFromTheCheckBoxToTheCodeFieldToTheTextField) {
    const HWND window = form.Handle();
    EXPECT_EQ(GetNextDlgTabItem(window, Window(kIdLines), FALSE), Window(kIdCodeField));
    EXPECT_EQ(GetNextDlgTabItem(window, Window(kIdCodeField), FALSE), Window(kIdTextField));
    // The last step wraps round to the check box. As the circle closes after three steps, no other
    // visible part is a Tab stop.
    EXPECT_EQ(GetNextDlgTabItem(window, Window(kIdTextField), FALSE), Window(kIdLines));
}

TEST_F(MainWindowTest, ReportsEveryDroppedNameWhole) {
    // With 1507 characters the name is far longer than MAX_PATH (260), so a buffer of that fixed
    // size would cut it.
    const std::wstring longName = L"C:\\" + std::wstring(1500, L'n') + L".txt";
    const std::vector<std::vector<std::wstring>> cases = {
        {L"C:\\letters\\one.txt"},
        {L"C:\\one.TXT", L"C:\\two.txt", L"C:\\\x043a\x043b\x044e\x0447.txt"},
        {longName},
    };
    for (const auto& names : cases)
        SendMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(names)), 0);
    // Each drop must arrive as one call with its names in order; one call for each name would give
    // more entries than there are cases.
    EXPECT_EQ(drops, cases);
}

} // namespace
} // namespace velmora::win32

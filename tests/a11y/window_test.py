#!/usr/bin/python3
"""The window as a screen reader meets it, through the accessibility bus.

Started by tests/a11y/run, which gives it a virtual display and buses of its
own. It starts the window (VELMORA), finds it on the bus and runs the checks
in CHECKS one after another on the same window, as a user would go from one
step to the next; each says what it found when it fails. velmora-cli
(VELMORA_CLI) makes the figures the window's "Cipher" must give.
"""

import os
import subprocess
import sys
import time
import traceback

import pyatspi
from gi.repository import GLib

TIMEOUT = 20.0

# The fields by the names assistive technology knows them by.
TEXT = "Text"
CODE = "Code"

# A text and a code for the window and velmora-cli alike. 1,799 characters
# cipher into one line of 14,392 figures with "Lines" off: far over the
# 10,000 figures a line may have in the stock editor, so the text field
# shows them in the view for huge texts.
PLAIN_TEXT = ("The quick brown fox jumps over the lazy dog, twice. " * 35)[:1799]
CODE_TEXT = "my code 42"
TYPED_WHILE_HIDDEN = "zq"
TAB = 0xFF09  # the X key symbols
ESCAPE = 0xFF1B


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=TIMEOUT):
    """Calls probe until it gives something true; fails naming `what`."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            found = probe()
            if found:
                return found
        except Exception as error:  # the bus may answer before the window is ready
            last_error = error
        time.sleep(0.05)
    raise Failure("timed out waiting for %s%s" % (what, " (%s)" % last_error if last_error else ""))


def states(accessible):
    return accessible.getState()


def has(accessible, state):
    return states(accessible).contains(state)


def describe(accessible):
    return "%s %r" % (accessible.getRoleName(), accessible.name)


class Window:
    """The running window as the bus shows it, and the user's ways into it."""

    def __init__(self, process):
        self.process = process
        self.app = wait_for("the window on the accessibility bus", self._find_app)
        # A virtual display has no window manager to make the new window the
        # active one, as a desktop does: the user's first click does, here on
        # the text field's caption, which takes no focus itself.
        self.activate()

    def activate(self):
        frame = wait_for("the window to show", lambda: self.all(pyatspi.ROLE_FRAME, showing=True))
        self.click_label("THE TEXT")
        wait_for("the window to become active", lambda: has(frame[0], pyatspi.STATE_ACTIVE))

    def _find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app if app.childCount > 0 else None
        return None

    def all(self, role=None, name=None, showing=None):
        def wanted(accessible):
            if accessible is None:
                return False
            if role is not None and accessible.getRole() != role:
                return False
            if name is not None and accessible.name != name:
                return False
            if showing is not None and has(accessible, pyatspi.STATE_SHOWING) != showing:
                return False
            return True

        return pyatspi.findAllDescendants(self.app, wanted)

    def one(self, role=None, name=None, showing=True):
        found = self.all(role, name, showing)
        check(len(found) == 1, "%d %s objects named %r showing=%s, not one: %s" % (
            len(found), pyatspi.Accessible.getRoleName(found[0]) if found else role, name,
            showing, [describe(a) for a in found]))
        return found[0]

    def field(self, name):
        """The field's text object as shown (the stock editor or the view for
        huge texts, whichever holds the text)."""
        return self.one(pyatspi.ROLE_TEXT, name)

    def hidden_fields(self, name):
        return self.all(pyatspi.ROLE_TEXT, name, showing=False)

    def text(self, name):
        return self.field(name).queryText().getText(0, -1)

    def set_text(self, name, text):
        self.field(name).queryEditableText().setTextContents(text)
        wait_for("%s to read back what was set" % name, lambda: self.text(name) == text)

    def focused(self):
        found = self.all(pyatspi.ROLE_TEXT, showing=True)
        return [a.name for a in found if has(a, pyatspi.STATE_FOCUSED)]

    # A click where a caption is shown, as the mouse gives it.
    def click_label(self, caption):
        labels = self.all(pyatspi.ROLE_LABEL, caption, showing=True)
        check(len(labels) == 1, "%d labels %r showing" % (len(labels), caption))
        box = labels[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2,
                                            "b1c")

    def selected(self, name):
        text = self.field(name).queryText()
        return [text.getSelection(i) for i in range(text.getNSelections())]

    def type(self, text):
        pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)

    def press(self, keysym):
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


class Listener:
    """The events of the given types, as a screen reader hears them."""

    def __init__(self, *types):
        self.types = types
        self.heard = []
        pyatspi.Registry.registerEventListener(self._hear, *types)

    def _hear(self, event):
        self.heard.append((event.type, event.detail1, event.any_data))

    def wait_for(self, what, wanted):
        def probe():
            context = GLib.MainContext.default()
            while context.pending():
                context.iteration(False)
            return any(wanted(*h) for h in self.heard)

        return wait_for(what, probe)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._hear, *self.types)


def run_command(w, name):
    """Finds the command's button by its name and runs its default action."""
    button = w.one(pyatspi.ROLE_PUSH_BUTTON, name)
    action = button.queryAction()
    check(action.nActions > 0, "%s has no action" % describe(button))
    check(action.doAction(0), "the action of %s failed" % describe(button))


def a_dialog_comes_and_goes(w):
    """A file dialog opens; Escape closes it, as a keyboard user leaves it."""
    dialogs = lambda: [d for d in w.all(showing=True) if d.getRole() in (
        pyatspi.ROLE_DIALOG, pyatspi.ROLE_FILE_CHOOSER)]
    wait_for("a file dialog", dialogs)
    w.press(ESCAPE)
    wait_for("the file dialog to close", lambda: not dialogs())


def field_showing(name, showing):
    return lambda w: wait_for("%s %s" % (name, "shown" if showing else "hidden"),
                              lambda: bool(w.all(pyatspi.ROLE_TEXT, name, showing=True)) ==
                              showing)


def whole_selected(name):
    return lambda w: wait_for("the whole %s selected" % name, lambda: w.selected(name) == [
        (0, len(w.text(name)))])


def field_is(name, wanted):
    return lambda w: wait_for("%s to read %r" % (name, wanted), lambda: w.text(name) == wanted)


# Every command's button by the name a screen reader says, each with what it
# must have done, in an order in which each can be seen to work. The button
# of "Hide" and "Show" that is not showing must not be found as showing.
COMMANDS = [
    ("Open text", a_dialog_comes_and_goes),
    ("Save text", a_dialog_comes_and_goes),
    ("Open code", a_dialog_comes_and_goes),
    ("Save code", a_dialog_comes_and_goes),
    ("Allocate text", whole_selected(TEXT)),
    ("Allocate code", whole_selected(CODE)),
    ("Hide text", field_showing(TEXT, False)),
    ("Show text", field_showing(TEXT, True)),
    ("Hide code", field_showing(CODE, False)),
    ("Show code", field_showing(CODE, True)),
    ("Clear text", field_is(TEXT, "")),
    ("Clear code", field_is(CODE, "")),
]

# With each button's key binding: the shortcut the menus and the manual list.
KEYS = {
    "Open text": "Ctrl+O", "Save text": "Ctrl+S", "Open code": "Ctrl+Shift+O",
    "Save code": "Ctrl+Shift+S", "Cipher": "Ctrl+E", "Decode": "Ctrl+D",
    "Allocate text": "Ctrl+L", "Allocate code": "Ctrl+Shift+L", "Hide text": "Ctrl+H",
    "Show text": "Ctrl+H", "Hide code": "Ctrl+Shift+H", "Show code": "Ctrl+Shift+H",
    "Clear text": "Ctrl+K", "Clear code": "Ctrl+Shift+K", "Close": "Ctrl+Q",
}


def check_commands_are_buttons_with_their_keys(w):
    buttons = {b.name: b for b in w.all(pyatspi.ROLE_PUSH_BUTTON)}
    check(set(KEYS) <= set(buttons), "no buttons %s" % sorted(set(KEYS) - set(buttons)))
    for name, keys in KEYS.items():
        action = buttons[name].queryAction()
        check(action.nActions == 1 and action.getKeyBinding(0) == keys,
              "%s has %d actions, key %r" % (name, action.nActions,
                                             action.getKeyBinding(0) if action.nActions else None))
    # Of each pair sharing a place, only the one that works now is showing.
    for hidden in ("Show text", "Show code"):
        check(not has(buttons[hidden], pyatspi.STATE_SHOWING), "%s is showing" % hidden)
    # Not in the Tab chain: Tab goes through "Lines" and the fields only.
    for name in KEYS:
        check(not has(buttons[name], pyatspi.STATE_FOCUSABLE), "%s is focusable" % name)


def check_commands(w):
    w.set_text(CODE, CODE_TEXT)
    w.set_text(TEXT, "a text to work on")
    for name, ran in COMMANDS:
        run_command(w, name)
        ran(w)


def check_cipher_and_decode_give_velmora_clis_figures(w):
    typed = "Typed by a reader, ciphered through the bus.\nSecond line."
    w.set_text(CODE, CODE_TEXT)
    w.set_text(TEXT, typed)
    run_command(w, "Cipher")
    expected = cli_cipher(typed, CODE_TEXT).replace("\r\n", "\n").rstrip("\n")
    wait_for("the figures of velmora-cli", lambda: w.text(TEXT).rstrip("\n") == expected)
    run_command(w, "Decode")
    wait_for("the typed text back", lambda: w.text(TEXT).rstrip("\n") == typed)


def check_close_ends_the_window(w):
    # The window may be gone before the action's answer comes back.
    button = w.one(pyatspi.ROLE_PUSH_BUTTON, "Close")
    try:
        button.queryAction().doAction(0)
    except GLib.GError:
        pass
    wait_for("the window to end", lambda: w.process.poll() is not None)


def cli_cipher(text, code):
    scratch = os.environ["VELMORA_SCRATCH"]
    text_file = os.path.join(scratch, "text.txt")
    code_file = os.path.join(scratch, "code.txt")
    for path, content in ((text_file, text), (code_file, code)):
        with open(path, "w", encoding="utf-8", newline="") as out:
            out.write(content)
    result = subprocess.run([os.environ["VELMORA_CLI"], "cipher", "--code-file", code_file,
                             text_file], check=True, capture_output=True, text=True)
    return result.stdout


# The checks, in the order a user would go.

def check_fields_are_named_text_objects(w):
    for name in (TEXT, CODE):
        field = w.field(name)
        check(field.queryText() is not None, "%s has no text interface" % describe(field))
        for state in (pyatspi.STATE_EDITABLE, pyatspi.STATE_FOCUSABLE, pyatspi.STATE_MULTI_LINE):
            check(has(field, state), "%s is not %s" % (describe(field), state))


def check_the_text_field_has_the_focus_at_start(w):
    wait_for("the text field to have the focus at start", lambda: w.focused() == [TEXT])


def check_text_set_and_read_back(w):
    w.set_text(CODE, CODE_TEXT)
    w.set_text(TEXT, "Hello, reader\nsecond line")
    text = w.field(TEXT).queryText()
    line, start, end = text.getTextAtOffset(16, pyatspi.TEXT_BOUNDARY_LINE_START)
    check(line.rstrip("\n") == "second line", "the line at 16 is %r" % line)


def check_a_hidden_code_gives_nothing_and_takes_no_keys(w):
    check(w.field(CODE).queryComponent().grabFocus(), "the code field did not take the focus")
    wait_for("the code field to have the focus", lambda: w.focused() == [CODE])
    run_command(w, "Hide code")
    wait_for("the code field to go", lambda: not w.all(pyatspi.ROLE_TEXT, CODE, showing=True))
    # The focus goes to the other field, not to the bare window.
    wait_for("the text field to have the focus after Hide", lambda: w.focused() == [TEXT])
    hidden = w.hidden_fields(CODE)
    check(hidden, "no hidden code field on the bus")
    for field in hidden:
        text = field.queryText()
        check(text.characterCount == 0, "%s has %d characters" % (describe(field),
                                                                  text.characterCount))
        check(text.getText(0, -1) == "", "%s gives %r" % (describe(field), text.getText(0, -1)))
        for state in (pyatspi.STATE_FOCUSABLE, pyatspi.STATE_EDITABLE):
            check(not has(field, state), "the hidden %s is %s" % (describe(field), state))
        check(not field.queryComponent().grabFocus(), "the hidden %s took the focus" %
              describe(field))
    before = w.text(TEXT)
    w.type(TYPED_WHILE_HIDDEN)
    wait_for("the typed keys to reach the text field",
             lambda: TYPED_WHILE_HIDDEN in w.text(TEXT) and w.text(TEXT) != before)
    run_command(w, "Show code")
    wait_for("the code field to come back", lambda: w.all(pyatspi.ROLE_TEXT, CODE, showing=True))
    check(w.text(CODE) == CODE_TEXT, "the code came back as %r" % w.text(CODE))


def check_a_message_box_is_an_alert_with_its_text(w):
    w.set_text(TEXT, "no figures here")
    run_command(w, "Decode")
    alert = wait_for("the message box", lambda: w.all(pyatspi.ROLE_ALERT))[0]
    message = "There is no ciphered text"
    texts = [alert.name, alert.description] + [a.name for a in pyatspi.findAllDescendants(
        alert, lambda a: a is not None and a.getRole() == pyatspi.ROLE_LABEL)]
    check(any(message in t for t in texts), "the alert says %r" % texts)
    ok = pyatspi.findDescendant(alert, lambda a: a is not None and
                                a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    check(ok is not None, "the alert has no button")
    check(has(ok, pyatspi.STATE_FOCUSED), "%s is not focused" % describe(ok))
    ok.queryAction().doAction(0)
    wait_for("the message box to close", lambda: not w.all(pyatspi.ROLE_ALERT))
    # Without a window manager nothing gives the window back its activation
    # when the box goes, as a desktop does.
    w.activate()


def check_the_long_ciphered_text_reads_back_whole(w):
    expected = cli_cipher(PLAIN_TEXT, CODE_TEXT).replace("\r\n", "\n")
    figures_line = expected.rstrip("\n").split("\n")[-1]
    check(len(figures_line) > 10000, "the figures line has %d figures" % len(figures_line))
    w.set_text(CODE, CODE_TEXT)
    w.set_text(TEXT, PLAIN_TEXT)
    run_command(w, "Cipher")
    wait_for("the ciphered text", lambda: w.field(TEXT).queryText().characterCount > 10000)
    field = w.field(TEXT)
    check(field.getRole() == pyatspi.ROLE_TEXT, "the long text is a %s" % field.getRoleName())
    text = field.queryText()
    whole = text.getText(0, -1)
    check(whole.rstrip("\n") == expected.rstrip("\n"),
          "the window's %d characters differ from velmora-cli's %d" % (len(whole), len(expected)))
    # A reader asks for the line at the caret, not for the whole text.
    start_of_figures = whole.index(figures_line)
    caret = start_of_figures + 7001
    check(text.setCaretOffset(caret), "the caret could not be set")
    wait_for("the caret at %d" % caret, lambda: w.field(TEXT).queryText().caretOffset == caret)
    line, start, end = text.getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_LINE_START)
    check((line.rstrip("\n"), start) == (figures_line, start_of_figures),
          "the line at the caret is %d characters from %d" % (len(line), start))
    character, start, end = text.getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_CHAR)
    check((character, start, end) == (figures_line[7001], caret, caret + 1),
          "the character at the caret is %r at %d..%d" % (character, start, end))
    check(text.setSelection(0, caret, caret + 8) if text.getNSelections() else
          text.addSelection(caret, caret + 8), "the selection could not be set")
    check(text.getSelection(0) == (caret, caret + 8), "the selection is %s" %
          (text.getSelection(0),))
    # Tab from the code field lands on the view, a text object.
    check(w.field(CODE).queryComponent().grabFocus(), "the code field did not take the focus")
    wait_for("the code field to have the focus", lambda: w.focused() == [CODE])
    w.press(TAB)
    wait_for("Tab to land on the long text", lambda: w.focused() == [TEXT])
    # Typing into it is told as it happens: the character and where, and
    # where the caret went.
    listener = Listener("object:text-changed:insert", "object:text-caret-moved")
    try:
        w.type("5")
        listener.wait_for("the insertion told at %d" % caret, lambda kind, at, data: (
            kind.startswith("object:text-changed:insert") and (at, data) == (caret, "5")))
        listener.wait_for("the caret's move told", lambda kind, at, data: (
            kind == "object:text-caret-moved" and at == caret + 1))
    finally:
        listener.close()


# The menu bar as a reader speaks it: the captions without the blanks that
# place them nor their mnemonics' "&".
MENUS = [
    ("Text", ["Open", "Save", "Font", "Color", "Carry"]),
    ("Code", ["Open", "Save", "Font", "Color", "Carry", "Strong"]),
    ("Help", ["Help", "Program site"]),
]
CHECKABLE = ("Carry", "Strong")
ALT = 1 << 3  # the X modifier mask of Alt (Mod1)


def check_the_menus_are_named_and_carry_toggles_its_check_mark(w):
    bar = w.one(pyatspi.ROLE_MENU_BAR)
    entries = [bar.getChildAtIndex(i) for i in range(bar.childCount)]
    tells_checkable = has(w.one(pyatspi.ROLE_CHECK_BOX, "Lines"), pyatspi.STATE_CHECKABLE)
    check([e.name for e in entries] == [name for name, _ in MENUS],
          "the menu bar holds %s" % [describe(e) for e in entries])
    for entry, (name, items) in zip(entries, MENUS):
        check(entry.childCount == 1, "%s holds %d children" % (describe(entry), entry.childCount))
        menu = entry.getChildAtIndex(0)
        found = [menu.getChildAtIndex(i) for i in range(menu.childCount)]
        check([f.name for f in found] == items,
              "menu %r holds %s" % (name, [describe(f) for f in found]))
        check(all(f.getRole() == pyatspi.ROLE_MENU_ITEM for f in found),
              "menu %r holds %s" % (name, [describe(f) for f in found]))
        # Qt 6.4's bridge passes no object's checkable state to the bus, not
        # even a stock check box's: where it does, "Carry" and "Strong" must
        # have it.
        if tells_checkable:
            for item in found:
                check(has(item, pyatspi.STATE_CHECKABLE) == (item.name in CHECKABLE),
                      "%s in %r: checkable is %s" % (describe(item), name,
                                                     has(item, pyatspi.STATE_CHECKABLE)))
        if "Carry" not in items:
            continue
        carry = found[items.index("Carry")]
        before = has(carry, pyatspi.STATE_CHECKED)
        action = carry.queryAction()
        check(action.nActions == 1 and action.getName(0) == "Toggle",
              "%r's Carry has the actions %s" % (
                  name, [action.getName(i) for i in range(action.nActions)]))
        # Toggled twice through its action: the state follows the check mark
        # each time, and the window is left as it was.
        for wanted in (not before, before):
            action.doAction(0)
            wait_for("%r's Carry to be checked=%s" % (name, wanted),
                     lambda: has(carry, pyatspi.STATE_CHECKED) == wanted)


def check_alt_c_opens_the_code_menu(w):
    pyatspi.Registry.generateKeyboardEvent(ALT, None, pyatspi.KEY_LOCKMODIFIERS)
    try:
        pyatspi.Registry.generateKeyboardEvent(ord("c"), None, pyatspi.KEY_SYM)
    finally:
        pyatspi.Registry.generateKeyboardEvent(ALT, None, pyatspi.KEY_UNLOCKMODIFIERS)
    opened = wait_for("the Code menu to show",
                      lambda: w.all(pyatspi.ROLE_POPUP_MENU, "Code", True))
    check(not w.all(pyatspi.ROLE_POPUP_MENU, "Text", True), "the Text menu shows too")
    w.press(ESCAPE)
    w.press(ESCAPE)
    wait_for("the Code menu to close", lambda: not has(opened[0], pyatspi.STATE_SHOWING))


CHECKS = [
    check_fields_are_named_text_objects,
    check_the_text_field_has_the_focus_at_start,
    check_text_set_and_read_back,
    check_a_hidden_code_gives_nothing_and_takes_no_keys,
    check_a_message_box_is_an_alert_with_its_text,
    check_the_long_ciphered_text_reads_back_whole,
    check_commands_are_buttons_with_their_keys,
    check_the_menus_are_named_and_carry_toggles_its_check_mark,
    check_alt_c_opens_the_code_menu,
    check_commands,
    check_cipher_and_decode_give_velmora_clis_figures,
    check_close_ends_the_window,
]


def main():
    scratch = os.environ["VELMORA_SCRATCH"]
    # The window reads its settings file from the current folder: an empty
    # one gives the designed window.
    process = subprocess.Popen([os.environ["VELMORA"]], cwd=scratch,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    failures = 0
    started = time.monotonic()
    try:
        w = Window(process)
        for run in CHECKS:
            name = run.__name__[len("check_"):].replace("_", " ")
            begun = time.monotonic()
            try:
                run(w)
                print("ok   %s (%.1fs)" % (name, time.monotonic() - begun))
            except Exception as error:
                failures += 1
                print("FAIL %s: %s" % (name, error))
                if not isinstance(error, Failure):
                    traceback.print_exc()
    except Failure as error:
        failures += 1
        print("FAIL %s" % error)
    finally:
        process.kill()
        _, errors = process.communicate()
        if failures and errors:
            sys.stdout.write(errors.decode(errors="replace"))
    print("a11y: %s in %.1fs" % ("%d failed" % failures if failures else "all passed",
                                  time.monotonic() - started))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

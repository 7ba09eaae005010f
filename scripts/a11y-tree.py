#!/usr/bin/python3
"""Prints the accessibility tree of the running client as a screen reader (Orca) gets it over
AT-SPI, and with --check fails when a control cannot be used: no name, or no way to press it.

Run it through scripts/a11y-tree.sh, which starts the display, the accessibility bus, the demo
server and the client. With --sign-in it first signs in through the same interface (tab, button,
text fields), so the tree is the signed-in home page's; with --press NAME (repeatable) it then
presses those controls in turn, to print another page ("--sign-in --press الإشعارات --wait-for
'حذف الإشعار'" prints the notifications). It needs Debian's python3 with python3-pyatspi (not
another python on PATH).
"""
import argparse
import os
import sys
import time

import pyatspi

# A name the home page shows once it has its data.
HOME_READY = "عرض المزيد: احدث الدورات"

# Roles a user acts on, and the action each must offer.
PRESSED = {"push button", "link", "page tab", "menu item", "toggle button"}
TOGGLED = {"check box", "radio button"}
FOCUSED = {"text", "entry", "password text", "editbar"}


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def actions(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    # Qt names them "Press", "Toggle", "SetFocus"; other toolkits write them in lower case.
    return [action.getName(i).lower() for i in range(action.nActions)]


def walk(acc, depth=0):
    """Yields (depth, node) for every node shown on the screen, parents first."""
    if acc is None or not showing(acc):
        return
    yield depth, acc
    for i in range(acc.childCount):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def line(acc):
    role = acc.getRoleName()
    state = acc.getState()
    marks = [m for m, s in (("focusable", pyatspi.STATE_FOCUSABLE), ("focused", pyatspi.STATE_FOCUSED),
                            ("selected", pyatspi.STATE_SELECTED), ("checked", pyatspi.STATE_CHECKED))
             if state.contains(s)]
    text = f"[{role}] \"{acc.name}\""
    if acc.description:
        text += f" ({acc.description})"
    if marks:
        text += " {" + ", ".join(marks) + "}"
    acts = actions(acc)
    if acts:
        text += " actions: " + ", ".join(acts)
    return text


def problem(acc):
    role = acc.getRoleName()
    acts = actions(acc)
    if role in PRESSED or role in TOGGLED or role in FOCUSED or role == "list item" or "press" in acts:
        if not acc.name.strip():
            return "no name"
    if acc.getState().contains(pyatspi.STATE_ENABLED) or role not in PRESSED | TOGGLED:
        if role in PRESSED and "press" not in acts:
            return "no press action"
        if role in TOGGLED and not ({"press", "toggle"} & set(acts)):
            return "no toggle action"
    return None


def find_app(name, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.25)
    return None


def find(app, roles, name):
    """The first node shown with one of `roles` and `name`, or None."""
    for _, acc in walk(app):
        try:
            if acc.getRoleName() in roles and acc.name == name:
                return acc
        except Exception:
            continue
    return None


def wait_for(app, roles, name, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        acc = find(app, roles, name)
        if acc is not None:
            return acc
        time.sleep(0.25)
    # What the page shows instead, to tell a slow page from a different one.
    shown = sorted({acc.name for _, acc in walk(app) if acc.name})
    sys.exit(f"no {'/'.join(sorted(roles))} \"{name}\" came in {timeout:.0f} s; shown: "
             + ", ".join(f'"{n}"' for n in shown))


def press(app, roles, name, timeout):
    """Presses a control through its press action, as a screen reader does."""
    acc = wait_for(app, roles, name, timeout)
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            action.doAction(i)
            return
    sys.exit(f"\"{name}\" has no press action")


def type_into(app, name, text, timeout):
    """Types `text` into the text field named `name` through its editable text."""
    acc = wait_for(app, FOCUSED, name, timeout)
    acc.queryEditableText().setTextContents(text)


def sign_in(app, email, password, timeout):
    """Signs in the way a screen reader user does: from the bar's profile tab to the sign-in page,
    the two fields typed and the button pressed, then back on the home page."""
    press(app, {"page tab"}, "الملف الشخصي", timeout)
    press(app, {"push button"}, "تسجيل الدخول", timeout)
    type_into(app, "البريد الالكتروني", email, timeout)
    type_into(app, "كلمة المرور", password, timeout)
    press(app, {"push button"}, "تسجيل دخول", timeout)
    # Signed in, the home page's bar has the notifications.
    wait_for(app, {"push button"}, "الإشعارات", timeout)


def snapshot(app):
    return [(depth, line(acc)) for depth, acc in walk(app)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", default="Darvel Academy", help="the application's name on the bus")
    parser.add_argument("--wait-for", default=HOME_READY,
                        help="a name that shows once the page has its data")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--check", action="store_true", help="exit with 1 when a control cannot be used")
    parser.add_argument("--sign-in", action="store_true",
                        help="sign in first through the accessibility interface, with the demo student "
                             "or DARVEL_A11Y_EMAIL and DARVEL_A11Y_PASSWORD")
    parser.add_argument("--press", action="append", default=[], metavar="NAME",
                        help="press the button, link, tab or list row named NAME once the home page is there "
                             "(after signing in); repeat it to go further")
    args = parser.parse_args()

    app = find_app(args.app, args.timeout)
    if app is None:
        sys.exit(f"{args.app} is not on the accessibility bus")
    if args.sign_in:
        wait_for(app, {"link"}, HOME_READY, args.timeout)
        sign_in(app, os.environ.get("DARVEL_A11Y_EMAIL", "student@darvel.academy"),
                os.environ.get("DARVEL_A11Y_PASSWORD", "Darvel@2026"), args.timeout)
    for name in args.press:
        # A row of a list that opens something is pressed like a button.
        press(app, PRESSED | {"list item"}, name, args.timeout)
    # Wait for the data, then for two equal looks in a row (pictures and rows arrive late).
    deadline = time.monotonic() + args.timeout
    previous = None
    while time.monotonic() < deadline:
        current = snapshot(app)
        if any(f'"{args.wait_for}"' in text for _, text in current) and current == previous:
            break
        previous = current
        time.sleep(0.5)
    else:
        sys.exit(f"the page did not settle with \"{args.wait_for}\" in {args.timeout:.0f} s")

    problems = 0
    for depth, acc in walk(app):
        issue = problem(acc)
        problems += issue is not None
        print("  " * depth + line(acc) + (f"   <-- {issue}" if issue else ""))
    print(f"\n{problems} control(s) a screen reader cannot use", file=sys.stderr)
    if args.check and problems:
        sys.exit(1)


if __name__ == "__main__":
    main()

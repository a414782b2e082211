# SPDX-License-Identifier: GPL-3.0-or-later
# The success line as a screen reader meets it: Ctrl+D from the focused box
# turns the success rate on, the chart's description on the accessibility bus
# then reads "Success ..." and the bus tells of the change; a new monthly
# expense typed into its box changes the line again, and the bus says so.
# The band's switch: its two buttons with their states, Ctrl+Shift+D to
# Spending with the spending in words, a screen reader's own action back.
#   success_rate.py PROGRAM-PID
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

deadline = time.monotonic() + 40
pid = int(sys.argv[1])


def fail(why):
    print("e2e: " + why, file=sys.stderr)
    sys.exit(1)


def x(*args):
    subprocess.run(["timeout", "5", "xdotool", *args], check=False)


def walk(node, depth=0):
    yield node
    if depth < 14:
        for child in node:
            if child is not None:
                yield from walk(child, depth + 1)


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def success_node(app):
    for n in walk(app):
        if (n.description or "").startswith("Success"):
            return n
    return None


# Description changes the bus announced, in order.
heard = []


def on_change(event):
    text = event.source.description or ""
    if text.startswith("Success"):
        heard.append(text)


def wait(predicate, what):
    """Runs the bus's events until predicate() holds; fails at the deadline."""
    loop = GLib.MainLoop()
    result = {}

    def poll():
        value = predicate()
        if value:
            result["value"] = value
            loop.quit()
            return False
        if time.monotonic() > deadline:
            loop.quit()
            return False
        return True

    GLib.timeout_add(50, poll)
    loop.run()
    if "value" not in result:
        fail("gave up waiting for " + what)
    return result["value"]


app = wait(program, "the program on the accessibility bus")
pyatspi.Registry.registerEventListener(on_change, "object:property-change:accessible-description")

# The current-age box has the focus at start; the key goes to the window all the same.
x("key", "--clearmodifiers", "ctrl+d")
first = wait(lambda: (n := success_node(app)) is not None and n.description, "the success line")
wait(lambda: first in heard, "the bus to announce the success line")
print("e2e: read " + repr(first))

expenses = None
for n in walk(app):
    if n.getRoleName() == "combo box" and "Expenses" in " ".join(
        r.getTarget(0).name for r in n.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
    ):
        expenses = n
        break
if expenses is None:
    fail("no box labelled for the monthly expenses")
# Into its edit field, as a mouse would.
box = expenses.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
x("mousemove", str(box.x + box.width // 3), str(box.y + box.height // 2), "click", "1")
time.sleep(0.3)
x("key", "--clearmodifiers", "ctrl+a")
x("type", "--delay", "20", "9000")
x("key", "Tab")


def typed():
    for n in walk(expenses):
        try:
            text = n.queryText()
        except NotImplementedError:
            continue
        if text.getText(0, -1).replace(",", "") == "9000":
            return True
    return False


wait(typed, "the monthly expenses box to hold 9000")
second = wait(
    lambda: (n := success_node(app)) is not None and n.description != first and n.description,
    "the success line to follow the new expenses",
)
wait(lambda: second in heard, "the bus to announce the new line")
print("e2e: after 9000 a month it reads " + repr(second))


# The chart is the node of the success line; the switch is its child. Walking
# only under it keeps the bus's round trips few.
chart = next((c for w in app for c in w if c is not None and c.name == "Chart"), None)
if chart is None or not (chart.description or "").startswith("Success"):
    fail("no chart node with the success line")


def switch_buttons():
    found = {}
    for n in walk(chart, 10):
        if n.name in ("Net worth", "Spending") and n.getRoleName() == "radio button":
            found[n.name] = n
    return found if len(found) == 2 else None


def pressed(n):
    return n.getState().contains(pyatspi.STATE_CHECKED)


buttons = wait(switch_buttons, "the band's switch on the bus")
group = buttons["Net worth"].parent
if group.name != "Band" or group.getRoleName() != "panel":
    fail("the switch's choices are not in a group named Band: " + repr((group.name, group.getRoleName())))
if not pressed(buttons["Net worth"]) or pressed(buttons["Spending"]):
    fail("the switch does not say Net worth")
x("key", "--clearmodifiers", "ctrl+shift+d")
spending = wait(
    lambda: "\nSpending by Age, a month" in (chart.description or "") and chart.description,
    "the spending figures in words",
)
wait(lambda: pressed(buttons["Spending"]) and not pressed(buttons["Net worth"]), "the switch to say Spending")
print("e2e: Spending reads " + repr(spending.split("\n")[-1]))
action = buttons["Net worth"].queryAction()
names = [action.getName(i) for i in range(action.nActions)]
if "Toggle" not in names:
    fail("Net worth offers no Toggle but " + repr(names))
action.doAction(names.index("Toggle"))
wait(
    lambda: (chart.description or "").startswith("Success") and "Spending by Age" not in chart.description,
    "Net worth again after the screen reader's Toggle",
)
wait(lambda: pressed(buttons["Net worth"]) and not pressed(buttons["Spending"]), "the switch to say Net worth")
print("e2e: Toggle on Net worth took the switch back")

# SPDX-License-Identifier: GPL-3.0-or-later
# Prints what the accessibility bus shows of the running program.
import time
import pyatspi

desktop = pyatspi.Registry.getDesktop(0)
app = next((a for a in desktop if a and a.name.lower().startswith("fundscape")), None)
if app is None:
    raise SystemExit("the program is not on the bus")
win = app[0]
print("window:", win.getRoleName(), repr(win.name))


def walk(node, depth=0, out=None):
    out = [] if out is None else out
    out.append((depth, node))
    for child in node:
        if child is not None and depth < 12:
            walk(child, depth + 1, out)
    return out


nodes = walk(win)
status = [n for _, n in nodes if n.getRoleName() == "status bar"]
for s in status:
    print("status bar:", [c.name for c in s])
for _, n in nodes:
    if n.getRoleName() == "combo box":
        labels = [r.getTarget(0).name for r in n.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
        print("combo", repr(n.name), "labelled by", labels, "description", repr(n.description))
for _, n in nodes:
    if n.getRoleName() == "push button" and n.name.startswith("Tip"):
        print("tip:", n.name)
for _, n in nodes:
    if n.getRoleName() in ("table", "tree table"):
        print("table:", repr(n.name))
buttons = {n.name: n for _, n in nodes if n.getRoleName() in ("push button", "toggle button", "button drop down")}
adv = buttons.get("Adv")
if adv is not None:
    action = adv.queryAction()
    print("Adv actions:", [action.getName(i) for i in range(action.nActions)])
    action.doAction(0)
    time.sleep(1)
    tabs = [n for _, n in walk(win) if n.getRoleName() == "page tab" and n.getState().contains(pyatspi.STATE_SELECTED)]
    print("selected tab after Adv:", [t.name for t in tabs])
    print("status after Adv:", [c.name for s in status for c in s])
help_button = buttons.get("Help")
if help_button is not None:
    for child in help_button:
        print("Help drop-down:", child.getRoleName(), [c.name for c in child])
grid = next((n for _, n in walk(win) if n.getRoleName() == "table" and n.name == "Advanced Plan"), None)
if grid is not None:
    table = grid.queryTable()
    print("grid:", table.nRows, "rows,", table.nColumns, "columns")
    print("grid headings:", [table.getColumnHeader(c).name for c in range(table.nColumns)])
    print("grid row 1:", [table.getAccessibleAt(0, c).name for c in range(table.nColumns)])
    # What a reader hears on a cell, an empty one and the editor an edit opens.
    for r, c in ((0, 0), (0, 1), (5, 3)):
        cell = table.getAccessibleAt(r, c)
        print("grid cell (%d, %d):" % (r + 1, c + 1), cell.getRoleName(), repr(cell.name),
              "interfaces", sorted(cell.get_interfaces()),
              "text", repr(cell.queryText().getText(0, -1)) if "Text" in cell.get_interfaces() else None,
              "row", table.getRowAtIndex(cell.getIndexInParent()),
              "column", table.getColumnAtIndex(cell.getIndexInParent()))
    # Focus changes as a reader hears them while keys go to the grid.
    import subprocess
    from gi.repository import GLib
    heard = []

    def on_focus(event):
        if event.detail1:
            heard.append((event.source.getRoleName(), event.source.name))

    def keys(*names):
        subprocess.run(["xdotool", "key", *names], check=False)
        return False

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    grid.queryComponent().grabFocus()
    GLib.timeout_add(500, keys, "ctrl+Home", "Down", "Down", "Right")
    GLib.timeout_add(1500, keys, "4")
    GLib.timeout_add(2500, keys, "Escape", "Down")
    GLib.timeout_add(4000, lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    for role, name in heard:
        print("focus:", role, repr(name))

#!/usr/bin/python3
"""Reads the main window of the running program through AT-SPI, as a screen
reader does, and checks that every input and every result is there with its
name in the language in force and with its value.

Usage: atspi_tree.py PROGRAM
Runs inside its own D-Bus session (dbus-run-session) on an X server; the
program is started once per language with a private settings folder.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi

# Per language: every input with its role, every result with a pattern its
# text must match, and the preview. Inputs named by their own caption are
# listed too: a screen reader must find them the same way.
INCH = '"'
RADIO, BUTTON, CHECK, SCROLL, LINK = "radio button", "push button", "check box", "scroll bar", "link"


def inputs(captions, spoken):
    """captions: the six option captions, Reset and the range box; spoken:
    the scale, the three multipliers, the six picture buttons and the link."""
    sensors = [("1/4" + INCH, RADIO), ("1/3" + INCH, RADIO), ("1/2" + INCH, RADIO)]
    targets = [(c, RADIO) for c in captions[:3]]
    roles = [SCROLL] + [RADIO] * 3 + [BUTTON] * 6 + [LINK]
    return sensors + targets + [(captions[3], BUTTON), (captions[4], CHECK)] + list(zip(spoken, roles))


EXPECTED = {
    "English": {
        "inputs": inputs(
            ["Man", "Car", "Building", "Reset", "Extended Range"],
            ["Object distance scale", "Distance multiplier x1", "Distance multiplier x5",
             "Distance multiplier x10", "Move up", "Move down", "Move left", "Move right", "Zoom in",
             "Zoom out", "Web site of Corvanta"]),
        "results": {
            "Lens focal length": r"^\d+(\.\d)?mm$",
            "Horizontal angle of view": r"^\d*\.\d$",
            "Vertical angle of view": r"^\d*\.\d$",
            "Object distance": r"^\d+(\.\d)?M$",
            "Width of the field of view": r"^\d*\.\dM$",
            "Height of the field of view": r"^\d*\.\dM$",
        },
        "preview": "Monitor preview: person, 100 % of the screen height",
        "tool": {"item": "Pixel density\u2026", "window": "Pixel density",
                 "optional": ["Data-sheet horizontal angle (\u00b0)"]},
    },
    "Italiano": {
        "inputs": inputs(
            ["Uomo", "Automobile", "Edificio", "Reset", "Gamma Estesa"],
            ["Regolazione della distanza dell'oggetto", "Moltiplicatore di distanza x1",
             "Moltiplicatore di distanza x5", "Moltiplicatore di distanza x10", "Sposta in alto",
             "Sposta in basso", "Sposta a sinistra", "Sposta a destra", "Ingrandisci", "Riduci",
             "Sito web di Corvanta"]),
        "results": {
            "Lunghezza focale dell'obiettivo": r"^\d+(\.\d)?mm$",
            "Angolo di campo orizzontale": r"^\d*\.\d$",
            "Angolo di campo verticale": r"^\d*\.\d$",
            "Distanza dell'oggetto": r"^\d+(\.\d)?M$",
            "Larghezza del campo visivo": r"^\d*\.\dM$",
            "Altezza del campo visivo": r"^\d*\.\dM$",
        },
        "preview": "Anteprima del monitor: persona, 100 % dell'altezza dello schermo",
        "tool": {"item": "Densit\u00e0 di pixel\u2026", "window": "Densit\u00e0 di pixel",
                 "optional": ["Angolo da scheda tecnica (\u00b0)"]},
    },
}


def text_of(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return None


def value_of(node):
    try:
        return node.queryValue().currentValue
    except NotImplementedError:
        return None


def walk(node, depth, out):
    labels = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            # Only a caption of its own counts, not the frame around it.
            targets = [relation.getTarget(i) for i in range(relation.getNTargets())]
            labels += [t.name for t in targets if t.getRoleName() == "label"]
    entry = {
        "labelled_by": labels,
        "depth": depth,
        "role": node.getRoleName(),
        "name": node.name or "",
        "text": text_of(node),
        "value": value_of(node),
    }
    out.append(entry)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


def find_app(name, deadline):
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and (app.name or "").lower() == name:
                # The tree is complete once the main window and its children are there.
                if app.childCount and any(app.getChildAtIndex(j).childCount for j in range(app.childCount)):
                    return app
        time.sleep(0.2)
    return None


def find(node, role, name):
    if node.getRoleName() == role and node.name == name:
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = find(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


def open_tool_window(app, tool):
    """Opens a tool window through its menu item, as a screen reader user
    would, and returns its frame."""
    item = None
    for i in range(app.childCount):
        item = find(app.getChildAtIndex(i), "menu item", tool["item"])
        if item is not None:
            break
    if item is None:
        return None
    item.queryAction().doAction(0)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        for i in range(app.childCount):
            frame = app.getChildAtIndex(i)
            if frame is not None and frame.name == tool["window"] and frame.childCount:
                return frame
        time.sleep(0.2)
    return None


def read_tree(program, language):
    with tempfile.TemporaryDirectory() as config:
        os.makedirs(os.path.join(config, "Pellora"))
        with open(os.path.join(config, "Pellora", "Pellora.ini"), "w") as f:
            f.write("[STARTUP]\nMetric=True\nLanguage=%s\nPSDB=False\n" % language)
        env = dict(os.environ, XDG_CONFIG_HOME=config, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_QPA_PLATFORM="xcb")
        proc = subprocess.Popen([program], env=env)
        try:
            # A generous bound for a loaded machine; the program is normally there in a second.
            app = find_app(os.path.basename(program), time.monotonic() + 60)
            if app is None:
                raise SystemExit("the program did not appear on the accessibility bus")
            nodes = []
            for i in range(app.childCount):
                walk(app.getChildAtIndex(i), 0, nodes)
            tool = open_tool_window(app, EXPECTED[language]["tool"])
            tool_nodes = []
            if tool is not None:
                walk(tool, 0, tool_nodes)
            return nodes, tool_nodes
        finally:
            proc.terminate()
            proc.wait(timeout=30)


def check(language, nodes):
    want = EXPECTED[language]
    failures = []
    by_name = {}
    for n in nodes:
        by_name.setdefault(n["name"], []).append(n)
    for name, role in want["inputs"]:
        found = by_name.get(name, [])
        if len(found) != 1:
            failures.append("input %r: found %d times" % (name, len(found)))
        elif found[0]["role"] != role:
            failures.append("input %r is a %s, not a %s" % (name, found[0]["role"], role))
    for name, pattern in want["results"].items():
        found = by_name.get(name, [])
        if len(found) != 1:
            failures.append("result %r: found %d times" % (name, len(found)))
            continue
        text = found[0]["text"]
        if text is None or not re.match(pattern, text):
            failures.append("result %r: value %r does not match %s" % (name, text, pattern))
    if want["preview"] not in by_name:
        failures.append("no preview named %r" % want["preview"])
    for name, role in want["inputs"]:
        if role == SCROLL and any(n["value"] is None for n in by_name.get(name, [])):
            failures.append("the scale %r has no value" % name)
    return failures


def check_tool(language, nodes):
    """The tool window: there, named as in the language in force, every text
    named and holding its figure (a box that may be left empty, named), every
    list labelled by its caption."""
    if not nodes:
        return ["the tool window %r did not open" % EXPECTED[language]["tool"]["window"]]
    failures = []
    texts = [n for n in nodes if n["role"] == "text"]
    combos = [n for n in nodes if n["role"] == "combo box"]
    if not texts or not combos:
        failures.append("tool window: no texts or no lists found")
    optional = EXPECTED[language]["tool"]["optional"]
    for n in texts:
        if not n["name"].strip() or (n["name"] not in optional and not (n["text"] or "").strip()):
            failures.append("tool window: text %r holding %r" % (n["name"], n["text"]))
    for n in combos:
        if not any(label.strip() for label in n["labelled_by"]):
            failures.append("tool window: list showing %r has no label" % n["name"])
    for n in nodes:
        if n["role"] in ("check box", "table", "push button") and not n["name"].strip():
            failures.append("tool window: a %s without a name" % n["role"])
    return failures


def main():
    program = sys.argv[1]
    failures = []
    for language in ("English", "Italiano"):
        nodes, tool_nodes = read_tree(program, language)
        print("== what a screen reader finds, %s" % language)
        for n in nodes + tool_nodes:
            if not n["name"] and n["text"] in (None, "") and n["value"] is None:
                continue
            extra = ""
            if n["text"] not in (None, "", n["name"]):
                extra += " text=%r" % n["text"]
            if n["value"] is not None:
                extra += " value=%g" % n["value"]
            if n["labelled_by"]:
                extra += " labelled by %r" % n["labelled_by"]
            print("%s%s %r%s" % ("  " * n["depth"], n["role"], n["name"], extra))
        failures += ["%s: %s" % (language, f) for f in check(language, nodes) + check_tool(language, tool_nodes)]
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

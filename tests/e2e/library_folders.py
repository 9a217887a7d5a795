#!/usr/bin/env python3
"""The shipped libraries end to end, in a real X server, driven with xdotool.

Both programs start on empty settings with their program folder a copy of
the folders the repository ships. The schematic editor lists the symbol
pages; a resistor dragged from "Passive Bauelemente" onto the sheet
arrives with its two pins, which the pin list shows, and the saved
document holds them. Every page is shown once with DejaVu as the only
font (a fontconfig file of its folder alone) and once with Liberation,
and screenshotted, so that its captions can be looked at. The layout editor shows the macro folders; the DIL-14
macro dragged onto the board gives 14 pads at 2.54 mm pitch in two rows
7.62 mm apart, each plated through to the other side, read back from the
saved project's bytes.

Usage: library_folders.py <tavlo60 executable> <mobrik40 executable>.
Exits 77 (skipped) when Xvfb or xdotool are missing. Screenshots go to
$TM_E2E_SHOTS (default: e2e-shots in the working folder).
"""
import os
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_support import (Failure, XServer, click, drag, keys, missing_tools, run_session,  # noqa: E402
                         screenshot, type_text, wait_for, window, xdo)

SKIP = 77
ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Screen points of the controls (the windows sit at 0,0 without a window
# manager; their layout is fixed by the programs).
TAVLO_PAGES = (125, 61)            # the page combo box of the library panel
TAVLO_PASSIVE = (104, 149)         # "Passive Bauelemente" in its open list
TAVLO_FIRST_ENTRY = (76, 112)      # the first cell of the panel
TAVLO_SHEET = (600, 350)
TAVLO_FUNCTIONS = (285, 8)         # the menu "Funktionen"
TAVLO_PIN_LIST = (343, 301)        # "Kontaktliste erstellen..."
MOBRIK_OPTIONS = (347, 8)          # the menu "Optionen"
MOBRIK_SHOW_MACROS = (420, 51)     # "Makrobibliothek anzeigen"
MOBRIK_FOLDERS = (919, 94)         # the macro panel's folder button
MOBRIK_SMD = (948, 249)            # "SMD" in the folder menu
MOBRIK_DIL = (942, 139)            # "DIL" in the folder menu
MOBRIK_DIL14 = (913, 132)          # the second file of the folder
MOBRIK_PREVIEW = (969, 554)
MOBRIK_BOARD = (330, 300)
MOBRIK_FILE = (25, 8)              # the menu "Datei"
MOBRIK_SAVE_AS = (64, 73)          # "Speichern unter..."


class Program:
    started = []

    def __init__(self, exe, folder, program_dir, variable, title, extra_env=None, home_name=None):
        env = dict(os.environ)
        home = os.path.join(folder, home_name or "home-" + variable)
        env.update({
            variable: program_dir,
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_RUNTIME_DIR": os.path.join(home, "runtime"),
            "HOME": home,
            "QT_QPA_PLATFORM": "xcb",
            "ASAN_OPTIONS": "detect_leaks=0",
        })
        env.update(extra_env or {})
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        self.log = open(os.path.join(folder, "program.log"), "ab")
        self.proc = subprocess.Popen([exe], env=env, stdout=self.log, stderr=self.log)
        Program.started.append(self)
        self.main = window(title, 30)
        xdo("windowfocus", "--sync", self.main)
        # The start screen closes and the window settles.
        time.sleep(1.5)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()


def save_as(chooser_title, path):
    """Answers the file chooser with Path and returns the bytes written."""
    chooser = window(chooser_title)
    type_text(chooser, path)
    keys(chooser, "Return")
    wait_for("the saved file", lambda: os.path.isfile(path) and os.path.getsize(path) > 0)
    time.sleep(0.3)
    with open(path, "rb") as f:
        return f.read()


def copy_program_folder(source, target):
    shutil.copytree(source, target)
    return target


# ---------------------------------------------------------------- readers

class Reader:
    def __init__(self, data, at=0):
        self.data = data
        self.at = at

    def i32(self):
        v = struct.unpack_from("<i", self.data, self.at)[0]
        self.at += 4
        return v

    def u8(self):
        self.at += 1
        return self.data[self.at - 1]

    def skip(self, n):
        self.at += n

    def counted(self):
        n = self.i32()
        self.skip(1)
        s = self.data[self.at:self.at + n]
        self.at += n
        return s


def read_text(r, designator=False):
    r.skip(23 + 32)
    text = r.counted()
    r.counted()                      # font name
    r.skip(1 + 4 + 4 + 1 + 1)        # style, colour, height, right-aligned, link flag
    r.counted()                      # link target
    if designator or (b"<" in text and b">" in text):
        r.counted()                  # display text
    return text


def read_element(r, code):
    """One element record of a schematic element list; components come back
    as (designator, value, [(pin name, pin text)])."""
    code &= 0x7F
    if code == 6:
        return read_list(r)
    if code == 7:
        symbol = read_list(r)
        designator = read_text(r, True)
        value = read_text(r)
        r.skip(4)
        r.counted()                  # description
        r.counted()                  # prefix
        r.skip(4 + 8 + 4 + 1)
        r.counted()                  # parts-list text
        pins = [e for e in flatten(symbol) if isinstance(e, tuple) and e[0] == "pin"]
        return ("component", designator, value, [(p[1], p[2]) for p in pins])
    if code == 11:
        text = read_text(r)
        return ("pin", r.counted(), text)
    if code == 3:
        return ("text", read_text(r))
    if code in (4, 12):
        r.skip(23)
        r.skip(8 * (r.i32() + 1) + 4 + 1 + 1 + 1 + 4)
    elif code == 5:
        r.skip(23)
        r.skip(8 * (r.i32() + 1))
    elif code == 2:
        r.skip(23 + 32 + 8)
    elif code == 1:
        r.skip(23)
        r.skip(8 * (r.i32() + 1) + 8 + 4 + 4)
    elif code == 8:
        r.skip(23 + 8)
    else:
        raise Failure("element type %d not expected in the document" % code)
    return None


def read_list(r):
    return [read_element(r, r.u8()) for _ in range(r.i32() + 1)]


def flatten(items):
    for e in items:
        if isinstance(e, list):
            yield from flatten(e)
        else:
            yield e


def document_components(data):
    """The components of the first sheet of a document file (version 62)."""
    r = Reader(data, 11)
    for _ in range(r.i32()):         # user variables
        r.skip(r.i32() + 1)
    r.skip(2 + 4 + 4)                # option bytes, active index, last index
    r.skip(31 + 4 + 4 + 1 + 1 + 4 + 4 + 4 + 4)
    return [e for e in read_list(r) if isinstance(e, tuple) and e[0] == "component"]


def project_pads(data):
    """The through-hole pads of the first board of a project: (x, y, layer,
    the object index of its twin or -1) by object index."""
    if struct.unpack_from("<I", data, 0)[0] != 0xFFAA3304:
        raise Failure("the project is not of version 4")
    r = Reader(data, 8 + 31 + 490)
    pads = {}
    for index in range(r.i32()):
        record = data[r.at:r.at + 75]
        r.skip(75)
        kind, layer = record[0], record[22]
        x, y = struct.unpack_from("<2i", record, 1)
        r.skip(r.i32())              # text
        r.skip(4 * r.i32())          # groups
        if kind in (4, 6):
            r.skip(8 * r.i32())
        if kind == 7:
            for _ in range(r.i32()):
                r.skip(75)
                r.skip(8 * r.i32())
        if kind == 2:
            pads[index] = (x, y, layer, r.i32())
    return pads


# ---------------------------------------------------------------- the runs

def schematic(exe, folder, shots):
    program = copy_program_folder(os.path.join(ROOT, "data"), os.path.join(folder, "tavlo"))
    p = Program(exe, folder, program, "TAVLO60_DIR", "^Tavlo 6.0")
    try:
        click(*TAVLO_PAGES)
        time.sleep(0.5)
        screenshot(shots, "tavlo-pages")
        click(*TAVLO_PASSIVE)
        time.sleep(0.5)
        screenshot(shots, "tavlo-passive-page")
        drag(*TAVLO_FIRST_ENTRY, *TAVLO_SHEET, steps=6)
        click(*TAVLO_FUNCTIONS)
        time.sleep(0.3)
        click(*TAVLO_PIN_LIST)
        keys(window("^Kontaktliste erstellen$"), "Return")
        pins = window("^Kontaktliste$")
        time.sleep(0.5)
        screenshot(shots, "tavlo-pin-list")
        keys(pins, "Escape")
        keys(p.main, "ctrl+s")
        components = document_components(save_as("^(Speichern unter|Save As)$", os.path.join(folder, "Widerstand.TVL")))
        if len(components) != 1:
            raise Failure("the sheet holds %d components, not 1" % len(components))
        _, designator, value, pins_read = components[0]
        if (designator, value) != (b"R1", b"10k"):
            raise Failure("dropped %s %s, not the resistor R1 10k" % (designator, value))
        if pins_read != [(b"1", b"1"), (b"2", b"2")]:
            raise Failure("the resistor's pins are %s" % pins_read)
    finally:
        p.kill()


PAGE_COUNT = 6
FONT_FOLDERS = {
    # A minimal system: DejaVu alone, the symbols' "Arial" falls back to it.
    "dejavu": ["/usr/share/fonts/truetype/dejavu"],
    # With the metric twin of "Arial" installed.
    "liberation": ["/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/dejavu"],
}


def font_config(folder, name, fonts):
    """A fontconfig file that knows only the fonts of the given folders,
    with the system's rules (the aliases that pick a face for "Arial")."""
    path = os.path.join(folder, "fonts-%s.conf" % name)
    with open(path, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n')
        f.write('  <include ignore_missing="yes">/etc/fonts/conf.d</include>\n')
        for d in fonts:
            f.write("  <dir>%s</dir>\n" % d)
        f.write("  <cachedir>%s</cachedir>\n</fontconfig>\n" % os.path.join(folder, "fc-cache-" + name))
    return path


def caption_pages(exe, folder, shots):
    """Every symbol page's captions, once with each set of fonts: a
    screenshot of each page (tavlo-<fonts>-page<n>) to be looked at."""
    program = copy_program_folder(os.path.join(ROOT, "data"), os.path.join(folder, "tavlo-captions"))
    for name, fonts in FONT_FOLDERS.items():
        if not all(os.path.isdir(d) for d in fonts):
            print("fonts %s: not installed, no screenshots" % name, flush=True)
            continue
        env = {"FONTCONFIG_FILE": font_config(folder, name, fonts)}
        p = Program(exe, folder, program, "TAVLO60_DIR", "^Tavlo 6.0", env, "home-captions-" + name)
        try:
            for page in range(PAGE_COUNT):
                # The open list starts at the page shown: the first page
                # from its top, every other one step down.
                click(*TAVLO_PAGES)
                time.sleep(0.4)
                xdo("key", "Home" if page == 0 else "Down")
                xdo("key", "Return")
                time.sleep(0.8)
                screenshot(shots, "tavlo-%s-page%d" % (name, page + 1))
            if p.proc.poll() is not None:
                raise Failure("the schematic editor ended while showing the pages with %s" % name)
        finally:
            p.kill()


def layout(exe, folder, shots):
    program = copy_program_folder(os.path.join(ROOT, "apps", "mobrik40", "data"), os.path.join(folder, "mobrik"))
    p = Program(exe, folder, program, "MOBRIK40_DIR", "^Mobrik 4.0")
    try:
        click(*MOBRIK_OPTIONS)
        time.sleep(0.3)
        click(*MOBRIK_SHOW_MACROS)
        time.sleep(0.5)
        click(*MOBRIK_FOLDERS)
        time.sleep(0.5)
        xdo("mousemove", "--sync", *MOBRIK_SMD)
        time.sleep(0.8)
        screenshot(shots, "mobrik-macro-folders")
        # Back along the folder menu, so that the SMD submenu closes first.
        xdo("mousemove", "--sync", MOBRIK_DIL[0], MOBRIK_SMD[1] - 40)
        time.sleep(0.3)
        click(*MOBRIK_DIL)
        time.sleep(0.5)
        click(*MOBRIK_DIL14)
        time.sleep(0.5)
        drag(*MOBRIK_PREVIEW, *MOBRIK_BOARD, steps=6)
        time.sleep(0.5)
        screenshot(shots, "mobrik-dil14-dropped")
        click(*MOBRIK_FILE)
        time.sleep(0.3)
        click(*MOBRIK_SAVE_AS)
        all_pads = project_pads(save_as("^Speichern unter$", os.path.join(folder, "Platine.LAY")))
        pads = [(x, y, layer) for x, y, layer, _ in all_pads.values() if layer == 1]
        if len(pads) != 14:
            raise Failure("the board holds %d pads on side 1, not 14" % len(pads))
        # Every pad is plated through: its twin lies on the copper of the
        # other side at the same place and names it back.
        for index, (x, y, layer, twin) in all_pads.items():
            if layer not in (1, 3) or twin not in all_pads:
                raise Failure("pad %d on layer %d is not plated through" % (index, layer))
            tx, ty, tlayer, back = all_pads[twin]
            if (tx, ty, tlayer + layer, back) != (x, y, 4, index):
                raise Failure("pad %d's twin %s does not match it" % (index, all_pads[twin]))
        rows = sorted({y for _, y, _ in pads})
        if len(rows) != 2 or rows[1] - rows[0] != 762:
            raise Failure("the rows lie at %s, not 7.62 mm apart" % rows)
        for row in rows:
            xs = sorted(x for x, y, _ in pads if y == row)
            if len(xs) != 7 or any(b - a != 254 for a, b in zip(xs, xs[1:])):
                raise Failure("a row's pads lie at %s, not 7 at 2.54 mm" % xs)
        # The default grid of 2.54 mm holds every pad.
        if any(x % 254 or y % 254 for x, y, _ in pads):
            raise Failure("pads off the 2.54 mm grid: %s" % pads)
    finally:
        p.kill()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    tavlo, mobrik = map(os.path.abspath, sys.argv[1:])
    missing = missing_tools()
    if missing:
        print("SKIPPED: %s not installed" % ", ".join(missing))
        return SKIP

    def run(folder, shots):
        print("step: the schematic editor's symbol pages", flush=True)
        schematic(tavlo, folder, shots)
        print("step: the symbol pages' captions with DejaVu alone and with Liberation", flush=True)
        caption_pages(tavlo, folder, shots)
        print("step: the layout editor's macros", flush=True)
        layout(mobrik, folder, shots)

    with XServer():
        return run_session("library-e2e-", run, Program.started)

if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The schematic editor end to end, in a real X server, driven with xdotool.

A newcomer starts the program on an empty settings folder, draws a
rectangle, a polyline and a text, saves with Ctrl+S under a new name and
closes; the title names the file as it is on disk. Started again, the
program opens the file from the recent list and shows the drawing; saving
it again writes the same bytes. Started with the file on the command line,
the file menu offers the export at once, and a picture saved under a name
without extension gets the format's.

Then two saves that cannot finish must leave the previous file byte for
byte: one killed part-way (the file-size limit below the new file's size),
and one whose write fails (the limit's signal ignored), after which the
message shows, the title stays and closing asks.

Usage: tavlo_newcomer.py <tavlo60 executable>. Exits 77 (skipped) when
Xvfb or xdotool are missing. Screenshots go to $TM_E2E_SHOTS
(default: e2e-shots in the working folder).
"""
import os
import resource
import signal
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_support import (Failure, XServer, click, drag, gone, keys, missing_tools,  # noqa: E402
                         run_session, screenshot, type_text, visible, wait_for, window, xdo)

SKIP = 77
MAIN = "^Tavlo 6.0"
MESSAGE = "^Tavlo$"

# Window points of the controls (the window sits at 0,0 without a window
# manager; its layout is fixed by the program).
TB_RECT = (16, 89)
TB_POLYLINE = (16, 184)
TB_TEXT = (16, 257)


def title():
    return xdo("getwindowname", window(MAIN))


class Program:
    """One run of the program in the test's folders."""

    started = []

    def __init__(self, exe, folder, args=(), file_limit=None, ignore_limit_signal=False):
        env = dict(os.environ)
        env.update(
            TAVLO60_DIR=os.path.join(folder, "program"),
            XDG_CONFIG_HOME=os.path.join(folder, "config"),
            XDG_DATA_HOME=os.path.join(folder, "data"),
            XDG_RUNTIME_DIR=os.path.join(folder, "runtime"),
            HOME=folder,
            QT_QPA_PLATFORM="xcb",
            # The unit tests look for leaks; here the window system's
            # libraries would only add noise.
            ASAN_OPTIONS="detect_leaks=0",
        )
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)

        def limits():
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            if file_limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_limit, file_limit))
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN if ignore_limit_signal else signal.SIG_DFL)

        self.log = open(os.path.join(folder, "program.log"), "ab")
        self.proc = subprocess.Popen([exe, *args], env=env, preexec_fn=limits, stdout=self.log, stderr=self.log)
        Program.started.append(self)
        # No library folder yet: the program says so while it starts.
        keys(window(MESSAGE, 30), "Return")
        gone(MESSAGE)
        self.main = window(MAIN)
        xdo("windowfocus", "--sync", self.main)
        # The start finishes after the message (the sheet is fitted and
        # shown); clicks before that would land on a window still moving.
        time.sleep(1.0)

    def menu_exit(self):
        keys(self.main, "alt+d")
        time.sleep(0.3)
        xdo("key", "b")

    def wait_exit(self, timeout=20):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)


def element_count(data):
    # The first sheet record starts at 25; its element field, the last
    # index, follows name, size, format, grid and view.
    return struct.unpack_from("<i", data, 82)[0] + 1


def read(path):
    with open(path, "rb") as f:
        return f.read()


def draw_rectangle(x0, y0, x1, y1):
    click(*TB_RECT)
    drag(x0, y0, x1, y1)


def run(exe, folder, shots):
    docs = os.path.join(folder, "docs")
    os.makedirs(docs)
    os.makedirs(os.path.join(folder, "program"))
    typed = os.path.join(docs, "Mein Plan")
    saved = typed + ".TVL"

    print("step: a newcomer draws and saves", flush=True)
    # ---- A newcomer draws and saves.
    p = Program(exe, folder)
    draw_rectangle(350, 150, 500, 250)
    click(*TB_POLYLINE)
    for x, y in ((550, 150), (650, 250), (750, 150)):
        click(x, y)
    click(750, 150, 3)
    click(*TB_TEXT)
    click(400, 400)
    text_dlg = window("^Texteigenschaften$")
    type_text(text_dlg, "Hallo Welt")
    keys(text_dlg, "Return")
    gone("^Texteigenschaften$")
    keys(p.main, "ctrl+s")
    # Qt's own dialogs speak the program's language (German), where Qt's
    # translations are installed.
    chooser = window("^(Speichern unter|Save As)$")
    type_text(chooser, typed)
    keys(chooser, "Return")
    wait_for("the saved file", lambda: os.path.isfile(saved))
    wait_for("the title with the name", lambda: title() == "Tavlo 6.0 - [%s]" % saved)
    first = read(saved)
    if element_count(first) != 3:
        raise Failure("saved %d elements, not 3" % element_count(first))
    p.menu_exit()
    p.wait_exit()
    if os.listdir(docs) != ["Mein Plan.TVL"]:
        raise Failure("files written: %s" % os.listdir(docs))

    print("step: started again, open from the recent list", flush=True)
    # ---- Started again: the recent list brings the drawing back.
    p = Program(exe, folder)
    keys(p.main, "alt+d")
    time.sleep(0.3)
    # The recent files stand just above "Beenden", the last item.
    xdo("key", "Up", "Up", "Return")
    wait_for("the reopened document", lambda: title() == "Tavlo 6.0 - [%s]" % saved)
    inode = os.stat(saved).st_ino
    keys(p.main, "ctrl+s")
    # A save writes a new file in the old one's place.
    wait_for("the second save", lambda: os.stat(saved).st_ino != inode)
    if read(saved) != first:
        raise Failure("the reopened document saves other elements than were saved")
    time.sleep(0.5)
    screenshot(shots, "reopened")
    p.menu_exit()
    p.wait_exit()

    print("step: opened from the command line, exported", flush=True)
    # ---- Opened from the command line: the file menu's export is offered
    # before any other menu was opened, and the picture gets its extension.
    pictures = os.path.join(folder, "pictures")
    os.makedirs(pictures)
    p = Program(exe, folder, [saved])
    wait_for("the document of the command line", lambda: title() == "Tavlo 6.0 - [%s]" % saved)
    keys(p.main, "alt+d")
    time.sleep(0.3)
    screenshot(shots, "file-menu-after-open")
    xdo("key", "e")
    export = window("^Schaltplan exportieren$")
    keys(export, "Return")
    gone("^Schaltplan exportieren$")
    chooser = window("^(Speichern unter|Save As)$")
    type_text(chooser, os.path.join(pictures, "Bild"))
    keys(chooser, "Return")
    # GIF is the format the export dialog starts with.
    wait_for("the picture with its extension", lambda: os.listdir(pictures) == ["Bild.GIF"], 60)
    p.menu_exit()
    p.wait_exit()

    print("step: a save killed part-way", flush=True)
    # ---- A save killed part-way leaves the file as it was.
    p = Program(exe, folder, [saved], file_limit=len(first))
    draw_rectangle(300, 450, 450, 520)
    keys(p.main, "ctrl+s")
    code = p.wait_exit()
    if code != -signal.SIGXFSZ:
        raise Failure("the save over the limit ended with %s, not the limit's signal" % code)
    if read(saved) != first:
        raise Failure("a killed save changed the previous file")

    print("step: a write that fails", flush=True)
    # ---- A write that fails: message, title kept, the file as it was,
    # and closing asks about the changes.
    p = Program(exe, folder, [saved], file_limit=len(first), ignore_limit_signal=True)
    try:
        draw_rectangle(300, 450, 450, 520)
        before = title()
        keys(p.main, "ctrl+s")
        message = window(MESSAGE)
        time.sleep(0.3)
        screenshot(shots, "failed-save")
        keys(message, "Return")
        gone(MESSAGE)
        if title() != before:
            raise Failure("the title changed after a failed save: " + title())
        if read(saved) != first:
            raise Failure("a failed save changed the previous file")
        p.menu_exit()
        question = window(MESSAGE)
        screenshot(shots, "close-asks")
        keys(question, "Escape")
        gone(MESSAGE)
        time.sleep(0.3)
        if p.proc.poll() is not None or not visible(MAIN):
            raise Failure("the window closed although the question was cancelled")
    finally:
        p.kill()
    leftovers = [n for n in os.listdir(docs) if n != "Mein Plan.TVL" and not n.startswith("Mein Plan.TVL.")]
    if leftovers:
        raise Failure("unexpected files: %s" % leftovers)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    exe = os.path.abspath(sys.argv[1])
    missing = missing_tools()
    if missing:
        print("SKIPPED: %s not installed" % ", ".join(missing))
        return SKIP
    with XServer():
        return run_session("tavlo-e2e-", lambda folder, shots: run(exe, folder, shots), Program.started)


if __name__ == "__main__":
    sys.exit(main())

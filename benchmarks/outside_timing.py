#!/usr/bin/env python3
"""Times what a user does on the dense board and the dense sheet, from the
outside: each program runs under its own Xvfb, whose screen is mapped from a
file (-fbdir), gets its input from xdotool, and each action is timed from
the moment its input goes out to the first and the last change on the
screen. The benchmark's rows time the handlers; this times what the user
sees, with the X server, the event loop and the flush to the screen in it.

    benchmarks/outside_timing.py [--rounds N] [--shots DIR] [board|sheet ...]

It takes tm_bench from build/bench and the programs from build/release
(scripts/bench and scripts/run build them), lets tm_bench write the dense
files (TM_BENCH_BOARD_FILE, TM_BENCH_SHEET_FILE) and prints, per action,
"first/last" in milliseconds for each round. Screenshots of the first round
go to --shots. Figures include about 20 ms for starting xdotool.
"""
import argparse
import mmap
import os
import shutil
import subprocess
import sys
import tempfile
import time

W, H = 1600, 1000


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True)


def xdo_async(*args):
    """Starts xdotool and returns at once: xdotool may linger after sending
    its events (a click waits between press and release), and the screen is
    polled from the moment the input goes out."""
    return subprocess.Popen(["xdotool", *map(str, args)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Screen:
    def __init__(self, path):
        self.f = open(path, "rb")
        self.m = mmap.mmap(self.f.fileno(), 0, access=mmap.ACCESS_READ)
        hs = int.from_bytes(self.m[0:4], "big")
        ncolors = int.from_bytes(self.m[76:80], "big")
        self.bpl = int.from_bytes(self.m[48:52], "big")
        self.off = hs + ncolors * 12

    def grab(self):
        return self.m[self.off:]

    def pixel(self, img, x, y):
        o = y * self.bpl + x * 4
        return img[o:o + 3]


def settle(scr, quiet=0.4, timeout=30):
    """Waits until the screen is unchanged for `quiet` seconds."""
    last = scr.grab()
    t_last = time.monotonic()
    end = t_last + timeout
    while time.monotonic() < end:
        time.sleep(0.005)
        now = scr.grab()
        if now != last:
            last = now
            t_last = time.monotonic()
        elif time.monotonic() - t_last > quiet:
            return last
    return last


def timed(scr, action, quiet=0.5, timeout=20):
    """Runs the action; returns (first change, last change) in ms from the
    moment before the action was sent."""
    before = scr.grab()
    t0 = time.monotonic()
    proc = action()
    first = lastc = None
    last = before
    t_last = time.monotonic()
    end = t0 + timeout
    while time.monotonic() < end:
        now = scr.grab()
        t = time.monotonic()
        if now != last:
            if first is None:
                first = t
            lastc = t
            last = now
            t_last = t
        elif first is not None and t - t_last > quiet:
            break
        time.sleep(0.002)
    if isinstance(proc, subprocess.Popen):
        proc.wait()
    f = (first - t0) * 1000 if first else float("nan")
    l = (lastc - t0) * 1000 if lastc else float("nan")
    return f, l


def measure(kind, program, doc, rounds, shots):
    fb = tempfile.mkdtemp(prefix="fb", dir="/dev/shm")
    home = tempfile.mkdtemp(prefix="home")
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-noreset", "-nolisten", "tcp", "-fbdir", fb,
                             "-screen", "0", "%dx%dx24" % (W, H)], pass_fds=(w,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    got = b""
    while not got.endswith(b"\n"):
        got += os.read(r, 16)
    os.environ["DISPLAY"] = ":" + got.decode().strip()
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/cfg", XDG_DATA_HOME=home + "/data",
               XDG_DOCUMENTS_DIR=home)
    env.pop("QT_QPA_PLATFORM", None)
    prog = subprocess.Popen([program, doc], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        scr = Screen(os.path.join(fb, "Xvfb_screen0"))
        time.sleep(3)
        # The start screen of the schematic editor goes by itself; the
        # window is then made as large as the screen.
        for _ in range(100):
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "60|40|Tavlo|Mobrik"],
                                 capture_output=True, text=True).stdout.split()
            if out:
                break
            time.sleep(0.2)
        time.sleep(3)
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "60|40|Tavlo|Mobrik"],
                             capture_output=True, text=True).stdout.split()
        win = out[-1]
        xdo("windowmove", win, 0, 0)
        xdo("windowsize", win, W, H)
        xdo("windowfocus", "--sync", win)
        settle(scr, 1.0)
        subprocess.run(["import", "-window", "root", os.path.join(shots, kind + "_0_open.png")])
        # The middle of the view: where the drawing is.
        cx, cy = W // 2, H // 2 + 30
        xdo("mousemove", "--sync", cx - 300, cy - 200)
        settle(scr, 0.5)
        results = {}

        def add(name, v):
            results.setdefault(name, []).append(v)

        for rnd in range(rounds):
            # The floor: a mouse move that only changes the coordinates shown.
            add("mouse move (floor)",
                timed(scr, lambda: xdo_async("mousemove", cx - 300 + 7 * (rnd + 1), cy - 200), quiet=0.3))
            before = settle(scr, 0.5)
            add("select all (Ctrl+A)", timed(scr, lambda: xdo_async("key", "ctrl+a")))
            after = settle(scr, 0.5)
            if rnd == 0:
                subprocess.run(["import", "-window", "root", os.path.join(shots, kind + "_1_selected.png")])
            # A point that changed colour when everything was selected lies on
            # an object.
            px = None
            for dy in range(-200, 200, 3):
                for dx in range(-300, 300, 3):
                    x, y = cx + dx, cy + dy
                    if scr.pixel(before, x, y) != scr.pixel(after, x, y):
                        px = (x, y)
                        break
                if px:
                    break
            if not px:
                print("no selected object found near the middle")
                break
            x, y = px
            xdo("mousemove", "--sync", x, y)
            settle(scr, 0.3)
            xdo("mousedown", 1)
            settle(scr, 0.3)
            for i in range(1, 6):
                add("drag step" if i > 1 else "first drag step",
                    timed(scr, lambda i=i: xdo_async("mousemove", x + 8 * i, y + 5 * i), quiet=0.3))
            if rnd == 0:
                subprocess.run(["import", "-window", "root", os.path.join(shots, kind + "_2_dragging.png")])
            add("release", timed(scr, lambda: xdo_async("mouseup", 1)))
            if rnd == 0:
                subprocess.run(["import", "-window", "root", os.path.join(shots, kind + "_3_released.png")])
            add("undo (Ctrl+Z)", timed(scr, lambda: xdo_async("key", "ctrl+z")))
            if rnd == 0:
                subprocess.run(["import", "-window", "root", os.path.join(shots, kind + "_4_undone.png")])
            # The wheel zooms about the middle of the view (the sheet's
            # wheel zooms with Ctrl held).
            xdo("mousemove", "--sync", cx, cy)
            settle(scr, 0.3)
            mod = ["keydown", "ctrl"] if kind == "sheet" else []
            up = ["keyup", "ctrl"] if kind == "sheet" else []
            # In twice and out twice: the second step in goes to a zoom the
            # texts were not drawn at in this round.
            add("wheel zoom in", timed(scr, lambda: xdo_async(*mod, "click", 4, *up)))
            add("wheel zoom in again", timed(scr, lambda: xdo_async(*mod, "click", 4, *up)))
            if rnd == 0:
                subprocess.run(["import", "-window", "root", os.path.join(shots, kind + "_5_zoomed.png")])
            add("wheel zoom out", timed(scr, lambda: xdo_async(*mod, "click", 5, *up)))
            add("wheel zoom out again", timed(scr, lambda: xdo_async(*mod, "click", 5, *up)))
            # The next round starts from nothing selected.
            xdo("key", "Escape")
            settle(scr, 0.5)
        print(kind)
        for name, vs in results.items():
            print("  %-22s %s" % (name, "  ".join("%4.0f/%4.0f" % v for v in vs)))
    finally:
        prog.terminate()
        try:
            prog.wait(5)
        except subprocess.TimeoutExpired:
            prog.kill()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(fb, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    a = argparse.ArgumentParser()
    a.add_argument("--rounds", type=int, default=3)
    a.add_argument("--shots", default=os.path.join(root, "e2e-shots", "outside"))
    a.add_argument("kinds", nargs="*", default=["board", "sheet"])
    args = a.parse_args()
    missing = [t for t in ("Xvfb", "xdotool", "import") if not shutil.which(t)]
    if missing:
        sys.exit("missing: " + " ".join(missing))
    bench = os.path.join(root, "build/bench/benchmarks/tm_bench")
    programs = {"board": os.path.join(root, "build/release/apps/mobrik40/mobrik40"),
                "sheet": os.path.join(root, "build/release/apps/tavlo60/tavlo60")}
    cases = {"board": ("BoardInteraction", "TM_BENCH_BOARD_FILE", "DENSE.LAY"),
             "sheet": ("SheetInteractionOpen", "TM_BENCH_SHEET_FILE", "dense.tvl")}
    os.makedirs(args.shots, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="outside") as folder:
        for kind in args.kinds:
            case, var, name = cases[kind]
            doc = os.path.join(folder, name)
            subprocess.run([bench, "--case", case, "--budget", "0.2"], check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, env=dict(os.environ, QT_QPA_PLATFORM="offscreen", **{var: doc}))
            measure(kind, programs[kind], doc, args.rounds, args.shots)


if __name__ == "__main__":
    main()

"""What the end-to-end scripts share: a private X server and xdotool.

`XServer` starts Xvfb itself with -displayfd (the server picks a free
display and writes its number back) and -noreset. Without -noreset the
server resets when its last client leaves (a program a test killed); a
program started during that reset cannot connect, and on a loaded machine
that happens often enough to fail a run.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time


class Failure(Exception):
    pass


def missing_tools(*extra):
    return [t for t in ("Xvfb", "xdotool", *extra) if not shutil.which(t)]


class XServer:
    """A private Xvfb for the lifetime of the `with` block; sets DISPLAY."""

    def __init__(self, size="1280x1024x24", timeout=30.0):
        self.size = size
        self.timeout = timeout
        self.proc = None
        self.display = None
        self._old = None

    def __enter__(self):
        rfd, wfd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(wfd), "-noreset", "-nolisten", "tcp", "-screen", "0", self.size],
            pass_fds=(wfd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(wfd)
        got = b""
        end = time.monotonic() + self.timeout
        try:
            while not got.endswith(b"\n"):
                if time.monotonic() > end or self.proc.poll() is not None:
                    raise Failure("Xvfb did not start")
                chunk = os.read(rfd, 16)
                if not chunk:
                    raise Failure("Xvfb did not start")
                got += chunk
        finally:
            os.close(rfd)
        self.display = ":" + got.decode().strip()
        self._old = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = self.display
        return self

    def __exit__(self, *exc):
        if self._old is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = self._old
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        return False


def xdo(*args, check=True):
    r = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True)
    if check and r.returncode != 0:
        raise Failure("xdotool %s: %s" % (" ".join(map(str, args)), r.stderr.strip()))
    return r.stdout.strip()


def visible(pattern):
    out = xdo("search", "--onlyvisible", "--name", pattern, check=False)
    return [w for w in out.split() if w]


def wait_for(what, test, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        got = test()
        if got:
            return got
        time.sleep(0.1)
    raise Failure("timed out waiting for " + what)


def window(pattern, timeout=20.0):
    return wait_for("a window named " + pattern, lambda: (visible(pattern) or [None])[0], timeout)


def gone(pattern, timeout=10.0):
    wait_for("no window named " + pattern, lambda: not visible(pattern), timeout)


def keys(win, *names):
    xdo("windowfocus", "--sync", win)
    xdo("key", "--clearmodifiers", *names)


def type_text(win, text):
    xdo("windowfocus", "--sync", win)
    xdo("type", "--delay", 10, text)


def click(x, y, button=1):
    xdo("mousemove", "--sync", x, y, "click", button)
    time.sleep(0.15)


def drag(x0, y0, x1, y1, steps=4):
    xdo("mousemove", "--sync", x0, y0, "mousedown", 1)
    for i in range(1, steps + 1):
        xdo("mousemove", "--sync", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        time.sleep(0.05)
    xdo("mouseup", 1)
    time.sleep(0.15)


def screenshot(shots, name):
    os.makedirs(shots, exist_ok=True)
    path = os.path.join(shots, name)
    if shutil.which("import"):
        subprocess.run(["import", "-window", "root", path + ".png"], check=False)
    elif shutil.which("xwd"):
        subprocess.run(["xwd", "-root", "-silent", "-out", path + ".xwd"], check=False)


def report_failure(error, shots, folder, programs):
    """What a failed run leaves: a screenshot, the programs ended, the error
    and the end of their log (program.log in Folder). Returns the exit code."""
    screenshot(shots, "failure")
    for p in programs:
        print("program ended with", p.proc.poll())
        p.kill()
    print("FAILED:", error)
    log = os.path.join(folder, "program.log")
    if os.path.exists(log):
        sys.stdout.write(open(log, errors="replace").read()[-4000:])
    return 1


def run_session(prefix, run, programs):
    """Runs run(folder, shots) in a temporary folder named from Prefix, with
    the screenshots in $TM_E2E_SHOTS (default: e2e-shots in the working
    folder); a Failure is reported with the given programs' logs. Returns
    the exit code."""
    shots = os.environ.get("TM_E2E_SHOTS") or os.path.abspath("e2e-shots")
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix=prefix) as folder:
        try:
            run(folder, shots)
        except Failure as e:
            return report_failure(e, shots, folder, programs)
    print("passed in %.1f s; screenshots in %s" % (time.monotonic() - started, shots))
    return 0

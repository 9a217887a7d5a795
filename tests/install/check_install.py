#!/usr/bin/env python3
"""Checks an installed tree of both programs, as a user's desktop meets it.

Usage: check_install.py <prefix> [--package DEB] [--xdg-open]

- Every file the install should give is there, and nothing else (no test
  or benchmark programs); the shipped folders are the source's, byte for
  byte, whatever they hold.
- The desktop entries pass desktop-file-validate, the AppStream files
  appstreamcli validate.
- The MIME database built under the prefix knows each file type by its
  extension and, with a foreign extension, by its first bytes.
- Each program, started from the prefix under a private X server with a
  document on its command line and an empty HOME, opens the document and
  saves it; nothing under the prefix changes (sizes and times compared),
  its settings go to ~/.config/<program>/ and its shipped library copy to
  ~/.local/share/<program>/. The face its window's texts are drawn in
  (which it reports when TM_INTERFACE_FONT_REPORT names a file) is not a
  monospaced one.
- --xdg-open: xdg-open of a board with the prefix registered opens the
  layout editor with that board.
- hardening-check finds every hardening of the build in both programs;
  where it cannot tell stack clash and control-flow protection, the
  compile options recorded in the programs must name them.
- --package: the package's control data names its library dependencies,
  the fonts and Qt's translations and recommends ca-certificates; lintian finds nothing to say at its
  pedantic level. The programs then see only the fonts of the font
  packages the package depends on (a fontconfig file that lists their
  folders alone), as on a system with nothing else installed.

Exits 77 (skipped) when a tool it needs is missing.
"""
import argparse
import os
import platform
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from e2e_support import Failure, XServer, keys, missing_tools, screenshot, visible, wait_for, window, xdo  # noqa: E402
from library_folders import font_config  # noqa: E402

SKIP = 77
PROGRAMS = {
    # program: (shipped source folder, document for the command line, its name)
    "tavlo60": (os.path.join(ROOT, "data"), os.path.join(ROOT, "fuzz/corpus/schematic_document/three-sheets.tvl"),
                "Plan.TVL"),
    "mobrik40": (os.path.join(ROOT, "apps/mobrik40/data"), os.path.join(ROOT, "fuzz/corpus/layout_project/v4-every-kind.lay"),
                 "Platine.LAY"),
}
TITLES = {"tavlo60": "^Tavlo 6.0", "mobrik40": "^Mobrik 4.0"}
APP_ICONS = ["tavlo60", "mobrik40"]
MIME_ICONS = ["application-x-tavlo-document", "application-x-tavlo-sheet", "application-x-tavlo-library",
              "application-x-tavlo-form", "application-x-mobrik-project", "application-x-mobrik-macro"]


def step(text):
    print("install check: " + text, flush=True)


def files_under(top):
    out = {}
    for base, _dirs, names in os.walk(top):
        for n in names:
            path = os.path.join(base, n)
            st = os.lstat(path)
            out[os.path.relpath(path, top)] = (st.st_size, st.st_mtime_ns)
    return out


def read(path):
    with open(path, "rb") as f:
        return f.read()


def expected_files():
    want = {"bin/tavlo60", "bin/mobrik40"}
    for prog, (source, _doc, _name) in PROGRAMS.items():
        for rel in files_under(source):
            want.add("share/%s/%s" % (prog, rel))
        want |= {"share/applications/%s.desktop" % prog, "share/mime/packages/%s.xml" % prog,
                 "share/metainfo/org.tavlomobrik.%s.metainfo.xml" % prog, "share/man/man1/%s.1.gz" % prog}
    for kind, names in (("apps", APP_ICONS), ("mimetypes", MIME_ICONS)):
        for n in names:
            want |= {"share/icons/hicolor/48x48/%s/%s.png" % (kind, n),
                     "share/icons/hicolor/256x256/%s/%s.png" % (kind, n),
                     "share/icons/hicolor/scalable/%s/%s.svg" % (kind, n)}
    want.add("share/lintian/overrides/tavlo-mobrik")
    return want


def check_files(prefix):
    step("every file of the install, and nothing else")
    have = set(files_under(prefix))
    # The change log goes to the package's documentation folder, where a
    # package's extracted tree holds more (the copyright file, one day).
    if "share/doc/tavlo-mobrik/changelog.Debian.gz" not in have:
        raise Failure("no share/doc/tavlo-mobrik/changelog.Debian.gz")
    have = {f for f in have if not f.startswith("share/doc/")}
    want = expected_files()
    if have != want:
        raise Failure("install tree differs: missing %s, unexpected %s" % (sorted(want - have), sorted(have - want)))
    for prog, (source, _doc, _name) in PROGRAMS.items():
        if not os.access(os.path.join(prefix, "bin", prog), os.X_OK):
            raise Failure("bin/%s is not executable" % prog)
        for rel in files_under(source):
            if read(os.path.join(source, rel)) != read(os.path.join(prefix, "share", prog, rel)):
                raise Failure("share/%s/%s differs from the source" % (prog, rel))


def run(cmd, env=None, check=True):
    r = subprocess.run(cmd, env=env, capture_output=True, text=True)
    out = (r.stdout + r.stderr).strip()
    if check and r.returncode != 0:
        raise Failure("%s failed (%d): %s" % (" ".join(cmd), r.returncode, out))
    return out


def check_validators(prefix):
    step("desktop-file-validate and appstreamcli validate")
    for prog in PROGRAMS:
        desktop = os.path.join(prefix, "share/applications/%s.desktop" % prog)
        out = run(["desktop-file-validate", desktop])
        print("  desktop-file-validate %s: %s" % (os.path.basename(desktop), out or "no complaints"))
        meta = os.path.join(prefix, "share/metainfo/org.tavlomobrik.%s.metainfo.xml" % prog)
        out = run(["appstreamcli", "validate", "--no-net", "--pedantic", meta])
        print("  appstreamcli validate %s: %s" % (os.path.basename(meta), out.splitlines()[-1]))


def register(prefix):
    """What a package's triggers do: the MIME and desktop databases."""
    run(["update-mime-database", os.path.join(prefix, "share/mime")])
    run(["update-desktop-database", os.path.join(prefix, "share/applications")])


def xdg_env(prefix, home):
    env = dict(os.environ)
    for v in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS",
              "TAVLO60_DIR", "MOBRIK40_DIR"):
        env.pop(v, None)
    env.update(HOME=home, XDG_DATA_DIRS=os.path.join(prefix, "share"),
               PATH=os.path.join(prefix, "bin") + os.pathsep + env.get("PATH", ""))
    return env


# A symbol library of another schematic editor: a text file with the same
# extension as a library page.
FOREIGN_LIB = (b"EESchema-LIBRARY Version 2.4\n#encoding utf-8\n#\n# R\n#\nDEF R R 0 0 N Y 1 F N\n"
               b"F0 \"R\" 0 50 50 H V C CNN\nDRAW\nS -40 -100 40 100 0 1 10 N\nENDDRAW\nENDDEF\n#\n#End Library\n")


def check_mime(prefix, work):
    step("file types by extension and by their first bytes")
    home = os.path.join(work, "mime-home")
    os.makedirs(home)
    env = xdg_env(prefix, home)
    tvl = read(PROGRAMS["tavlo60"][1])
    lay = read(PROGRAMS["mobrik40"][1])
    page = read(os.path.join(prefix, "share/tavlo60/BIBO/LIB1.LIB"))
    # (file name, bytes, the type it must have, or "!" and a type it must not have)
    cases = [
        ("plan.dat", tvl, "application/x-tavlo-document"),
        ("Blatt.BLT", tvl, "application/x-tavlo-sheet"),
        ("LIB1.LIB", page, "application/x-tavlo-library"),
        ("seite.dat", page, "application/x-tavlo-library"),
        # Library pages are known by their content, not by the extension.
        ("plan.lib", tvl, "application/x-tavlo-document"),
        ("kicad_symbols.lib", FOREIGN_LIB, "!application/x-tavlo-library"),
        ("rahmen.dat", b"\xc2\xff\xff\xff\0\0\0\0", "application/x-tavlo-form"),
        ("alt.FRQ", b"\0\0\0\0", "application/x-tavlo-form"),
        ("board.bin", lay, "application/x-mobrik-project"),
        ("teil.LMK", b"\x04\x33\xaa\xff\0\0\0\0", "application/x-mobrik-macro"),
    ]
    # gio (GLib) guesses on its own, apart from xdg-mime: asked too where
    # it is installed.
    tools = [("xdg-mime", ["xdg-mime", "query", "filetype"])]
    if shutil.which("gio"):
        tools.append(("gio", ["gio", "info", "-a", "standard::content-type"]))
    for name, data, want in cases:
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(data)
        for tool, cmd in tools:
            out = run(cmd + [path], env=env)
            if tool == "gio":
                lines = [ln for ln in out.splitlines() if "standard::content-type:" in ln]
                got = lines[0].split(":", 3)[-1].strip() if lines else out
            else:
                got = out.splitlines()[0].split(";")[0].strip()
            if want.startswith("!") and got == want[1:]:
                raise Failure("%s: %s takes it for %s" % (name, tool, got))
            if not want.startswith("!") and got != want:
                raise Failure("%s: %s takes it for %s, not %s" % (name, tool, got, want))
            print("  %s: %s (%s)" % (name, got, tool))


class Program:
    """One program started from the prefix, as the desktop starts it."""

    def __init__(self, prefix, prog, args, home, log, extra_env=None):
        env = xdg_env(prefix, home)
        env.update(QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
        env.update(extra_env or {})
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        self.log = open(log, "ab")
        self.proc = subprocess.Popen([os.path.join(prefix, "bin", prog), *args], env=env, stdout=self.log,
                                     stderr=self.log)
        self.main = window(TITLES[prog], 60)
        time.sleep(1.0)

    def menu(self, *keys_after):
        keys(self.main, "alt+d")
        time.sleep(0.3)
        xdo("key", *keys_after)

    def exit(self):
        # "Beenden" is the last item of the File menu in both programs.
        self.menu("Up", "Return")
        try:
            self.proc.wait(30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise Failure("the program did not end")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(10)


def title_names(prog, path):
    title = xdo("getwindowname", window(TITLES[prog]))
    return path.lower() in title.lower()


def check_interface_font(prog, report):
    """The face the program's window texts are drawn in, as it reported it:
    a monospaced one draws menus, dialogs and buttons monospaced and cuts
    or widens what was laid out for a proportional one."""
    wait_for("the interface font report", lambda: os.path.isfile(report) and read(report).endswith(b"\n"))
    family, _, pitch = read(report).decode().strip().partition("\t")
    print("  interface font: %s (%s)" % (family, pitch))
    if pitch != "proportional":
        raise Failure("%s draws its window's texts in %s, a monospaced face" % (prog, family))


def check_program(prefix, prog, work, shots, fonts_env):
    step("%s started from the install with a document, then saved" % prog)
    home = os.path.join(work, "home-" + prog)
    docs = os.path.join(home, "Dokumente")
    os.makedirs(docs)
    source, sample, name = PROGRAMS[prog]
    doc = os.path.join(docs, name)
    shutil.copyfile(sample, doc)
    before = files_under(prefix)
    report = os.path.join(work, prog + "-font.txt")
    p = Program(prefix, prog, [doc], home, os.path.join(work, prog + ".log"),
                dict(fonts_env, TM_INTERFACE_FONT_REPORT=report))
    try:
        wait_for("the document in the title", lambda: title_names(prog, doc))
        screenshot(shots, prog + "-opened")
        check_interface_font(prog, report)
        inode = os.stat(doc).st_ino
        if prog == "tavlo60":
            keys(p.main, "ctrl+s")
        else:
            p.menu("s")
        # A save writes a new file in the old one's place.
        wait_for("the save", lambda: os.stat(doc).st_ino != inode)
        p.exit()
    finally:
        p.kill()
    after = files_under(prefix)
    if after != before:
        changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
        raise Failure("the program changed the install: %s" % changed)
    ini = os.path.join(home, ".config", prog, prog.upper() + ".INI")
    if not os.path.isfile(ini):
        raise Failure("no settings in " + ini)
    for folder in ("BIBO", "Makros"):
        if os.path.isdir(os.path.join(source, folder)):
            for rel in files_under(os.path.join(source, folder)):
                if not os.path.isfile(os.path.join(home, ".local/share", prog, folder, rel)):
                    raise Failure("the shipped %s/%s was not copied to the user's folder" % (folder, rel))
    written = sorted(os.path.relpath(os.path.join(b, n), home) for b, _d, ns in os.walk(home) for n in ns)
    print("  written under HOME: %s" % ", ".join(w for w in written if not w.startswith("runtime")))


def check_xdg_open(prefix, work, shots):
    step("xdg-open of a board opens the layout editor with it")
    home = os.path.join(work, "home-xdg-open")
    os.makedirs(home)
    board = os.path.join(home, "Bestueckung.LAY")
    shutil.copyfile(PROGRAMS["mobrik40"][1], board)
    env = xdg_env(prefix, home)
    env.update(QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    default = run(["xdg-mime", "query", "default", "application/x-mobrik-project"], env=env)
    print("  default application for boards: " + default)
    log = open(os.path.join(work, "xdg-open.log"), "ab")
    opener = subprocess.Popen(["xdg-open", board], env=env, stdout=log, stderr=log, start_new_session=True)
    try:
        wait_for("the board in the layout editor's title", lambda: visible(TITLES["mobrik40"]) and
                 title_names("mobrik40", board), 60)
        time.sleep(1.5)
        screenshot(shots, "xdg-open")
    finally:
        # xdg-open waits for the program it started: end the whole group.
        try:
            os.killpg(opener.pid, 9)
        except ProcessLookupError:
            pass
        opener.wait(10)


def relations_of(deb, field):
    """The package names of a relation field such as Depends (the first of
    alternatives)."""
    info = run(["dpkg-deb", "--field", deb, field])
    print("  %s: %s" % (field, info or "none"))
    return [d.split("|")[0].split()[0] for d in info.split(",") if d.strip()]


def check_package(deb):
    step("the package's control data")
    depends = relations_of(deb, "Depends")
    if "libqt6widgets6" not in depends or "libc6" not in depends:
        raise Failure("the package names no library dependencies")
    # The fonts the programs' texts name come with fonts-liberation2, a
    # proportional face for the windows' own texts with fonts-dejavu-core
    # (check_interface_font), Qt's dialogs in the program's language with
    # qt6-translations-l10n, which Qt's libraries only recommend.
    for need in ("fonts-liberation2", "fonts-dejavu-core", "qt6-translations-l10n"):
        if need not in depends:
            raise Failure("the package does not depend on " + need)
    # The Internet Update checks the server's certificate against the
    # system's authorities: a system installed without recommended
    # packages has none unless the package asks for them.
    if "ca-certificates" not in relations_of(deb, "Recommends"):
        raise Failure("the package does not recommend ca-certificates")
    return depends


def package_fonts_env(depends, work):
    """A fontconfig environment that knows only the fonts of the font
    packages the package depends on, with the system's rules: what a system
    with the package's dependencies and nothing else shows."""
    step("the fonts of the package's dependencies alone")
    # The packages' own font files, linked into one folder: a system folder
    # may hold the faces of other packages too (DejaVu's extra faces).
    folder = os.path.join(work, "package-fonts")
    os.makedirs(folder)
    for pkg in depends:
        if not pkg.startswith("fonts-"):
            continue
        r = subprocess.run(["dpkg", "-L", pkg], capture_output=True, text=True)
        if r.returncode != 0:
            raise Failure("%s, a dependency of the package, is not installed here" % pkg)
        fonts = [f for f in r.stdout.splitlines() if f.lower().endswith((".ttf", ".otf", ".pfb"))]
        for f in fonts:
            os.symlink(f, os.path.join(folder, os.path.basename(f)))
        print("  %s: %s" % (pkg, ", ".join(sorted(os.path.basename(f) for f in fonts))))
    env = {"FONTCONFIG_FILE": font_config(work, "package", [folder])}
    print("  sans-serif: " + run(["fc-match", "sans-serif"], env=dict(os.environ, **env)))
    return env


def start_files_carry_cet_note():
    """Whether the C library's start files, which every program is linked
    with, carry the x86 note of indirect-branch tracking and shadow stack.
    The linker gives a program the note only when every object it links has
    it: without it in the start files no program linked here can have it,
    however its own code was compiled. False when there is no compiler to
    ask."""
    cc = shutil.which("cc") or shutil.which("gcc")
    if not cc:
        return False
    start = run([cc, "-print-file-name=Scrt1.o"])
    return "x86 feature: IBT, SHSTK" in run(["readelf", "-n", start], check=False)


def recorded_options(program):
    """The compile options of each part of a program, as the Release build
    records them in the program (one line per set of options)."""
    out = run(["readelf", "-p", ".GCC.command.line", program], check=False)
    return [line.split("]", 1)[1].strip() for line in out.splitlines() if line.strip().startswith("[")]


def check_hardening(prefix):
    """hardening-check on both programs: every check it makes says yes,
    but for the two it cannot decide here, which the options recorded in
    the programs show instead."""
    step("hardening-check")
    programs = [os.path.join(prefix, "bin", prog) for prog in PROGRAMS]
    x86 = platform.machine() in ("x86_64", "AMD64")
    # Its control-flow check looks for the x86 note alone, which the linker
    # cannot give where the start files lack it: left out there.
    args = ["hardening-check"]
    if not (x86 and start_files_carry_cet_note()):
        args.append("--nocfprotection")
    r = subprocess.run(args + programs, capture_output=True, text=True)
    print("\n".join("  " + line for line in (r.stdout + r.stderr).strip().splitlines()))
    # Its exit status counts only what it calls "no"; here "unknown" fails
    # too, but for stack clash protection, which it finds only in the
    # probing loop of a variable-size stack allocation.
    bad = []
    for line in r.stdout.splitlines():
        if not line.startswith(" ") or ":" not in line or line.endswith("(ignored)"):
            continue
        name, result = (part.strip() for part in line.split(":", 1))
        if not result.startswith("yes") and not (name == "Stack clash protection" and result.startswith("unknown")):
            bad.append(line.strip())
    if r.returncode != 0 or bad:
        raise Failure("hardening-check: %s" % ("; ".join(bad) or "failed (%d)" % r.returncode))
    need = ["-fstack-clash-protection"] + (["-fcf-protection"] if x86 else [])
    for prog in programs:
        options = recorded_options(prog)
        if not options:
            raise Failure("%s records no compile options" % os.path.basename(prog))
        for line in options:
            words = line.split()
            missing = [n for n in need if not any(w == n or w.startswith(n + "=") for w in words)]
            if missing:
                raise Failure("%s has code compiled without %s: %s" % (os.path.basename(prog), ", ".join(missing), line))
        print("  %s: %s in every part (%d option sets)" % (os.path.basename(prog), ", ".join(need), len(options)))


# The programs' German and French texts, which lintian's English spelling
# list takes for misspelt words.
FOREIGN_WORDS = {"Alignement", "Autor", "Programm", "librairies"}


def check_lintian(deb):
    step("lintian, pedantic")
    # Overridden tags (share/lintian/overrides in the package) are not
    # shown. Errors and warnings fail, and so does every info and pedantic
    # note but a foreign word taken for a misspelling.
    r = subprocess.run(["lintian", "--display-info", "--pedantic", deb], capture_output=True, text=True)
    out = (r.stdout + r.stderr).strip()
    print("\n".join("  " + line for line in out.splitlines()) if out else "  no complaints")
    if r.returncode != 0:
        raise Failure("lintian failed (%d)" % r.returncode)
    bad = []
    for line in r.stdout.splitlines():
        parts = line.split()
        if len(parts) < 3 or parts[0] not in ("E:", "W:", "I:", "P:"):
            continue
        if parts[0] in ("I:", "P:") and parts[2] == "spelling-error-in-binary" and len(parts) > 3 and \
                parts[3] in FOREIGN_WORDS:
            continue
        bad.append(line)
    if bad:
        raise Failure("lintian complains about the package: %s" % "; ".join(bad))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("prefix")
    parser.add_argument("--package")
    parser.add_argument("--xdg-open", action="store_true")
    args = parser.parse_args()
    tools = missing_tools("desktop-file-validate", "appstreamcli", "update-mime-database",
                          "update-desktop-database", "xdg-mime", "mimetype", "fc-match", "hardening-check",
                          "readelf")
    if tools:
        print("skipped: missing " + ", ".join(tools))
        return SKIP
    if args.package and missing_tools("lintian"):
        print("skipped: missing lintian")
        return SKIP
    prefix = os.path.abspath(args.prefix)
    shots = os.environ.get("TM_E2E_SHOTS", os.path.join(os.getcwd(), "e2e-shots"))
    with tempfile.TemporaryDirectory() as work:
        try:
            fonts_env = {}
            if args.package:
                depends = check_package(args.package)
                check_lintian(args.package)
                fonts_env = package_fonts_env(depends, work)
            check_files(prefix)
            check_hardening(prefix)
            check_validators(prefix)
            register(prefix)
            check_mime(prefix, work)
            with XServer():
                for prog in PROGRAMS:
                    check_program(prefix, prog, work, shots, fonts_env)
                if args.xdg_open:
                    check_xdg_open(prefix, work, shots)
        except Failure as e:
            print("install check FAILED: %s" % e, flush=True)
            for log in sorted(os.listdir(work)):
                if log.endswith(".log"):
                    print("--- %s\n%s" % (log, read(os.path.join(work, log)).decode(errors="replace")[-3000:]))
            return 1
    print("install check: all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

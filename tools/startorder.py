#!/usr/bin/env python3
"""Lists the player's start-up code for its link to put first (app/startup.order).

The player runs a few hundred of its functions from the start to sitting idle, spread over
most of its own code; the kernel maps an executable's pages in blocks around each page used,
so that spread kept about twice the code resident. This tool runs a built player under
callgrind on an X server of its own, twice from one fresh program folder (the first run, then
a run with the settings and playlist the first one wrote), each until it has sat idle, takes
every function of the executable that ran, finds the section each is compiled into (the build
compiles every function into a section of its own) and lists those sections, which the link
puts first, before the rest of the code (cmake/KvadrikStartOrder.cmake).

    tools/startorder.py BUILD_DIR [OUT_LIST]

Functions added since the list was written land with the rest of the code: the player works
as before and only holds a little more memory until the list is written again
(`make startup-order`).
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

IDLE_SECONDS = 5  # this long below IDLE_SHARE of a core: the player sits idle
IDLE_SHARE = 0.3
MAX_SECONDS = 180
# What a run must have got to before it sat idle: the skin window painted.
PAINTED = "_ZN8frontend10FormWindow10paintEventEP11QPaintEvent"
# The sections the compiler fills with more than one function.
SHARED_SECTIONS = {".text.unlikely", ".text.startup", ".text.hot", ".text.exit"}


def free_display():
    for n in range(400 + os.getpid() % 200, 1000):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return f":{n}"
    sys.exit("startorder: no free X display")


def cpu_ticks(pid):
    try:
        fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return int(fields[11]) + int(fields[12])


def wait_idle(pid):
    """Waits until the process takes less than IDLE_SHARE of a core for IDLE_SECONDS (under
    callgrind, the idle player's timers still cost a few per cent)."""
    start = time.monotonic()
    ticks = os.sysconf("SC_CLK_TCK")
    samples = []
    while time.monotonic() - start < MAX_SECONDS:
        time.sleep(0.5)
        now = cpu_ticks(pid)
        if now is None:
            sys.exit("startorder: the player ended before it sat idle")
        samples.append(now)
        window = int(IDLE_SECONDS / 0.5)
        if len(samples) > window and samples[-1] - samples[-1 - window] < (
                IDLE_SHARE * IDLE_SECONDS * ticks):
            return
    sys.exit("startorder: the player never sat idle")


def profile(folder, env, out):
    """Runs the player from `folder` until idle; returns its callgrind file."""
    cmd = ["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no",
           "--compress-pos=no", "--dump-instr=no", f"--callgrind-out-file={out}.%p",
           "./kvadrik"]
    with open(f"{out}.log", "w") as log:
        p = subprocess.Popen(cmd, cwd=folder, env=env, stdout=log, stderr=log)
    try:
        wait_idle(p.pid)
    except SystemExit:
        p.kill()
        raise
    dumped = f"{out}.{p.pid}.1"
    subprocess.run(["callgrind_control", "--dump", str(p.pid)], check=True,
                   stdout=subprocess.DEVNULL)
    while not os.path.exists(dumped):
        time.sleep(0.2)
    # Ends the way a user closes it, so the next run finds the settings and playlist.
    p.send_signal(signal.SIGTERM)
    p.wait(timeout=MAX_SECONDS)
    return dumped


def ran_functions(callgrind_file):
    names, inside = set(), False
    with open(callgrind_file, errors="replace") as f:
        for line in f:
            if line.startswith("ob="):
                inside = line.rstrip().endswith("/kvadrik")
            elif inside and line.startswith("fn="):
                names.add(re.sub(r"'\d+$", "", line[3:].strip()))
    return names


def function_sections(build):
    """Each function symbol of the player's objects and the sections that hold it."""
    objects = [str(p) for p in Path(build).rglob("*.a")]
    objects += [str(p) for p in Path(build, "app/CMakeFiles/kvadrik.dir").rglob("*.o")]
    out = subprocess.run(["objdump", "-t", *objects], check=True, capture_output=True,
                         text=True).stdout
    sections = {}
    for line in out.splitlines():
        if len(line) < 26 or line[23] != "F" or "\t" not in line:
            continue
        section, rest = line[25:].split("\t", 1)
        # Only a function's own section: a shared one would take whole objects along.
        if section.startswith(".text.") and section not in SHARED_SECTIONS:
            sections.setdefault(rest.split()[-1], set()).add(section)
    return sections


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = Path(sys.argv[1]).resolve()
    out = Path(sys.argv[2] if len(sys.argv) == 3 else
               Path(__file__).resolve().parent.parent / "app/startup.order")
    for tool in ("valgrind", "callgrind_control", "Xvfb", "objdump", "dbus-run-session"):
        if not shutil.which(tool):
            sys.exit(f"startorder: {tool} is missing")
    work = Path(tempfile.mkdtemp(prefix="kvadrik-startorder-"))
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not os.path.exists(f"/tmp/.X11-unix/X{display[1:]}"):
            time.sleep(0.05)
        folder = work / "player"
        folder.mkdir()
        for f in ("kvadrik", "kvadrik-audio.so"):
            shutil.copy(build / f, folder)
        for d in ("skins", "icons"):
            shutil.copytree(build / d, folder / d)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
        ran = set()
        for run in ("first", "second"):
            # A session bus of its own, as on a desktop, for the media controls.
            bus = subprocess.Popen(["dbus-run-session", "--", "sleep", "infinity"],
                                   env=env, stdout=subprocess.PIPE, text=True)
            env_run = dict(env)
            try:
                env_run["DBUS_SESSION_BUS_ADDRESS"] = bus_address(bus.pid)
                names = ran_functions(profile(folder, env_run, str(work / run)))
                if PAINTED not in names:
                    sys.exit(f"startorder: the player's {run} run sat idle before it painted")
                ran |= names
            finally:
                kill_tree(bus)
    finally:
        xvfb.terminate()
        xvfb.wait()
    sections = function_sections(build)
    placed = sum(1 for name in ran if name in sections)
    # Callgrind counts a function's cold part as the function's own, so both go.
    chosen = sorted({s for name in ran | {n + ".cold" for n in ran}
                     for s in sections.get(name, ())})
    write_list(out, chosen)
    shutil.rmtree(work)
    print(f"startorder: {len(ran)} functions ran, {placed} of them in {len(chosen)} sections "
          f"written to {out}")


def bus_address(pid):
    """The address of the bus that dbus-run-session started for its child."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        for child in Path(f"/proc/{pid}/task/{pid}/children").read_text().split():
            environ = Path(f"/proc/{child}/environ").read_bytes().split(b"\0")
            for var in environ:
                if var.startswith(b"DBUS_SESSION_BUS_ADDRESS="):
                    return var.split(b"=", 1)[1].decode()
        time.sleep(0.05)
    sys.exit("startorder: no session bus")


def kill_tree(p):
    for child in Path(f"/proc/{p.pid}/task/{p.pid}/children").read_text().split():
        os.kill(int(child), signal.SIGTERM)
    p.wait(timeout=10)


def write_list(path, sections):
    lines = ["# The sections of the code the player runs from its start to sitting idle, which its",
             "# link puts first. Written by tools/startorder.py (make startup-order)."]
    Path(path).write_text("\n".join(lines + sections) + "\n")


if __name__ == "__main__":
    main()

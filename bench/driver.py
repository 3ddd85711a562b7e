#!/usr/bin/env python3
"""Drives the launcher and its yardsticks, each in a pseudo-terminal of its
own at 80x24, and measures what a user feels, side by side in one run.

The output of every program is read as it arrives and fed into a terminal
emulator (libvterm, through ctypes), so "painted" means "on the emulated
screen", not "somewhere in the byte stream". Times are CLOCK_MONOTONIC, the
clock the started program (stamp) writes, so times taken here and there
compare directly.

Usage: driver.py --build DIR --tools DIR --out FILE.json
Nothing here asserts: it prints figures and says which goals they meet.
"""

import argparse
import ctypes
import ctypes.util
import fcntl
import json
import os
import platform
import re
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

import hosts

ROWS, COLS = 24, 80
FLOOR = "exec floor"  # the program that paints its markers and nothing else
BIG_FILE = None  # the 10 MB text of figure 9, made in the run's folder
ENV = {
    "TERM": "xterm-256color",
    "LANG": "C.UTF-8",
    "PATH": "/usr/local/bin:/usr/bin:/bin",
    "HOME": os.environ.get("HOME", "/"),
}
REPORT = re.compile(r"Application (\d+) terminated with code (-?\d+)")


def now():
    return time.monotonic_ns()


def ms(ns):
    return ns / 1e6


# ------------------------------------------------------------- the screen


class VTermRect(ctypes.Structure):
    _fields_ = [("start_row", ctypes.c_int), ("end_row", ctypes.c_int),
                ("start_col", ctypes.c_int), ("end_col", ctypes.c_int)]


def load_vterm():
    name = ctypes.util.find_library("vterm") or "libvterm.so.0"
    lib = ctypes.CDLL(name)
    lib.vterm_new.restype = ctypes.c_void_p
    lib.vterm_new.argtypes = [ctypes.c_int, ctypes.c_int]
    lib.vterm_free.argtypes = [ctypes.c_void_p]
    lib.vterm_set_utf8.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.vterm_input_write.restype = ctypes.c_size_t
    lib.vterm_input_write.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.vterm_output_read.restype = ctypes.c_size_t
    lib.vterm_output_read.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.vterm_obtain_screen.restype = ctypes.c_void_p
    lib.vterm_obtain_screen.argtypes = [ctypes.c_void_p]
    lib.vterm_screen_reset.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.vterm_screen_enable_altscreen.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.vterm_screen_get_text.restype = ctypes.c_size_t
    lib.vterm_screen_get_text.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t, VTermRect]
    return lib


VT = None
PTYEXEC = None


class Screen:
    """An 80x24 terminal screen fed with a program's output."""

    def __init__(self):
        self.vt = VT.vterm_new(ROWS, COLS)
        VT.vterm_set_utf8(self.vt, 1)
        self.screen = VT.vterm_obtain_screen(self.vt)
        VT.vterm_screen_enable_altscreen(self.screen, 1)
        VT.vterm_screen_reset(self.screen, 1)
        self.buf = ctypes.create_string_buffer(COLS * 4 + 4)

    def feed(self, data):
        """Takes output; returns what the terminal answers (queries)."""
        VT.vterm_input_write(self.vt, data, len(data))
        n = VT.vterm_output_read(self.vt, self.buf, len(self.buf))
        return self.buf.raw[:n]

    def rows(self):
        out = []
        for r in range(ROWS):
            n = VT.vterm_screen_get_text(self.screen, self.buf, len(self.buf), VTermRect(r, r + 1, 0, COLS))
            out.append(self.buf.raw[:n].decode("utf-8", "replace"))
        return out

    def text(self):
        return "\n".join(self.rows())

    def find(self, what):
        """(column, row) of the middle of `what` on the screen, or None."""
        for r, line in enumerate(self.rows()):
            c = line.find(what)
            if c >= 0:
                return c + len(what) // 2, r
        return None

    def close(self):
        VT.vterm_free(self.vt)


# ------------------------------------------------------------- a session


class Ended(Exception):
    pass


class Session:
    """One program in a pseudo-terminal of its own."""

    def __init__(self, argv, env=None):
        self.argv = argv
        self.screen = Screen()
        self.last_chunk = 0
        self.ended = False
        full_env = dict(ENV)
        full_env.update(env or {})
        # Started without a fork of this (large) process: ptyexec makes
        # the terminal its controlling one and notes the moment it becomes
        # the program.
        master, slave = os.openpty()
        os.set_inheritable(master, False)
        r, w = os.pipe()
        actions = [(os.POSIX_SPAWN_DUP2, slave, 0), (os.POSIX_SPAWN_DUP2, slave, 1),
                   (os.POSIX_SPAWN_DUP2, slave, 2), (os.POSIX_SPAWN_DUP2, w, 3)]
        self.pid = os.posix_spawn(PTYEXEC, [PTYEXEC] + argv, full_env, file_actions=actions)
        os.close(slave)
        os.close(w)
        with os.fdopen(r) as f:
            line = f.read()
        if not line.strip():
            raise RuntimeError("could not start %s" % argv[0])
        self.t0 = int(line)
        self.fd = master

    def _read(self, timeout):
        """Reads one chunk; False on timeout. Raises Ended at the end."""
        if self.ended:
            raise Ended()
        r, _, _ = select.select([self.fd], [], [], max(0.0, timeout))
        if not r:
            return False
        t = now()
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            self.ended = True
            self.last_chunk = t
            raise Ended()
        self.last_chunk = t
        answer = self.screen.feed(data)
        if answer:
            os.write(self.fd, answer)
        return True

    def wait_until(self, pred, timeout=10.0):
        """The time of the chunk after which pred(screen text) holds."""
        if pred(self.screen.text()):
            return self.last_chunk
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("waited %.1f s; screen:\n%s" % (timeout, self.screen.text()))
            if self._read(left) and pred(self.screen.text()):
                return self.last_chunk

    def wait_text(self, text, timeout=10.0):
        return self.wait_until(lambda s: text in s, timeout)

    def settle(self, quiet, timeout=30.0):
        """Reads until `quiet` seconds pass without output; the time of the
        last chunk."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self._read(quiet):
                return self.last_chunk
        return self.last_chunk

    def drain(self, seconds):
        """Reads everything that arrives for `seconds` (a program that never
        pauses keeps writing)."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            self._read(left)

    def send(self, data):
        t = now()
        os.write(self.fd, data)
        return t

    def click(self, text):
        place = self.screen.find(text)
        if place is None:
            raise RuntimeError("'%s' is not on the screen:\n%s" % (text, self.screen.text()))
        x, y = place[0] + 1, place[1] + 1
        self.send(b"\x1b[<0;%d;%dM" % (x, y))
        self.send(b"\x1b[<0;%d;%dm" % (x, y))

    def close(self):
        if not self.ended:
            try:
                os.kill(self.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.settle(0.5, timeout=3.0)
            except Ended:
                pass
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        try:
            os.waitpid(self.pid, 0)
        except ChildProcessError:
            pass
        os.close(self.fd)
        self.screen.close()


# ------------------------------------------------------------- /proc


def proc_status(pid):
    out = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmHWM", "VmRSS"):
                out[key] = int(value.split()[0])
            elif key == "Threads":
                out[key] = int(value)
    try:
        out["fds"] = len(os.listdir("/proc/%d/fd" % pid))
    except OSError:
        out["fds"] = -1
    return out


def proc_faults(pid):
    """Page faults (minor + major) of the process so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[7]) + int(fields[9])


def proc_cpu(pid):
    """(processor ns, context switches) summed over the process's threads."""
    cpu = switches = 0
    base = "/proc/%d/task" % pid
    for tid in os.listdir(base):
        try:
            with open("%s/%s/schedstat" % (base, tid)) as f:
                cpu += int(f.read().split()[0])
            with open("%s/%s/status" % (base, tid)) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except OSError:
            pass
    return cpu, switches


def proc_switches(pid):
    """(voluntary, involuntary) context switches summed over the threads."""
    vol = invol = 0
    base = "/proc/%d/task" % pid
    for tid in os.listdir(base):
        try:
            with open("%s/%s/status" % (base, tid)) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches"):
                        vol += int(line.split()[1])
                    elif line.startswith("nonvoluntary_ctxt_switches"):
                        invol += int(line.split()[1])
        except OSError:
            pass
    return vol, invol


def proc_ticks(pid):
    """utime + stime (clock ticks) summed over the process's threads."""
    ticks = 0
    base = "/proc/%d/task" % pid
    for tid in os.listdir(base):
        try:
            with open("%s/%s/stat" % (base, tid)) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])
        except (OSError, IndexError):
            pass
    return ticks


def proc_children(pid, comm=None):
    """The ids of the processes whose parent is `pid` (named `comm`)."""
    out = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                text = f.read()
        except OSError:
            continue
        name = text[text.find("(") + 1:text.rfind(")")]
        fields = text.rsplit(")", 1)[1].split()
        if int(fields[1]) == pid and (comm is None or name == comm):
            out.append(int(entry))
    return out


def proc_comm(pid):
    """The process's name, or None."""
    try:
        with open("/proc/%d/comm" % pid) as f:
            return f.read().strip()
    except OSError:
        return None


def proc_written(pid):
    """Bytes the process has written so far (wchar), or None."""
    try:
        with open("/proc/%d/io" % pid) as f:
            for line in f:
                if line.startswith("wchar:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def stamps(path):
    """{'main': [ns...], 'exit': [ns...]} from a stamp file."""
    out = {"main": [], "exit": []}
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3 and parts[0] in out:
                    out[parts[0]].append(int(parts[2]))
    except FileNotFoundError:
        pass
    return out


def wait_stamps(path, what, count, timeout=60.0):
    """Waits (outside any measured interval) until the file has `count`
    lines of `what`; returns how many there are."""
    deadline = time.monotonic() + timeout
    while True:
        n = len(stamps(path)[what])
        if n >= count or time.monotonic() > deadline:
            return n
        time.sleep(0.005)


# ------------------------------------------------------------- programs


class Program:
    def __init__(self, name, argv, markers, typed_ok=True, escape_ends=False, env=None, floor=False):
        self.name, self.argv, self.markers = name, argv, markers
        self.typed_ok, self.escape_ends, self.env = typed_ok, escape_ends, env or {}
        # The exec floor: painted and nothing else (no keys, no Escape).
        self.floor = floor

    def start(self):
        return Session(self.argv, self.env)

    def painted(self, s):
        return all(m in s for m in self.markers)


def programs(args):
    progs = [
        Program("quintrel", [os.path.join(args.build, "quintrel")], ["QUINTREL", "Quintrel", "Exit"]),
        Program("quintrel-silent", [os.path.join(args.build, "quintrel-silent")], ["QUINTREL", "Quintrel", "Exit"]),
        Program("baseline", [os.path.join(args.tools, "baseline")], ["BASELINE", "Program"]),
        Program(FLOOR, [os.path.join(args.tools, "painted_floor")], ["FLOOR painted"], floor=True),
    ]
    for extra in args.extra:
        name, _, path = extra.partition("=")
        progs.append(Program(name, [os.path.abspath(path)], ["QUINTREL", "Quintrel", "Exit"]))
    if os.path.exists("/usr/bin/dialog"):
        progs.append(Program("dialog", ["/usr/bin/dialog", "--inputbox", "Program", "8", "44"], ["Program", "OK", "Cancel"],
                             escape_ends=True))
    if os.path.exists("/usr/bin/whiptail"):
        progs.append(Program("whiptail", ["/usr/bin/whiptail", "--inputbox", "Program", "8", "44"], ["Program", "Ok", "Cancel"],
                             escape_ends=True))
    return progs


# ------------------------------------------------------------- figures 1 and 3


def one_startup(prog, keys):
    """Start-up to painted, memory, key echoes and Escape for one start."""
    s = prog.start()
    res = {}
    try:
        s.wait_until(prog.painted, timeout=15)
        res["startup"] = s.settle(0.15) - s.t0
        st = proc_status(s.pid)
        res["hwm"], res["threads"] = st["VmHWM"], st["Threads"]
        res["cpu"] = proc_cpu(s.pid)[0]
        res["faults"] = proc_faults(s.pid)
        res["echo"], res["escape"] = [], None
        if prog.floor:
            return res
        # An unmeasured pair first, so that the typed text is unique.
        s.send(b"QQ")
        s.wait_text("QQ")
        s.settle(0.03)
        typed = "QQ"
        echoes = []
        for c in keys:
            typed += c
            t = s.send(c.encode())
            echoes.append(s.wait_text(typed) - t)
            s.settle(0.02)
        res["echo"] = echoes
        t = s.send(b"\x1b")
        try:
            done = s.wait_until(lambda text: "QQ" not in text, timeout=5)
        except Ended:
            done = s.last_chunk
        res["escape"] = done - t
    finally:
        s.close()
    return res


# ------------------------------------------------------------- figure 2


def idle(progs, seconds, label):
    sessions = []
    out = {}
    try:
        for p in progs:
            s = p.start()
            s.wait_until(p.painted, timeout=15)
            s.settle(0.2)
            sessions.append((p, s))
        out.update(idle_sessions(sessions, seconds))
    finally:
        for _, s in sessions:
            s.close()
    return {k + label: v for k, v in out.items()}


def idle_sessions(sessions, seconds):
    before = {p.name: proc_cpu(s.pid) for p, s in sessions}
    ticks = {p.name: proc_ticks(s.pid) for p, s in sessions}
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for _, s in sessions:
            s._read(0)
        time.sleep(min(0.5, max(0, deadline - time.monotonic())))
    out = {}
    for p, s in sessions:
        cpu, sw = proc_cpu(s.pid)
        out[p.name] = {"cpu_ms": ms(cpu - before[p.name][0]), "wakeups": sw - before[p.name][1],
                       "ticks": proc_ticks(s.pid) - ticks[p.name]}
    return out


def type_fields(s, program, params):
    """Types the Program and Parameters fields of a cleared form. Each is
    sent apart: many bytes at once are a paste, in which a Tab is text."""
    s.send(program.encode())
    s.wait_text(program[-12:])  # a long text scrolls in its field
    s.send(b"\t")
    s.settle(0.05)
    if params:
        s.send(params.encode())
        s.wait_text(params[-12:])
        s.settle(0.05)


def fill_form(s, stamp, params, method):
    s.send(b"\x1bc")
    s.settle(0.05)
    type_fields(s, stamp, params)
    # A detached start (no terminal of its own): these figures are about
    # starting and ending, text sessions have figure 8.
    s.click("Presentation Manager")
    s.settle(0.05)
    choose(s, method)


def choose(s, method):
    s.click(method)
    s.settle(0.03)


def run_many(s, count, chunk=50):
    """Presses Run `count` times, `chunk` keys at a time."""
    left = count
    while left > 0:
        n = min(chunk, left)
        s.send(b"\x1br" * n)
        s.settle(0.02)
        left -= n


def idle_with_programs(prog, tools, tmp, count, seconds):
    """Idle figures of the launcher with `count` started programs running."""
    stampfile, lockfile = os.path.join(tmp, "idle.stamps"), os.path.join(tmp, "idle.lock")
    open(lockfile, "w").close()
    lock = os.open(lockfile, os.O_RDONLY)
    fcntl.flock(lock, fcntl.LOCK_EX)
    s = prog.start()
    try:
        s.wait_until(prog.painted, timeout=15)
        fill_form(s, os.path.join(tools, "stamp"), stampfile + " " + lockfile, "WinStartApp")
        run_many(s, count // 2)
        choose(s, "DosStartSession")
        run_many(s, count - count // 2)
        started = wait_stamps(stampfile, "main", count)
        s.settle(0.3)
        out = idle_sessions([(prog, s)], seconds)[prog.name]
        out["running"] = started
    finally:
        os.close(lock)
        s.close()
    return out


# ------------------------------------------------------------- above the floor


def above_floor(raw):
    """Start-up and processor time of each program less the exec floor's in
    the same round (the rounds interleave the programs), as summaries."""
    floor = raw[FLOOR]
    out = {}
    for name, d in raw.items():
        if name == FLOOR:
            continue
        out[name] = {key: summary([a - b for a, b in zip(d[key], floor[key])]) for key in ("startup", "cpu")}
    return out


BEFORE = "before"  # the name of the build of the launcher that a change is measured against


def beside_before(raw, launchers):
    """Start-up, processor time and page faults of each build of the launcher
    less the `before` build's in the same round: the way to compare two
    builds on a busy machine, where the load moves every start of a round
    alike. Medians with the quartiles; None without a `before` build."""
    if BEFORE not in raw:
        return None
    before = raw[BEFORE]
    out = {}
    for name in launchers:
        if name == BEFORE:
            continue
        out[name] = {}
        for key in ("startup", "cpu", "faults"):
            diffs = [a - b for a, b in zip(raw[name][key], before[key])]
            if len(diffs) < 2:
                continue
            q1, _, q3 = statistics.quantiles(diffs, n=4)
            out[name][key] = {"median": statistics.median(diffs), "q1": q1, "q3": q3, "n": len(diffs)}
    return out


def beside_before_rows(r, names):
    """The table's rows of the builds of the launcher less `before`."""
    beside = r.get("beside_before")
    if not beside:
        return []
    lines = []
    for label, key, scale, digits in (("processor time less `before` in the same round, ms", "cpu", 1e6, 2),
                                      ("start-up less `before` in the same round, ms", "startup", 1e6, 2),
                                      ("page faults less `before` in the same round", "faults", 1, 0)):
        cells = []
        for n in names:
            v = beside.get(n, {}).get(key)
            if n == BEFORE:
                cells.append("0 (before)")
            elif v is None:
                cells.append("–")
            else:
                cells.append("%+.*f (quartiles %+.*f, %+.*f)" % (digits, v["median"] / scale, digits, v["q1"] / scale,
                                                                 digits, v["q3"] / scale))
        lines.append("| %s | " % label + " | ".join(cells) + " |")
    return lines


def above_floor_rows(r, names):
    """The table's rows of start-up and processor time above the floor."""
    lines = []
    above = r.get("above_floor", {})
    for label, key in (("start-up → painted above the exec floor, ms", "startup"),
                       ("processor time above the exec floor, ms", "cpu")):
        cells = [fmt(above[n][key]) if n in above else "0 (the floor)" for n in names]
        lines.append("| %s | " % label + " | ".join(cells) + " |")
    return lines


# ------------------------------------------------------------- figures 4 and 5


def run_to_main(prog, tools, tmp, rounds, reports):
    stampfile = os.path.join(tmp, "run.stamps")
    s = prog.start()
    out = {"DosStartSession": {"main": [], "report": []}, "WinStartApp": {"main": [], "report": []}}
    floor = {"spawn": [], "exit": [], "keys": []}
    # The floor from the launcher's own starting point: a key sent to a
    # program on a terminal that starts the same program at once.
    keyfile = os.path.join(tmp, "keys.stamps")
    keys = Session([os.path.join(tools, "floor"), "--keys", os.path.join(tools, "stamp"), keyfile])
    try:
        keys.wait_text("READY")
        s.wait_until(prog.painted, timeout=15)
        fill_form(s, os.path.join(tools, "stamp"), stampfile, "DosStartSession")
        for i in range(rounds):
            order = ["DosStartSession", "WinStartApp"]
            if i % 2:
                order.reverse()
            for method in order:
                choose(s, method)
                if os.path.exists(stampfile):
                    os.unlink(stampfile)
                t = s.send(b"\x1br")
                if reports:
                    shown = s.wait_until(lambda text: REPORT.search(text) is not None)
                    s.settle(0.03)
                    st = stamps(stampfile)
                    out[method]["report"].append(shown - st["exit"][-1])
                    s.send(b"\r")
                    s.wait_until(lambda text: REPORT.search(text) is None)
                else:
                    wait_stamps(stampfile, "exit", 1)
                    st = stamps(stampfile)
                out[method]["main"].append(st["main"][-1] - t)
                s.settle(0.03)
            # The floors, in the same rhythm: two rounds of a floor program
            # that is already running, like the launcher.
            lines = subprocess.run([os.path.join(tools, "floor"), os.path.join(tools, "stamp"),
                                    os.path.join(tmp, "floor.stamps"), "3"],
                                   capture_output=True, text=True, check=True).stdout.splitlines()
            for line in lines[1:]:
                spawn, ended = line.split()
                floor["spawn"].append(int(spawn))
                floor["exit"].append(int(ended))
            for _ in range(2):
                if os.path.exists(keyfile):
                    os.unlink(keyfile)
                t = keys.send(b"r")
                wait_stamps(keyfile, "exit", 1)
                floor["keys"].append(stamps(keyfile)["main"][-1] - t)
                time.sleep(0.03)
    finally:
        keys.close()
        s.close()
    return out, floor


# ------------------------------------------------------------- figure 6


def close_reports(s, timeout=0.5):
    """Closes the report boxes one by one with Enter; the ids in order."""
    ids = []
    while True:
        m = REPORT.search(s.screen.text())
        if m is None:
            return ids
        ids.append(int(m.group(1)))
        s.send(b"\r")
        try:
            s.wait_until(lambda text: (REPORT.search(text) or m).group(0) != m.group(0)
                         or REPORT.search(text) is None, timeout=timeout)
        except TimeoutError:
            pass  # the box beneath says the same: a doubled report


def burst(prog, tools, tmp, count, method):
    stampfile, lockfile = os.path.join(tmp, "burst.stamps"), os.path.join(tmp, "burst.lock")
    for f in (stampfile,):
        if os.path.exists(f):
            os.unlink(f)
    open(lockfile, "w").close()
    lock = os.open(lockfile, os.O_RDONLY)
    fcntl.flock(lock, fcntl.LOCK_EX)
    s = prog.start()
    out = {"method": method, "programs": count}
    try:
        s.wait_until(prog.painted, timeout=15)
        fill_form(s, os.path.join(tools, "stamp"), stampfile + " " + lockfile, method)
        s.settle(0.1)
        out["before"] = proc_status(s.pid)
        run_many(s, count)
        out["started"] = wait_stamps(stampfile, "main", count)
        s.settle(0.3)
        out["running"] = proc_status(s.pid)
        cpu0, _ = proc_cpu(s.pid)
        released = now()
        os.close(lock)
        lock = None
        s.wait_until(lambda text: REPORT.search(text) is not None, timeout=30)
        last = s.settle(1.0, timeout=120)
        out["ended"] = wait_stamps(stampfile, "exit", count, timeout=5)
        out["last_report_ms"] = ms(last - released)
        out["cpu_ms"] = ms(proc_cpu(s.pid)[0] - cpu0)
        out["shown"] = proc_status(s.pid)
        ids = close_reports(s)
        out["reports"] = len(ids)
        out["distinct"] = len(set(ids))
        out["after"] = proc_status(s.pid)
    finally:
        if lock is not None:
            os.close(lock)
        s.close()
    return out


# ------------------------------------------------------------- figure 7


def many_starts(prog, tools, tmp, count, reports, batch=100):
    """Batches of Runs; each batch's programs end together once all of the
    batch have started (a report box up would take the Run key)."""
    stampfile, lockfile = os.path.join(tmp, "many.stamps"), os.path.join(tmp, "many.lock")
    if os.path.exists(stampfile):
        os.unlink(stampfile)
    open(lockfile, "w").close()
    s = prog.start()
    out = {"starts": count}
    try:
        s.wait_until(prog.painted, timeout=15)
        fill_form(s, os.path.join(tools, "stamp"), stampfile + " " + lockfile, "DosStartSession")
        s.settle(0.1)
        out["before"] = proc_status(s.pid)
        done = 0
        methods = ["DosStartSession", "WinStartApp"]
        while done < count:
            n = min(batch, count - done)
            lock = os.open(lockfile, os.O_RDONLY)
            fcntl.flock(lock, fcntl.LOCK_EX)
            choose(s, methods[(done // batch) % 2])
            run_many(s, n)
            done += n
            wait_stamps(stampfile, "main", done)
            os.close(lock)
            wait_stamps(stampfile, "exit", done)
            if reports:
                s.settle(0.3)
                close_reports(s, timeout=0.3)
            s.settle(0.05)
            if done == batch:
                out["first_batch"] = proc_status(s.pid)
        out["ended"] = len(stamps(stampfile)["exit"])
        out["after"] = proc_status(s.pid)
    finally:
        s.close()
    return out


# ------------------------------------------------------------- figure 8


def session_form(s, program, params, foreground):
    """A cleared form: PROGRAM with PARAMS in an "OS/2 Window", in the
    foreground or not, through DosStartSession."""
    s.send(b"\x1bc")
    s.drain(0.05)
    type_fields(s, program, params)
    for label in ("OS/2 Window", " Yes " if foreground else " No ", "DosStartSession"):
        s.click(label)
        s.drain(0.03)


def wait_children(pid, comm, count, timeout=15.0):
    """Waits (outside any measured interval) until `pid` has `count`
    children named `comm`; their ids."""
    deadline = time.monotonic() + timeout
    while True:
        kids = proc_children(pid, comm)
        if len(kids) >= count or time.monotonic() > deadline:
            return kids
        time.sleep(0.01)


def end_children(kids):
    for pid in kids:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def echo_keys(s, prefix, keys):
    """Types `prefix` unmeasured (so that the typed text is unique on the
    screen), then `keys` one at a time: the key -> echo times."""
    s.send(prefix.encode())
    s.wait_text(prefix)
    s.drain(0.03)
    typed, echoes = prefix, []
    for c in keys:
        typed += c
        t = s.send(c.encode())
        echoes.append(s.wait_text(typed) - t)
        s.drain(0.02)
    return echoes


def idle_with_sessions(prog, count, seconds):
    """Idle figures of the launcher with `count` text sessions open, each a
    program that waits without output (sleep) in an "OS/2 Window" behind
    the dialog."""
    s = prog.start()
    kids = []
    try:
        s.wait_until(prog.painted, timeout=15)
        session_form(s, "sleep", "100000", False)
        for _ in range(count):
            s.send(b"\x1br")
            s.drain(0.05)
        kids = wait_children(s.pid, "sleep", count)
        s.drain(0.5)
        out = idle_sessions([(prog, s)], seconds)[prog.name]
        out["sessions"] = len(kids)
    finally:
        s.close()
        end_children(kids)
    return out


def flood_cpu(s, kid, seconds):
    """The launcher's processor use while the flood goes on for `seconds`:
    % of one processor, wake-ups per second (voluntary: the launcher
    blocked and woke; involuntary: the processor was taken from it), and
    how fast the flooding program's output was taken (MB/s)."""
    cpu0, sw0 = proc_cpu(s.pid)[0], proc_switches(s.pid)
    w0, t0 = proc_written(kid), time.monotonic()
    s.drain(seconds)
    cpu1, sw1 = proc_cpu(s.pid)[0], proc_switches(s.pid)
    w1, t1 = proc_written(kid), time.monotonic()
    wall = t1 - t0
    out = {"cpu_pct": 100.0 * (cpu1 - cpu0) / 1e9 / wall, "wakeups_per_s": (sum(sw1) - sum(sw0)) / wall,
           "voluntary_per_s": (sw1[0] - sw0[0]) / wall, "involuntary_per_s": (sw1[1] - sw0[1]) / wall,
           "seconds": wall}
    if w0 is not None and w1 is not None:
        out["taken_mb_s"] = (w1 - w0) / 1e6 / wall
    return out


def flood(prog, program, params, foreground, keys, rounds, seconds):
    """A program that writes without pause in an "OS/2 Window". Behind the
    dialog: key echo in the Program field before the flood and during it
    (`rounds` starts), and the processor use over `seconds` (first round).
    In front: the processor use only."""
    out = {"program": " ".join([program, params]).strip(), "foreground": foreground,
           "echo_quiet": [], "echo_flood": []}
    for i in range(rounds if not foreground else 1):
        s = prog.start()
        kids = []
        try:
            s.wait_until(prog.painted, timeout=15)
            if not foreground:
                out["echo_quiet"].extend(echo_keys(s, "QQ", keys))
            session_form(s, program, params, foreground)
            s.send(b"\x1br")
            kids = wait_children(s.pid, program, 1)
            if not kids:
                raise RuntimeError("%s did not start:\n%s" % (program, s.screen.text()))
            s.drain(0.5)
            if i == 0:
                out.update(flood_cpu(s, kids[0], seconds))
            if not foreground:
                s.send(b"\x1bc")
                s.drain(0.05)
                out["echo_flood"].extend(echo_keys(s, "RR", keys))
        finally:
            s.close()
            end_children(kids)
    for key in ("echo_quiet", "echo_flood"):
        out[key + "_summary"] = summary(out[key])
    return out


def sessions_figures(prog, args, keys):
    """Figure 8 for one build of the launcher."""
    return {
        "idle10": idle_with_sessions(prog, 10, args.idle),
        "yes_back": flood(prog, "yes", "", False, keys, args.flood_rounds, args.idle),
        "yes_front": flood(prog, "yes", "", True, keys, 1, args.idle),
        "seq_front": flood(prog, "seq", "1000000000", True, keys, 1, args.idle),
    }


def sessions_goals(f):
    out = []

    def say(ok, text):
        out.append("- [%s] %s" % ("met" if ok else "NOT met", text))

    i = f["idle10"]
    say(i["cpu_ms"] == 0 and i["wakeups"] == 0 and i["sessions"] == 10,
        "ten idle sessions: 0 ms / 0 wake-ups (%.1f ms, %d ticks / %d, %d sessions)" % (
            i["cpu_ms"], i["ticks"], i["wakeups"], i["sessions"]))
    quiet, flooded = f["yes_back"]["echo_quiet_summary"], f["yes_back"]["echo_flood_summary"]
    say(flooded["median"] <= quiet["median"] + 1e6, "key echo under a flood %.2f ms ≤ without %.2f + 1 ms" % (
        ms(flooded["median"]), ms(quiet["median"])))
    # A flood is taken as fast as it comes (as tmux takes it): its cost is
    # measured beside tmux in figure 9, not against a share of a core.
    return out


def sessions_table(r):
    names = list(r["sessions"].keys())
    lines = ["| figure (text sessions) | " + " | ".join(names) + " |", "|---|" + "---|" * len(names)]

    def row(label, cell):
        lines.append("| %s | " % label + " | ".join(cell(r["sessions"][n]) for n in names) + " |")

    row("ten idle sessions, %gs: CPU ms (ticks) / wake-ups" % r["settings"]["idle"],
        lambda f: "%.1f (%d) / %d" % (f["idle10"]["cpu_ms"], f["idle10"]["ticks"], f["idle10"]["wakeups"]))
    row("key → echo, no flood, ms", lambda f: fmt(f["yes_back"]["echo_quiet_summary"]))
    row("key → echo, `yes` behind the dialog, ms", lambda f: fmt(f["yes_back"]["echo_flood_summary"]))

    def cpu(key):
        def cell(f):
            x = f[key]
            taken = " at %.1f MB/s" % x["taken_mb_s"] if "taken_mb_s" in x else ""
            return "%.1f %% / %.0f + %.0f wake-ups/s%s" % (x["cpu_pct"], x["voluntary_per_s"],
                                                         x["involuntary_per_s"], taken)
        return cell

    row("`yes` behind the dialog: CPU % of a core / wake-ups (voluntary + involuntary), output taken",
        cpu("yes_back"))
    row("`yes` in front: the same", cpu("yes_front"))
    row("`seq 1 1000000000` in front: the same", cpu("seq_front"))
    return "\n".join(lines)


# ------------------------------------------------------------- the table


def summary(values):
    if not values:
        return None
    return {"median": statistics.median(values), "min": min(values), "max": max(values), "n": len(values)}


def fmt(v, scale=1e6, digits=2):
    if v is None:
        return "–"
    return "%.*f (%.*f–%.*f)" % (digits, v["median"] / scale, digits, v["min"] / scale, digits, v["max"] / scale)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--tools", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--rounds", type=int, default=int(os.environ.get("BENCH_ROUNDS", 11)))
    ap.add_argument("--keys", type=int, default=int(os.environ.get("BENCH_KEYS", 8)))
    ap.add_argument("--idle", type=float, default=float(os.environ.get("BENCH_IDLE", 5)))
    ap.add_argument("--burst", type=int, default=int(os.environ.get("BENCH_BURST", 1000)))
    ap.add_argument("--many", type=int, default=int(os.environ.get("BENCH_MANY", 2000)))
    ap.add_argument("--extra", action="append", default=[],
                    help="NAME=PATH: another build of the launcher, measured beside it in figures 1 to 3")
    ap.add_argument("--flood-rounds", type=int, default=int(os.environ.get("BENCH_FLOOD_ROUNDS", 3)))
    ap.add_argument("--only-startup", action="store_true", help="figures 1 to 3 only")
    ap.add_argument("--only-sessions", action="store_true", help="figures 8 and 9 only")
    ap.add_argument("--only-hosts", action="store_true", help="figure 9 only")
    ap.add_argument("--only-run", action="store_true", help="Run -> main and exit -> report only")
    ap.add_argument("--host-rounds", type=int, default=int(os.environ.get("BENCH_HOST_ROUNDS", 3)))
    ap.add_argument("--note", default=os.environ.get("BENCH_NOTE", ""))
    args = ap.parse_args()

    global VT, PTYEXEC
    VT = load_vterm()
    PTYEXEC = os.path.join(args.tools, "ptyexec")
    progs = programs(args)
    byname = {p.name: p for p in progs}
    tmp = tempfile.mkdtemp(prefix="quintrel-bench.")
    result = {"machine": machine(), "note": args.note, "programs": [p.name for p in progs],
              "settings": kept_settings(args)}
    t_begin = time.monotonic()

    def say(what):
        print("[%5.1f s] %s" % (time.monotonic() - t_begin, what), file=sys.stderr, flush=True)

    keyset = "zxvkjwyu"
    keys = (keyset * 4)[:args.keys]
    # 8: the launcher and the other builds of it, one after the other.
    launchers = [p for p in progs if p.name == "quintrel" or p.name in [e.partition("=")[0] for e in args.extra]]

    def sessions():
        result["sessions"] = {}
        for p in launchers:
            say("text sessions (%s): ten idle, a flood behind the dialog and in front" % p.name)
            result["sessions"][p.name] = sessions_figures(p, args, keys)
        beside_hosts()

    def beside_hosts():
        global BIG_FILE
        BIG_FILE = os.path.join(tmp, "ten-mb.txt")
        with open(BIG_FILE, "w") as f:
            line = 0
            while f.tell() < 10_000_000:
                line += 1
                f.write("%d: the quick brown fox jumps over the lazy dog\n" % line)
        result["hosts"] = hosts.hosts_figures(sys.modules[__name__], args, tmp, say)

    if args.only_hosts:
        beside_hosts()
        with open(args.out, "w") as f:
            json.dump(result, f, indent=1)
        print(hosts.hosts_table(result["hosts"], fmt))
        print("\n".join(hosts.hosts_goals(result["hosts"])))
        return

    if args.only_sessions:
        sessions()
        with open(args.out, "w") as f:
            json.dump(result, f, indent=1)
        print(sessions_table(result))
        print(hosts.hosts_table(result["hosts"], fmt))
        print("\n".join(hosts.hosts_goals(result["hosts"])))
        return

    if args.only_run:
        say("Run -> main, exit -> report: %d rounds each way, beside the floors" % args.rounds)
        runs, floor = run_to_main(byname["quintrel"], args.tools, tmp, args.rounds, True)
        result["run"] = {m: {k: summary(v) for k, v in d.items()} for m, d in runs.items()}
        result["floor"] = {k: summary(v) for k, v in floor.items()}
        result["run_raw"], result["floor_raw"] = runs, floor
        with open(args.out, "w") as f:
            json.dump(result, f, indent=1)
        print("\n".join(run_rows(result) + [""] + run_goals(result)))
        subprocess.run(["rm", "-rf", tmp])
        return

    # 1 and 3: interleaved, one start of each program per round, the order
    # turning each round.
    say("start-up, memory, keys: %d rounds of %s" % (args.rounds, ", ".join(p.name for p in progs)))
    raw = {p.name: {"startup": [], "cpu": [], "faults": [], "hwm": [], "threads": [], "echo": [], "escape": []}
           for p in progs}
    for i in range(args.rounds):
        k = i % len(progs)
        for p in progs[k:] + progs[:k]:
            # dialog(1) and whiptail wait a second for an Escape: measured
            # in three rounds only.
            r = one_startup(p, keys)
            for key in ("startup", "cpu", "faults", "hwm", "threads", "escape"):
                if key == "escape" and (p.floor or p.escape_ends and i >= 3):
                    continue
                raw[p.name][key].append(r[key])
            raw[p.name]["echo"].extend(r["echo"])
    result["startup"] = {n: {k: summary(v) for k, v in d.items()} for n, d in raw.items()}
    result["startup_raw"] = raw
    result["above_floor"] = above_floor(raw)
    result["beside_before"] = beside_before(raw, [p.name for p in launchers])

    if args.only_startup:
        with open(args.out, "w") as f:
            json.dump(result, f, indent=1)
        print(startup_table(result))
        return

    say("idle %.0f s, all programs at once" % args.idle)
    result["idle"] = idle(progs, args.idle, "")
    say("idle %.0f s with 100 programs running" % args.idle)
    result["idle_100"] = idle_with_programs(byname["quintrel"], args.tools, tmp, 100, args.idle)

    say("Run -> main, exit -> report: %d rounds each way, beside the floors" % args.rounds)
    runs, floor = run_to_main(byname["quintrel"], args.tools, tmp, args.rounds, True)
    result["run"] = {m: {k: summary(v) for k, v in d.items()} for m, d in runs.items()}
    result["floor"] = {k: summary(v) for k, v in floor.items()}
    result["run_raw"], result["floor_raw"] = runs, floor

    result["burst"] = []
    for method in ("DosStartSession", "WinStartApp"):
        say("burst: %d programs ending together, %s" % (args.burst, method))
        result["burst"].append(burst(byname["quintrel"], args.tools, tmp, args.burst, method))

    result["many"] = {}
    for name, reports in (("quintrel", True), ("quintrel-silent", False)):
        say("%d starts, %s" % (args.many, name))
        result["many"][name] = many_starts(byname[name], args.tools, tmp, args.many, reports)
    sessions()
    result["seconds"] = time.monotonic() - t_begin

    with open(args.out, "w") as f:
        json.dump(result, f, indent=1)
    print(table(result))
    subprocess.run(["rm", "-rf", tmp])


def kept_settings(args):
    """The settings as a kept result records them: an absolute path by its
    file's name only (where it was on the measuring machine tells a reader
    nothing)."""
    def name(value):
        if isinstance(value, str):
            key, eq, path = value.rpartition("=")
            if os.path.isabs(path):
                return key + eq + os.path.basename(path.rstrip("/"))
        if isinstance(value, list):
            return [name(v) for v in value]
        return value
    return {k: name(v) for k, v in vars(args).items()}


def machine():
    try:
        with open("/proc/cpuinfo") as f:
            model = next((l.split(":", 1)[1].strip() for l in f if l.startswith("model name")), "")
    except OSError:
        model = ""
    return {"cpu": model, "cpus": os.cpu_count(), "load": os.getloadavg(), "kernel": platform.release(),
            "when": time.strftime("%Y-%m-%d %H:%M:%S")}


def startup_table(r):
    names = r["programs"]
    st = r["startup"]
    lines = ["| figure | " + " | ".join(names) + " |", "|---|" + "---|" * len(names)]
    for label, key, scale, digits in (("start-up → painted, ms", "startup", 1e6, 2),
                                      ("processor time to painted, ms", "cpu", 1e6, 2),
                                      ("page faults to painted", "faults", 1, 0), ("peak RSS (VmHWM), KB", "hwm", 1, 0),
                                      ("threads", "threads", 1, 0), ("key → echo, ms", "echo", 1e6, 2),
                                      ("Escape → acted, ms", "escape", 1e6, 1)):
        lines.append("| %s | " % label + " | ".join(fmt(st[n][key], scale, digits) for n in names) + " |")
        if key == "cpu":
            lines.extend(above_floor_rows(r, names))
            lines.extend(beside_before_rows(r, names))
    lines.extend(startup_goals(r))
    return "\n".join(lines)


def run_rows(r):
    """The table of Run -> main and exit -> report, beside their floors."""
    return ["| figure (quintrel) | DosStartSession | WinStartApp | floor |",
            "|---|---|---|---|",
            "| Run → program's main, ms | %s | %s | spawn → main %s; key → spawned main %s |" %
            (fmt(r["run"]["DosStartSession"]["main"]), fmt(r["run"]["WinStartApp"]["main"]), fmt(r["floor"]["spawn"]),
             fmt(r["floor"].get("keys"))),
            "| exit → report painted, ms | %s | %s | exit → waitpid %s |" %
            (fmt(r["run"]["DosStartSession"]["report"]), fmt(r["run"]["WinStartApp"]["report"]),
             fmt(r["floor"]["exit"]))]


def table(r):
    names = r["programs"]
    st = r["startup"]
    lines = []
    m = r["machine"]
    lines.append("Machine: %s, %d CPUs, load %.1f at start; %s" % (m["cpu"], m["cpus"], m["load"][0], m["when"]))
    lines.append("Medians (min–max) of one run; compare within a row.")
    lines.append("")
    lines.append("| figure | " + " | ".join(names) + " |")
    lines.append("|---|" + "---|" * len(names))

    def row(label, key, scale, digits):
        lines.append("| %s | " % label + " | ".join(fmt(st[n][key], scale, digits) for n in names) + " |")

    row("start-up → painted, ms", "startup", 1e6, 2)
    row("processor time to painted, ms", "cpu", 1e6, 2)
    lines.extend(above_floor_rows(r, names))
    lines.extend(beside_before_rows(r, names))
    if all("faults" in st[n] for n in names):
        row("page faults to painted", "faults", 1, 0)
    row("peak RSS (VmHWM), KB", "hwm", 1, 0)
    row("threads", "threads", 1, 0)
    row("key → echo, ms", "echo", 1e6, 2)
    row("Escape → acted, ms", "escape", 1e6, 1)
    lines.append("| idle %gs: CPU ms / wake-ups | " % r["settings"]["idle"] +
                 " | ".join("%.1f / %d" % (r["idle"][n]["cpu_ms"], r["idle"][n]["wakeups"]) for n in names) + " |")
    lines.append("")
    i100 = r["idle_100"]
    lines.append("Idle with %d programs running (quintrel): %.1f ms CPU, %d wake-ups" %
                 (i100["running"], i100["cpu_ms"], i100["wakeups"]))
    lines.append("")
    lines.extend(run_rows(r))
    for b in r["burst"]:
        lines.append("| %d ends together | %d started, %d ended, %d reports (%d distinct), last %.0f ms after the end, "
                     "%.0f ms CPU; RSS %d → %d → %d KB | | |" % (
                         b["programs"], b["started"], b["ended"], b["reports"], b["distinct"], b["last_report_ms"],
                         b["cpu_ms"], b["before"]["VmRSS"], b["shown"]["VmRSS"], b["after"]["VmRSS"]))
    lines[-len(r["burst"]):] = [l.replace("| %d ends together | " % b["programs"],
                                          "| %d ends together (%s) | " % (b["programs"], b["method"]))
                                for l, b in zip(lines[-len(r["burst"]):], r["burst"])]
    for name, mny in r["many"].items():
        lines.append("| %d starts (%s): RSS / descriptors | before %d KB / %d, after %d: %d KB / %d, after %d: %d KB / %d"
                     " | | |" % (mny["starts"], name, mny["before"]["VmRSS"], mny["before"]["fds"], 100,
                                 mny["first_batch"]["VmRSS"], mny["first_batch"]["fds"], mny["ended"],
                                 mny["after"]["VmRSS"], mny["after"]["fds"]))
    lines.append("")
    lines.append(sessions_table(r))
    lines.append("")
    lines.append(hosts.hosts_table(r["hosts"], fmt))
    lines.append("")
    lines.extend(goals(r))
    return "\n".join(lines)


def startup_goals(r, out=None):
    """The start-up goals, on the figures above the exec floor."""
    out = [] if out is None else out
    above = r.get("above_floor")
    if not above:
        return out

    def say(ok, text):
        out.append("- [%s] %s" % ("met" if ok else "NOT met", text))

    def med(name, key):
        v = above.get(name, {}).get(key)
        return v["median"] if v else None

    for key, what in (("startup", "start-up → painted"), ("cpu", "processor time to painted")):
        q, base, dlg = med("quintrel", key), med("baseline", key), med("dialog", key)
        say(q <= base + 1e6 and (dlg is None or q < dlg),
            "%s above the exec floor %.2f ms ≤ baseline's %.2f + 1 ms and < dialog(1)'s %s ms" % (
                what, ms(q), ms(base), "%.2f" % ms(dlg) if dlg is not None else "–"))
    return out


def run_goals(r, out=None):
    """The goals of Run -> main and exit -> report."""
    out = [] if out is None else out

    def say(ok, text):
        out.append("- [%s] %s" % ("met" if ok else "NOT met", text))

    spawn = r["floor"]["spawn"]["median"]
    for m in ("DosStartSession", "WinStartApp"):
        v = r["run"][m]["main"]["median"]
        say(v <= spawn + 1e6, "Run → main (%s) %.2f ms ≤ spawn floor %.2f + 1 ms (+%.2f)" % (m, ms(v), ms(spawn), ms(v - spawn)))
    # The same goal from the same starting point: the key sent.
    keys = r["floor"].get("keys")
    if keys:
        for m in ("DosStartSession", "WinStartApp"):
            v = r["run"][m]["main"]["median"]
            say(v <= keys["median"] + 1e6, "Run → main (%s) %.2f ms ≤ key → spawned main floor %.2f + 1 ms (+%.2f), "
                "both from the key sent" % (m, ms(v), ms(keys["median"]), ms(v - keys["median"])))
    ex = r["floor"]["exit"]["median"]
    for m in ("DosStartSession", "WinStartApp"):
        v = r["run"][m]["report"]["median"]
        say(v <= ex + 2e6, "exit → report (%s) %.2f ms ≤ exit floor %.2f + 2 ms (+%.2f)" % (m, ms(v), ms(ex), ms(v - ex)))
    return out


def goals(r):
    st = r["startup"]
    out = ["Goals:"]

    def med(name, key):
        v = st.get(name, {}).get(key)
        return v["median"] if v else None

    def say(ok, text):
        out.append("- [%s] %s" % ("met" if ok else "NOT met", text))

    startup_goals(r, out)

    q, base, dlg = med("quintrel", "startup"), med("baseline", "startup"), med("dialog", "startup")
    say(q <= base + 1e6 and (dlg is None or q < dlg),
        "start-up %.2f ms ≤ baseline %.2f + 1 ms and < dialog(1) %s ms (%.2fx baseline%s)" % (
            ms(q), ms(base), "%.2f" % ms(dlg) if dlg else "–", q / base,
            ", %.2fx dialog" % (q / dlg) if dlg else ""))
    qc, bc, dc = med("quintrel", "cpu"), med("baseline", "cpu"), med("dialog", "cpu")
    say(qc <= bc + 1e6 and (dc is None or qc < dc),
        "processor time to painted %.2f ms ≤ baseline %.2f + 1 ms and < dialog(1) %s ms (the same goal, "
        "counted in processor time, which the machine's load moves less)" % (
            ms(qc), ms(bc), "%.2f" % ms(dc) if dc else "–"))
    qh, dh = med("quintrel", "hwm"), med("dialog", "hwm")
    if dh:
        say(qh <= dh, "peak RSS %d KB ≤ dialog(1) %d KB (%.2fx)" % (qh, dh, qh / dh))
    i100 = r["idle_100"]
    idle_ok = all(r["idle"][n]["cpu_ms"] == 0 and r["idle"][n]["wakeups"] == 0 for n in ("quintrel", "quintrel-silent"))
    say(idle_ok and i100["cpu_ms"] == 0 and i100["wakeups"] == 0,
        "idle: 0 ms / 0 wake-ups (quintrel %.1f / %d, silent %.1f / %d, with %d running %.1f / %d)" % (
            r["idle"]["quintrel"]["cpu_ms"], r["idle"]["quintrel"]["wakeups"],
            r["idle"]["quintrel-silent"]["cpu_ms"], r["idle"]["quintrel-silent"]["wakeups"],
            i100["running"], i100["cpu_ms"], i100["wakeups"]))
    run_goals(r, out)
    esc = med("quintrel", "escape")
    say(esc <= 50e6, "Escape acts in %.1f ms ≤ 50 ms" % ms(esc))
    qe, de = med("quintrel", "echo"), med("dialog", "echo")
    if de:
        say(qe <= de + 1e6, "key echo %.2f ms ≤ dialog(1) %.2f + 1 ms (%.2fx)" % (ms(qe), ms(de), qe / de))
    for b in r["burst"]:
        say(b["reports"] == b["programs"] == b["distinct"],
            "%d ends (%s): %d reports, %d distinct" % (b["programs"], b["method"], b["reports"], b["distinct"]))
    out.extend(sessions_goals(r["sessions"]["quintrel"]))
    out.extend(hosts.hosts_goals(r["hosts"]))
    for name, mny in r["many"].items():
        a, f = mny["after"], mny["first_batch"]
        say(a["fds"] == f["fds"] and a["VmRSS"] <= f["VmRSS"] + 256,
            "%d starts (%s): flat after the first 100 (RSS %+d KB, descriptors %+d)" % (
                mny["starts"], name, a["VmRSS"] - f["VmRSS"], a["fds"] - f["fds"]))
    return out


if __name__ == "__main__":
    main()

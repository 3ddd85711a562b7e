"""Text sessions beside tmux and screen: the same workloads in a session of
the launcher (an "OS/2 Window") and in a pane of tmux and a window of GNU
screen, each host in a pseudo-terminal of its own at 80x24 whose output is
read and emulated as a terminal would.

Throughput: a small shell script runs the workload between two stamps
(bench/stamp, CLOCK_MONOTONIC at its main), so the wall time is the
workload's own, as `time` in the session would show it: the program blocks
on its pty until the host has taken its output. The host's processor time
over that interval is read from /proc (all its threads; tmux's and screen's
server and client processes together).

Echo: `cat` in the session (the pty's line discipline echoes), keys typed
one at a time at a fixed spacing; a key -> its character on the outer
screen.

Used by driver.py (figure 9); nothing here asserts.
"""

import os
import shutil
import subprocess
import time

WORKLOADS = [
    ("seq 1 400000", "seq 1 400000"),
    ("cat of 10 MB", "cat {big}"),
    ("yes | head -c 20M", "yes | head -c 20M"),
]


def host_programs(build):
    """(name, argv builder, processes to count) for each host that is
    installed. The builder takes the script's path."""
    hosts = [("quintrel", None)]
    if shutil.which("tmux"):
        hosts.append(("tmux", "tmux"))
    if shutil.which("screen"):
        hosts.append(("screen", "screen"))
    return hosts


def write_script(tmp, name, workload, stamp, stamps):
    """A script that stamps, runs the workload, stamps again, says it is
    done and then waits (the session stays, so its screen can be read)."""
    path = os.path.join(tmp, "workload-%s.sh" % name)
    with open(path, "w") as f:
        f.write("#!/bin/sh\n%s %s\n%s\n%s %s\necho QBENCH-END\nexec sleep 100000\n" % (
            stamp, stamps, workload, stamp, stamps))
    os.chmod(path, 0o755)
    return path


def descendants(pid, proc_children):
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(proc_children(p))
    return out


class Host:
    """One host with one program in it: the launcher (a session it starts
    through its dialog), tmux or screen."""

    def __init__(self, d, name, args, tmp, script):
        self.d, self.name, self.tmp, self.script = d, name, tmp, script
        self.extra_pids = []
        if name == "quintrel":
            self.s = d.Session([os.path.join(args.build, "quintrel")])
            self.s.wait_until(lambda t: "QUINTREL" in t and "Exit" in t, timeout=15)
            d.session_form(self.s, "/bin/sh", script, True)
            self.s.send(b"\x1br")
        elif name == "tmux":
            self.sock = "qbench-%d" % os.getpid()
            self.s = d.Session([shutil.which("tmux"), "-L", self.sock, "-f", "/dev/null", "new-session",
                                "/bin/sh", script])
        else:
            self.s = d.Session([shutil.which("screen"), "-q", "-c", "/dev/null", "/bin/sh", script])

    def pids(self):
        """The processes that do the host's work: the launcher; tmux's
        client and server; screen's client and server."""
        if self.name == "quintrel":
            return [self.s.pid]
        if self.name == "tmux":
            try:
                server = int(subprocess.run(["tmux", "-L", self.sock, "display", "-p", "#{pid}"],
                                            capture_output=True, text=True, timeout=5).stdout.strip())
            except (ValueError, subprocess.SubprocessError):
                server = None
            return [self.s.pid] + ([server] if server else [])
        # screen: the client, and the server it forked (its child named screen)
        return [p for p in descendants(self.s.pid, self.d.proc_children)
                if self.d.proc_comm(p) in ("screen", "SCREEN")]

    def cpu_ns(self):
        total = 0
        for p in self.pids():
            try:
                total += self.d.proc_cpu(p)[0]
            except OSError:
                pass
        return total

    def close(self):
        # The servers outlive their clients: ended by name, with what runs in them.
        servers = [p for p in self.pids() if p != self.s.pid]
        if self.name == "tmux":
            subprocess.run(["tmux", "-L", self.sock, "kill-server"], capture_output=True)
        self.s.close()
        for p in servers:
            try:
                os.kill(p, 9)
            except ProcessLookupError:
                pass

def throughput_once(d, name, args, tmp, workload, index):
    stamps = os.path.join(tmp, "tp-%s-%d.stamps" % (name, index))
    if os.path.exists(stamps):
        os.unlink(stamps)
    stamp = os.path.join(args.tools, "stamp")
    script = write_script(tmp, "%s-%d" % (name, index), workload.format(big=d.BIG_FILE), stamp, stamps)
    host = Host(d, name, args, tmp, script)
    try:
        # The first stamp: the workload starts; the host's processor time is
        # read as close to it as this side can.
        deadline = time.monotonic() + 30
        while not d.stamps(stamps)["main"] and time.monotonic() < deadline:
            host.s.drain(0.002)
        cpu0 = host.cpu_ns()
        deadline = time.monotonic() + 300
        while len(d.stamps(stamps)["main"]) < 2 and time.monotonic() < deadline:
            host.s.drain(0.01)
        cpu1 = host.cpu_ns()
        marks = d.stamps(stamps)["main"]
        if len(marks) < 2:
            raise RuntimeError("%s: the workload did not end:\n%s" % (name, host.s.screen.text()))
        host.s.wait_text("QBENCH-END", timeout=30)
        return {"wall": marks[1] - marks[0], "cpu": cpu1 - cpu0}
    finally:
        host.close()


def echo_once(d, name, args, tmp, spacing, keys):
    script = os.path.join(tmp, "echo.sh")
    with open(script, "w") as f:
        f.write("#!/bin/sh\necho QREADY\nexec cat\n")
    os.chmod(script, 0o755)
    host = Host(d, name, args, tmp, script)
    try:
        host.s.wait_text("QREADY", timeout=15)
        host.s.settle(0.2)
        typed, out = "", []
        for c in keys:
            typed += c
            t = host.s.send(c.encode())
            out.append(host.s.wait_text(typed) - t)
            host.s.drain(spacing)
        return out
    finally:
        host.close()


def hosts_figures(d, args, tmp, say):
    """Figure 9: throughput and echo in the launcher's session beside tmux
    and screen."""
    out = {"hosts": [h for h, _ in host_programs(args.build)], "throughput": {}, "echo": {}}
    rounds = max(1, args.host_rounds)
    for label, workload in WORKLOADS:
        out["throughput"][label] = {}
        for h in out["hosts"]:
            say("throughput: %s in %s, %d rounds" % (label, h, rounds))
            runs = [throughput_once(d, h, args, tmp, workload, i) for i in range(rounds)]
            out["throughput"][label][h] = {
                "wall": d.summary([r["wall"] for r in runs]),
                "cpu": d.summary([r["cpu"] for r in runs]),
            }
    keys = "zxvkjwyuzxvkjwyu"
    for spacing in (0.150, 0.020):
        out["echo"]["%d ms" % int(spacing * 1000)] = {}
        for h in out["hosts"]:
            say("echo in a session, keys %d ms apart, %s" % (int(spacing * 1000), h))
            out["echo"]["%d ms" % int(spacing * 1000)][h] = d.summary(echo_once(d, h, args, tmp, spacing, keys))
    return out


def hosts_table(f, fmt):
    hosts = f["hosts"]
    lines = ["| figure (text sessions beside tmux and screen) | " + " | ".join(hosts) + " |",
             "|---|" + "---|" * len(hosts)]
    for label, per in f["throughput"].items():
        lines.append("| `%s`: wall s / host CPU s | " % label + " | ".join(
            "%.2f / %.2f" % (per[h]["wall"]["median"] / 1e9, per[h]["cpu"]["median"] / 1e9) for h in hosts) + " |")
    for spacing, per in f["echo"].items():
        lines.append("| key → echo in `cat`, keys %s apart, ms | " % spacing + " | ".join(
            fmt(per[h]) for h in hosts) + " |")
    return "\n".join(lines)


def hosts_goals(f):
    out = []

    def say(ok, text):
        out.append("- [%s] %s" % ("met" if ok else "NOT met", text))

    if "tmux" not in f["hosts"]:
        return ["- tmux is not installed: no comparison"]
    for label, per in f["throughput"].items():
        q, t = per["quintrel"], per["tmux"]
        say(q["wall"]["median"] <= 1.3 * t["wall"]["median"],
            "`%s` wall %.2f s ≤ 1.3 × tmux's %.2f s" % (label, q["wall"]["median"] / 1e9, t["wall"]["median"] / 1e9))
        say(q["cpu"]["median"] <= 1.3 * t["cpu"]["median"],
            "`%s` CPU %.2f s ≤ 1.3 × tmux's %.2f s" % (label, q["cpu"]["median"] / 1e9, t["cpu"]["median"] / 1e9))
    for spacing, per in f["echo"].items():
        q, t = per["quintrel"]["median"], per["tmux"]["median"]
        say(q <= t + 0.5e6, "echo in a session, keys %s apart: %.2f ms ≤ tmux's %.2f + 0.5 ms" % (
            spacing, q / 1e6, t / 1e6))
    return out

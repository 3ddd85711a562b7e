"""The heap a program holds once its first screen is painted, under
valgrind's massif: each program runs in a pseudo-terminal of its own at
80x24 (started by ptyexec, as bench/driver.py starts them); once its
markers are in the output and it has been quiet for a while, massif is asked
through vgdb for a detailed snapshot of that moment; then the program is
ended. Prints, for each program, the heap in use (the bytes asked for) and
massif's own count of the allocator's extra bytes, and writes the snapshots
and the ms_print trees beside the result. Asserts nothing.

    python3 bench/heap.py --tools DIR --out FILE.json [--rounds N] NAME=MARKER,...=PROGRAM ...

(bench/heap.sh builds the programs and runs it.) The environment is the
benchmark driver's: TERM=xterm-256color, LANG=C.UTF-8.
"""

import argparse
import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def read_until(fd, done, timeout):
    """Reads the program's output until done(output) holds; returns it."""
    out = b""
    deadline = time.monotonic() + timeout
    while not done(out):
        left = deadline - time.monotonic()
        if left <= 0:
            raise TimeoutError("no first paint in %.0f s; output: %r" % (timeout, out[-400:]))
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        try:
            data = os.read(fd, 65536)
        except OSError:
            data = b""
        if not data:
            raise RuntimeError("the program ended before its first paint: %r" % out[-400:])
        out += data
    return out


def settle(fd, quiet, timeout):
    """Reads until `quiet` seconds pass without output."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            return
        try:
            if not os.read(fd, 65536):
                return
        except OSError:
            return


def snapshot_of(path):
    """The heap figures of the snapshot massif wrote to `path`."""
    figures = {}
    with open(path) as f:
        for line in f:
            m = re.match(r"(mem_heap_B|mem_heap_extra_B|mem_stacks_B)=(\d+)", line)
            if m:
                figures[m.group(1)] = int(m.group(2))
    return figures


def measure(name, markers, argv, tools, keep, round_no):
    ptyexec = os.path.join(tools, "ptyexec")
    prefix = os.path.join(tempfile.mkdtemp(prefix="heap-vgdb-"), "vgdb")
    massif_out = os.path.join(keep, "%s.%d.massif" % (name, round_no))
    snap = os.path.join(keep, "%s.%d.snapshot" % (name, round_no))
    master, slave = os.openpty()
    r, w = os.pipe()
    valgrind = ["valgrind", "--tool=massif", "--threshold=0.01", "--vgdb=yes",
                "--vgdb-prefix=" + prefix, "--massif-out-file=" + massif_out, "--"] + argv
    env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
           "HOME": os.environ.get("HOME", "/")}
    actions = [(os.POSIX_SPAWN_DUP2, slave, 0), (os.POSIX_SPAWN_DUP2, slave, 1),
               (os.POSIX_SPAWN_DUP2, slave, 2), (os.POSIX_SPAWN_DUP2, w, 3)]
    pid = os.posix_spawn(ptyexec, [ptyexec, shutil.which("valgrind")] + valgrind[1:], env,
                         file_actions=actions)
    os.close(slave)
    os.close(w)
    with os.fdopen(r) as f:
        f.read()
    try:
        read_until(master, lambda out: all(m.encode() in out for m in markers), 120)
        settle(master, 2.0, 30)
        if os.path.exists(snap):
            os.unlink(snap)
        subprocess.run(["vgdb", "--vgdb-prefix=" + prefix, "--pid=%d" % pid,
                        "detailed_snapshot", snap], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
    finally:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(pid, 0)
        os.close(master)
    figures = snapshot_of(snap)
    tree = subprocess.run(["ms_print", snap], check=True, capture_output=True, text=True).stdout
    with open(os.path.join(keep, "%s.%d.ms_print.txt" % (name, round_no)), "w") as f:
        f.write(tree)
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tools", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("programs", nargs="+", help="NAME=MARKER,MARKER=PROGRAM")
    args = parser.parse_args()
    keep = os.path.splitext(args.out)[0] + ".heap"
    os.makedirs(keep, exist_ok=True)
    results = {}
    for item in args.programs:
        name, markers, program = item.split("=", 2)
        rounds = []
        for round_no in range(args.rounds):
            rounds.append(measure(name, markers.split(","), [program], args.tools, keep, round_no))
        results[name] = {"program": program, "rounds": rounds}
    with open(args.out, "w") as f:
        json.dump(results, f, indent=1)
    print("| program | heap in use, KB | allocator's extra, KB | in use + extra, KB |")
    print("|---|---|---|---|")
    for name, result in results.items():
        for figures in result["rounds"]:
            heap = figures.get("mem_heap_B", 0)
            extra = figures.get("mem_heap_extra_B", 0)
            print("| %s | %.1f | %.1f | %.1f |" % (name, heap / 1024, extra / 1024, (heap + extra) / 1024))
    if "quintrel" in results and "baseline" in results:
        def worst(name, key):
            return max(sum(r.get(k, 0) for k in key) for r in results[name]["rounds"]) / 1024
        for label, key in (("in use + extra", ("mem_heap_B", "mem_heap_extra_B")), ("in use", ("mem_heap_B",))):
            q, b = worst("quintrel", key), worst("baseline", key)
            print("- [%s] heap after painting (%s) %.1f KB <= the baseline's %.1f KB" %
                  ("met" if q <= b else "NOT met", label, q, b))
    sys.stdout.flush()


if __name__ == "__main__":
    main()

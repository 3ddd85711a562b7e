"""Table of medians (min-max) of the X11 benchmark's samples.

    summary.py SAMPLES OUT.json|"" PROGRAM...

SAMPLES holds one line {"program": NAME, "sample": {...}} per run (from
measure.c). With OUT, writes every sample and the medians as JSON, and the
table beside it (.txt)."""
import json
import os
import platform
import statistics
import sys
import time

ROWS = [
    ("exec -> window mapped, ms", "map_ms", "{:.1f}"),
    ("exec -> first damage (+XSync), ms", "paint_ms", "{:.1f}"),
    ("exec -> settled (last damage of start-up), ms", "settled_ms", "{:.1f}"),
    ("processor time to first damage, ms", "cpu_paint_ms", "{:.1f}"),
    ("peak RSS (VmHWM), KB", "hwm_kb", "{:.0f}"),
    ("processor time at the end, ms", "cpu_ms", "{:.0f}"),
    ("idle: processor ticks", "idle_ticks", "{:.0f}"),
    ("idle: processor time, ms", "idle_cpu_ms", "{:.2f}"),
    ("idle: context switches", "idle_switches", "{:.0f}"),
    ("idle: damage reports", "idle_damages", "{:.0f}"),
    ("key -> echo (next damage), ms", "key_ms", "{:.2f}"),
]


def cell(values, form):
    values = [v for v in values if v is not None and v >= 0]
    if not values:
        return "n/a"
    median = statistics.median(values)
    if min(values) == max(values):
        return form.format(median)
    return "{} ({}-{})".format(form.format(median), form.format(min(values)), form.format(max(values)))


def main():
    path, out, programs = sys.argv[1], sys.argv[2], sys.argv[3:]
    samples = {name: [] for name in programs}
    with open(path) as f:
        for line in f:
            record = json.loads(line)
            samples[record["program"]].append(record["sample"])
    idle = next((s["idle_s"] for runs in samples.values() for s in runs), 0)
    lines = ["| figure | " + " | ".join(programs) + " |", "|---" * (len(programs) + 1) + "|"]
    medians = {}
    for label, key, form in ROWS:
        cells = []
        for name in programs:
            if key == "key_ms":
                values = [k for s in samples[name] if s[key] is not None for k in s[key]]
            else:
                values = [s[key] for s in samples[name]]
            cells.append(cell(values, form))
            kept = [v for v in values if v is not None and v >= 0]
            medians.setdefault(name, {})[key] = statistics.median(kept) if kept else None
        lines.append("| " + label.replace("idle:", "idle {:g} s:".format(idle)) + " | " + " | ".join(cells) + " |")
    lines.append("")
    lines.append("runs: " + ", ".join("{} {}".format(n, len(samples[n])) for n in programs))
    table = "\n".join(lines)
    print(table)
    if out:
        result = {
            "date": time.strftime("%Y-%m-%d %H:%M:%S"),
            "machine": platform.platform(),
            "load": os.getloadavg(),
            "medians": medians,
            "samples": samples,
        }
        with open(out, "w") as f:
            json.dump(result, f, indent=1)
        with open(os.path.splitext(out)[0] + ".txt", "w") as f:
            f.write(table + "\n")


main()

#!/usr/bin/env python3
"""Runs the GoogleTest cases that ctest knows in a build folder, many to a
process, instead of one process for each case as ctest does.

Every case that `ctest -LE LABEL -E REGEX` would run is run, in the same
program, environment and folder (an emulator included); each program's
cases are split into shards (GTEST_TOTAL_SHARDS) that run side by side.
The cases named by --own-process still run one to a process, as under
ctest, and so do all the cases of the programs --own-process-program
names; with --process-per-suite each test suite has a process of its own
(where a process that runs for long is less sound, as under an emulator). Fails when a case fails, when a program fails or crashes, or when a
case that should have run did not. Where starting a process is dear (under
a sanitizer or an emulator) this takes a fraction of ctest's time.

  scripts/run-gtests.py BUILD [--label-exclude L] [--exclude RE]
                        [--own-process RE] [--own-process-program RE]
                        [--process-per-suite]
                        [--jobs N] [--timeout S]
"""

import argparse
import concurrent.futures
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

FILTER = "--gtest_filter="
SHARD_SIZE = 60  # cases: fewer are not worth a process of their own


def ctest_cases(build):
    listing = subprocess.run(["ctest", "--test-dir", build, "-N", "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    return json.loads(listing)["tests"]


def properties(case):
    return {p["name"]: p["value"] for p in case.get("properties", [])}


def wanted(case, options):
    command = case.get("command") or []
    if not any(arg.startswith(FILTER) for arg in command):
        return False
    labels = properties(case).get("LABELS", [])
    if options.label_exclude and options.label_exclude in labels:
        return False
    if options.exclude and re.search(options.exclude, case["name"]):
        return False
    return True


def group_key(case):
    props = properties(case)
    command = tuple(arg for arg in case["command"]
                    if not arg.startswith(FILTER) and arg != "--gtest_also_run_disabled_tests")
    environment = tuple(props.get("ENVIRONMENT", []))
    return command, environment, props.get("WORKING_DIRECTORY")


def case_name(case):
    return next(arg[len(FILTER):] for arg in case["command"] if arg.startswith(FILTER))


def results_of(xml_path):
    """Each case's full name -> "passed", "failed" or "skipped"."""
    found = {}
    try:
        root = ElementTree.parse(xml_path).getroot()
    except (OSError, ElementTree.ParseError):
        return found
    for case in root.iter("testcase"):
        name = case.get("classname", "") + "." + case.get("name", "")
        if case.find("failure") is not None or case.find("error") is not None:
            found[name] = "failed"
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            found[name] = "skipped"
        elif case.get("status", "run") == "run":
            found[name] = "passed"
    return found


def run_task(task, timeout, folder):
    command, environment, directory, names, shard, shards = task
    env = dict(os.environ)
    for item in environment:
        key, _, value = item.partition("=")
        env[key] = value
    if shards > 1:
        env["GTEST_TOTAL_SHARDS"] = str(shards)
        env["GTEST_SHARD_INDEX"] = str(shard)
    handle, xml_path = tempfile.mkstemp(suffix=".xml", dir=folder)
    os.close(handle)
    os.unlink(xml_path)
    args = list(command) + [FILTER + ":".join(names), "--gtest_output=xml:" + xml_path]
    started = time.monotonic()
    try:
        done = subprocess.run(args, env=env, cwd=directory, capture_output=True, text=True,
                              errors="replace", timeout=timeout)
        output, status = done.stdout + done.stderr, done.returncode
    except subprocess.TimeoutExpired as expired:
        output = (expired.stdout or b"").decode(errors="replace") if isinstance(
            expired.stdout, bytes) else (expired.stdout or "")
        status = "timed out after {} s".format(timeout)
    return task, status, output, results_of(xml_path), time.monotonic() - started


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--label-exclude")
    parser.add_argument("--exclude")
    parser.add_argument("--own-process")
    parser.add_argument("--process-per-suite", action="store_true")
    parser.add_argument("--own-process-program")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--timeout", type=int, default=1200)
    options = parser.parse_args()

    groups = {}
    for case in ctest_cases(options.build):
        if wanted(case, options):
            groups.setdefault(group_key(case), []).append(case_name(case))
    tasks = []
    for (command, environment, directory), names in groups.items():
        program = " ".join(command)
        alone = [n for n in names if (options.own_process and re.search(options.own_process, n)) or
                 (options.own_process_program and re.search(options.own_process_program, program))]
        shared = [n for n in names if n not in alone]
        if options.process_per_suite:
            suites = {}
            for name in shared:
                suites.setdefault(name.split(".", 1)[0], []).append(name)
            for names_of_suite in suites.values():
                tasks.append((command, environment, directory, names_of_suite, 0, 1))
        else:
            shards = max(1, min(options.jobs, math.ceil(len(shared) / SHARD_SIZE)))
            for shard in range(shards if shared else 0):
                tasks.append((command, environment, directory, shared, shard, shards))
        for name in alone:
            tasks.append((command, environment, directory, [name], 0, 1))
    # Two programs may hold cases of the same names (one test source built
    # against two variants): a case is its program's.
    expected = {(key[0], name) for key, names in groups.items() for name in names}
    if not expected:
        print("run-gtests: no test found in " + options.build, file=sys.stderr)
        return 1

    results, problems = {}, []
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as folder, \
            concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        # The biggest first, so that the small ones fill the gaps at the end.
        tasks.sort(key=lambda t: -len(t[3]) / t[5])
        for task, status, output, found, seconds in pool.map(
                lambda t: run_task(t, options.timeout, folder), tasks):
            program = os.path.basename(task[0][-1])
            where = "{} (shard {} of {}, {:.0f} s)".format(program, task[4] + 1, task[5], seconds)
            results.update({(task[0], name): result for name, result in found.items()})
            failed = sorted(n for n, r in found.items() if r == "failed")
            if status != 0 or failed:
                problems.append(where + ": " + (", ".join(failed) if failed else
                                                "exit status {}".format(status)))
                print("---- " + where + " ----")
                print("\n".join(output.splitlines()[-80:]))
    missing = sorted(name for _, name in expected - set(results))
    if missing and not problems:
        problems.append("{} cases did not run: {}".format(len(missing), ", ".join(missing[:10])))
    passed = sum(1 for r in results.values() if r == "passed")
    skipped = sum(1 for r in results.values() if r == "skipped")
    print("run-gtests: {} cases in {} processes, {} passed, {} skipped, {:.0f} s".format(
        len(expected), len(tasks), passed, skipped, time.monotonic() - started))
    for problem in problems:
        print("FAILED: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

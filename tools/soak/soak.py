#!/usr/bin/env python3
"""Soak run: plays many headless robot levels in one process and samples its
resident memory after every level, to show that a long session does not grow.

  tools/soak/soak.py --binary build/release/longshot --levels 4000 [--offline]
  tools/soak/soak.py --binary build/asan/longshot --levels 50 --sanitized

It prints the memory after the warm-up (first, last, lowest, highest, spread)
and fails when the spread passes --limit-kb, when the game does not finish
its levels, or (with --sanitized) when AddressSanitizer or UBSan reports
anything. --csv writes every sample.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

LEVEL_LINE = re.compile(r"^level\s+(\d+)\s")
SANITIZER_REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: UndefinedBehaviorSanitizer")


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/release/longshot")
    parser.add_argument("--levels", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--offline", action="store_true")
    parser.add_argument("--warmup", type=int, default=0,
                        help="levels before the measure (default: 1000, at most a third of the levels); the allocator"
                             " and SQLite's page cache settle in the first few hundred")
    parser.add_argument("--limit-kb", type=int, default=1024, help="allowed spread after the warm-up")
    parser.add_argument("--sanitized", action="store_true", help="fail on any sanitizer report")
    parser.add_argument("--csv", help="file for the samples (level, resident kB)")
    args = parser.parse_args()
    warmup = args.warmup or max(1, min(1000, args.levels // 3))

    with tempfile.TemporaryDirectory(prefix="longshot-soak-") as data:
        command = [args.binary, "--headless", "--autoplay", "--levels", str(args.levels),
                   "--seed", str(args.seed), "--data-dir", data]
        if args.offline:
            command.append("--offline")
        env = dict(os.environ)
        if args.sanitized:
            env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0")
            env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
        started = time.monotonic()
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
        reports = []

        def read_errors():
            for line in process.stderr:
                if SANITIZER_REPORT.search(line):
                    reports.append(line.rstrip())

        errors = threading.Thread(target=read_errors, daemon=True)
        errors.start()
        samples = []
        summary = ""
        for line in process.stdout:
            match = LEVEL_LINE.match(line)
            if match:
                rss = resident_kb(process.pid)
                if rss is not None:
                    samples.append((int(match.group(1)), rss))
            elif line.startswith("summary:"):
                summary = line.strip()
        code = process.wait()
        errors.join()
        seconds = time.monotonic() - started

    if args.csv:
        with open(args.csv, "w") as out:
            out.write("level,rss_kb\n")
            for level, rss in samples:
                out.write(f"{level},{rss}\n")

    mode = "offline" if args.offline else "online"
    print(f"soak: {os.path.basename(args.binary)} {mode}, {len(samples)} of {args.levels} levels in {seconds:.0f} s,"
          f" exit {code}")
    if summary:
        print(f"soak: {summary}")
    failed = code != 0 or len(samples) < args.levels
    measured = [rss for level, rss in samples[warmup:]]
    if measured:
        spread = max(measured) - min(measured)
        print(f"soak: resident memory after {warmup} warm-up levels: first {measured[0]} kB, last {measured[-1]} kB,"
              f" lowest {min(measured)} kB, highest {max(measured)} kB, spread {spread} kB (limit {args.limit_kb})")
        failed |= spread > args.limit_kb
    else:
        print("soak: no samples after the warm-up")
        failed = True
    if args.sanitized:
        print(f"soak: {len(reports)} sanitizer report lines")
        for line in reports[:20]:
            print(f"  {line}")
        failed |= bool(reports)
    print("soak: " + ("FAILED" if failed else "passed"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

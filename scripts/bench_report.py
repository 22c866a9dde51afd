#!/usr/bin/env python3
"""Writes the generated section of docs/performance.md and its plot from the benchmark
programs' JSON output.

Usage: bench_report.py RESULTS_DIR MARKDOWN PNG

Only the text between the two marker lines below is replaced; everything else in the file (the
sections measured by hand) is kept as it is. A file without the markers gets the section added at
its end; a missing file is created with a title and the section.
"""
import io
import json
import os
import platform
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

results_dir, markdown, png = sys.argv[1:4]

BEGIN = "<!-- scripts/bench.sh writes from here -->"
END = "<!-- scripts/bench.sh writes up to here -->"


def processor_model():
    """The processor's model name as /proc/cpuinfo gives it, or "?"."""
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip() or "?"
    except OSError:
        pass
    return platform.processor() or "?"


medians = {}
context = {}
for name in ("ModelBench", "ViewPaintBench", "ViewDragBench"):
    with open(os.path.join(results_dir, name + ".json")) as f:
        data = json.load(f)
    context = data.get("context", context)
    for b in data["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        key = b["run_name"]
        medians[key] = b


def ms(key, kind="real_time"):
    b = medians[key]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b[kind] * scale


def cpu(key):
    return "%.3f ms" % ms(key, "cpu_time")


def find(prefix):
    for key in medians:
        if key == prefix or key.startswith(prefix + "/"):
            return key
    return None


def counter(key, name):
    return medians[key].get(name)


rows = []


def row(label, key, target, ratio=""):
    if key is None:
        return
    rows.append((label, "%.3f ms" % ms(key), cpu(key), target, ratio))


baseline = {n: ms("BM_FromScratchRecompute/%d" % n) for n in (10, 100)}
floor = ms(find("BM_PaintFloor"))

for n, target in ((100, "≤ 2.5 ms"), (10, "≤ 0.3 ms")):
    t = ms("BM_FullRebuild/%d" % n)
    rows.append(("`BM_FullRebuild/%d`" % n, "%.3f ms" % t, cpu("BM_FullRebuild/%d" % n), target,
                 "%.2f × baseline (%.3f ms)" % (t / baseline[n], baseline[n])))
mem = counter("BM_MemoryPerCharge/iterations:3", "bytes_per_charge")
rows.append(("`BM_MemoryPerCharge`", "%.3f MB" % (mem / 1e6), "", "≤ 0.35 MB", ""))
row("`BM_PlaceCharge`", "BM_PlaceCharge", "≤ 0.3 ms")
row("`BM_DragStep`", "BM_DragStep", "≤ 0.1 ms")
row("`BM_Trace2000Points/20`", "BM_Trace2000Points/20", "≤ 0.5 ms")
row("`BM_RetraceAll20Lines20Charges`", find("BM_RetraceAll20Lines20Charges"), "≤ 6 ms")
paints = (("BM_FullPaint", "`BM_FullPaint` (1400 × 1400)", "≤ 3 ms"),
          ("BM_FullPaintFitted", "`BM_FullPaintFitted` (1366 × 768, plane fitted)", "≤ 3 ms"),
          ("BM_AnimationStepPaint", "`BM_AnimationStepPaint`", "≤ 1.5 ms"))
for name, label, target in paints:
    key = find(name)
    if key is None:
        continue
    rows.append((label, "%.3f ms" % ms(key), cpu(key), target,
                 "%.2f × floor (%.3f ms)" % (ms(key) / floor, floor)))
drag = find("BM_DragMoveOnInterfaceThread")
if drag:
    rows.append(("drag, 100 charges and 20 lines: interface thread per move",
                 "%.3f ms" % (counter(drag, "median_us") / 1e3), "", "≤ 0.3 ms",
                 "median of the moves"))
for gap in (10, 0):
    key = find("BM_SettleAfterLastMove/%d" % gap)
    if key:
        rows.append(("drag, 100 charges and 20 lines: last move until settled (moves %d ms apart)"
                     % gap, "%.3f ms" % ms(key), "", "≤ 40 ms", ""))

counts = sorted(int(k.split("/")[1]) for k in medians if k.startswith("BM_FullRebuild/"))
# CPU time: both run on one thread, and it is what a busy machine disturbs least.
ours_t = [ms("BM_FullRebuild/%d" % n, "cpu_time") for n in counts]
base_t = [ms("BM_FromScratchRecompute/%d" % n, "cpu_time") for n in counts]
ours_m = [counter("BM_FullRebuild/%d" % n, "model_bytes") / 1e6 for n in counts]
base_m = [counter("BM_FromScratchRecompute/%d" % n, "model_bytes") / 1e6 for n in counts]

fig, (left, right) = plt.subplots(1, 2, figsize=(11, 4.2))


def panel(axes, ours, ours_label, base, base_label, ylabel):
    axes.plot(counts, ours, "o-", label=ours_label)
    axes.plot(counts, base, "s--", label=base_label)
    axes.set_xlabel("charges")
    axes.set_ylabel(ylabel)
    axes.grid(True, alpha=0.3)
    axes.legend()


panel(left, ours_t, "rebuild from tables", base_t, "from-scratch recompute",
      "CPU time per rebuild (ms, median)")
panel(right, ours_m, "charges with tables", base_m, "charges only", "model heap (MB)")
fig.tight_layout()
fig.savefig(png, dpi=100)

f = io.StringIO()
f.write("Written by `scripts/bench.sh` from one run of the benchmark programs in `bench/` "
        "(Release, medians of 5 repetitions). The from-scratch baseline "
        "(`BM_FromScratchRecompute`) recomputes every node from the charges with straight "
        "loops and no tables; the paint floor (`BM_PaintFloor`) scales the 101 × 101 colour "
        "map to 1400 × 1400 and copies it. Both run in the same programs as the benchmarks "
        "they frame.\n\n")
f.write("Machine: %s, %s, %s CPUs, %s MHz, load average %s.\n\n" % (
    platform.node() or "?", processor_model(), context.get("num_cpus", "?"),
    context.get("mhz_per_cpu", "?"),
    ", ".join("%.2f" % x for x in context.get("load_avg", [])) or "?"))
f.write("Wall-clock time is what the targets name; CPU time is the benchmark thread's own, "
        "which a busy machine inflates less (the retrace and settle figures are other "
        "threads' work, so only their wall-clock time means anything).\n\n")
f.write("| benchmark | median (wall) | median (CPU) | target | ratio (wall) |\n"
        "|---|---|---|---|---|\n")
for r in rows:
    f.write("| %s | %s | %s | %s | %s |\n" % r)
f.write("\n![Rebuild time and memory against the number of charges](%s)\n\n"
        % os.path.basename(png))
f.write("| charges | rebuild (CPU ms) | baseline (CPU ms) | tables (MB) | baseline (MB) |\n"
        "|---|---|---|---|---|\n")
for n, a, b, c, d in zip(counts, ours_t, base_t, ours_m, base_m):
    f.write("| %d | %.3f | %.3f | %.2f | %.4f |\n" % (n, a, b, c, d))



def splice(old, section):
    """The file's text with the generated section replaced by (or, without markers, added as)
    section; everything outside the markers is kept."""
    generated = BEGIN + "\n" + section.rstrip("\n") + "\n" + END + "\n"
    first = old.find(BEGIN)
    last = old.find(END, first) if first >= 0 else -1
    if first < 0 or last < 0:
        return old.rstrip("\n") + "\n\n" + generated
    rest = old[last + len(END):].lstrip("\n")
    return old[:first] + generated + ("\n" + rest if rest.strip() else "")


try:
    with open(markdown) as existing:
        old_text = existing.read()
except FileNotFoundError:
    old_text = "# Performance\n"
with open(markdown + ".tmp", "w") as out:
    out.write(splice(old_text, f.getvalue()))
os.replace(markdown + ".tmp", markdown)

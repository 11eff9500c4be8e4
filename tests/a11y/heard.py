#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a blind user hears of a run, held to one table.

    heard.py check SPEECH_LOG MARKS CLOCK_LOG
                                        prints what was said, with times, and the checks
    heard.py wait SPEECH_LOG MARKS MARK SECONDS
                                        waits until every row to be heard before MARK
                                        whose moment to start has come has been said,
                                        SECONDS at most

SPEECH_LOG holds Orca's utterances ("EPOCH SPEECH OUTPUT: 'text'", orca_session.py);
MARKS the test's moments, one a line: "NAME EPOCH" (started: the program was started,
pressed: Return pressed on the splash, opened: the launch window is mapped, exit: the Exit
button shows, tab: Tab pressed, left: Alt+X pressed); CLOCK_LOG the program's own clock
(tests/e2e/clock_log.cpp: "NOW DUE" in microseconds on the monotonic clock each time it
arms its next tick)."""
import re
import sys
import time

# What is said, in this order, each once, between two of the test's moments. A row with a
# tick of the program's clock is said no sooner than that tick was due: the countdown's
# numbers as each shows (the count n is step 11 - n), and Exit as it appears (the last
# tick). How much later is the machine's speed and Orca's, and is printed.
HEARD = [
    # (what the user hears, the words, after, before, due)
    ("the splash's name and kind", "Talvor Launch frame.", "started", "pressed", None),
    ("the splash's three lines", "Arlen Vostrick. QVAN 2730: Section 601. March 25th, 1999.",
     "started", "pressed", None),
    ("Launch!, focused, with its role", "Launch! push button.", "started", "pressed", None),
    ("the launch window's name and kind", "Talvor Launch: countdown frame.", "pressed", "exit", None),
    ("the frame's caption", "Ground Zero.", "pressed", "exit", None),
] + [("the count %d" % n, "%d." % n, "opened", "exit", 11 - n) for n in range(10, 0, -1)] + [
    ("Exit, and how to press it", "Exit push button, Alt+X.", "opened", "left", "exit"),
    ("Tab onto Exit", "Exit push button.", "tab", "left", None),
]
NEVER = re.compile(r"unlabel+ed|filler", re.IGNORECASE)
UTTERANCE = re.compile(r"^(\d+\.\d+) SPEECH OUTPUT: '(.*)'(?: voice=\S+)?(?: ?\{.*\})?$")


def utterances(path):
    said = []
    with open(path, encoding="utf-8", errors="replace") as log:
        for line in log:
            found = UTTERANCE.match(line.rstrip("\n"))
            if found:
                said.append((float(found.group(1)), found.group(2).strip()))
    return said


def marks(path):
    with open(path) as lines:
        return {name: float(at) for name, at in (line.split() for line in lines if line.strip())}


def wait(log, marks_path, mark, seconds):
    reached = marks(marks_path)
    wanted = {row[1] for row in HEARD if row[3] == mark and row[2] in reached}
    deadline = time.monotonic() + seconds
    while True:
        missing = wanted - {text for _, text in utterances(log)}
        if not missing or time.monotonic() >= deadline:
            break
        time.sleep(0.05)
    if missing:
        print("not said within %g s: %s" % (seconds, sorted(missing)))
    return 1 if missing else 0


def tick_dues(path):
    """Each tick's due time as the time of day (the speech log's clock): tick k is the one
    line k armed; "exit" the last, after which the clock was disarmed."""
    to_epoch = time.time() - time.monotonic()
    with open(path) as lines:
        dues = [int(line.split()[1]) for line in lines if line.strip()]
    ticks = {k: due / 1e6 + to_epoch for k, due in enumerate(dues, 1) if due}
    if 0 in dues:
        ticks["exit"] = ticks.get(dues.index(0))
    return ticks


def check(log, marks_path, clock_path):
    said, at, ticks = utterances(log), marks(marks_path), tick_dues(clock_path)
    start = at["started"]
    print("what Orca said (s after the program was started):")
    for t, text in said:
        print("  %+7.2f  %s" % (t - start, text))
    failures = 0

    def expect(what, passed):
        nonlocal failures
        print(("ok: " if passed else "FAILED: ") + what)
        failures += 0 if passed else 1

    last = None
    for what, words, after, before, due in HEARD:
        times = [t for t, text in said if text == words]
        where = ", ".join("%+.2f s" % (t - start) for t in times) or "never"
        expect("%s: %r said once (%s)" % (what, words, where), len(times) == 1)
        if len(times) != 1:
            continue
        t = times[0]
        expect("%s: between %s and %s" % (what, after, before), at[after] <= t <= at.get(before, float("inf")))
        if due is not None:
            tick = ticks.get(due)
            expect("%s: said no sooner than tick %s of the program's clock was due (%s)" %
                   (what, due, "%+.2f s after it" % (t - tick) if tick else "no such tick"),
                   tick is not None and t >= tick)
        if last is not None:
            expect("%s: after %r" % (what, last[0]), t >= last[1])
        last = (words, t)
    unwelcome = [text for _, text in said if NEVER.search(text)]
    expect("nothing read as unlabelled or filler %s" % unwelcome, not unwelcome)
    texts = [text for _, text in said]
    twice = sorted({text for text in texts if texts.count(text) > 1})
    expect("nothing said twice %s" % twice, not twice)
    print("%d failed" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "check":
        sys.exit(check(sys.argv[2], sys.argv[3], sys.argv[4]))
    if len(sys.argv) == 6 and sys.argv[1] == "wait":
        sys.exit(wait(sys.argv[2], sys.argv[3], sys.argv[4], float(sys.argv[5])))
    print(__doc__)
    sys.exit(2)

#!/usr/bin/env python3
"""Kills the game, played by the scripted player, at a random moment within a few seconds after
a farm day ends (when the day's save is being written), again and again, each time continuing the
autosave in a new process, and checks that nothing was lost: a continued game plays the day after
the last one whose save had replaced the autosave before the kill, and nothing was set aside as
damaged. A kill after the clock stopped but before the day's save started replays that day (the
day had not ended yet); the summary counts those and the longest such wait. A developer's probe,
not a test: it takes minutes.

    tools/probe-kills.py BUILD_DIR [--kills N] [--pace casual|hardcore] [--window SECONDS] [--seed S] [--three-d]

BUILD_DIR holds tools/greenplay (a release build is fastest). Prints a line per kill and a
summary; the exit status is 1 when a day was lost or a file set aside.
"""
import argparse, os, queue, random, re, shutil, signal, subprocess, sys, tempfile, threading, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DAY = re.compile(r"^day (\d+): ")
AUTOSAVE = ".local/share/Zorel57/GreenValeGrand/greenvale/profiles/0/saved_games/adventure/autosave.game"
# What the game says of a damaged player's file (a data picture it lacks is another matter).
TROUBLE = re.compile(r"damaged|set aside|\.bad\b", re.IGNORECASE)


def start(build, home, pace, first, software):
    env = dict(os.environ, HOME=home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               ASAN_OPTIONS="detect_leaks=0")
    env.pop("XDG_DATA_HOME", None)
    env.pop("XDG_CONFIG_HOME", None)
    cmd = [os.path.join(build, "tools/greenplay"), "-changedir=" + os.path.join(ROOT, "data"), "-pace=" + pace,
           "-days=1000", "-progress-days=0", "-stuck=60"]
    if software:
        cmd.append("-software")  # the same game, several times faster to play
    if not first:
        cmd.append("-start=continue")
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
    lines = queue.Queue()

    def pump():
        for raw in p.stdout:
            lines.put((time.monotonic(), raw.decode("utf-8", "replace").rstrip("\n")))
        lines.put((time.monotonic(), None))

    threading.Thread(target=pump, daemon=True).start()
    return p, lines


def autosave_stamp(home):
    try:
        st = os.stat(os.path.join(home, AUTOSAVE))
        return (st.st_ino, st.st_mtime_ns)
    except OSError:
        return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--kills", type=int, default=50)
    ap.add_argument("--pace", default="casual")
    ap.add_argument("--window", type=float, default=2.0, help="kill within this many seconds after a day ends")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--three-d", action="store_true", help="play with 3-D on (slower; 3-D off by default)")
    ap.add_argument("--timeout", type=float, default=600.0, help="seconds to wait for a day to end")
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    home = tempfile.mkdtemp(prefix="gv_kills_")
    finished = 0  # the last day whose save replaced the autosave before a kill
    lost, troubles, kills, unsaved, longest_unsaved = [], [], 0, 0, 0.0
    try:
        while kills < args.kills:
            p, lines = start(args.build, home, args.pace, kills == 0 and finished == 0, not args.three_d)
            first_day, killed_at, delay, ended, won = None, None, rnd.uniform(0.0, args.window), False, False
            seen_day, stamp_at_day = 0, None
            deadline = time.monotonic() + args.timeout
            while True:
                wait = (killed_at if killed_at else deadline) - time.monotonic()
                try:
                    stamp, line = lines.get(timeout=max(wait, 0.0))
                except queue.Empty:
                    if killed_at is None:
                        print("no day ended within %.0f s; stopping" % args.timeout)
                        os.killpg(p.pid, signal.SIGKILL)
                        p.wait()
                        return 2
                    os.killpg(p.pid, signal.SIGKILL)
                    p.wait()
                    saved = autosave_stamp(home) != stamp_at_day
                    if saved:
                        finished = max(finished, seen_day)
                    else:
                        unsaved += 1
                        longest_unsaved = max(longest_unsaved, delay)
                        finished = max(finished, seen_day - 1)
                    break
                if line is None:
                    ended = True
                    break
                if TROUBLE.search(line):
                    troubles.append("kill %d: %s" % (kills + 1, line))
                if line.startswith("won on day"):
                    won = True
                m = DAY.match(line)
                if not m:
                    continue
                day = int(m.group(1))
                if first_day is None:
                    first_day = day
                    if finished and day != finished + 1:
                        lost.append("kill %d: the day saved was %d, the continued game played day %d" %
                                    (kills, finished, day))
                    killed_at = stamp + delay
                elif seen_day:
                    finished = max(finished, seen_day)  # a later day ended: this one was saved
                seen_day, stamp_at_day = day, autosave_stamp(home)
            if ended:
                print("the game ended on its own (status %s)%s" % (p.returncode, ", won" if won else ""))
                break
            kills += 1
            print("kill %2d: %.2f s after day %d's clock stopped (%s); continue from day %d" %
                  (kills, delay, seen_day, "saved" if finished >= seen_day else "not yet saved", finished + 1),
                  flush=True)
        bad = [os.path.join(d, f) for d, _, fs in os.walk(home) for f in fs if ".bad" in f]
        print("%d kills, last day saved %d; killed before the day's save: %d (the latest %.2f s after the clock "
              "stopped); days lost: %d; set aside: %d; damage told: %d" %
              (kills, finished, unsaved, longest_unsaved, len(lost), len(bad), len(troubles)))
        for text in lost + troubles + bad:
            print("  " + text)
        return 1 if lost or bad or troubles else 0
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Kills the game, played by the scripted player, at a random moment within a few seconds after
a farm day ends (when the day's save is being written), again and again, each time continuing the
autosave in a new process, and checks that nothing was lost: a continued game plays the day after
the last one whose save was decided before the kill, and nothing was set aside as damaged.

The kill moment is timed from the player's "day N ended" line, written at the very step the game
ends the day (its clock stopped), before the day's save. After each kill the probe looks at the
files to tell where the save stood: not begun (the autosave of the day's start, the day replays:
it had not ended), its files being written (the same), decided (its journal written: the next
start puts the files in place) or done (the autosave replaced). The summary counts the replays
and gives the latest of them after the day's end. A developer's probe, not a test: it takes
minutes.

    tools/probe-kills.py BUILD_DIR [--kills N] [--pace casual|hardcore] [--window SECONDS] [--seed S] [--three-d]

BUILD_DIR holds tools/greenplay (a release build is fastest). Prints a line per kill and a
summary; the exit status is 1 when a day was lost, a continued game played a later day than the
files said (the probe misread them), or a file was set aside.
"""
import argparse, os, queue, random, re, shutil, signal, subprocess, sys, tempfile, threading, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DAY_LINE = re.compile(r"^day (\d+): ")
DAY_ENDED = re.compile(r"^day (\d+) ended$")
PROFILE = ".local/share/Zorel57/GreenValeGrand/greenvale/profiles/0"
AUTOSAVE = PROFILE + "/saved_games/adventure/autosave.game"
STAGED = [PROFILE + "/user.dat.tmp", AUTOSAVE + ".tmp"]
JOURNAL = PROFILE + "/progress.journal"
# What the game says of a damaged player's file (a data picture it lacks is another matter).
TROUBLE = re.compile(r"damaged|set aside|\.bad\b", re.IGNORECASE)
# Where the day's save stood at the kill, and whether the next start continues after the day.
STAGES = {"not begun": False, "writing": False, "decided": True, "done": True}


def start(build, home, pace, first, software):
    env = dict(os.environ, HOME=home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               ASAN_OPTIONS="detect_leaks=0")
    env.pop("XDG_DATA_HOME", None)
    env.pop("XDG_CONFIG_HOME", None)
    cmd = [os.path.join(build, "tools/greenplay"), "-changedir=" + os.path.join(ROOT, "data"), "-pace=" + pace,
           "-days=1000", "-progress-days=0", "-stuck=60", "-day-end-lines"]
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


def set_aside(home):
    return [os.path.join(d, f) for d, _, fs in os.walk(home) for f in fs if ".bad" in f]


def save_stage(home, stamp_before_end):
    """Where the day's save stood, looked at once the game is gone."""
    if autosave_stamp(home) != stamp_before_end:
        return "done"
    if os.path.exists(os.path.join(home, JOURNAL)):
        return "decided"
    if any(os.path.exists(os.path.join(home, f)) for f in STAGED):
        return "writing"
    return "not begun"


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
    # The day the next run must play: the one after the last day whose save was decided before
    # a kill, or the day a kill interrupted before its save was decided.
    expected, finished, bad = None, 0, []
    lost, wrong, troubles, kills, replays, latest_replay, stages = [], [], [], 0, 0, 0.0, {}
    try:
        new_game = True
        while kills < args.kills:
            p, lines = start(args.build, home, args.pace, new_game, not args.three_d)
            new_game = False
            first_day, killed_at, delay, ended, won = None, None, rnd.uniform(0.0, args.window), False, False
            ended_day, day_line_stamp, stamp_before_end = 0, {}, None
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
                    break
                if line is None:
                    ended = True
                    break
                if TROUBLE.search(line):
                    troubles.append("kill %d: %s" % (kills + 1, line))
                if line.startswith("won on day"):
                    won = True
                m = DAY_LINE.match(line)
                if m:
                    # The player's day line comes in the day's last second, long after the save
                    # of the day's start and before the day's end: the autosave as it stood.
                    day_line_stamp[int(m.group(1))] = autosave_stamp(home)
                    continue
                m = DAY_ENDED.match(line)
                if not m:
                    continue
                day = int(m.group(1))
                if first_day is None:
                    first_day = day
                    if expected is not None and day != expected:
                        (lost if day < expected else wrong).append(
                            "kill %d: the files said day %d comes next, the continued game played day %d" %
                            (kills, expected, day))
                    killed_at = stamp + delay
                ended_day = day
                stamp_before_end = day_line_stamp.get(day, autosave_stamp(home))
            if ended:
                p.wait()
                print("the game ended on its own (status %s)%s" % (p.returncode, ", won: a new game" if won else ""))
                if not won:
                    break
                # Won before the kills asked for: they go on in a new game.
                bad += set_aside(home)
                shutil.rmtree(home, ignore_errors=True)
                home = tempfile.mkdtemp(prefix="gv_kills_")
                new_game, expected = True, None
                continue
            kills += 1
            stage = save_stage(home, stamp_before_end)
            stages[stage] = stages.get(stage, 0) + 1
            if STAGES[stage]:
                expected = ended_day + 1
                finished = ended_day
            else:
                expected = ended_day
                finished = ended_day - 1
                replays += 1
                latest_replay = max(latest_replay, delay)
            print("kill %2d: %.3f s after day %d ended; its save %s; continue with day %d" %
                  (kills, delay, ended_day, stage, expected), flush=True)
        bad += set_aside(home)
        print("%d kills, last day saved %d; the day's save at the kill: %s; days replayed: %d (the latest %.3f s "
              "after the day's end); days lost: %d; a day ahead of the files: %d; set aside: %d; damage told: %d" %
              (kills, finished, ", ".join("%s %d" % (s, stages.get(s, 0)) for s in STAGES), replays, latest_replay,
               len(lost), len(wrong), len(bad), len(troubles)))
        for text in lost + wrong + troubles + bad:
            print("  " + text)
        return 1 if lost or wrong or bad or troubles else 0
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

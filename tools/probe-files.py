#!/usr/bin/env python3
"""Damages, one at a time, every file the game reads at start (the player's files and the data),
runs the game headless for a few seconds on each, and prints a table: file, damage, whether the
game ran on (drew frames), what it said, and whether the damaged bytes are still on the disk
(as they were, or set aside as ".bad"). A developer's probe, not a test: it takes minutes.

    tools/probe-files.py BUILD_DIR GOOD_HOME [--seconds N] [--jobs N]

GOOD_HOME is a home whose player has played (greenplay -days=1 makes one). Runs as root cannot
try "no permission" (root reads anything): those runs go as the user "nobody" when possible.
"""
import argparse, hashlib, os, random, shutil, stat, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PRODUCT = ".local/share/Zorel57/GreenValeGrand"
STATS = ("Application requests", "Desktop is", "Display is", "Draw buffer", "Seconds", "Sleep Count",
         "Update Count", "Caught Up", "Dropped ms", "Busiest", "Steady", "Draw Count", "Draw Time",
         "Screen Blt", "Avg FPS", "Resource Loading Time")

PLAYER = {
    "options": PRODUCT + "/config/config_user.cfg.xml",
    "users.id": PRODUCT + "/greenvale/profiles/users.id",
    "last_logged_user.dat": PRODUCT + "/greenvale/profiles/last_logged_user.dat",
    "user.dat": PRODUCT + "/greenvale/profiles/0/user.dat",
    "registry": ".config/greenvale/registry",
}
DATA = {
    "xml.pak": "xml.pak",
    "menu picture": "data/main_menu/menu_background.png",
    "sound": "data/sounds/bug_hit.ogg",
    "menu play list": "data/music/menu_list.txt",
}


def cuts(size, count):
    if size <= count:
        return list(range(size))
    step = size / count
    return sorted({0, 1, size - 1} | {int(i * step) for i in range(count)})


def damages(data, cut_count, seed):
    rnd = random.Random(seed)
    out = [("cut at %d of %d" % (n, len(data)), data[:n]) for n in cuts(len(data), cut_count)]
    for bits in (1, 8, 200):
        flipped = bytearray(data)
        for _ in range(bits):
            if flipped:
                i = rnd.randrange(len(flipped))
                flipped[i] ^= 1 << rnd.randrange(8)
        out.append(("%d flipped bits" % bits, bytes(flipped)))
    out.append(("random bytes", bytes(rnd.randrange(256) for _ in range(max(len(data), 16)))))
    out.append(("empty", b""))
    out.append(("folder", None))
    out.append(("pipe", None))
    out.append(("no permission", data))
    return out


def music_track(data_dir):
    with open(os.path.join(data_dir, "data/music/menu_list.txt")) as f:
        return [l.strip() for l in f if l.strip()][0]


def run(build, home, data_dir, seconds, as_nobody):
    env = dict(os.environ, HOME=home, ASAN_OPTIONS="detect_leaks=0", SDL_VIDEODRIVER="offscreen",
               SDL_AUDIODRIVER="dummy")
    env.pop("XDG_DATA_HOME", None)
    env.pop("XDG_CONFIG_HOME", None)
    cmd = ["taskset", "-c", "2-7", "timeout", str(seconds), os.path.join(build, "game/greenvale"),
           "-changedir=" + data_dir]
    if as_nobody:
        cmd = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + cmd
    p = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    text = p.stdout.decode("utf-8", "replace")
    updates = 0
    for line in text.splitlines():
        if line.startswith("Update Count"):
            updates = int(line.split("=")[1])
    said = [l for l in text.splitlines() if l.strip() and not l.startswith(STATS)]
    return p.returncode, updates, said


def kept(path, damaged, kind):
    """Where the damaged thing is now: 'as it was', 'set aside as X', or 'LOST'."""
    folder, name = os.path.split(path)
    # The copies set aside first: a file written anew may hold the same bytes as the damage.
    candidates = sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.startswith(name + ".bad")) + [path]
    for c in candidates:
        try:
            st = os.lstat(c)
        except FileNotFoundError:
            continue
        if kind == "folder" and stat.S_ISDIR(st.st_mode) and os.path.exists(os.path.join(c, "inside")):
            return "as it was" if c == path else "set aside as " + os.path.basename(c)
        if kind == "pipe" and stat.S_ISFIFO(st.st_mode):
            return "as it was" if c == path else "set aside as " + os.path.basename(c)
        if kind not in ("folder", "pipe") and stat.S_ISREG(st.st_mode):
            os.chmod(c, 0o644)
            with open(c, "rb") as f:
                if f.read() == damaged:
                    return "as it was" if c == path else "set aside as " + os.path.basename(c)
    return "LOST" if damaged else "nothing to keep"


def one(args, group, label, rel, damage, xml_folder=True):
    name, damaged = damage
    work = tempfile.mkdtemp(prefix="probe_", dir=args.scratch)
    home = os.path.join(work, "home")
    shutil.copytree(args.good_home, home, symlinks=True)
    data_dir = os.path.join(ROOT, "data")
    if group == "data":
        data_dir = os.path.join(work, "data")
        shutil.copytree(os.path.join(ROOT, "data"), data_dir, symlinks=True)
        if not xml_folder:
            shutil.rmtree(os.path.join(data_dir, "xml"))
        target = os.path.join(data_dir, rel)
    else:
        target = os.path.join(home, rel)
    kind = name
    os.remove(target)
    if name == "folder":
        os.makedirs(target)
        open(os.path.join(target, "inside"), "w").write("x")
    elif name == "pipe":
        os.mkfifo(target)
    else:
        with open(target, "wb") as f:
            f.write(damaged)
        if name == "no permission":
            os.chmod(target, 0)
    nobody = name == "no permission" and os.geteuid() == 0
    if nobody:
        subprocess.run(["chown", "-R", "nobody:nogroup", work])
        os.chmod(work, 0o755)
    rc, updates, said = run(args.build, home, data_dir, args.seconds, nobody)
    if group == "data" and name not in ("folder", "pipe"):
        fate = "as it was" if open_bytes(target) == damaged else "changed"
    else:
        fate = kept(target, damaged, kind)
    shutil.rmtree(work, ignore_errors=True)
    ran = "ran" if updates > 200 else ("ended, status %d" % rc if rc != 124 else "HUNG")
    if rc not in (0, 1, 124):
        ran = "CRASHED (%d)" % rc
    return label + ("" if xml_folder else " (no xml/)"), name, ran, fate, said


def open_bytes(path):
    try:
        os.chmod(path, 0o644)
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("good_home")
    ap.add_argument("--seconds", type=int, default=14)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--cuts", type=int, default=10)
    ap.add_argument("--scratch", default=tempfile.gettempdir())
    ap.add_argument("--only", default="", help="only the files whose label holds one of these words (comma-separated)")
    ap.add_argument("--group", default="", help="player or data")
    args = ap.parse_args()
    DATA["menu music"] = music_track(os.path.join(ROOT, "data"))
    plan = []
    for label, rel in PLAYER.items():
        data = open(os.path.join(args.good_home, rel), "rb").read()
        plan += [("player", label, rel, d, True) for d in damages(data, args.cuts, label)]
    for label, rel in DATA.items():
        data = open(os.path.join(ROOT, "data", rel), "rb").read()
        count = 30 if label == "xml.pak" else (12 if len(data) > 4096 else args.cuts)
        plan += [("data", label, rel, d, True) for d in damages(data, count, label)]
        if label == "xml.pak":
            plan += [("data", label, rel, d, False) for d in damages(data, args.cuts, label + "-")]
    if args.only:
        plan = [p for p in plan if any(word in p[1] for word in args.only.split(","))]
    if args.group:
        plan = [p for p in plan if p[0] == args.group]
    with ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda p: one(args, *p), plan))
    print("| file | damage | game | damaged bytes | what it said |")
    print("| --- | --- | --- | --- | --- |")
    for label, name, ran, fate, said in results:
        words = "; ".join(s[:160] for s in said[:3]) + (" (+%d lines)" % (len(said) - 3) if len(said) > 3 else "")
        print("| %s | %s | %s | %s | %s |" % (label, name, ran, fate, words.replace("|", "/") or "(nothing)"))


if __name__ == "__main__":
    main()

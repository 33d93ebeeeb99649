"""The music: the scores in data-src/music/ (a lead and a bass voice, notes by name and
length in beats) rendered note by note by sox, mixed, levelled to a -6 dB peak and encoded
to OGG, with the two play lists. The menu theme's first bars also make the options screen's
slider sound."""
import os
import subprocess

from svg import ROOT

SCORES = os.path.join(ROOT, "data-src", "music")
MENU = ["greenvale_theme"]
GAME = ["morning_meadow", "river_breeze", "busy_bees", "evening_lanterns"]
NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def frequency(note):
    """'A4' -> 440 Hz; sharps with '#'."""
    name, rest = note[0], note[1:]
    step = NOTE_STEPS[name]
    if rest.startswith("#"):
        step += 1
        rest = rest[1:]
    return 440.0 * 2 ** ((step + 12 * (int(rest) - 4)) / 12.0)


class Tune:
    def __init__(self, name, path, first_bars=0, seconds=0.0):
        self.name, self.source = name, os.path.join(SCORES, name + ".txt")
        self.path = path
        self.first_bars, self.seconds = first_bars, seconds
        self.tempo, self.repeat, self.voices = 120, 1, {}

    def recipe(self):
        return open(self.source, encoding="ascii").read() + "|%d|%s" % (self.first_bars, self.seconds)

    def parse(self):
        instruments = {}
        bars = {}
        for number, raw in enumerate(open(self.source, encoding="ascii"), 1):
            line = raw.strip()  # "#" also marks a sharp: only whole lines are comments
            if not line or line.startswith("#"):
                continue
            words = line.split()
            if words[0] == "tempo":
                self.tempo = int(words[1])
            elif words[0] == "repeat":
                self.repeat = int(words[1])
            elif words[0] == "beats":
                pass
            elif words[0].endswith(":"):
                bars.setdefault(words[0][:-1], []).extend(
                    b.split() for b in " ".join(words[1:]).split("|") if b.strip())
            elif len(words) == 3:
                instruments[words[0]] = (words[1], float(words[2]))
            else:
                raise ValueError("%s:%d: not understood" % (self.source, number))
        for voice, voice_bars in bars.items():
            if self.first_bars:
                voice_bars = voice_bars[:self.first_bars]
            notes = []
            for bar in voice_bars:
                for token in bar:
                    name, _, beats = token.partition("-")
                    notes.append((name, int(beats or 1)))
            self.voices[voice] = (instruments[voice], notes)


def all_tunes():
    tunes = [Tune(n, "data/music/" + n) for n in MENU + GAME]
    # The options screen's music preview: a second of the theme's opening.
    tunes.append(Tune("greenvale_theme", "sounds/slider", first_bars=2, seconds=1.0))
    tunes.append(Tune("greenvale_theme", "data/sounds/slider", first_bars=2, seconds=1.0))
    return tunes


def _run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("%s: %s" % (" ".join(cmd[:4]), r.stderr.decode(errors="replace")))


SOX = ["sox", "-q", "-n", "-r", "22050", "-c", "1", "-b", "16"]


def render(tune, target, tmp):
    tune.parse()
    work = os.path.join(tmp, "music-" + tune.path.replace("/", "_"))
    os.makedirs(work, exist_ok=True)
    beat = 60.0 / tune.tempo
    voice_files = []
    for voice, ((wave, volume), notes) in sorted(tune.voices.items()):
        made = {}
        sequence = []
        for name, beats in notes:
            key = (name, beats)
            if key not in made:
                f = os.path.join(work, "%s-%d-%s.wav" % (voice, len(made), name.replace("#", "s")))
                dur = "%.4f" % (beat * beats)
                if name == "r":
                    _run(SOX + [f, "trim", "0", dur])
                else:
                    _run(SOX + [f, "synth", dur, wave, "%.3f" % frequency(name), "fade", "0.005", dur,
                                "%.4f" % (beat * beats * 0.85), "vol", str(volume)])
                made[key] = f
            sequence.append(made[key])
        once = os.path.join(work, voice + "-once.wav")
        _run(["sox", "-q"] + sequence + [once])
        whole = os.path.join(work, voice + ".wav")
        _run(["sox", "-q"] + [once] * (1 if tune.first_bars else tune.repeat) + [whole])
        voice_files.append(whole)
    mixed = os.path.join(work, "mixed.wav")
    trim = ["trim", "0", str(tune.seconds)] if tune.seconds else []
    _run(["sox", "-q", "-m"] + voice_files + [mixed] + trim + ["gain", "-n", "-6"])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    _run(["oggenc", "-Q", "--serial", "1", "-o", target + ".part", mixed])
    os.replace(target + ".part", target)


def write_play_lists(data):
    """One path per line, LF line ends, no blank line."""
    folder = os.path.join(data, "data", "music")
    os.makedirs(folder, exist_ok=True)
    for name, tunes in (("menu_list.txt", MENU), ("game_list.txt", GAME)):
        text = "\n".join("data/music/%s.ogg" % t for t in tunes)
        path = os.path.join(folder, name)
        if not os.path.exists(path) or open(path).read() != text:
            with open(path, "w", newline="\n") as f:
                f.write(text)

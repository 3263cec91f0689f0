"""Short effect sounds made with sox, and the voice recorder's button pictures."""

import os
import subprocess
import tempfile

from PIL import Image, ImageDraw

# name -> list of (seconds, waveform, frequency or sweep) tones played one after another
EFFECTS = {
    "right.mp3": [(0.10, "sine", "660"), (0.18, "sine", "880")],
    "wrong.mp3": [(0.18, "square", "220"), (0.25, "square", "165")],
    "click.mp3": [(0.05, "sine", "1400")],
    # start of a round in the games: a rising chord
    "fx17.mp3": [(0.12, "sine", "523"), (0.12, "sine", "659"), (0.12, "sine", "784"), (0.25, "sine", "1047")],
    # a mistake in the games: a falling buzz
    "fx26.mp3": [(0.5, "sawtooth", "440-160")],
}


def _tone(path, seconds, wave, frequency):
    fade = "%.3f" % min(0.03, seconds / 3)
    subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", "-b", "16", path,
                    "synth", "%.3f" % seconds, wave, frequency,
                    "vol", "0.5", "fade", "q", fade, "%.3f" % seconds, fade],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def build_effects(program_dir):
    folder = os.path.join(program_dir, "sound")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="kivfx") as tmp:
        for name, tones in EFFECTS.items():
            parts = []
            for i, (seconds, wave, frequency) in enumerate(tones):
                part = os.path.join(tmp, "%s.%d.wav" % (name, i))
                _tone(part, seconds, wave, frequency)
                parts.append(part)
            joined = os.path.join(tmp, name + ".wav")
            if len(parts) > 1:
                subprocess.run(["sox"] + parts + [joined], check=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            else:
                os.replace(parts[0], joined)
            subprocess.run(["lame", "--quiet", "-b", "64", "-m", "m", joined, os.path.join(folder, name)],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


# Background music for the default music folder: plucked arpeggios over four chords.
TUNES = {
    "kiv626 morning.mp3": (0.25, [["C4", "E4", "G4", "C5", "E5", "C5", "G4", "E4"],
                                  ["A3", "C4", "E4", "A4", "C5", "A4", "E4", "C4"],
                                  ["F3", "A3", "C4", "F4", "A4", "F4", "C4", "A3"],
                                  ["G3", "B3", "D4", "G4", "B4", "G4", "D4", "B3"]]),
    "kiv626 evening.mp3": (0.32, [["G3", "D4", "G4", "B4", "D5", "B4", "G4", "D4"],
                                  ["E3", "B3", "E4", "G4", "B4", "G4", "E4", "B3"],
                                  ["C3", "G3", "C4", "E4", "G4", "E4", "C4", "G3"],
                                  ["D3", "A3", "D4", "F#4", "A4", "F#4", "D4", "A3"]]),
}
TUNE_REPEATS = 3


def build_music(program_dir):
    folder = os.path.join(program_dir, "mp3")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="kivmusic") as tmp:
        for name, (beat, chords) in TUNES.items():
            chains = []
            for _ in range(TUNE_REPEATS):
                for chord in chords:
                    for note in chord:
                        if chains:
                            chains.append(":")
                        chains += ["synth", "%.2f" % beat, "pluck", note,
                                   "fade", "q", "0.005", "%.2f" % beat, "%.2f" % (beat / 3)]
            wav = os.path.join(tmp, "tune.wav")
            subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", "-b", "16", wav] + chains,
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            shaped = os.path.join(tmp, "shaped.wav")
            subprocess.run(["sox", wav, shaped, "reverb", "30", "vol", "0.6", "fade", "t", "0.5",
                            "%.2f" % (beat * 8 * len(chords) * TUNE_REPEATS), "2"],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            subprocess.run(["lame", "--quiet", "-b", "96", "-m", "m", shaped, os.path.join(folder, name)],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


BUTTON = 56


def _button(kind, lit):
    image = Image.new("RGB", (BUTTON, BUTTON), (255, 255, 255))
    draw = ImageDraw.Draw(image)
    ring = (60, 60, 60) if not lit else (20, 20, 20)
    face = (235, 235, 235) if not lit else (255, 246, 200)
    draw.ellipse([1, 1, BUTTON - 2, BUTTON - 2], fill=face, outline=ring, width=3)
    if kind == "rec":
        colour = (200, 30, 30) if not lit else (255, 40, 40)
        r = BUTTON // 5
        c = BUTTON // 2
        draw.ellipse([c - r, c - r, c + r, c + r], fill=colour)
    else:
        colour = (30, 140, 50) if not lit else (40, 200, 70)
        c = BUTTON // 2
        draw.polygon([(c - 8, c - 12), (c - 8, c + 12), (c + 13, c)], fill=colour)
    return image


def build_recorder_buttons(program_dir):
    """play0/play1/rec0/rec1.bmp: idle and active look of the recorder's two buttons."""
    folder = os.path.join(program_dir, "hkiv", "rec")
    os.makedirs(folder, exist_ok=True)
    for kind in ("play", "rec"):
        for lit in (0, 1):
            _button(kind, lit).save(os.path.join(folder, "%s%d.bmp" % (kind, lit)), "BMP")

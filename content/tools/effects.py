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

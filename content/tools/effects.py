"""Effect sounds and background music made with sox (encoded with LAME), and the voice
recorder's button pictures."""

import os
import re
import subprocess
import tempfile

from PIL import Image, ImageDraw

RATE = "22050"

# name -> list of (seconds, waveform, frequency or sweep) tones played one after another
EFFECTS = {
    # answers on exercise and lab pages
    "right.mp3": [(0.10, "sine", "660"), (0.18, "sine", "880")],
    "wrong.mp3": [(0.18, "square", "220"), (0.25, "square", "165")],
    "click.mp3": [(0.05, "sine", "1400")],
    # start of a senso game: a rising chord
    "fx17.mp3": [(0.12, "sine", "523"), (0.12, "sine", "659"), (0.12, "sine", "784"), (0.25, "sine", "1047")],
    # a wrong senso click: a falling buzz
    "fx26.mp3": [(0.5, "sawtooth", "440-160")],
    # a senso click while the sequence is still being shown: a short soft knock
    "sound.mp3": [(0.06, "triangle", "300"), (0.06, "triangle", "240")],
}
# The senso game plays "sound.mp3" by its bare name, which a player resolves against the
# working folder; a copy in the program folder serves a program started there.
BARE_EFFECTS = ["sound.mp3"]

PEAK_LIMIT = 0.98        # a louder peak counts as clipping


class SoundError(Exception):
    pass


def _run(args):
    if args[0] == "sox":
        args = ["sox", "-R"] + args[1:]     # repeatable: the same noise and dither every build
    done = subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return done.stderr.decode("utf-8", "replace")


def peak(path):
    """The largest absolute sample of a sound file (1.0 is full scale)."""
    report = _run(["sox", path, "-n", "stat"])
    values = [abs(float(m)) for m in re.findall(r"^(?:Maximum|Minimum) amplitude:\s*([-0-9.e]+)",
                                                 report, re.MULTILINE)]
    if len(values) != 2:
        raise SoundError("sox stat gave no amplitude for %s" % path)
    return max(values)


def seconds(path):
    report = _run(["sox", path, "-n", "stat"])
    match = re.search(r"^Length \(seconds\):\s*([0-9.]+)", report, re.MULTILINE)
    if not match:
        raise SoundError("sox stat gave no length for %s" % path)
    return float(match.group(1))


def _tone(path, length, wave, frequency):
    fade = "%.3f" % min(0.03, length / 3)
    _run(["sox", "-n", "-r", RATE, "-c", "1", "-b", "16", path,
          "synth", "%.3f" % length, wave, frequency,
          "vol", "0.5", "fade", "q", fade, "%.3f" % length, fade])


def _encode(wav, mp3, kbps):
    if peak(wav) > PEAK_LIMIT:
        raise SoundError("%s clips" % os.path.basename(mp3))
    _run(["lame", "--quiet", "-b", str(kbps), "-m", "m", wav, mp3])


def build_effects(program_dir):
    folder = os.path.join(program_dir, "sound")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="kivfx") as tmp:
        for name, tones in EFFECTS.items():
            parts = []
            for i, (length, wave, frequency) in enumerate(tones):
                part = os.path.join(tmp, "%s.%d.wav" % (name, i))
                _tone(part, length, wave, frequency)
                parts.append(part)
            joined = os.path.join(tmp, name + ".wav")
            if len(parts) > 1:
                _run(["sox"] + parts + [joined])
            else:
                os.replace(parts[0], joined)
            _encode(joined, os.path.join(folder, name), 64)
    for name in BARE_EFFECTS:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        with open(os.path.join(program_dir, name), "wb") as f:
            f.write(data)


# Background music for the default music folder. Each piece: beats per minute, bars per
# chord, a progression of chords (bass note and three chord notes), and how often the
# progression is played; the second half of every round takes the arpeggio an octave up.
TUNES = {
    "kiv626 morning.mp3": (72, [("C3", "C4 E4 G4"), ("A2", "A3 C4 E4"), ("F2", "F3 A3 C4"), ("G2", "G3 B3 D4")], 6),
    "kiv626 evening.mp3": (60, [("G2", "G3 B3 D4"), ("E2", "E3 G3 B3"), ("C3", "C4 E4 G4"), ("D3", "D4 F#4 A4")], 5),
    "kiv626 rain.mp3": (66, [("A2", "A3 C4 E4"), ("F2", "F3 A3 C4"), ("C3", "C4 E4 G4"), ("G2", "G3 B3 D4")], 6),
    "kiv626 garden.mp3": (84, [("F2", "F3 A3 C4"), ("D2", "D3 F3 A3"), ("A#2", "A#3 D4 F4"), ("C3", "C4 E4 G4")], 7),
    "kiv626 harbour.mp3": (54, [("D3", "D4 F#4 A4"), ("B2", "B3 D4 F#4"), ("G2", "G3 B3 D4"), ("A2", "A3 C#4 E4")], 4),
    "kiv626 night.mp3": (50, [("E2", "E3 G3 B3"), ("C3", "C4 E4 G4"), ("G2", "G3 B3 D4"), ("D3", "D4 F#4 A4")], 4),
}
MUSIC_SECONDS = (60, 180)
MUSIC_PEAK = 0.7         # -3 dB: calm pieces stay below the voice and never clip


def _octave_up(note):
    return note[:-1] + str(int(note[-1]) + 1)


def _bar(tmp, index, beat, bass, chord, high):
    """One bar of four beats: a soft pad of the chord, a plucked bass and an arpeggio."""
    notes = chord.split()
    if high:
        notes = [_octave_up(n) for n in notes]
    pattern = [notes[0], notes[1], notes[2], notes[1], _octave_up(notes[0]), notes[2], notes[1], notes[2]]
    step = beat / 2
    bar = beat * 4
    arpeggio = []
    for note in pattern:
        if arpeggio:
            arpeggio.append(":")
        arpeggio += ["synth", "%.3f" % step, "pluck", note, "fade", "q", "0.005", "%.3f" % step, "%.3f" % (step / 2)]
    arp_wav = os.path.join(tmp, "arp%d.wav" % index)
    # The lowpass takes the bright noise out of the plucks' attack: calm, not clicking.
    _run(["sox", "-n", "-r", RATE, "-c", "1", "-b", "16", arp_wav] + arpeggio + ["lowpass", "2500", "vol", "0.35"])
    pad_wav = os.path.join(tmp, "pad%d.wav" % index)
    pad = ["sox", "-R", "-n", "-r", RATE, "-c", "3", "-b", "16", "-t", "wav", "-", "synth", "%.3f" % bar]
    for note in chord.split():
        pad += ["sine", note]
    mixed = subprocess.run(pad + ["fade", "h", "0.4", "%.3f" % bar, "0.6"], check=True,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout
    subprocess.run(["sox", "-R", "-t", "wav", "-", "-c", "1", pad_wav, "vol", "0.18"], input=mixed, check=True,
                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    bass_wav = os.path.join(tmp, "bass%d.wav" % index)
    half = "%.3f" % (beat * 2)
    note = ["synth", half, "sine", bass, "fade", "h", "0.05", half, "0.6"]     # a soft, round bass
    _run(["sox", "-n", "-r", RATE, "-c", "1", "-b", "16", bass_wav] + note + [":"] + note + ["vol", "0.4"])
    out = os.path.join(tmp, "bar%d.wav" % index)
    _run(["sox", "-m", arp_wav, pad_wav, bass_wav, out])
    return out


def build_music(program_dir):
    folder = os.path.join(program_dir, "mp3")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.startswith("kiv626 ") and name.endswith(".mp3") and name not in TUNES:
            os.remove(os.path.join(folder, name))      # a piece that left the list
    with tempfile.TemporaryDirectory(prefix="kivmusic") as tmp:
        for name, (bpm, progression, rounds) in TUNES.items():
            beat = 60.0 / bpm
            low = [_bar(tmp, i, beat, bass, chord, False) for i, (bass, chord) in enumerate(progression)]
            high = [_bar(tmp, i + 10, beat, bass, chord, True) for i, (bass, chord) in enumerate(progression)]
            round_wav = os.path.join(tmp, "round.wav")
            _run(["sox"] + low + high + [round_wav])
            whole = os.path.join(tmp, "whole.wav")
            _run(["sox", round_wav, whole, "repeat", str(rounds - 1)])
            length = seconds(whole)
            shaped = os.path.join(tmp, "shaped.wav")
            _run(["sox", whole, shaped, "reverb", "40", "fade", "t", "2", "%.2f" % length, "4",
                  "gain", "-n", "-3"])
            length = seconds(shaped)
            if not MUSIC_SECONDS[0] <= length <= MUSIC_SECONDS[1] + 10:
                raise SoundError("%s lasts %.0f s" % (name, length))
            _encode(shaped, os.path.join(folder, name), 96)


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

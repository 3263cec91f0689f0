"""Spoken words: espeak-ng -> sox (silence in front, length and level check, MP3 through LAME).

Sounds are the slow part of the content, so a manifest in the build folder remembers
what each file was made from; only new or changed words are spoken again, and files
of words that left the table are removed.
"""

import ctypes
import io
import json
import os
import re
import subprocess
import wave
from concurrent.futures import ProcessPoolExecutor

import vocab

LEAD_SILENCE = "0.1"
MIN_PEAK = 0.05          # a word quieter than this counts as silent
MP3_KBPS = "48"          # sox encodes through libmp3lame (LAME)


class Recipe:
    """How one kind of sound is made. Its text goes into the record of every file, so a
    changed recipe (or a new espeak-ng or SoX) makes exactly its own files again."""

    def __init__(self, kind, speed, min_seconds, max_seconds):
        self.kind = kind
        self.speed = speed
        self.min_seconds = min_seconds
        self.max_seconds = max_seconds

    def key(self, voice, text):
        return "|".join([voice, text, self.kind, str(self.speed), LEAD_SILENCE, MP3_KBPS, tool_versions()])


WORD = Recipe("word", 140, 0.3, 4.0)
SENTENCE = Recipe("sentence", 130, 0.3, 10.0)
RECIPES = {r.kind: r for r in (WORD, SENTENCE)}

_versions = None


def tool_versions():
    """espeak-ng and SoX versions, as far as they change what a sound file holds."""
    global _versions
    if _versions is None:
        lib = ctypes.CDLL("libespeak-ng.so.1")
        lib.espeak_Info.restype = ctypes.c_char_p
        espeak = lib.espeak_Info(None).decode("ascii", "replace")
        sox = subprocess.run(["sox", "--version"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True).stdout.strip().split()[-1]
        _versions = "espeak-ng %s, sox %s" % (espeak, sox)
    return _versions


class SoundError(Exception):
    pass


class _Voice(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("languages", ctypes.c_char_p),
                ("identifier", ctypes.c_char_p), ("gender", ctypes.c_ubyte),
                ("age", ctypes.c_ubyte), ("variant", ctypes.c_ubyte), ("xx1", ctypes.c_ubyte),
                ("score", ctypes.c_int), ("spare", ctypes.c_void_p)]


_SYNTH_CALLBACK = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(ctypes.c_short), ctypes.c_int,
                                   ctypes.c_void_p)


class Speaker:
    """espeak-ng loaded once per worker process: starting the espeak-ng program for each of
    thousands of words would cost far more than speaking them."""

    AUDIO_OUTPUT_SYNCHRONOUS = 2
    ESPEAK_RATE = 1
    POS_CHARACTER = 1
    ESPEAK_CHARS_UTF8 = 1

    def __init__(self):
        self._lib = ctypes.CDLL("libespeak-ng.so.1")
        self.rate = self._lib.espeak_Initialize(self.AUDIO_OUTPUT_SYNCHRONOUS, 0, None, 0)
        if self.rate <= 0:
            raise SoundError("espeak-ng could not be initialised")
        self._chunks = []
        self._callback = _SYNTH_CALLBACK(self._collect)   # kept alive as long as the speaker
        self._lib.espeak_SetSynthCallback(self._callback)
        self._voice = None

    def _collect(self, samples, count, events):
        if count > 0:
            self._chunks.append(ctypes.string_at(samples, count * 2))
        return 0

    def speak(self, voice, text, speed):
        """The word as 16-bit mono PCM at self.rate."""
        if voice != self._voice:
            spec = _Voice(None, voice.encode("ascii"), None, 0, 0, 0, 0, 0, None)
            if self._lib.espeak_SetVoiceByProperties(ctypes.byref(spec)) != 0:
                raise SoundError("espeak-ng has no voice %r" % voice)
            self._voice = voice
        self._lib.espeak_SetParameter(self.ESPEAK_RATE, speed, 0)
        self._chunks = []
        data = text.encode("utf-8")
        if self._lib.espeak_Synth(data, len(data) + 1, 0, self.POS_CHARACTER, 0,
                                  self.ESPEAK_CHARS_UTF8, None, None) != 0:
            raise SoundError("espeak-ng could not speak %r" % text)
        self._lib.espeak_Synchronize()
        return b"".join(self._chunks)


_speaker = None


def _init_worker():
    global _speaker
    _speaker = Speaker()


def _stat_value(text, label):
    match = re.search(r"^%s:\s*([-0-9.e]+)" % re.escape(label), text, re.MULTILINE)
    if not match:
        raise SoundError("sox stat gave no %r" % label)
    return float(match.group(1))


def encode(pcm, rate, mp3_path):
    """Silence in front, MP3 out, and the length and level of the result; one sox run."""
    wav = io.BytesIO()
    with wave.open(wav, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm)
    part = mp3_path + ".part.mp3"
    # Arguments go straight to sox: no shell ever sees a word or a path.
    done = subprocess.run(["sox", "-R", "-t", "wav", "-", "-C", MP3_KBPS, part, "pad", LEAD_SILENCE, "0", "stat"],
                          input=wav.getvalue(), check=True, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)
    report = done.stderr.decode("utf-8", "replace")
    seconds = _stat_value(report, "Length (seconds)")
    peak = max(abs(_stat_value(report, "Maximum amplitude")), abs(_stat_value(report, "Minimum amplitude")))
    return part, seconds, peak


def make_sound(voice, text, mp3_path, recipe=WORD):
    """Writes the word as MP3; returns (seconds, peak). Raises SoundError when it is unusable."""
    pcm = _speaker.speak(voice, text, recipe.speed)
    part, seconds, peak = encode(pcm, _speaker.rate, mp3_path)
    if not recipe.min_seconds <= seconds <= recipe.max_seconds or peak < MIN_PEAK:
        os.remove(part)
        if peak < MIN_PEAK:
            raise SoundError("%r (%s) is silent" % (text, voice))
        raise SoundError("%r (%s) lasts %.2f s" % (text, voice, seconds))
    os.replace(part, mp3_path)
    return seconds, peak


def _job(args):
    voice, text, path, kind = args
    try:
        return path, make_sound(voice, text, path, RECIPES[kind]), None
    except (SoundError, subprocess.CalledProcessError, OSError) as error:
        detail = getattr(error, "stderr", None)
        if isinstance(detail, bytes):
            detail = detail.decode("utf-8", "replace").strip()
        return path, None, "%s%s" % (error, (": " + detail) if detail else "")


def plan(objects, program_dir):
    """Every word sound the table asks for: path -> (voice, text)."""
    wanted = {}
    for language, voice in vocab.LANGUAGES:
        folder = os.path.join(program_dir, "obj", language, "voc")
        for obj in objects:
            for word in obj.words[language]:
                path = os.path.join(folder, vocab.sound_name(word) + ".mp3")
                wanted.setdefault(path, (voice, word))
    return wanted


def build(objects, program_dir, state_file, jobs, sentences=None):
    """Speaks every word (and every lab sentence of `sentences`, path -> (voice, text)) that
    is new or whose recipe changed; removes the files of words that are gone."""
    wanted = {path: (voice, text, WORD) for path, (voice, text) in plan(objects, program_dir).items()}
    for path, (voice, text) in (sentences or {}).items():
        wanted[path] = (voice, text, SENTENCE)
    try:
        with open(state_file, encoding="utf-8") as f:
            state = json.load(f)
    except (OSError, ValueError):
        state = {}
    made = state.get("files", {})

    for path in list(made):
        if path not in wanted:
            try:
                os.remove(path)
            except FileNotFoundError:
                pass
            del made[path]

    todo = []
    for path, (voice, text, recipe) in sorted(wanted.items()):
        if made.get(path) == recipe.key(voice, text) and os.path.isfile(path):
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        todo.append((voice, text, path, recipe.kind))

    errors = []
    if todo:
        with ProcessPoolExecutor(max_workers=jobs, initializer=_init_worker) as pool:
            for path, result, error in pool.map(_job, todo, chunksize=8):
                if error:
                    errors.append(error)
                    made.pop(path, None)
                else:
                    voice, text, recipe = wanted[path]
                    made[path] = recipe.key(voice, text)

    os.makedirs(os.path.dirname(os.path.abspath(state_file)), exist_ok=True)
    with open(state_file + ".part", "w", encoding="utf-8") as f:
        json.dump({"files": made}, f, ensure_ascii=False, indent=0)
    os.replace(state_file + ".part", state_file)
    if errors:
        raise SoundError("\n".join(errors))
    return len(wanted), len(todo)

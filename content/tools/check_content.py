#!/usr/bin/python3
"""Checks a built program folder the way the program will read it.

- every object of kiv.626 has its picture (240 x 160 JPEG) and symbol (20 x 20 24-bit BMP);
- every word of every learning language has its sound, 0.3 to 4 seconds long;
- every link of every page and series task resolves: a page, a series, a sound, a picture,
  or commands the program knows (check_pages.py);
- every "#key" a page or a series uses exists in every interface file, and every interface
  file has the keys the program itself asks for;
- every series task has its solution (check_pages.py);
- every learning language has its lab topics with a sound for every sentence, and every
  interface language its translation table (check_lab.py);
- the effects and at least five pieces of music of one to three minutes; NOTICE names the
  versions of the tools that made the content.

The modules waiting in mod/ are checked as they will be installed: the folder is checked as
it is after every module's files are in place (a copy that links the built files), so a
module language's words, series and lab meet the same rules.

usage: check_content.py PROGRAM_DIR [--level-sample N]
Prints every problem and exits with 1 when there is one.
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

# The program's own rules for trimming and sound names, shared with the content build.
sys.dont_write_bytecode = True  # keep the source tree clean
import check_lab  # noqa: E402
import check_pages  # noqa: E402
import modules  # noqa: E402
from vocab import sound_name, trim  # noqa: E402

CODEPAGE = "cp1252"
PROGRAM_KEYS = [
    "anonym", "welldone", "noway", "kPositiv", "kNegativ", "MODE", "SPEED", "ENERGY",
    "err_open", "err_col", "err_res", "err_mp3", "scdesktop", "cunshort", "delkey",
    "errdelkey", "errnokey", "ifrage1", "ia", "istart", "err_def", "err_inc", "err_space",
    "err_crdir", "err_fail", "rec_nomic",
]
# The games' own words (senso, Vegas, the recorder's hints): the English file keeps them as
# the games have always shown them.
GAME_WORDS = {
    "LEVEL": "LEVEL", "SCORE": "SCORE", "ROUND": "ROUND", "READY": "GET READY!",
    "TIMEUP": "TIME UP", "GAMEOVER": "GAME OVER", "BYEBYE": "BYE BYE", "REC": "REC", "PLAY": "PLAY",
}
PROGRAM_KEYS += list(GAME_WORDS)
# Keys whose text receives an argument, with the placeholder it must carry.
ARGUMENT_KEYS = {
    "err_open": "%s", "err_mp3": "%s", "delkey": "%s", "errdelkey": "%s", "errnokey": "%s",
    "ifrage1": "%s", "istart": "%s", "err_space": "%f", "err_crdir": "%s",
}
EFFECTS = ["fx17.mp3", "fx26.mp3", "sound.mp3", "right.mp3", "wrong.mp3", "click.mp3"]
REQUIRED_PAGES = [
    "welcome.htx", "name.htx", "menu.htx", "languages.htx", "nolang.htx", "options.htx",
    "trip.htx", "gaps.htx", "ram.htx", "senso.htx", "super.htx", "free.htx", "freescore.htx",
    "vegas.htx", "vegasscore.htx", "labor.htx", "laborliste.htx", "laborergebnis.htx", "help.htx",
]
# Pictures the games name themselves (Hangman's figure and faces, the back of a memory card).
GAME_PICTURES = ["freefall/s%d.bmp" % i for i in range(9)] + [
    "freefall/girl0.bmp", "freefall/girl1.bmp", "freefall/girl2.bmp", "img/_mem.jpg"]
MIN_MUSIC = 5
MUSIC_SECONDS = (60, 185)
NOTICE_TOOLS = ["eSpeak NG", "LAME", "SoX", "Noto Color Emoji"]


def split_key_value(line):
    pos = line.find("=")
    if pos < 0:
        pos = line.find("\t")
    if pos < 0:
        return trim(line), "ERROR!!!"
    return trim(line[:pos]), trim(line[pos + 1:])


def read_objects(program, problems):
    """kiv.626 walked as the program walks it: (ID, picture, symbol, classes)."""
    try:
        with open(os.path.join(program, "kiv.626"), "rb") as f:
            data = zlib.decompress(f.read())
    except (OSError, zlib.error) as error:
        problems.append("kiv.626: %s" % error)
        return []
    objects = []
    current = None
    picture = symbol = ""
    classes = ""
    for raw in data[:-1].split(b"\0") if data.endswith(b"\0") else data.split(b"\0"):
        key, value = split_key_value(raw.decode(CODEPAGE))
        if key == "ID":
            if current:
                objects.append((current, picture, symbol, classes))
            current, classes = value, ""
        elif key == "IM":
            picture = value
        elif key == "IC":
            symbol = value
        elif key == "CL":
            classes = value
    if current:
        objects.append((current, picture, symbol, classes))
    return objects


def jpeg_size(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"\xff\xd8":
        return None
    i = 2
    while i + 9 < len(data):
        if data[i] != 0xFF:
            return None
        marker = data[i + 1]
        length = int.from_bytes(data[i + 2:i + 4], "big")
        if marker in (0xC0, 0xC1, 0xC2):
            return int.from_bytes(data[i + 7:i + 9], "big"), int.from_bytes(data[i + 5:i + 7], "big")
        i += 2 + length
    return None


def bmp_format(path):
    with open(path, "rb") as f:
        head = f.read(30)
    if len(head) < 30 or head[:2] != b"BM":
        return None
    return (int.from_bytes(head[18:22], "little", signed=True),
            abs(int.from_bytes(head[22:26], "little", signed=True)),
            int.from_bytes(head[28:30], "little"))


_MP3_RATES = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}
_MP3_KBPS = {3: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
             2: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]}


def mp3_seconds(path):
    """Length of a layer III file from its frame headers; None when it is no MP3."""
    with open(path, "rb") as f:
        data = f.read()
    i = 0
    if data[:3] == b"ID3" and len(data) > 10:
        i = 10 + ((data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F))
    samples = 0
    rate = 0
    frames = 0
    while i + 4 <= len(data):
        if data[i] != 0xFF or (data[i + 1] & 0xE0) != 0xE0:
            i += 1
            continue
        version = (data[i + 1] >> 3) & 3
        layer = (data[i + 1] >> 1) & 3
        kbps_index = data[i + 2] >> 4
        rate_index = (data[i + 2] >> 2) & 3
        padding = (data[i + 2] >> 1) & 1
        if version == 1 or layer != 1 or kbps_index in (0, 15) or rate_index == 3:
            i += 1
            continue
        rate = _MP3_RATES[version][rate_index]
        kbps = _MP3_KBPS[3 if version == 3 else 2][kbps_index]
        per_frame = 1152 if version == 3 else 576
        size = (144 if version == 3 else 72) * kbps * 1000 // rate + padding
        samples += per_frame
        frames += 1
        i += size
    if not frames:
        return None
    return samples / rate


def sox_peak(path):
    done = subprocess.run(["sox", path, "-n", "stat"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    match = re.search(r"^Maximum amplitude:\s*([-0-9.e]+)", done.stderr, re.MULTILINE)
    return float(match.group(1)) if match else None


def check_objects(program, objects, problems):
    if len(objects) < 2:
        problems.append("kiv.626 holds %d objects; the games need at least two" % len(objects))
    for ident, picture, symbol, classes in objects:
        if not picture:
            problems.append("%s: no picture" % ident)
        else:
            path = os.path.join(program, "hkiv", "img", picture)
            if not os.path.isfile(path):
                problems.append("%s: picture %s is missing" % (ident, picture))
            elif jpeg_size(path) != (240, 160):
                problems.append("%s: picture %s is not a 240 x 160 JPEG" % (ident, picture))
        path = os.path.join(program, "sym", symbol)
        if not symbol or not os.path.isfile(path):
            problems.append("%s: symbol %r is missing" % (ident, symbol))
        elif bmp_format(path) != (20, 20, 24):
            problems.append("%s: symbol %s is not a 20 x 20 24-bit bitmap" % (ident, symbol))
        if not classes:
            problems.append("%s: no classes" % ident)


# Folders the modules write into; the rest of the program folder is linked as it is.
MODULE_FOLDERS = ("hkiv", "obj", "interface")


def with_modules(program, scratch, problems):
    """A folder in scratch that shows program with every module of mod/ installed, or program
    itself when there is no module."""
    folder = os.path.join(program, "mod")
    names = sorted(n for n in os.listdir(folder) if n.lower().endswith(".kiv")) if os.path.isdir(folder) else []
    if not names:
        return program
    program = os.path.abspath(program)
    view = os.path.join(scratch, "program")
    os.makedirs(view)
    for name in os.listdir(program):
        source = os.path.join(program, name)
        if name in MODULE_FOLDERS and os.path.isdir(source):
            # Folders are made, files linked: a module's file replaces its link, never the file.
            for root, dirs, files in os.walk(source):
                target = os.path.join(view, name, os.path.relpath(root, source))
                os.makedirs(target, exist_ok=True)
                for entry in files:
                    os.symlink(os.path.join(root, entry), os.path.join(target, entry))
        else:
            os.symlink(source, os.path.join(view, name))
    for name in names:
        try:
            modules.unpack(os.path.join(folder, name), view)
        except (modules.ModuleError, OSError, ValueError, zlib.error) as error:
            problems.append("mod/%s: %s" % (name, error))
    return view


def learning_languages(program):
    folder = os.path.join(program, "obj")
    names = []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.lower().endswith(".txt") and os.path.isdir(os.path.join(folder, name[:-4])):
            names.append(name[:-4])
    return names


def check_sounds(program, objects, problems, level_sample):
    languages = learning_languages(program)
    if not languages:
        problems.append("obj/: no learning language (word file with its folder)")
    sounds = []
    for language in languages:
        words = {}
        with open(os.path.join(program, "obj", language + ".txt"), encoding=CODEPAGE) as f:
            for line in f:
                line = line.rstrip("\r\n")
                if not line or line.startswith("#") or line.startswith("****"):
                    continue
                key, value = split_key_value(line)
                words[key] = value
        for ident, _, _, _ in objects:
            text = words.get(ident, "")
            if not text:
                problems.append("%s: %s has no word" % (language, ident))
                continue
            for word in text.split("; "):
                path = os.path.join(program, "obj", language, "voc", sound_name(word) + ".mp3")
                if not os.path.isfile(path):
                    problems.append("%s: sound of %r (%s) is missing" % (language, word, ident))
                else:
                    sounds.append(path)
    for path in sorted(set(sounds)):
        seconds = mp3_seconds(path)
        if seconds is None:
            problems.append("%s is no MP3" % path)
        elif not 0.3 <= seconds <= 4.0:
            problems.append("%s lasts %.2f s" % (path, seconds))
    # Levels need a decoder; a sample keeps the check quick (the build checks every word).
    pool = sorted(set(sounds))
    for path in random.Random(626).sample(pool, min(level_sample, len(pool))) if level_sample else pool:
        peak = sox_peak(path)
        if peak is None or abs(peak) < 0.05:
            problems.append("%s is silent" % path)
    return len(set(sounds))


def read_interface(path, problems):
    keys = {}
    with open(path, "rb") as f:
        lines = f.read().decode(CODEPAGE).splitlines()
    if not lines or not lines[0].startswith("welcome="):
        problems.append("%s: the first line must begin with welcome=" % path)
    for line in lines:
        if not line or line.startswith("#"):
            continue
        key, value = split_key_value(line)
        if value == "ERROR!!!":
            problems.append("%s: line %r has no separator" % (path, line))
        if key and value:
            keys.setdefault(key.lower(), value)
    return keys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program_dir")
    parser.add_argument("--level-sample", type=int, default=40,
                        help="sounds whose level is measured with sox (0: all)")
    args = parser.parse_args()
    problems = []
    scratch = tempfile.mkdtemp(prefix="kiv626check")
    try:
        return check_folder(with_modules(args.program_dir, scratch, problems), args, problems)
    finally:
        shutil.rmtree(scratch)


def check_folder(program, args, problems):

    objects = read_objects(program, problems)
    check_objects(program, objects, problems)
    sound_count = check_sounds(program, objects, problems, args.level_sample)

    interfaces = {}
    folder = os.path.join(program, "interface")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.lower().endswith(".txt"):
            interfaces[name[:-4]] = read_interface(os.path.join(folder, name), problems)
    if not interfaces:
        problems.append("interface/: no interface language")
    for language, keys in interfaces.items():
        for key in PROGRAM_KEYS:
            if key.lower() not in keys:
                problems.append("interface/%s.txt lacks %s" % (language, key))
        if language == "english":
            for key, word in GAME_WORDS.items():
                if keys.get(key.lower(), word) != word:
                    problems.append("interface/english.txt: %s must be %s" % (key, word))
        for key, placeholder in ARGUMENT_KEYS.items():
            if key.lower() in keys and placeholder not in keys[key.lower()]:
                problems.append("interface/%s.txt: %s must contain %s" % (language, key, placeholder))
    page_count, task_count = check_pages.check(program, interfaces, objects, problems, REQUIRED_PAGES)
    for picture in GAME_PICTURES:
        if not os.path.isfile(os.path.join(program, "hkiv", picture)):
            problems.append("hkiv/%s is missing" % picture)
    sentence_count = check_lab.check(program, learning_languages(program), interfaces, problems, mp3_seconds)

    music = os.path.join(program, "mp3")
    tracks = sorted(n for n in os.listdir(music) if n.lower().endswith(".mp3")) if os.path.isdir(music) else []
    if len(tracks) < MIN_MUSIC:
        problems.append("mp3/ holds %d pieces of music, not %d" % (len(tracks), MIN_MUSIC))
    for name in tracks:
        seconds = mp3_seconds(os.path.join(music, name))
        if seconds is None or not MUSIC_SECONDS[0] <= seconds <= MUSIC_SECONDS[1]:
            problems.append("mp3/%s is no piece of one to three minutes" % name)

    for effect in EFFECTS:
        if not os.path.isfile(os.path.join(program, "sound", effect)):
            problems.append("sound/%s is missing" % effect)
    try:
        with open(os.path.join(program, "NOTICE"), encoding="utf-8") as f:
            notice = f.read()
        for tool in NOTICE_TOOLS:
            if not re.search(re.escape(tool) + r"[^\n]*\d+\.\d+", notice):
                problems.append("NOTICE does not record the version of %s" % tool)
    except OSError:
        problems.append("NOTICE is missing")

    for problem in problems:
        print("content: " + problem)
    print("content check: %d objects, %d sounds, %d pages, %d series tasks, %d lab sentences, "
          "%d interface languages, %d problems"
          % (len(objects), sound_count, page_count, task_count, sentence_count, len(interfaces), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

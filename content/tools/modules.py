#!/usr/bin/python3
"""Content modules (.kiv): a learning language or a word list packed so that the program
installs it at start.

usage:
  modules.py pack --program DIR --language NAME --out FILE
      packs obj/NAME.txt, obj/NAME/voc/, obj/NAME/lab/ and interface/NAME.lab of a
      program folder.
  modules.py import --csv FILE --language NAME --voice VOICE --out FILE [--work DIR] [--jobs N]
                    [--lab FILE --sentences FILE] [--series TABLE --interface DIR]
                    [--windows-spelling]
      makes a module from a word list: rows of id, word, article, picture, sound (the last two
      may be empty; a missing sound is spoken by espeak-ng with VOICE). Rows with the same id
      give up to three synonyms; lines beginning with "#" are skipped. With --lab the module
      brings the language lab: the topic file interface/NAME.lab, built from the translation
      of every sentence of the --sentences file, and each sentence spoken by espeak-ng.
      With --series (the vocabulary table whose IDs the word list uses, and the interface
      folder for the feedback texts) the module brings the language's nine exercise series
      into hkiv/. --windows-spelling writes letters Windows-1252 lacks without their mark
      (the sounds speak the full spelling).
  modules.py unpack --module FILE --program DIR
      writes a module's files into a program folder as the program's install does (the
      language data folder being DIR/obj), for checking a folder with its modules installed.

Module layout: "kiv", then entries that each begin with a counted name (one length byte,
Windows-1252 text). "?NAME" entries carry a 32-bit little-endian integer; "delete" a counted
path; any other name is a file: counted target folder, size, packed file date, "+" for
compressed data (then its length and one zlib stream) or "-" for the bytes as they are.
"""

import argparse
import csv
import json
import os
import struct
import sys
import time
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vocab  # noqa: E402

MAX_SYNONYMS = 3
# Text compresses well; pictures and sounds are compressed already.
COMPRESSED_EXTENSIONS = (".txt", ".lab", ".htx", ".bmp")


class ModuleError(Exception):
    pass


def dos_datetime(seconds):
    """The packed local date and time of the old Windows file functions (2-second steps)."""
    t = time.localtime(max(seconds, 315532800 + 86400))
    if t.tm_year > 2107:
        raise ModuleError("a file date after 2107 cannot be packed")
    date = ((t.tm_year - 1980) << 9) | (t.tm_mon << 5) | t.tm_mday
    clock = (t.tm_hour << 11) | (t.tm_min << 5) | (min(t.tm_sec, 59) // 2)
    return struct.unpack("<i", struct.pack("<I", (date << 16) | clock))[0]


def counted(text):
    data = text.encode(vocab.CODEPAGE) if isinstance(text, str) else text
    if len(data) > 255:
        raise ModuleError("name longer than 255 bytes: %r" % text)
    if b"\0" in data:
        raise ModuleError("name with a NUL byte: %r" % text)
    return bytes([len(data)]) + data


class ModuleWriter:
    def __init__(self, language_id):
        self.language_id = language_id
        self.entries = []
        self.file_bytes = 0

    def add_file(self, name, folder, data, seconds, compress=None):
        if compress is None:
            compress = name.lower().endswith(COMPRESSED_EXTENSIONS)
        if len(data) > 0x7FFFFFFF:
            raise ModuleError("%s is larger than 2 GB" % name)
        head = counted(name) + counted(folder) + struct.pack("<ii", len(data), dos_datetime(seconds))
        if compress:
            packed = zlib.compress(data, 9)
            body = b"+" + struct.pack("<i", len(packed)) + packed
        else:
            body = b"-" + data
        self.entries.append(head + body)
        self.file_bytes += len(data)

    def add_delete(self, path):
        self.entries.append(counted("delete") + counted(path))

    def to_bytes(self):
        # The space check asks for the unpacked size and a margin, in kilobytes (6 digits).
        kilobytes = min(999999, self.file_bytes // 1024 + 64)
        info = (counted("?#ID=" + self.language_id) + struct.pack("<i", 0) +
                counted("?#SIZE=%d" % kilobytes) + struct.pack("<i", 0))
        body = info + b"".join(self.entries)
        size_entry_length = len(counted("?FILESIZE")) + 4
        total = 3 + size_entry_length + len(body)
        return b"kiv" + counted("?FILESIZE") + struct.pack("<i", total) + body


def write_atomically(path, data):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    part = path + ".part"
    with open(part, "wb") as f:
        f.write(data)
    os.replace(part, path)


def pack_language(program, language, out):
    """A module of one learning language as it lies in a program folder."""
    obj = os.path.join(program, "obj")
    word_file = os.path.join(obj, language + ".txt")
    if not os.path.isfile(word_file):
        raise ModuleError("no word file %s" % word_file)
    writer = ModuleWriter(language)

    def add(path, name, folder):
        with open(path, "rb") as f:
            writer.add_file(name, folder, f.read(), os.path.getmtime(path))

    add(word_file, language + ".txt", "<PROGRAMM>obj\\")
    for sub in ("voc", "lab"):
        folder = os.path.join(obj, language, sub)
        if os.path.isdir(folder):
            for name in sorted(os.listdir(folder)):
                if os.path.isfile(os.path.join(folder, name)):
                    add(os.path.join(folder, name), name, "<SPRACHE>%s\\" % sub)
    topics = os.path.join(program, "interface", language + ".lab")
    if os.path.isfile(topics):
        add(topics, language + ".lab", "<PROGRAMM>interface\\")
    write_atomically(out, writer.to_bytes())
    return len(writer.entries)


def read_word_list(path, spelling=None):
    """id -> {"words": [...], "picture": path or "", "sounds": {word: path},
    "spoken": {word: text to speak}} in file order. spelling turns a word into the one the word
    file holds (the sound speaks the word as the list has it)."""
    objects = {}
    problems = []
    base = os.path.dirname(os.path.abspath(path))
    with open(path, encoding="utf-8", newline="") as f:
        lines = [line for line in f if line.strip() and not line.startswith("#")]
    for number, row in enumerate(csv.reader(lines), 1):
        if number == 1 and row and row[0].strip().lower() == "id":
            continue
        row = [cell.strip() for cell in row] + [""] * 5
        ident, word, article, picture, sound = row[:5]
        where = "%s row %d" % (os.path.basename(path), number)
        if not ident or not word:
            problems.append("%s: id and word are needed" % where)
            continue
        said = vocab.trim((article + " " + word) if article else word)
        text = spelling(said) if spelling else said
        try:
            text.encode(vocab.CODEPAGE)
        except UnicodeEncodeError:
            problems.append("%s: %r is not Windows-1252" % (where, text))
            continue
        if not vocab.sound_name(text):
            problems.append("%s: %r has no sound name" % (where, text))
            continue
        entry = objects.setdefault(ident, {"words": [], "picture": "", "sounds": {}, "spoken": {}})
        if len(entry["words"]) == MAX_SYNONYMS:
            problems.append("%s: %s has more than %d words" % (where, ident, MAX_SYNONYMS))
            continue
        entry["words"].append(text)
        entry["spoken"][text] = said
        for key, value in (("picture", picture), ("sound", sound)):
            if value and not os.path.isfile(os.path.join(base, value)):
                problems.append("%s: no %s file %s" % (where, key, value))
                value = ""
            if value and key == "picture":
                entry["picture"] = os.path.join(base, value)
            elif value:
                entry["sounds"][text] = os.path.join(base, value)
    if problems:
        raise ModuleError("\n".join(problems))
    if not objects:
        raise ModuleError("%s holds no words" % path)
    return objects


def speak(wanted, work, jobs):
    """Speaks every sound of wanted (path -> (voice, text, recipe)) that is missing or was
    made from another text or recipe; work/spoken.json keeps the record between builds.
    Returns the number spoken now."""
    import sounds
    from concurrent.futures import ProcessPoolExecutor

    record_path = os.path.join(work, "spoken.json")
    try:
        with open(record_path, encoding="utf-8") as f:
            record = json.load(f)
    except (OSError, ValueError):
        record = {}
    todo = []
    for path, (voice, text, recipe) in wanted.items():
        key = recipe.key(voice, text)
        if record.get(path) != key or not os.path.isfile(path):
            os.makedirs(os.path.dirname(path), exist_ok=True)
            todo.append((voice, text, path, recipe.kind))
            record[path] = key
    errors = []
    if todo:
        with ProcessPoolExecutor(max_workers=max(1, jobs), initializer=sounds._init_worker) as pool:
            for path, _, error in pool.map(sounds._job, todo, chunksize=8):
                if error:
                    errors.append(error)
                    record.pop(path, None)
    os.makedirs(work, exist_ok=True)
    with open(record_path + ".part", "w", encoding="utf-8") as f:
        json.dump(record, f, ensure_ascii=False, indent=0)
    os.replace(record_path + ".part", record_path)
    if errors:
        raise ModuleError("\n".join(errors))
    return len(todo)


def word_sounds(objects, voice, work):
    """Sound file per word: the given one, or the one espeak-ng speaks into work/voc.
    Returns (word -> path, the sounds to speak for speak())."""
    import sounds

    files, wanted = {}, {}
    for entry in objects.values():
        for word in entry["words"]:
            if word in entry["sounds"]:
                files[word] = entry["sounds"][word]
                continue
            path = os.path.join(work, "voc", vocab.sound_name(word) + ".mp3")
            files[word] = path
            wanted[path] = (voice, entry["spoken"].get(word, word), sounds.WORD)
    return files, wanted


def read_lab(lab_path, sentences_path, language, voice, work, spelling=None):
    """The lab topics with the module's sentences, and their sounds in work/lab for speak()."""
    import lab
    import sounds

    spoken = {}
    try:
        topics = lab.read_translation(lab_path, lab.read_sentences(sentences_path), language,
                                      spelling, spoken)
    except lab.LabError as error:
        raise ModuleError(str(error))
    plan = lab.sentence_sounds(topics, language, voice, os.path.join(work, "lab"))
    return topics, {path: (v, spoken.get(text, text), sounds.SENTENCE) for path, (v, text) in plan.items()}


def series_files(objects, topics, language, table, interface_dir):
    """The language's exercise series (file name -> bytes), on the objects of the table that
    the word list gives words."""
    import pages
    import series

    try:
        table_objects = vocab.read_table(table)
    except vocab.VocabularyError as error:
        raise ModuleError(str(error))
    unknown = sorted(set(objects) - {o.ident for o in table_objects})
    if unknown:
        raise ModuleError("IDs the table %s does not have: %s" % (table, ", ".join(unknown)))
    for obj in table_objects:
        obj.words[language] = objects.get(obj.ident, {}).get("words", [])
    feedback = pages.feedback_markup(interface_dir)
    try:
        return series.build_language(table_objects, topics, feedback, language)
    except series.SeriesError as error:
        raise ModuleError(str(error))


def add_sounds(writer, named_paths, folder):
    """Packs (name, path) pairs into folder, each name once (compared without case)."""
    added = set()
    for name, path in named_paths:
        if name.lower() in added:
            continue
        added.add(name.lower())
        with open(path, "rb") as f:
            writer.add_file(name, folder, f.read(), os.path.getmtime(path))
    return len(added)


def import_word_list(csv_path, language, voice, out, work, jobs, lab_files=None, series_from=None,
                     windows_spelling=False):
    """lab_files: (translation file, sentences file) when the module brings its lab;
    series_from: (vocabulary table, interface folder) when it brings exercise series, which
    need the lab."""
    import lab

    spelling = vocab.windows_spelling if windows_spelling else None
    objects = read_word_list(csv_path, spelling)
    sound_files, wanted = word_sounds(objects, voice, work)
    topics = None
    if lab_files:
        topics, lab_sounds = read_lab(lab_files[0], lab_files[1], language, voice, work, spelling)
        wanted.update(lab_sounds)
    collections = series_files(objects, topics, language, *series_from) if series_from else {}
    spoken = speak(wanted, work, jobs)
    writer = ModuleWriter(language)
    lines = ["%s=%s" % (ident, vocab.SYNONYM_SEPARATOR.join(entry["words"]))
             for ident, entry in objects.items()]
    word_file = ("\r\n".join(lines) + "\r\n").encode(vocab.CODEPAGE)
    writer.add_file(language + ".txt", "<PROGRAMM>obj\\", word_file, os.path.getmtime(csv_path))
    # A given sound is packed under the name the program looks for, the word's sound name.
    sound_count = add_sounds(writer, ((vocab.sound_name(word) + ".mp3", sound_files[word])
                                      for entry in objects.values() for word in entry["words"]),
                             "<SPRACHE>voc\\")
    for entry in objects.values():
        if entry["picture"]:
            path = entry["picture"]
            with open(path, "rb") as f:
                writer.add_file(os.path.basename(path), "<PROGRAMM>hkiv\\img\\", f.read(),
                                os.path.getmtime(path))
    for name, data in sorted(collections.items()):
        writer.add_file(name, "<PROGRAMM>hkiv\\", data, max(os.path.getmtime(path) for path in series_from))
    sentences = 0
    if topics:
        writer.add_file(language + ".lab", "<PROGRAMM>interface\\", lab.lab_file_bytes(topics, language),
                        max(os.path.getmtime(path) for path in lab_files))
        sentences = add_sounds(writer, ((os.path.basename(path), path) for path in sorted(lab_sounds)),
                               "<SPRACHE>lab\\")
    write_atomically(out, writer.to_bytes())
    return len(objects), sound_count, sentences, spoken, len(collections)


def read_module(path):
    """The language ID and the files of a module: [(target folder, name, bytes)]."""
    with open(path, "rb") as f:
        data = f.read()
    pos = 3
    if data[:3] != b"kiv":
        raise ModuleError("%s is no module" % path)

    def take(count):
        nonlocal pos
        if pos + count > len(data):
            raise ModuleError("%s ends inside an entry" % path)
        pos += count
        return data[pos - count:pos]

    def text():
        return take(take(1)[0]).decode(vocab.CODEPAGE)

    language, files = "", []
    while pos < len(data):
        name = text()
        if name.startswith("?"):
            take(4)
            if name.startswith("?#ID="):
                language = name[5:]
        elif name == "delete":
            text()
        else:
            folder = text()
            size, _ = struct.unpack("<ii", take(8))
            if take(1) == b"+":
                body = zlib.decompress(take(struct.unpack("<i", take(4))[0]))
            else:
                body = take(size)
            files.append((folder, name, body))
    return language, files


def unpack(module, program):
    """Writes the module's files where the program's install puts them; returns their count."""
    language, files = read_module(module)
    for folder, name, body in files:
        folder = folder.replace("\\", "/")
        if folder == "<PROGRAMM>obj/":
            folder = "obj/"
        elif folder.startswith("<PROGRAMM>"):
            folder = folder[len("<PROGRAMM>"):]
        elif folder.startswith("<SPRACHE>"):
            folder = "obj/%s/%s" % (language, folder[len("<SPRACHE>"):])
        else:
            raise ModuleError("%s: unknown target %s" % (module, folder))
        path = os.path.normpath(os.path.join(program, folder, name))
        if not path.startswith(os.path.normpath(program) + os.sep):
            raise ModuleError("%s: %s%s lies outside the program folder" % (module, folder, name))
        write_atomically(path, body)
    return len(files)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    pack = sub.add_parser("pack")
    pack.add_argument("--program", required=True)
    pack.add_argument("--language", required=True)
    pack.add_argument("--out", required=True)
    imp = sub.add_parser("import")
    imp.add_argument("--csv", required=True)
    imp.add_argument("--language", required=True)
    imp.add_argument("--voice", required=True, help="espeak-ng voice for words without a sound")
    imp.add_argument("--out", required=True)
    imp.add_argument("--lab", help="the module's lab sentences: topics and english TAB translation")
    imp.add_argument("--sentences", help="the lab sentences the --lab file translates (lab/sentences.txt)")
    imp.add_argument("--work", help="folder that keeps spoken words and sentences between builds")
    imp.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    imp.add_argument("--series", help="the vocabulary table: the module brings the nine exercise series")
    imp.add_argument("--interface", help="the interface folder whose feedback texts the series show")
    imp.add_argument("--windows-spelling", action="store_true",
                     help="write letters Windows-1252 lacks without their mark")
    unp = sub.add_parser("unpack")
    unp.add_argument("--module", required=True)
    unp.add_argument("--program", required=True)
    args = parser.parse_args()
    if args.command == "import" and bool(args.lab) != bool(args.sentences):
        parser.error("--lab and --sentences go together")
    if args.command == "import" and args.series and not (args.interface and args.lab):
        parser.error("--series needs --interface and --lab")
    try:
        if args.command == "pack":
            count = pack_language(args.program, args.language, args.out)
            print("module %s: %d files" % (args.out, count))
        elif args.command == "unpack":
            print("%s: %d files" % (args.module, unpack(args.module, args.program)))
        else:
            work = args.work or os.path.join(os.path.dirname(os.path.abspath(args.out)), ".spoken")
            lab_files = (args.lab, args.sentences) if args.lab else None
            series_from = (args.series, args.interface) if args.series else None
            objects, sound_count, sentences, spoken, collections = import_word_list(
                args.csv, args.language, args.voice, args.out, work, args.jobs, lab_files,
                series_from, args.windows_spelling)
            lab_part = ", %d lab sentences" % sentences if lab_files else ""
            series_part = ", %d series" % collections if series_from else ""
            print("module %s: %d objects, %d sounds%s%s, spoken now: %d"
                  % (args.out, objects, sound_count, lab_part, series_part, spoken))
    except (ModuleError, OSError) as error:
        print("modules.py: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

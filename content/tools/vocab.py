"""The vocabulary table and the rules shared by every content tool.

The table (vocabulary/objects.tsv) is UTF-8 for easy editing; everything the
program reads is Windows-1252, so every word is checked against that code page.
"""

import os
import unicodedata

# Learning languages: folder name as the program shows it, espeak-ng voice.
LANGUAGES = [
    ("english", "en-gb"),
    ("deutsch", "de"),
    ("français", "fr-fr"),
    ("español", "es"),
    ("italiano", "it"),
]
LANGUAGE_NAMES = [name for name, _ in LANGUAGES]

CODEPAGE = "cp1252"
SYNONYM_SEPARATOR = "; "
MAX_SYNONYMS = 3

# Characters that a sound file name cannot hold; they become "_".
_SOUND_NAME_UNFIT = '"!\u00a1?\u00bf.:*/\\|<>'


class VocabularyError(Exception):
    pass


class VocabObject:
    def __init__(self, ident, emoji, classes, words):
        self.ident = ident
        self.emoji = emoji            # list of code points (ints)
        self.classes = classes        # list of class names
        self.words = words            # language name -> list of words

    @property
    def picture(self):
        return self.ident + ".jpg"

    @property
    def symbol(self):
        return self.ident + ".bmp"

    def emoji_text(self):
        """The emoji as a string, without variation selectors (the font maps the bare code point)."""
        return "".join(chr(cp) for cp in self.emoji if cp != 0xFE0F)


def trim(text):
    """Trims blanks and control characters, as the program does."""
    start, end = 0, len(text)
    while start < end and ord(text[start]) <= 32:
        start += 1
    while end > start and ord(text[end - 1]) <= 32:
        end -= 1
    return text[start:end]


# Letters Windows-1252 lacks that do not lose their mark by decomposition.
_PLAIN_LETTERS = {"ł": "l", "Ł": "L", "đ": "d", "Đ": "D"}


def windows_spelling(text):
    """The text with every letter Windows-1252 lacks written without its mark ("żółw" ->
    "zólw"), the way a language is written where its letters cannot be typed; letters the
    code page has stay as they are."""
    out = []
    for ch in unicodedata.normalize("NFC", text):
        try:
            ch.encode(CODEPAGE)
        except UnicodeEncodeError:
            ch = _PLAIN_LETTERS.get(ch) or "".join(
                c for c in unicodedata.normalize("NFD", ch) if not unicodedata.combining(c))
        out.append(ch)
    return "".join(out)


def sound_name(word):
    """The file name (without extension) under which the program looks for a word's sound."""
    name = "".join("_" if ch in _SOUND_NAME_UNFIT else ch for ch in word)
    open_pos = name.find("[")
    close_pos = name.find("]")
    if open_pos >= 0 and close_pos > open_pos:
        name = name[:open_pos] + name[close_pos + 1:]
    double = name.find("  ")
    if double >= 0:
        name = name[:double] + name[double + 1:]
    name = trim(name)
    name = name.rstrip("_").lstrip("_")
    return trim(name)


def read_table(path):
    """Reads and validates the table; raises VocabularyError with every problem found."""
    objects = []
    problems = []
    seen = set()
    header_seen = False
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.split("\t")
            if not header_seen:
                header_seen = True
                if cells[0] == "id":
                    continue
            where = "%s:%d" % (os.path.basename(path), number)
            if len(cells) != 3 + len(LANGUAGES):
                problems.append("%s: expected %d columns, found %d" % (where, 3 + len(LANGUAGES), len(cells)))
                continue
            ident, emoji, classes = cells[0], cells[1], cells[2]
            if not ident.isascii() or not ident.isalpha() or not ident.islower():
                # Plain lower-case IDs sort the same under every collation, so pages can
                # refer to objects by their index in the sorted object base.
                problems.append("%s: ID %r must be lower-case letters a-z" % (where, ident))
            if ident in seen:
                problems.append("%s: duplicate ID %r" % (where, ident))
            seen.add(ident)
            try:
                cps = [int(cp, 16) for cp in emoji.split()]
            except ValueError:
                problems.append("%s: bad code points %r" % (where, emoji))
                cps = []
            class_list = [c.strip() for c in classes.split(";") if c.strip()]
            if not 1 <= len(class_list) <= 3:
                problems.append("%s: %s needs one to three classes" % (where, ident))
            for cls in class_list:
                if not cls.isascii() or not cls.isalpha() or not cls.islower():
                    problems.append("%s: class %r must be lower-case letters a-z" % (where, cls))
            words = {}
            for (lang, _), cell in zip(LANGUAGES, cells[3:]):
                parts = [trim(p) for p in cell.split(";")]
                if any(not p for p in parts) or len(parts) > MAX_SYNONYMS:
                    problems.append("%s: %s/%s needs one to three non-empty words" % (where, ident, lang))
                for p in parts:
                    p = unicodedata.normalize("NFC", p)
                    try:
                        p.encode(CODEPAGE)
                    except UnicodeEncodeError:
                        problems.append("%s: %s/%s word %r is not Windows-1252" % (where, ident, lang, p))
                    if not sound_name(p):
                        problems.append("%s: %s/%s word %r has no sound name" % (where, ident, lang, p))
                words[lang] = [unicodedata.normalize("NFC", p) for p in parts]
            objects.append(VocabObject(ident, cps, class_list, words))
    # Two objects with the same word would share one sound and nobody could tell them apart.
    for lang in LANGUAGE_NAMES:
        owner = {}
        for obj in objects:
            for word in obj.words.get(lang, []):
                key = sound_name(word).lower()
                if owner.setdefault(key, obj.ident) != obj.ident:
                    problems.append("%s: %r is a word of both %s and %s" % (lang, word, owner[key], obj.ident))
    members = {}
    for obj in objects:
        for cls in obj.classes:
            members.setdefault(cls, []).append(obj.ident)
    for cls, idents in sorted(members.items()):
        if len(idents) < 3:
            problems.append("class %r has fewer than three members: %s" % (cls, ", ".join(idents)))
    if problems:
        raise VocabularyError("\n".join(problems))
    return objects


def write_file(path, data):
    """Writes bytes through a temporary file, so a broken build never leaves half a file."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    part = path + ".part"
    with open(part, "wb") as f:
        f.write(data)
    os.replace(part, path)


def forget_removed(state_file, written, folder):
    """Keeps the list of files (relative to folder) a step wrote in state_file, and removes
    those the step wrote last time and no longer writes."""
    if not state_file:
        return
    try:
        with open(state_file, encoding="utf-8") as f:
            before = set(f.read().split("\n")) - {""}
    except OSError:
        before = set()
    for name in before - set(written):
        if ".." not in name.split("/"):
            try:
                os.remove(os.path.join(folder, name))
            except FileNotFoundError:
                pass
    os.makedirs(os.path.dirname(os.path.abspath(state_file)), exist_ok=True)
    with open(state_file, "w", encoding="utf-8") as f:
        f.write("\n".join(sorted(written)) + "\n")


def sorted_objects(objects):
    """Objects in the order of the program's object base (IDs ascending, ignoring case)."""
    return sorted(objects, key=lambda o: o.ident.lower())


def classes_of(objects):
    members = {}
    for obj in objects:
        for cls in obj.classes:
            members.setdefault(cls, []).append(obj)
    return members

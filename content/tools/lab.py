"""The language lab: topic files, translation tables and photo-wall pictures.

lab/sentences.txt holds every sentence in every learning language. The english sentence is
the key: interface/LANGUAGE.lab is at once the topic file of LANGUAGE as a learning language
and its translation table as an interface language (key = english sentence, value = the
sentence in LANGUAGE). The program reads "english uk.lab" as the table for the interface
language english.
"""

import os

import vocab

TOPIC_MARK = "== "
MIN_TOPICS = 12
MIN_SENTENCES = 15
ENGLISH_TABLE = "english uk"

# Characters an answer field lets the learner type: printable ASCII, and every other letter
# through the accent key from its base letter (the groups of the answer field's F1 key).
ACCENT_GROUPS = ["aáàâäæ", "AÁÀÂÄÆ", "eéèêë", "EÉÈÊË", "iíìîï", "IÍÌÎÏ", "oóòôöœ", "OÓÒÔÖŒ",
                 "uúùûü", "UÚÙÛÜ", "nñ", "NÑ", "cç", "CÇ", "?¿!¡", "sß"]
TYPEABLE = set(chr(c) for c in range(32, 127)) | set("".join(ACCENT_GROUPS))
# Letters a language's own keyboard types directly that the accent key does not reach: the
# lab sentences of that language may hold them (a dictation is typed on that keyboard).
TYPED_DIRECTLY = {"português": "ãõÃÕ"}

# Photo-wall pictures: small, in the 3:2 format the wall cuts its cells in.
WALL_PICTURE = (120, 80)


class LabError(Exception):
    pass


class Topic:
    def __init__(self, key, emoji):
        self.key = key                  # interface-text key without "#"
        self.emoji = emoji              # code point lists for the photo wall
        self.sentences = []             # dict language -> sentence

    @property
    def name(self):
        return "#" + self.key

    def wall_pictures(self):
        return ["%s%d.jpg" % (self.key, i + 1) for i in range(len(self.emoji))]


def source_lines(path):
    """(line number, "file:line" for messages, line) of every line of a UTF-8 source file
    that is neither blank nor a comment."""
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if line.strip() and not line.startswith("#"):
                yield number, "%s:%d" % (os.path.basename(path), number), line


def sentence_problems(where, language, text, sounds):
    """What keeps a sentence out of a lab file; sounds (lower-case sound name -> sentence)
    collects the language's sentences so that two of them cannot share a sound file."""
    problems = []
    typed = TYPED_DIRECTLY.get(language, "")
    try:
        text.encode(vocab.CODEPAGE)
    except UnicodeEncodeError:
        problems.append("%s: %s %r is not Windows-1252" % (where, language, text))
    odd = sorted(set(ch for ch in text if ch not in TYPEABLE and ch not in typed))
    if odd:
        problems.append("%s: %s %r has letters an answer field cannot type: %s"
                        % (where, language, text, "".join(odd)))
    if "=" in text or text.startswith("#") or text.startswith("****"):
        problems.append("%s: %s %r cannot stand in a lab file" % (where, language, text))
    name = vocab.sound_name(text)
    if not name:
        problems.append("%s: %s %r has no sound name" % (where, language, text))
    other = sounds.setdefault(name.lower(), text)
    if other != text:
        problems.append("%s: %s %r and %r share the sound %r" % (where, language, text, other, name))
    return problems


def read_sentences(path):
    topics = []
    problems = []
    keys = {}
    sounds = {lang: {} for lang in vocab.LANGUAGE_NAMES}
    for number, where, line in source_lines(path):
        if line.startswith(TOPIC_MARK):
            key, _, emoji = line[len(TOPIC_MARK):].partition("|")
            key = key.strip()
            try:
                codes = [[int(cp, 16)] for cp in emoji.split()]
            except ValueError:
                problems.append("%s: bad code points" % where)
                codes = []
            if not key.isascii() or not key.replace("_", "").isalnum():
                problems.append("%s: topic key %r must be letters, digits and _" % (where, key))
            if not codes:
                problems.append("%s: topic %s has no photo-wall pictures" % (where, key))
            topics.append(Topic(key, codes))
            continue
        if not topics:
            problems.append("%s: a sentence before the first topic" % where)
            continue
        cells = [vocab.trim(c) for c in line.split("\t")]
        if len(cells) != len(vocab.LANGUAGE_NAMES) or not all(cells):
            problems.append("%s: expected %d sentences" % (where, len(vocab.LANGUAGE_NAMES)))
            continue
        sentence = dict(zip(vocab.LANGUAGE_NAMES, cells))
        for lang, text in sentence.items():
            problems += sentence_problems(where, lang, text, sounds[lang])
        key = sentence["english"]
        if key in keys:
            problems.append("%s: the sentence %r is already at line %d" % (where, key, keys[key]))
        keys[key] = number
        topics[-1].sentences.append(sentence)
    if len(topics) < MIN_TOPICS:
        problems.append("%d topics; the lab needs at least %d" % (len(topics), MIN_TOPICS))
    for topic in topics:
        if len(topic.sentences) < MIN_SENTENCES:
            problems.append("topic %s has %d sentences; at least %d" % (topic.key, len(topic.sentences), MIN_SENTENCES))
    if problems:
        raise LabError("\n".join(problems))
    return topics


def read_translation(path, topics, language, spelling=None, spoken=None):
    """Adds `language` to every sentence of topics from a file that repeats the topics'
    "== KEY" lines, each followed by lines of the english sentence and its translation
    (tab-separated). A sentence missing, extra or under another topic is refused by name.
    spelling: turns a sentence into the one the lab file holds (see vocab.windows_spelling);
    spoken, when given, collects written sentence -> the sentence as the file has it, to be
    spoken."""
    topic_of = {s["english"]: t.key for t in topics for s in t.sentences}
    found = {}
    problems = []
    sounds = {}
    topic = None
    for number, where, line in source_lines(path):
        if line.startswith(TOPIC_MARK):
            topic = line[len(TOPIC_MARK):].partition("|")[0].strip()
            if topic not in topic_of.values():
                problems.append("%s: %s is no lab topic" % (where, topic))
            continue
        if topic is None:
            problems.append("%s: a sentence before the first topic" % where)
            continue
        cells = [vocab.trim(c) for c in line.split("\t")]
        if len(cells) != 2 or not all(cells):
            problems.append("%s: expected the english sentence and its translation" % where)
            continue
        english, text = cells
        original = text
        if spelling:
            text = spelling(text)
        if spoken is not None:
            spoken[text] = original
        if english not in topic_of:
            problems.append("%s: %r is no lab sentence" % (where, english))
        elif topic_of[english] != topic:
            problems.append("%s: %r belongs to the topic %s" % (where, english, topic_of[english]))
        if english in found:
            problems.append("%s: the sentence %r is already at line %d" % (where, english, found[english][1]))
        problems += sentence_problems(where, language, text, sounds)
        found.setdefault(english, (text, number))
    for english, key in topic_of.items():
        if english not in found:
            problems.append("%s: no %s sentence for %r (topic %s)"
                            % (os.path.basename(path), language, english, key))
    if problems:
        raise LabError("\n".join(problems))
    for t in topics:
        for sentence in t.sentences:
            sentence[language] = found[sentence["english"]][0]
    return topics


def lab_file_bytes(topics, language):
    lines = []
    for topic in topics:
        lines.append("****" + topic.name)
        for sentence in topic.sentences:
            lines.append("%s=%s" % (sentence["english"], sentence[language]))
    return ("\r\n".join(lines) + "\r\n").encode(vocab.CODEPAGE)


def sentence_sounds(topics, language, voice, folder):
    """The sound of every sentence of one language in folder: path -> (voice, text)."""
    wanted = {}
    for topic in topics:
        for sentence in topic.sentences:
            text = sentence[language]
            wanted.setdefault(os.path.join(folder, vocab.sound_name(text) + ".mp3"), (voice, text))
    return wanted


def sound_plan(topics, program_dir):
    """Every sentence sound: path -> (voice, text)."""
    wanted = {}
    for language, voice in vocab.LANGUAGES:
        wanted.update(sentence_sounds(topics, language, voice, os.path.join(program_dir, "obj", language, "lab")))
    return wanted


def build_files(topics, program_dir):
    """The topic files (also the translation tables) of every language."""
    folder = os.path.join(program_dir, "interface")
    for language in vocab.LANGUAGE_NAMES:
        vocab.write_file(os.path.join(folder, language + ".lab"), lab_file_bytes(topics, language))
    vocab.write_file(os.path.join(folder, ENGLISH_TABLE + ".lab"), lab_file_bytes(topics, "english"))


def build_wall(topics, program_dir):
    """The photo-wall pictures of every topic in hkiv/lab/; pictures of removed topics go."""
    import pictures
    folder = os.path.join(program_dir, "hkiv", "lab")
    os.makedirs(folder, exist_ok=True)
    made = set()
    for index, topic in enumerate(topics):
        for codes, name in zip(topic.emoji, topic.wall_pictures()):
            emoji = vocab.VocabObject(name, codes, [], {}).emoji_text()
            light = pictures.glyph_brightness(pictures.render_emoji(emoji)) > pictures.LIGHT_GLYPH
            picture = pictures.make_picture(emoji, pictures.LAB_TINT_DARK if light else pictures.LAB_TINT,
                                            size=WALL_PICTURE, fill=60)
            picture.save(os.path.join(folder, name), "JPEG", quality=pictures.JPEG_QUALITY)
            made.add(name)
    for name in os.listdir(folder):
        if name.endswith(".jpg") and name not in made:
            os.remove(os.path.join(folder, name))
    return len(made)


def lomo_variables(topics):
    """DEFINE markup that gives each topic index its photo-wall list ("_lomo" + index)."""
    pairs = ['$_lomo%d="%s"' % (i, "|".join(t.wall_pictures())) for i, t in enumerate(topics)]
    return "<define %s>" % " ".join(pairs)

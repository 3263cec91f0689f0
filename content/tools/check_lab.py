"""Checks of the language lab in a built program folder, read the way the lab reads it: the
topic file of every learning language, the translation table of every interface language,
the interface texts of the topic names, and the sound of every sentence."""

import os

from lab import TYPED_DIRECTLY
from vocab import sound_name

CODEPAGE = "cp1252"
MIN_TOPICS = 12
MIN_SENTENCES = 15
# What an answer field lets a learner type: printable ASCII and the letters its accent key
# reaches from their base letter.
TYPEABLE = set(chr(c) for c in range(32, 127)) | set(
    "áàâäæÁÀÂÄÆéèêëÉÈÊËíìîïÍÌÎÏóòôöœÓÒÔÖŒúùûüÚÙÛÜñÑçÇ¿¡ß")


def split_line(line):
    pos = line.find("=")
    if pos < 0:
        pos = line.find("\t")
    if pos < 0:
        return line.strip(), "ERROR!!!"
    return line[:pos].strip(), line[pos + 1:].strip()


def read_lines(path):
    with open(path, "rb") as f:
        return f.read().decode(CODEPAGE).splitlines()


def read_topics(path, problems):
    """[(name, [(key, sentence)])] of a topic file."""
    topics = []
    for number, line in enumerate(read_lines(path), 1):
        if not line.strip():
            continue
        if line.startswith("****"):
            topics.append((line[4:].strip(), []))
            continue
        if not topics:
            problems.append("%s: line %d is a sentence before the first topic" % (path, number))
            return []
        key, value = split_line(line)
        if value == "ERROR!!!":
            problems.append("%s: line %d has no \"=\"" % (path, number))
        topics[-1][1].append((key, value))
    return topics


def read_table(path):
    table = {}
    for line in read_lines(path):
        if not line.strip() or line.startswith("#") or line.startswith("****"):
            continue
        key, value = split_line(line)
        table[key] = value
    return table


def table_file(program, interface):
    name = "english uk" if interface == "english" else interface
    return os.path.join(program, "interface", name + ".lab")


def check(program, languages, interfaces, problems, mp3_seconds):
    """languages: learning languages; interfaces: interface language -> keys. Returns the
    number of sentences."""
    sentences = 0
    keys_of = {}
    for language in languages:
        path = os.path.join(program, "interface", language + ".lab")
        if not os.path.isfile(path):
            problems.append("%s: no lab file interface/%s.lab" % (language, language))
            continue
        topics = read_topics(path, problems)
        if len(topics) < MIN_TOPICS:
            problems.append("%s.lab: %d topics, the lab wants %d" % (language, len(topics), MIN_TOPICS))
        keys = set()
        for name, pairs in topics:
            if len(pairs) < MIN_SENTENCES:
                problems.append("%s.lab: topic %s has %d sentences" % (language, name, len(pairs)))
            if name.startswith("#"):
                for interface, known in interfaces.items():
                    if name[1:].lower() not in known:
                        problems.append("%s.lab: topic %s is missing in interface/%s.txt" % (language, name, interface))
            for key, sentence in pairs:
                keys.add(key)
                sentences += 1
                odd = sorted(set(ch for ch in sentence
                                 if ch not in TYPEABLE and ch not in TYPED_DIRECTLY.get(language, "")))
                if odd:
                    problems.append("%s.lab: %r cannot be typed in a dictation (%s)" % (language, sentence, "".join(odd)))
                sound = os.path.join(program, "obj", language, "lab", sound_name(sentence) + ".mp3")
                if not os.path.isfile(sound):
                    problems.append("%s: sound of the lab sentence %r is missing" % (language, sentence))
                else:
                    seconds = mp3_seconds(sound)
                    if seconds is None or not 0.3 <= seconds <= 10:
                        problems.append("%s: %s is no sentence sound" % (language, sound))
        keys_of[language] = keys
    all_keys = set().union(*keys_of.values()) if keys_of else set()
    for interface in interfaces:
        path = table_file(program, interface)
        if not os.path.isfile(path):
            problems.append("interface %s: no translation table %s" % (interface, os.path.basename(path)))
            continue
        missing = sorted(all_keys - set(read_table(path)))
        for key in missing[:5]:
            problems.append("%s has no translation of %r" % (os.path.basename(path), key))
    return sentences

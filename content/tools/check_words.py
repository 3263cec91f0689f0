#!/usr/bin/python3
"""Checks the words of the vocabulary table and the module word lists before anything is built.

Failures (exit 1, one line each):
- a word that is empty or shared by two objects of one language (one sound for both);
- an article the language's grammar does not allow there (German der/die/das, French
  le/la/l'/les, Spanish el/la/los/las, Italian il/lo/la/l'/i/gli/le, Dutch de/het, Portuguese
  o/a/os/as with os/as before a plural; English and Polish words go without article); only
  country names may stand without one;
- an emoji that the Unicode emoji list does not know, an object without a word in one of the
  module word lists (Dutch, Portuguese, Polish), a module word of no object.

For a person to read (never a failure): every word that differs from the CLDR annotation of
its emoji in that language, where CLDR has one. CLDR names the picture ("red apple",
"flag: France"), which is often not the everyday noun, so the list is written to a report.

usage: check_words.py --content SRC [--report FILE]
"""

import argparse
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vocab  # noqa: E402

EMOJI_TEST = "/usr/share/unicode/emoji/emoji-test.txt"
CLDR = "/usr/share/unicode/cldr/common"
CLDR_CODES = {"english": "en", "deutsch": "de", "français": "fr", "español": "es",
              "italiano": "it", "nederlands": "nl", "português": "pt", "polski": "pl"}
DUTCH = "nederlands"
PORTUGUESE = "português"
POLISH = "polski"
# The module word lists: language, file in modules/, the language's name in a message.
MODULE_LISTS = [(DUTCH, "nederlands.csv", "Dutch"), (PORTUGUESE, "portugues.csv", "Portuguese"),
                (POLISH, "polski.csv", "Polish")]
# The spelling a module's word file holds: Polish letters Windows-1252 lacks lose their mark,
# so two words that meet there would share one sound.
MODULE_SPELLING = {POLISH: vocab.windows_spelling}
# Classes whose words are names: they may stand without article.
NAME_CLASSES = {"country"}

VOWELS = "aeiouàáâäèéêëìíîïòóôöùúûüœæ"
# French names of numbers keep a full article: "le un", "le onze".
_FRENCH_NO_ELISION = {"un", "onze"}
# Italian: "lo", "gli" and "uno" stand before s + consonant, z, gn, ps, pn, x, y and i + vowel.
_ITALIAN_IMPURE = re.compile(r"^(s[^aeiouàèéìòù]|z|gn|ps|pn|x|y|i[aeiouàèéìòù])")


class WordRule:
    """Articles of one language and what each may stand before."""

    def __init__(self, articles, before):
        self.articles = articles          # article -> text that follows it ("" = one blank)
        self.before = before              # article -> test of the word after it, or None

    def split(self, word):
        """(article, noun) of a word; article "" when the word has none of the language."""
        for article, joint in self.articles.items():
            if joint == "'" and word.lower().startswith(article.lower()):
                return article, word[len(article):]
            if joint == " " and word.lower().startswith(article.lower() + " "):
                return article, word[len(article) + 1:]
        return "", word


def _vowel(noun):
    return noun[:1].lower() in VOWELS


def _h_or_vowel(noun):
    return _vowel(noun) or noun[:1].lower() == "h"


def _plural(noun):
    """Portuguese "os"/"as": the noun's first word is a plural (os óculos, os Estados Unidos)."""
    return noun.split(" ", 1)[0].lower().endswith("s")


RULES = {
    "english": WordRule({"the": " ", "a": " ", "an": " "}, {}),
    "deutsch": WordRule({"der": " ", "die": " ", "das": " "}, {}),
    "français": WordRule({"l'": "'", "le": " ", "la": " ", "les": " "}, {
        # "le"/"la" elide before a vowel; h is left to the word (le hibou, l'hôpital).
        "le": lambda n: not _vowel(n) or n.lower() in _FRENCH_NO_ELISION,
        "la": lambda n: not _vowel(n),
        "l'": lambda n: _h_or_vowel(n) and n.lower() not in _FRENCH_NO_ELISION,
    }),
    "español": WordRule({"el": " ", "la": " ", "los": " ", "las": " "}, {}),
    "italiano": WordRule({"l'": "'", "il": " ", "lo": " ", "la": " ", "i": " ", "gli": " ", "le": " "}, {
        "il": lambda n: not _vowel(n) and not _ITALIAN_IMPURE.match(n.lower()),
        "i": lambda n: not _vowel(n) and not _ITALIAN_IMPURE.match(n.lower()),
        "lo": lambda n: bool(_ITALIAN_IMPURE.match(n.lower())),
        "gli": lambda n: _vowel(n) or bool(_ITALIAN_IMPURE.match(n.lower())),
        "la": lambda n: not _vowel(n) or n[:1].lower() == "i",
        "l'": _h_or_vowel,
    }),
    DUTCH: WordRule({"de": " ", "het": " "}, {}),
    PORTUGUESE: WordRule({"o": " ", "a": " ", "os": " ", "as": " "}, {"os": _plural, "as": _plural}),
    POLISH: WordRule({}, {}),
}
# English nouns carry no article in the table, Polish has none; the others need one.
NEEDS_ARTICLE = {"deutsch", "français", "español", "italiano", DUTCH, PORTUGUESE}


def known_emoji(path=EMOJI_TEST):
    """Sequences of the Unicode emoji list (qualified, minimally qualified or component),
    without variation selectors."""
    known = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            head, sep, rest = line.partition(";")
            if not sep or line.startswith("#"):
                continue
            status = rest.split("#")[0].strip()
            if status in ("fully-qualified", "minimally-qualified", "component"):
                known.add(tuple(int(cp, 16) for cp in head.split() if cp.upper() != "FE0F"))
    return known


def cldr_names(language):
    """emoji text (without variation selectors) -> (tts name, keywords) in one language."""
    names = {}
    code = CLDR_CODES.get(language)
    for folder in ("annotations", "annotationsDerived"):
        path = os.path.join(CLDR, folder, "%s.xml" % code)
        if not code or not os.path.isfile(path):
            continue
        for node in ElementTree.parse(path).iter("annotation"):
            key = node.get("cp", "").replace("\ufe0f", "")
            text = (node.text or "").strip()
            tts, keywords = names.get(key, ("", []))
            if node.get("type") == "tts":
                tts = tts or text
            else:
                keywords = keywords or [k.strip() for k in text.split("|") if k.strip()]
            names[key] = (tts, keywords)
    return names


def agrees_with_cldr(noun, tts, keywords):
    """Whether CLDR names the picture with this noun: its name, the name's part after the
    colon (flags: "flag: France"), or one of its keywords."""
    def plain(text):  # CLDR writes the typographic apostrophe, the word files the plain one
        return text.replace("\u2019", "'").strip().lower()
    candidates = [tts] + list(keywords)
    if ":" in tts:
        candidates.append(tts.split(":", 1)[1])
    return plain(noun) in {plain(c) for c in candidates}


def read_module_list(path):
    """id -> list of (word, article, row number) from a module word list."""
    import csv
    words = {}
    with open(path, encoding="utf-8", newline="") as f:
        lines = [line for line in f if line.strip() and not line.startswith("#")]
    for number, row in enumerate(csv.reader(lines), 1):
        if number == 1 and row and row[0].strip().lower() == "id":
            continue
        row = [cell.strip() for cell in row] + [""] * 3
        words.setdefault(row[0], []).append((row[1], row[2], number))
    return words


def check(content, report_path=None):
    """Returns (failures, differences): lists of lines."""
    failures = []
    table = os.path.join(content, "vocabulary", "objects.tsv")
    try:
        objects = vocab.read_table(table)
    except vocab.VocabularyError as error:
        return ["objects.tsv: " + line for line in str(error).splitlines()], []
    # Every language's words per object, with the module word lists joined in.
    idents = {obj.ident for obj in objects}
    words = {}
    for obj in objects:
        for lang in vocab.LANGUAGE_NAMES:
            words[(obj.ident, lang)] = obj.words[lang]
    languages = list(vocab.LANGUAGE_NAMES)
    for lang, file_name, name in MODULE_LISTS:
        path = os.path.join(content, "modules", file_name)
        if not os.path.isfile(path):
            continue
        languages.append(lang)
        module = read_module_list(path)
        allowed = ", ".join(RULES[lang].articles) or "%s words go without article" % name
        for ident in sorted(set(module) - idents):
            failures.append("%s: %r is no object of the table" % (file_name, ident))
        for obj in objects:
            if obj.ident not in module:
                failures.append("%s: %s has no %s word" % (file_name, obj.ident, name))
            rows = module.get(obj.ident, [])
            for word, article, number in rows:
                if not word:
                    failures.append("%s row %d: %s has an empty word" % (file_name, number, obj.ident))
                if article and article not in RULES[lang].articles:
                    failures.append("%s row %d: %s: %r is no %s article (%s)"
                                    % (file_name, number, obj.ident, article, name, allowed))
            words[(obj.ident, lang)] = [vocab.trim(a + " " + w) if a else w for w, a, _ in rows if w]

    owner = {}
    for obj in objects:
        names = NAME_CLASSES & set(obj.classes)
        for lang in languages:
            rule = RULES[lang]
            for word in words.get((obj.ident, lang), []):
                written = MODULE_SPELLING.get(lang, lambda text: text)(word)
                key = (lang, vocab.sound_name(written).lower())
                if owner.setdefault(key, obj.ident) != obj.ident:
                    failures.append("%s: %r is a word of both %s and %s" % (lang, word, owner[key], obj.ident))
                article, noun = rule.split(word)
                where = "%s/%s %r" % (obj.ident, lang, word)
                if not vocab.trim(noun):
                    failures.append("%s: the article stands without its word" % where)
                elif lang not in NEEDS_ARTICLE:
                    if article and not names:
                        failures.append("%s: %s words go without article" % (where, lang))
                elif not article:
                    if not names:
                        failures.append("%s: the article is missing (%s)"
                                        % (where, ", ".join(rule.articles)))
                elif rule.before.get(article) and not rule.before[article](noun):
                    failures.append("%s: %r does not stand before %r" % (where, article, noun))

    known = known_emoji()
    for obj in objects:
        if tuple(cp for cp in obj.emoji if cp != 0xFE0F) not in known:
            failures.append("%s: the emoji %s is not in the Unicode emoji list"
                            % (obj.ident, " ".join("%X" % cp for cp in obj.emoji)))

    differences = []
    for lang in languages:
        names = cldr_names(lang)
        lines = []
        for obj in objects:
            tts, keywords = names.get(obj.emoji_text(), ("", []))
            if not tts and not keywords:
                continue
            nouns = [RULES[lang].split(w)[1] for w in words.get((obj.ident, lang), [])]
            if nouns and not any(agrees_with_cldr(n, tts, keywords) for n in nouns):
                lines.append("  %-16s %-36s CLDR: %s (%s)"
                             % (obj.ident, "; ".join(words[(obj.ident, lang)]), tts, " | ".join(keywords)))
        differences.append("%s: %d of %d words differ from CLDR" % (lang, len(lines), len(objects)))
        differences.extend(lines)
    if report_path:
        os.makedirs(os.path.dirname(os.path.abspath(report_path)), exist_ok=True)
        with open(report_path, "w", encoding="utf-8") as f:
            f.write("Words that differ from the CLDR annotation of their emoji (to read, not to fail):\n\n")
            f.write("\n".join(differences) + "\n")
    return failures, differences


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", required=True, help="the content/ source folder")
    parser.add_argument("--report", help="where to write the differences from CLDR")
    args = parser.parse_args()
    failures, differences = check(args.content, args.report)
    for line in failures:
        print("words: " + line)
    print("word check: %d failures; %s" % (len(failures), "; ".join(d for d in differences if not d.startswith(" "))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Builds the content of the program folder from the sources in content/.

usage: build_content.py STEP --content SRC --program DIR [--state DIR] [--jobs N]

Steps: objects (kiv.626 and word files), pictures, sounds (words and lab sentences), effects
(effect sounds, music and recorder buttons), lab (lab files and photo-wall pictures), pages
(pages, game pictures and exercise series), interface, notice, words (the word check: fails on
empty or shared words and wrong articles, and lists the words that differ from CLDR in
STATE/word_report.txt). Each step writes only its own files.
"""

import argparse
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vocab  # noqa: E402

NOTICE = """kiv626 content: sources and licences
====================================

Pictures (hkiv/img/*.jpg) and symbols (sym/*.bmp) are drawn from the Noto Color Emoji
font (Debian package fonts-noto-color-emoji), Copyright Google Inc., licensed under the
SIL Open Font License, Version 1.1 (https://openfontlicense.org).

The vocabulary was seeded from the Unicode CLDR emoji annotations (Debian package
unicode-cldr-core) and the Unicode emoji data (Debian package unicode-data), Copyright
Unicode, Inc., used under the Unicode License (https://www.unicode.org/license.txt), and
then edited by hand.

The spoken words (obj/*/voc/*.mp3) and lab sentences (obj/*/lab/*.mp3) were synthesised
with eSpeak NG (Debian package espeak-ng), processed with SoX and encoded with LAME. The
effect sounds (sound/*.mp3) and the background music (mp3/*.mp3) were synthesised with SoX
and encoded with LAME. The lab sentences, pages, exercise series, interface texts and the
tools that build this folder belong to kiv626.

Made with:
%s
"""


def _first_line(args):
    try:
        done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        return done.stdout.strip().splitlines()[0]
    except (OSError, IndexError):
        return "unknown"


def tool_versions():
    """The versions of the tools the content was made with, one line each."""
    emoji = _first_line(["dpkg-query", "-W", "-f", "${Version}", "fonts-noto-color-emoji"])
    return "\n".join([
        "  eSpeak NG: " + _first_line(["espeak-ng", "--version"]).split("  Data at")[0],
        "  LAME: " + _first_line(["lame", "--version"]),
        "  SoX: " + _first_line(["sox", "--version"]),
        "  Noto Color Emoji (fonts-noto-color-emoji): " + emoji,
    ])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("step", choices=["objects", "pictures", "sounds", "effects", "lab", "pages",
                                         "interface", "notice", "words"])
    parser.add_argument("--content", required=True, help="the content/ source folder")
    parser.add_argument("--program", required=True, help="the program folder to fill")
    parser.add_argument("--state", help="folder for build state (what the sound and page steps wrote)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()

    table = os.path.join(args.content, "vocabulary", "objects.tsv")
    sentences = os.path.join(args.content, "lab", "sentences.txt")
    program = args.program
    os.makedirs(program, exist_ok=True)
    try:
        if args.step == "objects":
            import objectfile
            objects = vocab.read_table(table)
            objectfile.build(objects, program)
            print("object file: %d objects, %d word files" % (len(objects), len(vocab.LANGUAGE_NAMES)))
        elif args.step == "pictures":
            import pictures
            state = os.path.join(args.state, "pictures.list") if args.state else None
            count = pictures.build(vocab.read_table(table), program, state)
            print("pictures and symbols: %d" % count)
        elif args.step == "sounds":
            import lab
            import sounds
            state = os.path.join(args.state or program, "sounds.json")
            lab_sounds = lab.sound_plan(lab.read_sentences(sentences), program)
            total, made = sounds.build(vocab.read_table(table), program, state, max(1, args.jobs), lab_sounds)
            print("sounds: %d, spoken now: %d" % (total, made))
        elif args.step == "effects":
            import effects
            effects.build_effects(program)
            effects.build_recorder_buttons(program)
            effects.build_music(program)
            print("effects: %d, music: %d" % (len(effects.EFFECTS), len(effects.TUNES)))
        elif args.step == "lab":
            import lab
            topics = lab.read_sentences(sentences)
            lab.build_files(topics, program)
            # An interface language that is learnt from a module takes its translation table
            # from the module's lab sentences: it must be there before the module is installed.
            for name in sorted(os.listdir(os.path.join(args.content, "interface"))):
                language = name[:-4]
                if name.endswith(".txt") and language not in vocab.LANGUAGE_NAMES:
                    lab.read_translation(os.path.join(args.content, "modules", language + "_lab.txt"),
                                         topics, language)
                    vocab.write_file(os.path.join(program, "interface", language + ".lab"),
                                     lab.lab_file_bytes(topics, language))
            walls = lab.build_wall(topics, program)
            print("lab: %d topics, %d sentences, %d photo-wall pictures"
                  % (len(topics), sum(len(t.sentences) for t in topics), walls))
        elif args.step == "pages":
            import lab
            import pages
            import series
            state = os.path.join(args.state, "pages.list") if args.state else None
            objects = vocab.read_table(table)
            topics = lab.read_sentences(sentences)
            feedback = pages.feedback_markup(os.path.join(args.content, "interface"))
            extra = series.build(objects, topics, feedback)
            names = pages.build(os.path.join(args.content, "pages"), objects, program, state,
                                topics=topics, extra=extra, feedback=feedback)
            print("pages: %d" % len(names))
        elif args.step == "interface":
            source = os.path.join(args.content, "interface")
            target = os.path.join(program, "interface")
            os.makedirs(target, exist_ok=True)
            copied = 0
            for name in sorted(os.listdir(source)):
                if name.endswith(".txt"):
                    shutil.copyfile(os.path.join(source, name), os.path.join(target, name))
                    copied += 1
            print("interface files: %d" % copied)
        elif args.step == "words":
            import check_words
            report = os.path.join(args.state or program, "word_report.txt")
            failures, differences = check_words.check(args.content, report)
            for line in failures:
                print("words: " + line, file=sys.stderr)
            print("word check: %d failures, differences from CLDR in %s" % (len(failures), report))
            if failures:
                return 1
        elif args.step == "notice":
            with open(os.path.join(program, "NOTICE"), "w", encoding="utf-8") as f:
                f.write(NOTICE % tool_versions())
    except Exception as error:  # one clear line for the build log instead of a trace
        if os.environ.get("KIV_CONTENT_DEBUG"):
            raise
        print("build_content %s: %s: %s" % (args.step, type(error).__name__, error), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

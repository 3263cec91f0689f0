#!/usr/bin/python3
"""Draws every object picture with its ID and its words in one language into one PNG,
so a person can check at a glance that each picture is recognisable and each word fits.

usage: contact_sheet.py PROGRAM_DIR OUT.png [--language deutsch] [--columns 10] [--scale 0.5]
                        [--classes fruit,sea] [--sample 40 --seed 626]

--classes keeps the objects of those classes (a new trip board at a glance); --sample picks
that many objects at random, the same ones for the same seed and language, so a reading of
words against their pictures can be repeated. nederlands takes its words from the module's
word list.
"""

import argparse
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFont

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vocab  # noqa: E402

CAPTION_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vocabulary", "objects.tsv")
DUTCH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "modules", "nederlands.csv")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program_dir")
    parser.add_argument("output")
    parser.add_argument("--language", default="deutsch", choices=vocab.LANGUAGE_NAMES + ["nederlands"])
    parser.add_argument("--columns", type=int, default=10)
    parser.add_argument("--scale", type=float, default=0.5)
    parser.add_argument("--table", default=TABLE)
    parser.add_argument("--classes", help="comma-separated classes whose objects to show")
    parser.add_argument("--sample", type=int, help="show this many objects picked at random")
    parser.add_argument("--seed", type=int, default=626)
    args = parser.parse_args()

    objects = vocab.read_table(args.table)
    if args.language == "nederlands":
        import check_words
        dutch = check_words.read_dutch(DUTCH)
        for obj in objects:
            obj.words["nederlands"] = [("%s %s" % (a, w)) if a else w for w, a, _ in dutch.get(obj.ident, [])]
    if args.classes:
        wanted = set(args.classes.split(","))
        objects = [obj for obj in objects if wanted & set(obj.classes)]
    if args.sample:
        objects = random.Random("%d %s" % (args.seed, args.language)).sample(objects, min(args.sample, len(objects)))
    thumb_w = int(240 * args.scale)
    thumb_h = int(160 * args.scale)
    font = ImageFont.truetype(CAPTION_FONT, 11)
    small = ImageFont.truetype(CAPTION_FONT, 9)
    cell_w, cell_h = thumb_w + 12, thumb_h + 44
    rows = (len(objects) + args.columns - 1) // args.columns
    sheet = Image.new("RGB", (cell_w * args.columns, cell_h * rows), (255, 255, 255))
    draw = ImageDraw.Draw(sheet)
    missing = 0
    for i, obj in enumerate(objects):
        x = (i % args.columns) * cell_w + 6
        y = (i // args.columns) * cell_h + 4
        path = os.path.join(args.program_dir, "hkiv", "img", obj.picture)
        try:
            picture = Image.open(path).convert("RGB").resize((thumb_w, thumb_h), Image.LANCZOS)
            sheet.paste(picture, (x, y))
        except OSError:
            missing += 1
            draw.rectangle([x, y, x + thumb_w - 1, y + thumb_h - 1], outline=(255, 0, 0))
            draw.text((x + 4, y + 4), "missing", fill=(255, 0, 0), font=font)
        draw.text((x, y + thumb_h + 2), "; ".join(obj.words[args.language]), fill=(0, 0, 0), font=font)
        draw.text((x, y + thumb_h + 17), obj.ident + "  [" + ", ".join(obj.classes) + "]",
                  fill=(110, 110, 110), font=small)
    sheet.save(args.output)
    print("%s: %d objects, %d pictures missing" % (args.output, len(objects), missing))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Contact sheet of pages as the program itself draws them: runs the built program headless
with a script that shows each page and takes a screenshot, then puts the screenshots side by
side in one PNG with their names.

usage: page_sheet.py PROGRAM_DIR OUT.png [--interface deutsch] [--learn english]
                     [--pages menu.htx,labor.htx] [--scale 0.5] [--columns 4]

Without --pages every page of hkiv/ is shown, with one task of each exercise series of the
learning language. Before the pages the script runs the commands that fill the variables
pages show (the interface and language lists, the lab).
"""

import argparse
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from series import LANGUAGE_CODES as CODES  # noqa: E402

CAPTION_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
CODEPAGE = "cp1252"
PREPARE = ["command interface", "command languages", "command autolog", "command lab"]


def lab_sample(program, learn, interface):
    """The first sentence of the learning language's first lab topic, and its translation."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import check_lab
    problems = []
    topics = check_lab.read_topics(os.path.join(program, "interface", learn + ".lab"), problems)
    table = check_lab.read_table(check_lab.table_file(program, interface))
    if not topics or not topics[0][1]:
        return "", "", ""
    key, sentence = topics[0][1][0]
    return topics[0][0], sentence, table.get(key, key)


def preset_page(program, learn, interface):
    """A page that only defines sample values for the variables that games and the lab set
    while they run, so that their pages show something like what a learner sees."""
    topic, sentence, translation = lab_sample(program, learn, interface)
    topics = "".join("{a href='\u00a7thema%2d;lab'}$[#%s] [15]{/a}{br}" % (i, name.lstrip("#"))
                     for i, name in enumerate(_topic_names(program, learn)))
    values = {
        "Thema": "$[%s]" % topic, "LabSatz": sentence, "LabDeutsch": translation, "lsg": sentence,
        "LabListe": topics, "LabErgebnis": "$[#welldone]",
        "bild": "{img src='freefall/s6.bmp'}", "comment": "{img src='freefall/girl2.bmp'}",
        "photo": "img/apple.jpg", "hangman": "A _ _ _ E", "level": "4", "score": "12", "timer": "9",
        "cc": "#009900", "chars": " A B C D *{br} F G H I J",
        "ramscore": "7", "sensoscore": "15",
    }
    for rank in range(1, 11):
        values["highs%d" % rank] = str(110 - rank * 10)
        values["highn%d" % rank] = "Anna" if rank == 3 else "*kiv"
        values["highd%d" % rank] = "15.12.2026" if rank == 3 else "&nbsp;"
    pairs = " ".join('$%s="%s"' % (k, v.replace('"', "'")) for k, v in values.items())
    return "<html><define %s></html>\n" % pairs


def _topic_names(program, learn):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import check_lab
    return [t[0] for t in check_lab.read_topics(os.path.join(program, "interface", learn + ".lab"), [])]


def page_list(program, learn):
    folder = os.path.join(program, "hkiv")
    names = sorted(n for n in os.listdir(folder) if n.endswith(".htx"))
    code = CODES.get(learn, "")
    names += sorted(n for n in os.listdir(folder) if n.startswith("series_%s_" % code) and n.endswith(".kiv"))
    return names


def shoot(program, names, interface, learn, folder):
    """One program run showing every page; returns {name: png path} of the shots written."""
    script = os.path.join(folder, "pages.txt")
    preset = os.path.join(folder, "preset.htm")
    with open(preset, "wb") as f:
        f.write(preset_page(program, learn, interface).encode("cp1252"))
    shots = {}
    lines = list(PREPARE) + ["show " + preset]
    for i, name in enumerate(names):
        shot = os.path.join(folder, "%03d.png" % i)
        lines += ["show " + name, "wait 150", "shot " + shot]
        shots[name] = shot
    lines.append("quit")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
               KIV626_SCREEN="800x600x24", KIV626_SETTINGS=os.path.join(folder, "settings.ini"))
    # The program takes its arguments as 8-bit text, like every name in its content.
    args = [os.path.join(program, "kiv626").encode(), b"--headless", b"--script", script.encode(),
            ("i=" + interface).encode(CODEPAGE), ("l=" + learn).encode(CODEPAGE), b"n=Anna", b"window"]
    done = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    for line in done.stderr.decode(CODEPAGE, "replace").splitlines():
        print("program: " + line, file=sys.stderr)
    return {n: p for n, p in shots.items() if os.path.isfile(p)}


def sheet(shots, names, out, scale, columns, title):
    font = ImageFont.truetype(CAPTION_FONT, 12)
    w, h = int(800 * scale), int(600 * scale)
    cell_w, cell_h = w + 10, h + 24
    rows = (len(names) + columns - 1) // columns
    image = Image.new("RGB", (cell_w * columns + 10, cell_h * rows + 30), (255, 255, 255))
    draw = ImageDraw.Draw(image)
    draw.text((8, 6), title, fill=(0, 0, 0), font=font)
    for i, name in enumerate(names):
        x = 10 + (i % columns) * cell_w
        y = 30 + (i // columns) * cell_h
        if name in shots:
            image.paste(Image.open(shots[name]).convert("RGB").resize((w, h), Image.LANCZOS), (x, y))
        else:
            draw.rectangle([x, y, x + w - 1, y + h - 1], outline=(255, 0, 0))
            draw.text((x + 6, y + 6), "no screenshot", fill=(255, 0, 0), font=font)
        draw.text((x, y + h + 3), name, fill=(0, 0, 0), font=font)
    image.save(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program_dir")
    parser.add_argument("output")
    parser.add_argument("--interface", default="english")
    parser.add_argument("--learn", default="deutsch")
    parser.add_argument("--pages", help="comma-separated page names (default: all)")
    parser.add_argument("--scale", type=float, default=0.5)
    parser.add_argument("--columns", type=int, default=4)
    parser.add_argument("--keep", help="folder that keeps the full-size screenshots")
    args = parser.parse_args()
    program = os.path.abspath(args.program_dir)
    names = args.pages.split(",") if args.pages else page_list(program, args.learn)
    with tempfile.TemporaryDirectory(prefix="kivsheet") as tmp:
        folder = args.keep or tmp
        os.makedirs(folder, exist_ok=True)
        shots = shoot(program, names, args.interface, args.learn, folder)
        sheet(shots, names, args.output, args.scale, args.columns,
              "interface %s, learning %s: %d pages" % (args.interface, args.learn, len(names)))
    missing = [n for n in names if n not in shots]
    print("%s: %d pages, %d without screenshot" % (args.output, len(names), len(missing)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())

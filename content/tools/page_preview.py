#!/usr/bin/python3
"""A rough preview of a content page as PNG, for checking the design while writing pages.

It understands the markup the shipped pages use (BODY, BOX, FONT, B, I, BR, A, IMG, IF,
ELSE, CHECKBOX, INPUT, RECORDER, "$[...]" insertions) and lays words out in a simple way;
the program's own page control is the reference, this is only a writer's aid.

usage: page_preview.py PROGRAM_DIR PAGE.htx OUT.png [--interface english] [--var name=value ...]
"""

import argparse
import os
import re
import sys
import zlib

from PIL import Image, ImageDraw, ImageFont

FONT_REGULAR = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
SIZES = {1: 11, 2: 13, 3: 16, 4: 19, 5: 24, 6: 32, 7: 48}
ENTITIES = {"nbsp": "\u00a0", "lt": "<", "gt": ">", "amp": "&", "quot": '"'}


def colour(value, default):
    value = (value or "").strip('"').lower()
    if re.fullmatch(r"#[0-9a-f]{6}", value):
        return tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
    return default


def attributes(text):
    found = {}
    for match in re.finditer(r'([a-z0-9-]+)(?:\s*=\s*("[^"]*"|[^\s]+))?', text, re.IGNORECASE):
        found.setdefault(match.group(1).lower(), (match.group(2) or "").strip('"'))
    return found


def numbers(text):
    return [int(n) for n in re.findall(r"-?\d+", text or "")]


class Preview:
    def __init__(self, program, texts, variables):
        self.program = program
        self.texts = texts
        self.variables = variables
        self.image = Image.new("RGB", (800, 600), (255, 255, 255))
        self.draw = ImageDraw.Draw(self.image)
        self.text_colour = (0, 0, 0)
        self.link_colour = (0, 128, 0)
        self.size, self.bold, self.italic = 3, False, False
        self.font_colour = None
        self.font_link = None
        self.linespace = 0
        self.in_link = False
        self.area = (8, 16, 784)
        self.align = "left"
        self.line = []            # (kind, payload, width, height, ascent)
        self.x0, self.y = 8, 16

    def font(self):
        return ImageFont.truetype(FONT_BOLD if self.bold else FONT_REGULAR, SIZES.get(self.size, 16))

    def lookup(self, name):
        if name.startswith("#"):
            return self.texts.get(name[1:].lower(), "")
        return self.variables.get(name.lower(), name)

    def flush(self):
        if not self.line:
            return
        left, _, width = self.area
        used = sum(item[2] for item in self.line)
        x = left
        if self.align == "center":
            x += (width - used) // 2
        elif self.align == "right":
            x += width - used
        ascent = max(item[4] for item in self.line)
        descent = max(item[3] - item[4] for item in self.line)
        base = self.y + ascent
        for kind, payload, w, h, a in self.line:
            if kind == "word":
                text, font, fill = payload
                self.draw.text((x, base), text, font=font, fill=fill, anchor="ls")
            elif kind == "image":
                self.image.paste(payload, (x, base - h))
            elif kind == "box":
                self.draw.rectangle([x, base - h, x + w - 4, base], outline=(0, 0, 0), width=2)
            x += w
        self.y = base + descent + self.linespace
        self.line = []

    def place(self, kind, payload, w, h, a):
        used = sum(item[2] for item in self.line)
        if self.line and used + w > self.area[2]:
            while self.line and self.line[-1][0] == "space":
                self.line.pop()
            self.flush()
            if kind == "space":
                return
        self.line.append((kind, payload, w, h, a))

    def word(self, text):
        font = self.font()
        fill = self.font_link if (self.in_link and self.font_link) else (
            self.link_colour if self.in_link else (self.font_colour or self.text_colour))
        ascent, descent = font.getmetrics()
        self.place("word", (text, font, fill), int(font.getlength(text)), ascent + descent, ascent)

    def space(self):
        font = self.font()
        ascent, descent = font.getmetrics()
        self.place("space", None, int(font.getlength(" ")), ascent + descent, ascent)

    def tag(self, text):
        name, _, rest = text.partition(" ")
        name = name.upper()
        a = attributes(rest)
        if name == "BODY":
            self.image.paste(colour(a.get("bgcolor"), (255, 255, 255)), (0, 0, 800, 600))
            self.text_colour = colour(a.get("text"), self.text_colour)
            self.link_colour = colour(a.get("link"), self.link_colour)
        elif name == "BOX":
            self.flush()
            x, y, w, h = (numbers(a.get("coords")) + [20] * 4)[:4]
            radius = int(a["radius"]) if a.get("radius") else (30 if a.get("shape", "").upper() == "ROUNDRECT" else 0)
            fill = colour(a.get("color"), None) if "color" in a else None
            if "dest" in a or "special" in a:
                fill = fill or (255, 255, 255)
            outline = colour(a.get("bcolor"), None) if int(a.get("bwidth") or 0) else None
            if fill or outline:
                self.draw.rounded_rectangle([x, y, x + w - 1, y + h - 1], radius=radius, fill=fill,
                                            outline=outline, width=int(a.get("bwidth") or 1))
            self.area = (x, y, w)
            self.align = {"CENTER": "center", "M": "center", "RIGHT": "right", "R": "right"}.get(
                a.get("align", "").upper(), "left")
            self.y = y + int(a.get("yo") or 0)
        elif name == "FONT":
            if "size" in a:
                self.size = int(a["size"])
            if "color" in a:
                self.font_colour = colour(a["color"], None)
            if "link" in a:
                self.font_link = colour(a["link"], None)
            if "linespace" in a:
                self.linespace = int(a["linespace"])
        elif name == "/FONT":
            self.font_colour = None
        elif name in ("B", "STRONG"):
            self.bold = True
        elif name in ("/B", "/STRONG"):
            self.bold = False
        elif name == "BR":
            if not self.line:
                ascent, descent = self.font().getmetrics()
                self.y += ascent + descent + self.linespace
            self.flush()
        elif name == "A":
            self.in_link = True
        elif name == "/A":
            self.in_link = False
        elif name == "IMG":
            src = a.get("src", "")
            path = os.path.join(self.program, "hkiv", src.split("|")[0].replace("\\", "/"))
            try:
                picture = Image.open(path).convert("RGB")
            except OSError:
                picture = Image.new("RGB", (40, 40), (255, 0, 0))
            scale = numbers(a.get("scale")) or [100]
            picture = picture.resize((max(1, picture.width * scale[0] // 100),
                                      max(1, picture.height * scale[0] // 100)))
            self.place("image", picture, picture.width, picture.height, picture.height)
        elif name == "CHECKBOX":
            s, g = (numbers(a.get("coords")) + [12, 6])[:2]
            self.place("box", None, s + g, s, s)
        elif name == "INPUT":
            x, y, w = (numbers(a.get("coords")) + [0, 0, 100])[:3]
            ascent, descent = self.font().getmetrics()
            self.draw.rectangle([x, y, x + w, y + ascent + descent], fill=colour(a.get("color"), (255, 255, 255)),
                                outline=(0, 0, 0))
            self.draw.text((x + 3, y), self.variables.get(a.get("name", "").lower(), ""), font=self.font(), fill=(0, 0, 0))
        elif name == "RECORDER":
            folder = os.path.join(self.program, "hkiv", a.get("pictures", ""))
            for key, picture in (("c-rec", "rec0.bmp"), ("c-play", "play0.bmp")):
                x, y = numbers(a.get(key))[:2]
                try:
                    self.image.paste(Image.open(os.path.join(folder, picture)).convert("RGB"), (x, y))
                except OSError:
                    pass

    def run(self, text):
        skipping = False
        condition = ""
        stack = [text]
        pos = [0]
        while stack:
            src, i = stack[-1], pos[-1]
            if i >= len(src):
                stack.pop()
                pos.pop()
                continue
            ch = src[i]
            if ch == "$" and (i == 0 or src[i - 1] in " \t\r\n>") and not skipping:
                end = src.find("]", i)
                name = src[i + 2:end]
                pos[-1] = end + 1
                stack.append(self.lookup(name))
                pos.append(0)
                continue
            if ch == "<":
                end = src.find(">", i)
                tag = src[i + 1:end].strip()
                pos[-1] = end + 1
                upper = tag.upper()
                if upper.startswith("IF "):
                    condition = tag[3:]
                    skipping = not self.condition(condition)
                elif upper == "ELSE":
                    skipping = not skipping
                elif upper == "/IF":
                    skipping = False
                elif not skipping and not tag.startswith("!") and not upper.startswith("TITLE"):
                    self.tag(tag)
                continue
            if ch in " \t\r\n":
                j = i
                while j < len(src) and src[j] in " \t\r\n":
                    j += 1
                pos[-1] = j
                if not skipping and self.line:
                    self.space()
                continue
            j = i
            while j < len(src) and src[j] not in " \t\r\n<":
                j += 1
            pos[-1] = j
            if not skipping:
                word = re.sub(r"&([a-z]+);", lambda m: ENTITIES.get(m.group(1), ""), src[i:j])
                self.word(word)
        self.flush()

    def condition(self, cond):
        if cond.startswith("$"):
            name, eq, value = cond[1:].partition("=")
            current = self.variables.get(name.lower(), "")
            return current.lower() == value.lower() if eq else bool(current)
        return cond.lower() in self.variables.get("_conditions", "").lower().split(",")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program_dir")
    parser.add_argument("page")
    parser.add_argument("output")
    parser.add_argument("--interface", default="english")
    parser.add_argument("--var", action="append", default=[])
    args = parser.parse_args()
    texts = {}
    with open(os.path.join(args.program_dir, "interface", args.interface + ".txt"), encoding="cp1252") as f:
        for line in f:
            key, eq, value = line.rstrip("\r\n").partition("=")
            if eq and not key.startswith("#"):
                texts.setdefault(key.strip().lower(), value.strip())
    variables = {"user": "ANNA", "sprache": "deutsch", "mp3vol": "-12", "mp3dir": "/home/anna/Musik/",
                 "mp3count": "12", "version": "1.001", "moddir": "/opt/kiv626/mod/", "back": "menu.htx"}
    for item in args.var:
        key, _, value = item.partition("=")
        variables[key.lower()] = value
    with open(os.path.join(args.program_dir, "hkiv", args.page), "rb") as f:
        text = zlib.decompress(f.read()).decode("cp1252")
    preview = Preview(args.program_dir, texts, variables)
    preview.run(text)
    preview.image.save(args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())

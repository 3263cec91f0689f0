"""Pictures the games and exercise pages name: the Hangman figure and faces (hkiv/freefall/),
the back of a memory card (hkiv/img/_mem.jpg) and the loudspeaker of exercises (hkiv/tasks/)."""

import os

from PIL import Image, ImageDraw

import pictures

FALL_SIZE = (200, 200)
FACE_SIZE = (64, 64)
GROUND = 168


def _glyph(code, size):
    return pictures._fit(pictures.render_emoji(chr(code)), size)


def _sky():
    image = pictures._gradient(FALL_SIZE, (170, 210, 245), (235, 245, 255))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, GROUND, FALL_SIZE[0], FALL_SIZE[1]], fill=(120, 180, 90))
    draw.rectangle([0, GROUND, FALL_SIZE[0], GROUND + 3], fill=(90, 150, 70))
    return image


def _paste(image, glyph, centre_x, top):
    image.paste(glyph, (centre_x - glyph.width // 2, top), glyph)


def fall_picture(number):
    """s8 (six lives) to s2 (none): the parachutist sinks; s1 and s0: landed after solving."""
    image = _sky()
    chute = _glyph(0x1FA82, 56)
    if number >= 3:
        _paste(image, chute, 100, 8 + (8 - number) * 19)
    elif number == 2:
        _paste(image, _glyph(0x1F4A5, 70), 100, GROUND - 60)
    else:
        _paste(image, chute, 70, GROUND - chute.height)
        _paste(image, _glyph(0x1F3C6 if number == 0 else 0x2B50, 44), 145, GROUND - 48)
    return image


FACES = {"girl0": 0x1F61F, "girl1": 0x1F642, "girl2": 0x1F603}


def face_picture(code):
    image = Image.new("RGB", FACE_SIZE, (255, 255, 255))
    glyph = _glyph(code, 56)
    image.paste(glyph, ((FACE_SIZE[0] - glyph.width) // 2, (FACE_SIZE[1] - glyph.height) // 2), glyph)
    return image


def card_back():
    """The back of a memory card: as large as a face-up card (half a picture)."""
    image = pictures._gradient((120, 80), (47, 93, 138), (29, 53, 87))
    draw = ImageDraw.Draw(image)
    for x in range(-80, 120, 16):
        draw.line([(x, 0), (x + 80, 80)], fill=(64, 112, 160), width=2)
    draw.rounded_rectangle([3, 3, 116, 76], radius=10, outline=(255, 209, 102), width=3)
    glyph = _glyph(0x2753, 36)
    image.paste(glyph, ((120 - glyph.width) // 2, (80 - glyph.height) // 2), glyph)
    return image


def play_picture():
    image = Image.new("RGB", (48, 48), (255, 255, 255))
    glyph = _glyph(0x1F50A, 44)
    image.paste(glyph, ((48 - glyph.width) // 2, (48 - glyph.height) // 2), glyph)
    return image


def build(program_dir):
    """Writes the pictures; returns their names relative to hkiv/."""
    hkiv = os.path.join(program_dir, "hkiv")
    made = {}
    for number in range(9):
        made["freefall/s%d.bmp" % number] = fall_picture(number)
    for name, code in FACES.items():
        made["freefall/%s.bmp" % name] = face_picture(code)
    made["img/_mem.jpg"] = card_back()
    made["tasks/play.bmp"] = play_picture()
    for name, image in made.items():
        path = os.path.join(hkiv, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if name.endswith(".jpg"):
            image.save(path, "JPEG", quality=pictures.JPEG_QUALITY)
        else:
            image.save(path, "BMP")
    return list(made)

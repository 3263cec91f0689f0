"""Pictures (240 x 160 JPEG) and symbols (20 x 20 24-bit BMP) drawn from Noto Color Emoji."""

import colorsys
import hashlib
import os

from PIL import Image, ImageDraw, ImageFont

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
# The colour font is a bitmap font with one strike; 109 is the size PIL accepts for it.
EMOJI_SIZE = 109

PICTURE_SIZE = (240, 160)
SYMBOL_SIZE = (20, 20)
PICTURE_FILL = 136      # the emoji's longer side inside the picture
JPEG_QUALITY = 90

_font = None


def _emoji_font():
    global _font
    if _font is None:
        _font = ImageFont.truetype(EMOJI_FONT, EMOJI_SIZE)
    return _font


def render_emoji(text):
    """The emoji as an RGBA image cropped to its visible pixels."""
    font = _emoji_font()
    canvas = Image.new("RGBA", (EMOJI_SIZE * 3, EMOJI_SIZE * 2), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((EMOJI_SIZE // 2, EMOJI_SIZE // 4), text, font=font,
                                embedded_color=True)
    box = canvas.getbbox()
    if box is None:
        raise ValueError("emoji %r renders nothing" % text)
    return canvas.crop(box)


def _background_colour(key):
    """A light colour chosen from the object's first class, so related pictures match."""
    digest = hashlib.md5(key.encode("utf-8")).digest()
    hue = digest[0] / 255.0
    r, g, b = colorsys.hls_to_rgb(hue, 0.93, 0.55)
    return int(r * 255), int(g * 255), int(b * 255)


def _gradient(size, top, bottom):
    width, height = size
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / max(1, height - 1)
        colour = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        draw.line([(0, y), (width - 1, y)], fill=colour)
    return image


def _fit(image, longest):
    w, h = image.size
    scale = longest / max(w, h)
    return image.resize((max(1, round(w * scale)), max(1, round(h * scale))), Image.LANCZOS)


def make_picture(emoji, background_key):
    tint = _background_colour(background_key)
    back = _gradient(PICTURE_SIZE, (255, 255, 255), tint)
    glyph = _fit(render_emoji(emoji), PICTURE_FILL)
    x = (PICTURE_SIZE[0] - glyph.width) // 2
    y = (PICTURE_SIZE[1] - glyph.height) // 2
    back.paste(glyph, (x, y), glyph)
    return back


def make_symbol(emoji):
    # The hint display paints the symbol on white, so the symbol is drawn on white too.
    back = Image.new("RGB", SYMBOL_SIZE, (255, 255, 255))
    glyph = _fit(render_emoji(emoji), 19)
    back.paste(glyph, ((SYMBOL_SIZE[0] - glyph.width) // 2, (SYMBOL_SIZE[1] - glyph.height) // 2), glyph)
    return back


def build(objects, program_dir):
    """Writes the picture and symbol of every object; returns the number written."""
    img_dir = os.path.join(program_dir, "hkiv", "img")
    sym_dir = os.path.join(program_dir, "sym")
    os.makedirs(img_dir, exist_ok=True)
    os.makedirs(sym_dir, exist_ok=True)
    for obj in objects:
        emoji = obj.emoji_text()
        picture = make_picture(emoji, obj.classes[0])
        picture.save(os.path.join(img_dir, obj.picture), "JPEG", quality=JPEG_QUALITY)
        make_symbol(emoji).save(os.path.join(sym_dir, obj.symbol), "BMP")
    return len(objects)

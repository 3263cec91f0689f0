"""Pictures (240 x 160 JPEG) and symbols (20 x 20 24-bit BMP) drawn from Noto Color Emoji."""

import colorsys
import hashlib
import os

from PIL import Image, ImageDraw, ImageFont

import vocab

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


# Hues of the learning pages' classes. Classes that share objects get neighbouring hues, so
# that all pictures of one learning page stay in one colour family.
CLASS_HUES = {
    "fruit": 0.12, "vegetable": 0.22, "bird": 0.32, "kitchen": 0.44, "drink": 0.50,
    "sea": 0.55, "weather": 0.58, "clothing": 0.64, "music": 0.78, "body": 0.02,
}
LAB_TINT = (222, 232, 246)
LAB_TINT_DARK = (150, 172, 204)
LIGHT_GLYPH = 0.78          # a glyph brighter than this gets a darker background


def tint_class(obj):
    """The class whose hue tints the object's picture: its first class with a fixed hue."""
    for cls in obj.classes:
        if cls in CLASS_HUES:
            return cls
    return obj.classes[0] if obj.classes else obj.ident


def _tint(cls, light_glyph):
    if cls in CLASS_HUES:
        hue = CLASS_HUES[cls]
    else:
        hue = hashlib.md5(cls.encode("utf-8")).digest()[0] / 255.0
    lightness, saturation = (0.70, 0.45) if light_glyph else (0.90, 0.60)
    r, g, b = colorsys.hls_to_rgb(hue, lightness, saturation)
    return int(r * 255), int(g * 255), int(b * 255)


def glyph_brightness(glyph):
    """Mean brightness (0..1) of the glyph's visible pixels."""
    total = weight = 0
    for r, g, b, a in glyph.getdata():
        if a:
            total += (0.299 * r + 0.587 * g + 0.114 * b) * a
            weight += a
    return total / (255.0 * weight) if weight else 0.0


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


def make_picture(emoji, tint, size=PICTURE_SIZE, fill=PICTURE_FILL):
    """The emoji centred on a gradient from a lighter shade of the tint down to the tint."""
    top = tuple(c + (255 - c) * 2 // 3 for c in tint)
    back = _gradient(size, top, tint)
    glyph = _fit(render_emoji(emoji), fill)
    x = (size[0] - glyph.width) // 2
    y = (size[1] - glyph.height) // 2
    back.paste(glyph, (x, y), glyph)
    return back


def object_picture(obj):
    glyph = render_emoji(obj.emoji_text())
    return make_picture(obj.emoji_text(), _tint(tint_class(obj), glyph_brightness(glyph) > LIGHT_GLYPH))


def make_symbol(emoji):
    # The hint display paints the symbol on white, so the symbol is drawn on white too.
    back = Image.new("RGB", SYMBOL_SIZE, (255, 255, 255))
    glyph = _fit(render_emoji(emoji), 19)
    back.paste(glyph, ((SYMBOL_SIZE[0] - glyph.width) // 2, (SYMBOL_SIZE[1] - glyph.height) // 2), glyph)
    return back


def build(objects, program_dir, state_file=None):
    """Writes the picture and symbol of every object; returns the number written. Pictures
    and symbols this step wrote before for objects that left the table are removed."""
    img_dir = os.path.join(program_dir, "hkiv", "img")
    sym_dir = os.path.join(program_dir, "sym")
    os.makedirs(img_dir, exist_ok=True)
    os.makedirs(sym_dir, exist_ok=True)
    written = set()
    for obj in objects:
        emoji = obj.emoji_text()
        object_picture(obj).save(os.path.join(img_dir, obj.picture), "JPEG", quality=JPEG_QUALITY)
        make_symbol(emoji).save(os.path.join(sym_dir, obj.symbol), "BMP")
        written.add("hkiv/img/" + obj.picture)
        written.add("sym/" + obj.symbol)
    vocab.forget_removed(state_file, written, program_dir)
    return len(objects)

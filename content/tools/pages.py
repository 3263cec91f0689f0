"""Pages: the hand-written sources and the generated learning pages, compressed to *.htx.

Sources are UTF-8 for editing; the program reads Windows-1252, so every page is
converted (and refused when a character has no place in that code page).
"""

import os
import zlib

import vocab

# Learning pages: (class, interface key of its title). Fifteen pictures fit on one page;
# larger classes get further pages.
LEARN_CLASSES = [
    ("fruit", "#cl_fruit"),
    ("vegetable", "#cl_vegetable"),
    ("drink", "#cl_drink"),
    ("bird", "#cl_bird"),
    ("sea", "#cl_sea"),
    ("body", "#cl_body"),
    ("clothing", "#cl_clothing"),
    ("weather", "#cl_weather"),
    ("music", "#cl_music"),
    ("kitchen", "#cl_kitchen"),
]
PER_PAGE = 15
COLUMNS = 5
CELL_WIDTH, CELL_HEIGHT = 140, 124       # picture at half size and two lines of word
COLUMN_PITCH, ROW_PITCH = 150, 136
GRID_TOP, GRID_HEIGHT = 72, 452          # between the title band and the bottom bar

SOURCE_SUFFIX = ".htm"


class PageError(Exception):
    pass


def compress(text, name):
    try:
        data = text.encode(vocab.CODEPAGE)
    except UnicodeEncodeError as error:
        raise PageError("%s: %s" % (name, error))
    return zlib.compress(data, 9)


def _write(path, data):
    part = path + ".part"
    with open(part, "wb") as f:
        f.write(data)
    os.replace(part, path)


def learn_page_name(cls, number):
    return "learn_%s%s.htx" % (cls, "" if number == 1 else str(number))


def learn_pages(objects, template):
    """Generated learning pages: name -> markup text."""
    index = {obj.ident: i for i, obj in enumerate(vocab.sorted_objects(objects))}
    members = vocab.classes_of(objects)
    pages = {}
    for cls, title_key in LEARN_CLASSES:
        items = sorted(members.get(cls, []), key=lambda o: o.words["english"][0].lower())
        if not items:
            raise PageError("learning page class %r has no objects" % cls)
        count = (len(items) + PER_PAGE - 1) // PER_PAGE
        size = (len(items) + count - 1) // count      # spread evenly: 10 + 9, not 15 + 4
        for number in range(1, count + 1):
            chunk = items[(number - 1) * size:number * size]
            rows = (len(chunk) + COLUMNS - 1) // COLUMNS
            top = GRID_TOP + (GRID_HEIGHT - rows * ROW_PITCH + (ROW_PITCH - CELL_HEIGHT)) // 2
            cells = [_cell(obj, index[obj.ident], i, top) for i, obj in enumerate(chunk)]
            nav = []
            if number > 1:
                nav.append('<a href="%s">&lt; $[#prev]</a>' % learn_page_name(cls, number - 1))
            if number < count:
                nav.append('<a href="%s">$[#next] &gt;</a>' % learn_page_name(cls, number + 1))
            page_no = "%d / %d" % (number, count) if count > 1 else ""
            text = (template.replace("{TITLE}", "$[" + title_key + "]")
                    .replace("{CLASS}", cls)
                    .replace("{PAGENO}", page_no)
                    .replace("{CELLS}", "\n".join(cells))
                    .replace("{NAV}", " &nbsp; ".join(nav)))
            pages[learn_page_name(cls, number)] = text
    return pages


def _cell(obj, object_index, position, top):
    col = position % COLUMNS
    row = position // COLUMNS
    x = (800 - (COLUMNS * COLUMN_PITCH - (COLUMN_PITCH - CELL_WIDTH))) // 2 + col * COLUMN_PITCH
    y = top + row * ROW_PITCH
    # Left click speaks the word, right click starts a trip from this object; the label
    # part "*index" shows the word and symbol in the page's destination box.
    link = "\u00a7snd=%d\u00b0\u00a7obj=9%s@*%d" % (object_index, obj.ident, object_index)
    words = "".join('<if $sprache=%s>%s</if>' % (lang, obj.words[lang][0]) for lang in vocab.LANGUAGE_NAMES)
    return ('<box coords=%d,%d,140,124 color=#ffffff bcolor=#c9d6e6 bwidth=1 radius=16>'
            '<box coords=%d,%d,132,116 align=center yo=6>'
            '<a href="%s"><img src="img/%s" scale=50%% radius=10></a><br>'
            '<font size=2 color=#1d3557>%s</font>'
            % (x, y, x + 4, y, link, obj.picture, words))


def build(source_dir, objects, program_dir, state_file=None):
    """Writes every page; pages this step wrote before and no longer has are removed."""
    out_dir = os.path.join(program_dir, "hkiv")
    os.makedirs(out_dir, exist_ok=True)
    texts = {}
    template = None
    for name in sorted(os.listdir(source_dir)):
        path = os.path.join(source_dir, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if name == "learn.tmpl":
            template = text
        elif name.endswith(SOURCE_SUFFIX):
            texts[name[:-len(SOURCE_SUFFIX)] + ".htx"] = text
    if template is None:
        raise PageError("learn.tmpl is missing in %s" % source_dir)
    generated = learn_pages(objects, template)
    clash = set(generated) & set(texts)
    if clash:
        raise PageError("page names used twice: %s" % ", ".join(sorted(clash)))
    texts.update(generated)
    for name, text in texts.items():
        _write(os.path.join(out_dir, name), compress(text, name))
    if state_file:
        try:
            with open(state_file, encoding="utf-8") as f:
                before = set(f.read().split("\n")) - {""}
        except OSError:
            before = set()
        for name in before - set(texts):
            if os.path.basename(name) == name and name.endswith(".htx"):
                try:
                    os.remove(os.path.join(out_dir, name))
                except FileNotFoundError:
                    pass
        with open(state_file, "w", encoding="utf-8") as f:
            f.write("\n".join(sorted(texts)) + "\n")
    return sorted(texts)

"""Pages: the hand-written sources and the generated learning pages, compressed to *.htx.

Sources are UTF-8 for editing; the program reads Windows-1252, so every page is
converted (and refused when a character has no place in that code page).
"""

import os
import re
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
    # The page control ends a comment at its first ">": a tag written inside one is read.
    for comment in re.findall(r"<!--(.*?)-->", text, re.S):
        if ">" in comment:
            raise PageError("%s: a comment holds \">\", which ends it early: %r" % (name, comment[:60]))
    try:
        data = text.encode(vocab.CODEPAGE)
    except UnicodeEncodeError as error:
        raise PageError("%s: %s" % (name, error))
    return zlib.compress(data, 9)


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
    # "$[*index]" asks the program for the object's first word in the learning language,
    # so that every language shows its words here, one the learner imported too.
    words = "$[*%d]" % object_index
    return ('<box coords=%d,%d,140,124 align=left color=#ffffff bcolor=#c9d6e6 bwidth=1 radius=16>'
            '<box coords=%d,%d,132,116 align=center yo=6>'
            '<a href="%s"><img src="img/%s" scale=50%% radius=10></a><br>'
            '<font size=3 color=#1d3557>%s</font>'
            % (x, y, x + 4, y, link, obj.picture, words))


TRIP_COLUMNS = 4
TRIP_ROWS = 14          # rows of class names that fit one board above the bottom bar


def trip_page_name(number):
    return "trips.htx" if number == 1 else "trips%d.htx" % number


def trips_pages(objects):
    """trips.htx and its following boards: a word trip for every class, so that the trips
    reach every object. Classes are spread evenly over as few boards as hold them."""
    members = vocab.classes_of(vocab.sorted_objects(objects))
    classes = sorted(members)
    per_board = TRIP_COLUMNS * TRIP_ROWS
    count = (len(classes) + per_board - 1) // per_board
    size = (len(classes) + count - 1) // count
    pages = {}
    for number in range(1, count + 1):
        chunk = classes[(number - 1) * size:number * size]
        per_column = (len(chunk) + TRIP_COLUMNS - 1) // TRIP_COLUMNS
        columns = []
        for c in range(TRIP_COLUMNS):
            lines = []
            for cls in chunk[c * per_column:(c + 1) * per_column]:
                own = [o for o in members[cls] if o.classes[0] == cls] or members[cls]
                lines.append('<img src="../sym/%s"> <a href="\u00a7class=%s">$[#cl_%s]</a>' % (own[0].symbol, cls, cls))
            columns.append('<box coords=%d,84,184,440 align=left><font size=2 linespace=7 link=#1f4e79 flash=#e76f51>%s</font>'
                           % (28 + c * 190, "<br>\n".join(lines)))
        nav = []
        if number > 1:
            nav.append('<a href="%s">&lt; $[#prev]</a>' % trip_page_name(number - 1))
        if number < count:
            nav.append('<a href="%s">$[#next] &gt;</a>' % trip_page_name(number + 1))
        if nav:
            columns.append('<box coords=440,500,330,30 align=right><font size=3 link=#1f4e79 flash=#e76f51><b>%s</b></font>'
                           % " &nbsp; ".join(nav))
        pages[trip_page_name(number)] = (
            '<html>\n<title>kiv626</title>\n<body bgcolor=#eaf1f8 text=#1d3557 link=#1f4e79>\n'
            '<font face="Verdana,Arial">\n'
            '<box coords=0,0,800,64 align=left color=#2f5d8a>\n'
            '<box coords=24,12,500,48 align=left><font size=6 color=#ffffff><b>$[#g_trips]</b></font>\n'
            '<box coords=520,20,256,40 align=right><font size=4 color=#ffd166><b>$[sprache]</b></font>\n'
            '<box coords=16,76,768,460 align=left color=#ffffff bcolor=#c9d6e6 bwidth=1 radius=18>\n'
            + "\n".join(columns) +
            '\n<box coords=0,548,800,52 align=left color=#2f5d8a>\n'
            '<box coords=24,560,200,30 align=left><font size=3 link=#ffffff flash=#ffd166><a href="menu.htx">&lt; $[#menu]</a></font>\n'
            '<box coords=240,556,540,40 align=left><font size=1 color=#cfe0f1>$[#g_trip_hint]</font>\n</html>\n')
    return pages


def interface_value(path, key):
    """The value of one key in a source interface file (Windows-1252), or None."""
    with open(path, encoding=vocab.CODEPAGE) as f:
        for line in f:
            name, sep, value = line.rstrip("\r\n").partition("=")
            if sep and vocab.trim(name).lower() == key.lower():
                return vocab.trim(value)
    return None


def feedback_markup(interface_dir):
    """Markup that sets the feedback texts of solved tasks in the interface language. Every
    interface file answers "#if_CODE" with "+" for its own code, so a page can ask which
    interface language is in use."""
    import series
    parts = []
    for name in sorted(os.listdir(interface_dir)):
        if not name.endswith(".txt"):
            continue
        language = name[:-4]
        code = series.LANGUAGE_CODES.get(language)
        if not code:
            raise PageError("interface %s has no language code" % language)
        path = os.path.join(interface_dir, name)
        good, bad = interface_value(path, "kPositiv"), interface_value(path, "kNegativ")
        if not good or not bad or '"' in good + bad:
            raise PageError("interface %s: kPositiv and kNegativ must be set, without double quotes" % language)
        parts.append('<if ?#if_%s><define $kPositiv="%s" $kNegativ="%s"></if>' % (code, good, bad))
    return "".join(parts)


# Score pages of the games: page -> (title, the score just played, link that plays again).
SCORE_PAGES = {
    "ramscore.htx": ("$[#m_memory]", "$[#g_pairs] <b>$[ramscore]</b>", "\u00a7ram"),
    "sensoscore.htx": ("$[#m_senso]", "$[#g_score] <b>$[sensoscore]</b>", "\u00a7senso"),
    "freescore.htx": ("$[#m_hangman]", "$[#g_score] <b>$[score]</b>", "\u00a7hangman"),
    "vegasscore.htx": ("$[#m_vegas]", "$[#g_score] <b>$[vegasscore]</b>", "\u00a7vegas"),
}


def score_pages(template):
    return {name: template.replace("{TITLE}", title).replace("{SCORE}", score).replace("{AGAIN}", again)
            for name, (title, score, again) in SCORE_PAGES.items()}


# The ranks in a column of their own; score, name and date in three columns beside them (X tags
# with negative values are pixels). Each score starts its line, so the blanks that pad the score
# field are dropped: behind the rank they would be a blank run in the new entry's inverse colours.
# The score table's rows: rank, score, name and date, each cell in a box of its own.
SCORE_ROW_TOP, SCORE_ROW_HEIGHT = 144, 30
SCORE_CELL = '<box coords=%d,%d,%d,%d align=left><font size=3 bcolor=#ffffff><clear>%s</font>\n'
SCORE_COLUMNS = ((100, 44, "%d."), (144, 86, "$[highs%d]"), (230, 380, "$[highn%d]"),
                 (610, 110, "$[highd%d]"))
SCORE_ROWS = "".join(
    SCORE_CELL % (left, SCORE_ROW_TOP + (rank - 1) * SCORE_ROW_HEIGHT, width, SCORE_ROW_HEIGHT,
                  text % rank)
    for rank in range(1, 11) for left, width, text in SCORE_COLUMNS)


def build(source_dir, objects, program_dir, state_file=None, topics=None, extra=None, feedback=""):
    """Writes every page (and the extra files, name -> bytes, such as exercise collections);
    files this step wrote before and no longer has are removed."""
    out_dir = os.path.join(program_dir, "hkiv")
    os.makedirs(out_dir, exist_ok=True)
    texts = {}
    template = score_template = None
    for name in sorted(os.listdir(source_dir)):
        path = os.path.join(source_dir, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if name == "learn.tmpl":
            template = text
        elif name == "score.tmpl":
            score_template = text
        elif name.endswith(SOURCE_SUFFIX):
            texts[name[:-len(SOURCE_SUFFIX)] + ".htx"] = text
    if template is None or score_template is None:
        raise PageError("learn.tmpl and score.tmpl must be in %s" % source_dir)
    generated = learn_pages(objects, template)
    generated.update(score_pages(score_template))
    generated.update(trips_pages(objects))
    clash = set(generated) & set(texts)
    if clash:
        raise PageError("page names used twice: %s" % ", ".join(sorted(clash)))
    texts.update(generated)
    import lab
    import series
    fills = {
        "{LOMO}": lab.lomo_variables(topics) if topics else "",
        "{SERIES}": series.menu_markup(),
        "{FEEDBACK}": feedback,
        "{SCORE_ROWS}": SCORE_ROWS,
    }
    for name, text in texts.items():
        for mark, value in fills.items():
            text = text.replace(mark, value)
        vocab.write_file(os.path.join(out_dir, name), compress(text, name))
    for name, data in (extra or {}).items():
        vocab.write_file(os.path.join(out_dir, name), data)
    import gamepics
    pictures = gamepics.build(program_dir)
    texts.update(extra or {})
    vocab.forget_removed(state_file, list(texts) + pictures, out_dir)
    return sorted(texts)

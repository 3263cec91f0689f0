"""Exercise series: collections ("KIV!" files) per learning language, made from the vocabulary
and the lab sentences.

A collection is "KIV!", the number of tasks to show (two digits), the header, "<EX>" before
every task, "</EX>" and the footer. The header opens the page and the footer closes it; a
task is the middle of one page. Every task carries its own solution: the answer fields their
LSG, the gaps and drag words their words, the sentence tiles their order, the choices their
right answer first, the check-box tasks a solution label.
"""

import random
import re

import vocab

# Short codes keep the collection names plain ASCII.
LANGUAGE_CODES = {"english": "en", "deutsch": "de", "français": "fr", "español": "es", "italiano": "it",
                  "nederlands": "nl", "português": "pt", "polski": "pl"}
# Learning languages that come as modules: their series travel in the module (into hkiv/),
# the exercises page links them once the module is installed and the language chosen.
MODULE_LANGUAGES = ["nederlands", "português", "polski"]
PICKS = 8
TASKS = 16                # tasks per collection: more than the picks, at most the 20 recent ones

# series key -> (title key, hint key, kind, classes); the order is the order on the page
SERIES = [
    ("food", "#ex_food", "#exh_type", "words", ["fruit", "vegetable", "drink", "food"]),
    ("animals", "#ex_animals", "#exh_type", "words", ["animal", "bird", "sea"]),
    ("listen", "#ex_listen", "#exh_listen", "listen", ["clothing", "household", "kitchen", "body"]),
    ("gaps", "#ex_gaps", "#exh_gaps", "gaps", None),
    ("drag", "#ex_drag", "#exh_drag", "drag", None),
    ("order", "#ex_order", "#exh_order", "order", None),
    ("choice", "#ex_choice", "#exh_choice", "choice", ["weather", "vehicle", "sport", "music"]),
    ("check", "#ex_check", "#exh_check", "check", ["fruit", "animal", "clothing", "vehicle", "music", "weather"]),
    ("hear", "#ex_hear", "#exh_hear", "hear", ["fruit", "animal", "vehicle", "household"]),
]

PLAY_PICTURE = "tasks/play.bmp"
MAX_DRAG_WORD = 12        # letters of a gap word: a block of 170 pixels holds it      # the loudspeaker that plays a word or sentence


class SeriesError(Exception):
    pass


def file_name(language, key):
    return "series_%s_%s.kiv" % (LANGUAGE_CODES[language], key)


def series_link(language, key):
    return "EX PICK=%d FILE=%s WEITER=series.htx" % (PICKS, file_name(language, key))


def _header(title_key, hint_key, feedback):
    return ('<html><title>kiv626</title>\n'
            '<body bgcolor=#eaf1f8 text=#1d3557 link=#1f4e79 klotz=#ffd166 gap=#1b7a3c>\n'
            '%s\n'
            '<font face="Verdana,Arial">\n'
            '<box coords=0,0,800,64 align=left color=#2f5d8a>\n'
            '<box coords=24,18,560,42 align=left><font size=5 color=#ffffff><b>$[%s]</b></font>\n'
            '<box coords=584,22,192,36 align=right><font size=3 color=#cfe0f1>$[sprache]</font>\n'
            '<box coords=24,76,752,40 align=center><font size=3 color=#6c7a89>$[%s]</font>\n'
            '<font size=5>\n' % (feedback, title_key, hint_key))


FOOTER = ('\n</font>\n'
          '<box coords=0,540,800,60 align=left color=#2f5d8a>\n'
          '<box coords=24,556,300,36 align=left><font size=3 link=#ffffff flash=#ffd166><a href="series.htx">'
          '&lt; $[#ex_all]</a></font>\n'
          '<box coords=330,560,140,30 align=center><font size=3 color=#cfe0f1>'
          '$[#ex_task] $[extask] $[#ex_of] $[extasks]</font>\n'
          '<box coords=476,556,300,36 align=right><font size=4 link=#ffffff flash=#ffd166><b>'
          '<if #next><a href="#next" key=" ">$[#ex_next] &gt;</a><else><a href="+">$[#ex_done]</a></if>'
          '</b></font>\n</html>\n')


def _quote_safe(text):
    if '"' in text or "|" in text or "/" in text or ";" in text:
        raise SeriesError("%r cannot stand in an exercise attribute" % text)
    return text


def _solutions(obj, language):
    return "; ".join(_quote_safe(w) for w in obj.words[language])


def _sound(language, kind, text):
    return "../obj/%s/%s/%s.mp3" % (language, kind, vocab.sound_name(text))


def _play(language, kind, text):
    return '<a href="%s"><img src="%s"></a>' % (_sound(language, kind, text), PLAY_PICTURE)


def _members(objects, classes):
    chosen = []
    for obj in objects:
        if any(c in obj.classes for c in classes) and obj not in chosen:
            chosen.append(obj)
    return chosen


def _answer_field(x, obj, language):
    """An answer field with the word beneath it: a solved (or given up) field hides and the
    word shows in its place."""
    return ('<box coords=%d,300,220,34 align=m><font size=4 color=#1d3557>%s</font>\n'
            '<edit coords=%d,300,220,34 lsg="%s" help="*" color=#fffbea>'
            % (x, obj.words[language][0], x, _solutions(obj, language)))


def _words_task(chunk, language):
    """Three pictures, an answer field under each (help with F2: a mask of the word)."""
    parts = []
    for i, obj in enumerate(chunk):
        x = 50 + i * 240
        parts.append('<box coords=%d,130,220,150 align=center><img src="img/%s" scale=85%% radius=14>' % (x, obj.picture))
        parts.append(_answer_field(x, obj, language))
    return "\n".join(parts)


def _listen_task(chunk, language):
    """Three loudspeakers: listen and type the word."""
    parts = []
    for i, obj in enumerate(chunk):
        x = 50 + i * 240
        word = obj.words[language][0]
        parts.append('<box coords=%d,150,220,110 color=#ffffff bcolor=#c9d6e6 bwidth=1 radius=18 align=center yo=30>%s'
                     % (x, _play(language, "voc", word)))
        parts.append(_answer_field(x, obj, language))
    return "\n".join(parts)


WORD = re.compile(r"[^\W\d_]+(?:['-][^\W\d_]+)*", re.UNICODE)


def _longest_word(sentence):
    words = WORD.findall(sentence)
    return max(words, key=len) if words else ""


def _gap_task(pair, language):
    """Two sentences, the longest word of each a typing gap with help."""
    parts = []
    for i, sentence in enumerate(pair):
        text = sentence[language]
        word = _longest_word(text)
        start = text.index(word)
        marked = '%s<a gap lsg="%s" help="*" tip="F12: _ _ _">%s</a>%s' % (
            text[:start], _quote_safe(word), word, text[start + len(word):])
        y = 150 + i * 150
        parts.append('<box coords=60,%d,60,60 align=left>%s' % (y, _play(language, "lab", text)))
        parts.append('<box coords=130,%d,620,100 align=left>%s' % (y + 6, marked))
    return "\n".join(parts)


def _drag_task(pair, others, language, rng):
    """Two sentences with one drag gap each, and three wrong blocks from other sentences."""
    parts = []
    used = set()
    for i, sentence in enumerate(pair):
        text = sentence[language]
        word = _longest_word(text)
        used.add(word)
        start = text.index(word)
        marked = "%s<a drag>%s</a>%s" % (text[:start], word, text[start + len(word):])
        y = 140 + i * 110
        parts.append('<box coords=60,%d,60,60 align=left>%s' % (y, _play(language, "lab", text)))
        parts.append('<box coords=130,%d,620,90 align=left><font size=4>%s</font>' % (y + 6, marked))
    wrong = []
    for sentence in others:
        word = _longest_word(sentence[language])
        if word.lower() not in {w.lower() for w in used | set(wrong)} and len(word) <= MAX_DRAG_WORD:
            wrong.append(_quote_safe(word))
        if len(wrong) == 3:
            break
    parts.append('<klotz falsch="%s" coords=40,400,720 nr=4 width=170>' % "/".join(wrong))
    return "\n".join(parts)


def sentence_parts(text):
    """Up to five tiles: words, with punctuation standing alone joined to the word before."""
    words = []
    for token in text.split():
        if words and not any(ch.isalnum() for ch in token):
            words[-1] += " " + token
        else:
            words.append(token)
    while len(words) > 5:
        # join the shortest neighbouring pair
        best = min(range(len(words) - 1), key=lambda i: len(words[i]) + len(words[i + 1]))
        words[best:best + 2] = [words[best] + " " + words[best + 1]]
    return words


def _order_task(pair, language):
    """Two sentences to put in order."""
    parts = []
    for i, sentence in enumerate(pair):
        text = sentence[language]
        tiles = sentence_parts(text)
        y = 150 + i * 150
        parts.append('<box coords=60,%d,60,60 align=left>%s' % (y, _play(language, "lab", text)))
        parts.append('<satz teile="%s" coords=130,%d,640,40>' % (" / ".join(_quote_safe(t) for t in tiles), y + 8))
    return "\n".join(parts)


def _choice_task(obj, pool, language, rng, with_picture=True):
    """One picture (or one loudspeaker), four words: the right one is written first."""
    others = [o for o in pool if o is not obj]
    wrong = rng.sample(others, 3)
    answers = [obj.words[language][0]] + [o.words[language][0] for o in wrong]
    if with_picture:
        show = '<box coords=280,120,240,160 align=center><img src="img/%s" radius=16>' % obj.picture
    else:
        show = ('<box coords=330,140,140,110 color=#ffffff bcolor=#c9d6e6 bwidth=1 radius=18 align=center yo=30>%s'
                % _play(language, "voc", obj.words[language][0]))
    # The digit keys choose too: each cell shows its key (the cells run down, then across),
    # moved down to the middle of its box (the line of a small digit starts at the box's top).
    keys = "".join('\n<box coords=%d,%d,22,20 color=#ffffff bcolor=#c9d6e6 bwidth=1 radius=10 align=center yo=2>'
                   '<font size=2 color=#6c7a89>%d</font>' % (x - 30, y + 3, k)
                   for k, (x, y) in enumerate([(100, 320), (100, 372), (400, 320), (400, 372)], 1))
    return (show + '\n<font size=4><multiple coords=100,320,300,52 dim=2,2 txt="%s"></font>'
            % "|".join(_quote_safe(a) for a in answers) + keys)


def _check_task(cls, objects, language, rng, name):
    """Six words; tick those of one class. A label shows the solution."""
    members = [o for o in objects if cls in o.classes]
    strangers = [o for o in objects if cls not in o.classes]
    right = rng.sample(members, rng.randint(2, 4))
    wrong = rng.sample(strangers, 6 - len(right))
    items = right + wrong
    rng.shuffle(items)
    lines = []
    for i, obj in enumerate(items):
        lines.append('<checkbox coords=22,12 name="%s%d">%s' % (name, i, obj.words[language][0]))
    solution = ", ".join(o.words[language][0] for o in items if o in right)
    return ('<box coords=60,126,680,40 align=center><font size=4 color=#2f5d8a><b>$[#cl_%s]</b></font>\n'
            '<box coords=200,176,400,300 align=left><font size=4 linespace=8>%s</font>\n'
            '<box coords=200,490,400,36 align=center><font size=3 flash=#e76f51><a hot="%s">$[#ex_solution]</a></font>'
            % (cls, "<br>".join(lines), _quote_safe(solution)))


def _chunks(items, size):
    return [items[i:i + size] for i in range(0, len(items) - size + 1, size)]


def tasks_for(kind, classes, objects, topics, language, rng):
    sentences = [s for t in topics for s in t.sentences]
    if kind in ("words", "listen"):
        pool = _members(objects, classes)
        rng.shuffle(pool)
        maker = _words_task if kind == "words" else _listen_task
        return [maker(chunk, language) for chunk in _chunks(pool, 3)[:TASKS]]
    if kind in ("gaps", "drag", "order"):
        fit = [s for s in sentences if len(s[language]) <= 40
               and 4 <= len(_longest_word(s[language])) <= MAX_DRAG_WORD]
        rng.shuffle(fit)
        pairs = _chunks(fit, 2)[:TASKS]
        if kind == "gaps":
            return [_gap_task(p, language) for p in pairs]
        if kind == "order":
            return [_order_task(p, language) for p in pairs]
        return [_drag_task(p, rng.sample(fit, 12), language, rng) for p in pairs]
    if kind in ("choice", "hear"):
        pool = _members(objects, classes)
        picks = rng.sample(pool, min(TASKS, len(pool)))
        return [_choice_task(o, [p for p in pool if set(p.classes) & set(o.classes)] or pool,
                             language, rng, kind == "choice") for o in picks]
    if kind == "check":
        tasks = []
        for i in range(TASKS):
            cls = classes[i % len(classes)]
            tasks.append(_check_task(cls, objects, language, rng, "k%s%d_" % (LANGUAGE_CODES[language], i)))
        return tasks
    raise SeriesError("unknown kind %r" % kind)


def collection_bytes(header, tasks, footer):
    if not 2 <= len(tasks) <= 99:
        raise SeriesError("a collection needs 2 to 99 tasks, not %d" % len(tasks))
    text = "KIV!%02d" % min(PICKS, len(tasks)) + header + "".join("<EX>\n" + t + "\n" for t in tasks) + "</EX>" + footer
    return text.encode(vocab.CODEPAGE)


def build_language(objects, topics, feedback, language):
    """The nine collections of one learning language: file name -> bytes. Objects without a
    word in the language are left out."""
    files = {}
    objects = [o for o in vocab.sorted_objects(objects) if o.words.get(language)]
    for key, title_key, hint_key, kind, classes in SERIES:
        # A fixed seed per collection keeps the build reproducible.
        rng = random.Random("%s/%s" % (language, key))
        tasks = tasks_for(kind, classes, objects, topics, language, rng)
        files[file_name(language, key)] = collection_bytes(_header(title_key, hint_key, feedback), tasks, FOOTER)
    return files


def build(objects, topics, feedback):
    """Every collection of the built-in languages: file name -> bytes. `feedback` is markup
    that sets the feedback texts."""
    files = {}
    for language in vocab.LANGUAGE_NAMES:
        files.update(build_language(objects, topics, feedback, language))
    return files


def menu_markup():
    """The exercises page's list: for each learning language its series as links (a module
    language's series come with its module); a language that has none says so. Conditions do not nest, so the language's
    block marks the variable "exseries" and the note is shown while it stays empty."""
    blocks = ['<define $exseries="">']
    for language in vocab.LANGUAGE_NAMES + MODULE_LANGUAGES:
        links = []
        for key, title_key, hint_key, kind, classes in SERIES:
            links.append('<a href="%s">$[%s]</a>' % (series_link(language, key), title_key))
        blocks.append('<if $sprache=%s>%s<define $exseries="+"></if>' % (language, "<br>".join(links)))
    blocks.append("<if $exseries><else>$[#ex_none]</if>")
    return "\n".join(blocks)

"""Checks of pages and exercise collections in a built program folder: every link resolves
(page, collection, sound, picture, or a command the program knows), every interface key a
page uses exists in every interface file, and every task of a collection has its solution."""

import html.entities
import os
import re
import zlib

from check_lab import TYPEABLE
from lab import TYPED_DIRECTLY
from series import LANGUAGE_CODES

CODEPAGE = "cp1252"
SECTION = "\u00a7"
DEGREE = "\u00b0"

# The program's command vocabulary: (exact, prefix, pattern) as the dispatcher matches it.
COMMANDS_EXACT = {
    "name", "noname", "retry", "bgr", "super", "senso", "sensoscore", "halt", "hangman", "hmcont",
    "hmfree", "hmgiveup", "hmstop", "vclick", "stop", "vegas", "autolog", "+autolog", "-autolog",
    "+deutsch", "-deutsch", "+diktat", "-diktat", "+autoread", "-autoread", "lab", "exitlab",
    "lab-", "labnext", "lablist", "ram", "ramscore", "newgame", "memory", "languages", "interface",
    "mp3test", "mp3dir", "startup", "gaps", "musicstop", "unshort", "unregistry", "end", "recorder",
    "+adaptive", "-adaptive", "review", "rev-", "memexport",
}
COMMANDS_PREFIX = ["snd=", "obj=", "class=", "hm", "thema", "mem=", "sspeed", "mp3vol", "smodus",
                   "lang=", "intl=", "vspeed", "gap=", "rev#", "revpick="]
PAGE_EXTENSIONS = (".htx", ".hkiv", ".html", ".kiv")
SOUND_EXTENSIONS = (".mp3", ".wav")

TAG = re.compile(r"<([^<>]*)>")
ATTR = re.compile(r"([A-Za-z0-9-]+)\s*=\s*(\"[^\"]*\"|[^\s>]+)")
# The entities the program decodes: four of markup and the names of codes 160 to 255; any
# other vanishes from the page with its "&" and ";".
KNOWN_ENTITIES = {"amp", "lt", "gt", "quot"} | {html.entities.codepoint2name[c] for c in range(160, 256)}
ENTITY = re.compile(r"&([A-Za-z][A-Za-z0-9]*);")
INSERTED_KEY = re.compile(r"\$\[(#[^\]]+)\]")
SPECIAL_KEY = re.compile(r"<if\s+\?(#[^\s>]+)", re.IGNORECASE)


def tags(text):
    """(name in upper case, {attribute in lower case: value without quotes}, raw tag text)."""
    for raw in TAG.findall(text):
        if not raw or raw.startswith("!"):
            continue
        name = raw.split(None, 1)[0].upper()
        attributes = {}
        for key, value in ATTR.findall(raw[len(name):]):
            attributes.setdefault(key.lower(), value[1:-1] if value.startswith('"') else value)
        words = set(w.lower() for w in re.sub(r"\"[^\"]*\"", "", raw).split()[1:])
        yield name, attributes, raw, words


def command_known(command):
    if command in COMMANDS_EXACT or (len(command) > 3 and command.startswith("lab") and command.endswith("+")):
        return True
    if len(command) == 2 and command[0] == "s":
        return True
    return any(command.startswith(p) for p in COMMANDS_PREFIX)


def resolve(folder, name):
    name = name.replace("\\", "/")
    if name.startswith("/"):
        return name
    while name.startswith("../"):
        name = name[3:]
        folder = os.path.dirname(folder.rstrip("/"))
    return os.path.join(folder, name)


class Context:
    def __init__(self, program, interfaces, objects, problems):
        self.program = program
        self.page_dir = os.path.join(program, "hkiv")
        self.interfaces = interfaces          # language -> {lower-case key: value}
        self.ids = [o[0] for o in objects]
        self.classes = set(c for o in objects for c in o[3].split("; ") if c)
        self.problems = problems
        self.collections = set()
        self.trip_classes = set()          # classes some page starts a word trip from
        self.objects = objects

    def problem(self, where, text):
        self.problems.append("%s: %s" % (where, text))


def check_command(ctx, where, command, has_recorder):
    if command in ("rec", "play"):
        if not has_recorder:
            ctx.problem(where, "%s needs a recorder on the page" % command)
        return
    if command.startswith("mchx"):
        return
    if not command_known(command):
        ctx.problem(where, "the command %r is unknown to the program" % command)
    elif command.startswith("class="):
        ctx.trip_classes.add(command[6:])
        if command[6:] not in ctx.classes:
            ctx.problem(where, "no object has the class %r" % command[6:])
    elif command.startswith("obj=") and command[5:] not in ctx.ids:
        ctx.problem(where, "no object has the ID %r" % command[5:])
    elif command.startswith("snd="):
        if not command[4:].isdigit() or int(command[4:]) >= len(ctx.ids):
            ctx.problem(where, "%r names no object" % command)


def check_file(ctx, where, name, kinds):
    if name.startswith("ex"):
        # The program reads every name beginning with "ex" as a series link.
        ctx.problem(where, "%s names %s, which the program takes for a series link" % (kinds, name))
    path = resolve(ctx.page_dir, name)
    if not os.path.isfile(path):
        ctx.problem(where, "%s names %s, which does not exist" % (kinds, name))
    return path


def check_target(ctx, where, target, has_recorder):
    """One left or right target of a link."""
    if not target or target in ("-", "+", "%") or target.startswith("#") or target.startswith("$"):
        return      # history, continue page, alias (checked at run time), variable
    if target.startswith("+"):
        return      # a check box
    if target.startswith("http://") or target.startswith("?") or target.startswith("!"):
        return
    if target.startswith(SECTION):
        rest = ""
        if target.startswith(SECTION + "["):
            close = target.find("]")
            commands = target[2:close] if close >= 0 else target[2:]
            rest = target[close + 1:] if close >= 0 else ""
        else:
            commands = target[1:]
        for command in commands.split(","):
            if command:
                check_command(ctx, where, command, has_recorder)
        if rest:
            check_target(ctx, where, rest, has_recorder)
        return
    if target.upper() == "EX" or target == "END":
        return
    if target[:2].upper() == "EX":
        match = re.search(r"FILE=(\S+)", target, re.IGNORECASE)
        if not match:
            ctx.problem(where, "the series link %r names no file" % target)
            return
        path = check_file(ctx, where, match.group(1), "a series link")
        ctx.collections.add(os.path.basename(path))
        weiter = re.search(r"WEITER=(\S+)", target, re.IGNORECASE)
        if weiter and not weiter.group(1).startswith("#"):
            check_file(ctx, where, weiter.group(1), "a series link")
        return
    extension = os.path.splitext(target)[1]
    if extension in PAGE_EXTENSIONS + SOUND_EXTENSIONS + (".pdf", ".exe"):
        check_file(ctx, where, target, "a link")


def check_link(ctx, where, value, has_recorder):
    if value.startswith("*"):
        value = value[1:]
    target = value.split("@", 1)[0]
    for part in target.split(DEGREE):
        check_target(ctx, where, part, has_recorder)


def check_keys(ctx, where, text):
    keys = set(INSERTED_KEY.findall(text)) | set(SPECIAL_KEY.findall(text))
    for key in keys:
        for language, known in ctx.interfaces.items():
            if key[1:].lower() not in known:
                ctx.problem(where, "%s is missing in interface/%s.txt" % (key, language))


# BODY colours as the program starts them: background, text, link and the words of a solved
# typing gap.
BODY_COLOURS = {"bgcolor": "#ffffff", "text": "#000000", "link": "#008000", "gap": "#ffffff"}
HEX_COLOUR = re.compile(r"#?([0-9a-fA-F]{6})$")
# Below this contrast (WCAG's ratio for large text) words fade into their background.
MIN_CONTRAST = 3.0


def luminance(colour):
    value = HEX_COLOUR.match(colour).group(1)
    channels = []
    for i in (0, 2, 4):
        c = int(value[i:i + 2], 16) / 255
        channels.append(c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4)
    return 0.2126 * channels[0] + 0.7152 * channels[1] + 0.0722 * channels[2]


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def check_colours(ctx, where, text):
    """Text, links and solved gap words must stand out from the page background."""
    colours = dict(BODY_COLOURS)
    for name, attributes, raw, words in tags(text):
        if name == "BODY":
            for key in colours:
                if key in attributes and HEX_COLOUR.match(attributes[key]):
                    colours[key] = attributes[key]
    kinds = ["text", "link"]
    if re.search(r"<a\s+gap\b", text, re.IGNORECASE):
        kinds.append("gap")
    for kind in kinds:
        ratio = contrast(colours[kind], colours["bgcolor"])
        if ratio < MIN_CONTRAST:
            ctx.problem(where, "the %s colour %s is too close to the background %s (contrast %.1f)"
                        % (kind, colours[kind], colours["bgcolor"], ratio))


def check_markup(ctx, where, text):
    """Links, pictures and keys of one page text."""
    has_recorder = re.search(r"<recorder\b", text, re.IGNORECASE) is not None
    for name, attributes, raw, words in tags(text):
        if name in ("A", "BOX", "AREA", "BUTTON") and "href" in attributes:
            check_link(ctx, where, attributes["href"], has_recorder)
        if name == "BODY":
            if "onshow" in attributes and not attributes["onshow"].startswith("$"):
                check_link(ctx, where, attributes["onshow"], has_recorder)
            if "wait" in attributes and "," in attributes["wait"]:
                check_link(ctx, where, attributes["wait"].split(",", 1)[1], has_recorder)
            if "background" in attributes:
                check_file(ctx, where, attributes["background"], "a background")
        if name == "IMG" and "src" in attributes and not attributes["src"].startswith(("$", "%")):
            for picture in attributes["src"].split("|"):
                check_file(ctx, where, picture, "a picture")
        if name == "IMG" and "flash" in attributes:
            check_file(ctx, where, attributes["flash"], "a picture")
        if name == "BOX" and "lomo" in attributes and not attributes["lomo"].startswith("?"):
            for picture in attributes["lomo"].split("|"):
                check_file(ctx, where, attributes.get("dir", "") + picture, "a photo wall")
        if name == "RECORDER":
            folder = resolve(ctx.page_dir, attributes.get("pictures", ""))
            for button in ("play0.bmp", "play1.bmp", "rec0.bmp", "rec1.bmp"):
                if not os.path.isfile(os.path.join(folder, button)):
                    ctx.problem(where, "recorder picture %s is missing" % button)
        if name == "INCLUDE" and "href" in attributes:
            check_file(ctx, where, attributes["href"], "an include")
    for entity in sorted(set(ENTITY.findall(text)) - KNOWN_ENTITIES):
        ctx.problem(where, "&%s; is no entity the program knows: it would vanish" % entity)
    check_keys(ctx, where, text)
    check_colours(ctx, where, text)


def lomo_lists(text):
    """The photo-wall lists a page defines ($_lomoN), checked like pictures of the lab folder."""
    return re.findall(r"\$(_lomo\d+)=\"([^\"]*)\"", text)


def read_page(path):
    with open(path, "rb") as f:
        return zlib.decompress(f.read()).decode(CODEPAGE)


def split_collection(data):
    """(picks, header, tasks, footer) of a collection, or raises ValueError."""
    if data[:4] != "KIV!":
        raise ValueError("it does not begin with KIV!")
    if not data[4:6].isdigit():
        raise ValueError("its count %r is no number" % data[4:6])
    text = data[6:]
    end = text.rfind("</EX>")
    if end < 0 or "<EX>" not in text:
        raise ValueError("it has no <EX> ... </EX>")
    pieces = text[:end].split("<EX>")
    return int(data[4:6]), pieces[0].strip(), [p.strip() for p in pieces[1:]], text[end + 5:]


def untypeable(solution, typed=""):
    odd = sorted(set(ch for ch in solution if ch not in TYPEABLE and ch not in typed))
    return ["the solution %r cannot be typed (%s)" % (solution, "".join(odd))] if odd else []


def task_solutions(task, typed=""):
    """What a task asks, and the problems with its solutions; typed: letters the language's
    keyboard types directly."""
    kinds = []
    problems = []
    for name, attributes, raw, words in tags(task):
        if name == "EDIT":
            kinds.append("answer field")
            if not [s for s in attributes.get("lsg", "").split(";") if s.strip()]:
                problems.append("an answer field without solution")
            problems += untypeable(attributes.get("lsg", ""), typed)
            if "help" not in attributes:
                problems.append("an answer field without help")
        elif name == "A" and "gap" in words:
            kinds.append("typing gap")
            if not re.search(r"\bgap\s+lsg\s*=\s*\"[^\"]+\"\s+help\s*=\s*\"[^\"]+\"", raw, re.IGNORECASE):
                problems.append("a typing gap without LSG and HELP right after GAP")
            problems += untypeable(attributes.get("lsg", ""), typed)
        elif name == "A" and "drag" in words:
            kinds.append("drag word")
        elif name == "SATZ":
            kinds.append("sentence")
            coords = attributes.get("coords", "").split(",")
            if not attributes.get("teile", "").strip() or not coords[0].strip().isdigit() or int(coords[0]) <= 0:
                problems.append("a sentence without parts or place")
        elif name == "MULTIPLE":
            kinds.append("choice")
            answers = [a for a in attributes.get("txt", "").split("|") if a]
            if len(answers) < 2:
                problems.append("a choice without a right and a wrong answer")
            for answer in answers:
                # each answer becomes a link "mchx-[answer]@number" of generated markup
                if set(answer) & set("<>[]@\u00b0"):
                    problems.append("the answer %r breaks its link" % answer)
        elif name == "CHECKBOX":
            kinds.append("check box")
        elif name == "KLOTZ":
            kinds.append("blocks")
    if "check box" in kinds and not re.search(r"<a\s+hot=\"[^\"]+\"", task, re.IGNORECASE):
        problems.append("check boxes without a solution label")
    if "drag word" in kinds:
        empty = re.search(r"<a\s+drag\s*>\s*</a>", task, re.IGNORECASE)
        if empty:
            problems.append("an empty drag word")
    if not kinds:
        problems.append("no task at all")
    return kinds, problems


def check_collection(ctx, name, data):
    where = name
    try:
        picks, header, tasks, footer = split_collection(data)
    except ValueError as error:
        ctx.problem(where, str(error))
        return 0
    if len(tasks) < 2:
        ctx.problem(where, "a series needs at least two tasks")
    if picks > len(tasks):
        ctx.problem(where, "shows %d tasks of %d" % (picks, len(tasks)))
    # series_CODE_KEY.kiv: the series of the learning language with that code
    code = name.split("_")[1] if name.count("_") >= 2 else ""
    language = {c: lang for lang, c in LANGUAGE_CODES.items()}.get(code, "")
    for i, task in enumerate(tasks, 1):
        kinds, problems = task_solutions(task, TYPED_DIRECTLY.get(language, ""))
        for problem in problems:
            ctx.problem("%s task %d" % (where, i), problem)
        check_markup(ctx, "%s task %d" % (where, i), header + "\n" + task + "\n" + footer)
    return len(tasks)


def check(program, interfaces, objects, problems, required_pages):
    ctx = Context(program, interfaces, objects, problems)
    page_dir = ctx.page_dir
    names = sorted(os.listdir(page_dir)) if os.path.isdir(page_dir) else []
    pages = [n for n in names if n.endswith(".htx")]
    for required in required_pages:
        if required not in pages:
            problems.append("hkiv/%s is missing" % required)
    for name in pages:
        try:
            text = read_page(os.path.join(page_dir, name))
        except (OSError, zlib.error, UnicodeDecodeError) as error:
            problems.append("%s: cannot be read: %s" % (name, error))
            continue
        check_markup(ctx, name, text)
        for variable, value in lomo_lists(text):
            for picture in value.split("|"):
                check_file(ctx, "%s %s" % (name, variable), "lab/" + picture, "a photo wall")
    # Word trips move between objects that share a class, so a trip reaches every object
    # when some page starts a trip from one of its classes.
    for ident, picture, symbol, classes in ctx.objects:
        if not set(c for c in classes.split("; ") if c) & ctx.trip_classes:
            problems.append("%s: no page starts a word trip from any of its classes" % ident)
    tasks = 0
    for name in [n for n in names if n.endswith(".kiv")]:
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read().decode(CODEPAGE)
        tasks += check_collection(ctx, name, data)
        if name not in ctx.collections:
            problems.append("%s: no page links to this series" % name)
    return len(pages), tasks

"""The object file kiv.626 and the word file of every learning language."""

import os
import zlib

import vocab


def object_file_bytes(objects):
    """kiv.626: one zlib stream of NUL-ended "KEY=value" entries, four per object."""
    entries = []
    for obj in objects:
        entries.append("ID=" + obj.ident)
        entries.append("IM=" + obj.picture)
        entries.append("IC=" + obj.symbol)
        entries.append("CL=" + vocab.SYNONYM_SEPARATOR.join(obj.classes))
    data = b"".join(e.encode(vocab.CODEPAGE) + b"\0" for e in entries)
    return zlib.compress(data, 9)


def word_file_bytes(objects, language):
    lines = ["# kiv626 words: %s (object ID = up to three words separated by \"; \")" % language]
    for obj in objects:
        lines.append(obj.ident + "=" + vocab.SYNONYM_SEPARATOR.join(obj.words[language]))
    return ("\r\n".join(lines) + "\r\n").encode(vocab.CODEPAGE)


def build(objects, program_dir):
    vocab.write_file(os.path.join(program_dir, "kiv.626"), object_file_bytes(objects))
    for language in vocab.LANGUAGE_NAMES:
        vocab.write_file(os.path.join(program_dir, "obj", language + ".txt"), word_file_bytes(objects, language))
        # The program lists a learning language only when its folder exists too.
        os.makedirs(os.path.join(program_dir, "obj", language, "voc"), exist_ok=True)

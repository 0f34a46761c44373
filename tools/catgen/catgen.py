#!/usr/bin/env python3
"""Build Tessarin's shipped category directories from WordNet 3.0.

The hand-written list (categories.txt) names, per directory, each
category's display name, the WordNet synsets its words come from and the
words to add or drop by hand.  This program walks the synsets, ranks the
words by the tag count of their own sense (cntlist.rev), applies the hand
curation, writes one category directory per section plus ALL, and checks
every directory it wrote.

Category directory format, as the editor reads it:

  CATEGORY.NDX  BASE|BASE|...          base names in the order offered
  BASE.CAT      DISPLAY NAME|word|word|...|
  WORD.NDX      word@BASE.CAT|word@BASE.CAT|...

No file carries a line break.  Only the standard library is used.
"""

import argparse
import shutil
import subprocess
import os
import re
import sys
from collections import OrderedDict

MAX_WORDS = 23
MIN_WORDS = 12
MAX_WORD_BYTES = 32
MAX_NAME_BYTES = 39
MAX_CATEGORIES = 500
MIN_SHIPPED = 40        # categories in each shipped directory but ALL
DEFAULT_TAKE = 20

POS_FILES = {"n": "noun", "v": "verb", "a": "adj"}
SS_TYPE_NUM = {"n": 1, "v": 2, "a": 3, "r": 4, "s": 5}
# Pointers followed downwards from a category's synset.
DOWN_POINTERS = {"n": ("~", "~i"), "v": ("~",), "a": ("&",)}

ALL_DIR = "ALL"


# ---------------------------------------------------------------------------
# Category directory format


def base_name(display):
    """File base name of a category from its display name.

    Blanks among the first eight characters become '_', dashes at the end
    of the name go, and the result is cut to eight characters.
    """
    head = display[:8].replace(" ", "_")
    name = (head + display[8:]).rstrip("-")
    return name[:8]


def encode_category(display, words):
    return (display + "|" + "".join(w + "|" for w in words)).encode("ascii")


def write_dir(path, categories):
    """Write one category directory; categories is a list of (display, words).

    Files of an earlier run (*.CAT, *.NDX) are removed first so that a
    category dropped from the list leaves nothing behind.
    """
    os.makedirs(path, exist_ok=True)
    for name in sorted(os.listdir(path)):
        if name.endswith(".CAT") or name.endswith(".NDX"):
            os.remove(os.path.join(path, name))
    bases = []
    word_index = []
    for display, words in categories:
        base = base_name(display)
        bases.append(base)
        with open(os.path.join(path, base + ".CAT"), "wb") as f:
            f.write(encode_category(display, words))
        word_index.extend("%s@%s.CAT|" % (w, base) for w in words)
    with open(os.path.join(path, "CATEGORY.NDX"), "wb") as f:
        f.write("".join(b + "|" for b in bases).encode("ascii"))
    with open(os.path.join(path, "WORD.NDX"), "wb") as f:
        f.write("".join(word_index).encode("ascii"))


def _split_bars(data, what, errors):
    """Split a bar-terminated list; report a missing final bar."""
    if not data:
        errors.append("%s: empty" % what)
        return []
    if not data.endswith("|"):
        errors.append("%s: does not end with '|'" % what)
        return data.split("|")
    return data[:-1].split("|")


def _read_text(path, what, errors):
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        errors.append("%s: cannot read (%s)" % (what, e.strerror))
        return None
    try:
        text = raw.decode("ascii")
    except UnicodeDecodeError:
        errors.append("%s: not ASCII" % what)
        return None
    if "\n" in text or "\r" in text:
        errors.append("%s: contains a line break" % what)
    return text


def check_dir(path):
    """Check one category directory; return a list of faults (empty if sound)."""
    errors = []
    ndx = _read_text(os.path.join(path, "CATEGORY.NDX"), "CATEGORY.NDX", errors)
    if ndx is None:
        return errors
    if " " in ndx:
        errors.append("CATEGORY.NDX: contains a blank")
    bases = _split_bars(ndx, "CATEGORY.NDX", errors)
    if len(bases) > MAX_CATEGORIES:
        errors.append("CATEGORY.NDX: %d categories, at most %d" % (len(bases), MAX_CATEGORIES))
    seen = set()
    expected = []
    for base in bases:
        if not base:
            errors.append("CATEGORY.NDX: empty entry")
            continue
        if base in seen:
            errors.append("CATEGORY.NDX: %s listed twice" % base)
            continue
        seen.add(base)
        if len(base) > 8 or "/" in base or "\\" in base or ".." in base or "@" in base:
            errors.append("CATEGORY.NDX: bad base name %r" % base)
            continue
        what = base + ".CAT"
        text = _read_text(os.path.join(path, what), what, errors)
        if text is None:
            continue
        fields = _split_bars(text, what, errors)
        display, words = fields[0], fields[1:]
        if not display:
            errors.append("%s: empty display name" % what)
        if len(display) > MAX_NAME_BYTES:
            errors.append("%s: display name longer than %d bytes" % (what, MAX_NAME_BYTES))
        if base_name(display) != base:
            errors.append("%s: display name %r gives base name %r"
                          % (what, display, base_name(display)))
        if not MIN_WORDS <= len(words) <= MAX_WORDS:
            errors.append("%s: %d words, want %d to %d"
                          % (what, len(words), MIN_WORDS, MAX_WORDS))
        if len(set(words)) != len(words):
            errors.append("%s: a word appears twice" % what)
        for w in words:
            if not w:
                errors.append("%s: empty word" % what)
            elif len(w) > MAX_WORD_BYTES:
                errors.append("%s: word %r longer than %d bytes" % (what, w, MAX_WORD_BYTES))
            elif "@" in w:
                errors.append("%s: word %r contains '@'" % (what, w))
            expected.append("%s@%s" % (w, what))
    for name in sorted(os.listdir(path)):
        if name.endswith(".CAT") and name[:-4] not in seen:
            errors.append("%s: not listed in CATEGORY.NDX" % name)
    windx = _read_text(os.path.join(path, "WORD.NDX"), "WORD.NDX", errors)
    if windx is not None:
        entries = _split_bars(windx, "WORD.NDX", errors) if expected or windx else []
        if sorted(entries) != sorted(expected):
            missing = sorted(set(expected) - set(entries))
            extra = sorted(set(entries) - set(expected))
            errors.append("WORD.NDX: does not match the categories (missing %s, extra %s)"
                          % (missing[:3], extra[:3]))
        elif len(set(entries)) != len(entries):
            errors.append("WORD.NDX: an entry appears twice")
    return errors


# ---------------------------------------------------------------------------
# WordNet


class Synset:
    __slots__ = ("pos", "offset", "lex_filenum", "ss_type", "words", "pointers")

    def __init__(self, pos, offset, lex_filenum, ss_type, words, pointers):
        self.pos = pos
        self.offset = offset
        self.lex_filenum = lex_filenum
        self.ss_type = ss_type
        self.words = words          # [(lemma as written, lex_id)]
        self.pointers = pointers    # [(symbol, offset, pos)]


def _strip_marker(lemma):
    return re.sub(r"\((a|p|ip)\)$", "", lemma)


class WordNet:
    """The parts of a WordNet 3.0 database that category building needs."""

    def __init__(self, directory):
        self.dir = directory
        self.synsets = {p: {} for p in POS_FILES}
        self.index = {p: {} for p in POS_FILES}
        for pos, name in POS_FILES.items():
            self._read_data(pos, os.path.join(directory, "data." + name))
            self._read_index(pos, os.path.join(directory, "index." + name))
        self.counts = {}
        with open(os.path.join(directory, "cntlist.rev"), encoding="ascii") as f:
            for line in f:
                key, _num, count = line.split()
                self.counts[key] = int(count)

    def _read_data(self, pos, path):
        table = self.synsets[pos]
        with open(path, encoding="latin-1") as f:
            for line in f:
                if line.startswith("  "):
                    continue  # licence header
                fields = line.split(" | ", 1)[0].split()
                offset, lex_filenum, ss_type = fields[0], int(fields[1]), fields[2]
                w_cnt = int(fields[3], 16)
                words = []
                i = 4
                for _ in range(w_cnt):
                    words.append((fields[i], int(fields[i + 1], 16)))
                    i += 2
                p_cnt = int(fields[i])
                i += 1
                pointers = []
                for _ in range(p_cnt):
                    pointers.append((fields[i], fields[i + 1], fields[i + 2]))
                    i += 4
                table[offset] = Synset(pos, offset, lex_filenum, ss_type, words, pointers)

    def _read_index(self, pos, path):
        table = self.index[pos]
        with open(path, encoding="latin-1") as f:
            for line in f:
                if line.startswith("  "):
                    continue
                fields = line.split()
                synset_cnt = int(fields[2])
                table[fields[0]] = fields[-synset_cnt:]

    def lookup(self, pos, lemma, sense):
        offsets = self.index[pos].get(lemma.lower().replace(" ", "_"))
        if not offsets or not 1 <= sense <= len(offsets):
            raise KeyError("%s:%s#%d" % (pos, lemma, sense))
        return self.synsets[pos][offsets[sense - 1]]

    def synset(self, pos, offset):
        return self.synsets[pos][offset]

    def sense_key(self, synset, word_index):
        lemma, lex_id = synset.words[word_index]
        lemma = _strip_marker(lemma).lower()
        head = ""
        if synset.ss_type == "s":
            for sym, off, pos in synset.pointers:
                if sym == "&":
                    head_ss = self.synsets["a"][off]
                    head_lemma, head_id = head_ss.words[0]
                    head = "%s:%02d" % (_strip_marker(head_lemma).lower(), head_id)
                    break
        # lemma%ss_type:lex_filenum:lex_id:head_word:head_id, the last two
        # set only for adjective satellites.
        return "%s%%%d:%02d:%02d:%s" % (lemma, SS_TYPE_NUM[synset.ss_type],
                                        synset.lex_filenum, lex_id, head or ":")

    def sense_count(self, synset, word_index):
        return self.counts.get(self.sense_key(synset, word_index), 0)

    def below(self, root, depth, exclude=frozenset(), parts=False):
        """Synsets under root, breadth first, as (synset, level) pairs."""
        seen = {root.offset}
        level = [root]
        out = []
        symbols = ("%p",) if parts else DOWN_POINTERS[root.pos]
        for d in range(1, depth + 1):
            nxt = []
            for ss in level:
                for sym, off, pos in ss.pointers:
                    if sym in symbols and off not in seen and off not in exclude:
                        seen.add(off)
                        child = self.synsets[pos if pos != "s" else "a"][off]
                        nxt.append(child)
                        out.append((child, d))
            level = nxt
        return out


# ---------------------------------------------------------------------------
# Category list

REF_RE = re.compile(r"^(-?)([nva]):([^#/]+?)(?:#(\d+))?(?:/(\d+)(p?))?(\+?)$")


class Ref:
    """One synset reference: POS:LEMMA#SENSE/DEPTH[p][+] or POS:OFFSET/...

    DEPTH (default 1) is how many levels of hyponyms, troponyms or similar
    adjectives are walked; with 'p' after it the walk goes to the parts of
    a noun instead (face -> nose, eye, ...).  A trailing '+' takes the
    synset's own words too.
    A leading '-' shuts the synset and everything below it out of the walk.
    """

    def __init__(self, text):
        m = REF_RE.match(text)
        if not m:
            raise ValueError("bad synset reference %r" % text)
        self.text = text
        self.exclude = m.group(1) == "-"
        self.pos = m.group(2)
        self.name = m.group(3)
        self.sense = int(m.group(4) or 1)
        self.depth = int(m.group(5) or 1)
        self.parts = m.group(6) == "p"
        self.with_root = m.group(7) == "+"

    def resolve(self, wn):
        if self.name.isdigit():
            return wn.synset(self.pos, self.name.zfill(8))
        return wn.lookup(self.pos, self.name, self.sense)


class CategoryEntry:
    def __init__(self, display, line):
        self.display = display
        self.line = line
        self.refs = []
        self.add = []
        self.drop = set()
        self.take = DEFAULT_TAKE
        self.per_synset = None
        self.proper = False
        self.fill = False
        self.all_name = None


def _word_list(text):
    return [w.strip() for w in text.split(",") if w.strip()]


def parse_categories(text):
    """Parse the category list; returns (global drops, {dir: [CategoryEntry]})."""
    dirs = OrderedDict()
    global_drop = set()
    section = None
    current = None
    for num, raw in enumerate(text.splitlines(), 1):
        # '#' opens a comment at the start of a line or after a blank;
        # synset references carry '#' inside them (n:bird#1).
        line = re.split(r"(?:^|\s)#", raw, 1)[0].rstrip()
        if not line.strip():
            continue
        where = "line %d" % num
        if line.startswith("["):
            if not line.endswith("]"):
                raise ValueError("%s: bad section %r" % (where, line))
            section = line[1:-1].strip()
            current = None
            if section != "*":
                if section in dirs or section == ALL_DIR:
                    raise ValueError("%s: section %s again" % (where, section))
                dirs[section] = []
            continue
        if section is None:
            raise ValueError("%s: text before the first section" % where)
        keyword, _, rest = line.strip().partition(" ")
        rest = rest.strip()
        if section == "*":
            if keyword != "drop":
                raise ValueError("%s: only 'drop' belongs to [*]" % where)
            global_drop.update(_word_list(rest))
            continue
        if keyword == "cat":
            current = CategoryEntry(rest, num)
            dirs[section].append(current)
            continue
        if current is None:
            raise ValueError("%s: %r outside a category" % (where, keyword))
        if keyword == "use":
            current.refs.extend(Ref(t) for t in rest.split())
        elif keyword == "add":
            current.add.extend(_word_list(rest))
        elif keyword == "drop":
            current.drop.update(_word_list(rest))
        elif keyword == "take":
            current.take = int(rest)
        elif keyword == "per":
            current.per_synset = int(rest)
        elif keyword == "proper":
            current.proper = True
        elif keyword == "fill":
            current.fill = True
        elif keyword == "all":
            current.all_name = rest
        else:
            raise ValueError("%s: unknown keyword %r" % (where, keyword))
    return global_drop, dirs


# ---------------------------------------------------------------------------
# Building categories

WORD_RE = re.compile(r"^[a-z][a-z' -]*[a-z]$")
PROPER_RE = re.compile(r"^[A-Za-z][A-Za-z' -]*[a-z]$")


def near_key(word):
    """Key under which spelling variants and plurals of one word meet."""
    k = word.lower().replace("-", "").replace(" ", "").replace("'", "")
    # British and American spellings of one word: colour/color, grey/gray,
    # metre/meter, mould/mold, yoghurt/yogurt, jeweller/jeweler ...
    k = k.replace("grey", "gray").replace("our", "or").replace("ould", "old")
    k = re.sub(r"tre(s?)$", r"ter\1", k)
    k = re.sub(r"is(e|es|ed|ing|ation)$", r"iz\1", k)
    k = k.replace("ae", "e").replace("oe", "e").replace("gh", "g").replace("ll", "l")
    k = re.sub(r"(ies)$", "y", k)
    k = re.sub(r"(ches|shes|sses|xes)$", lambda m: m.group(1)[:-2], k)
    if k.endswith("s") and not k.endswith("ss") and len(k) > 3:
        k = k[:-1]
    return k


def candidates(wn, entry):
    """WordNet words of a category, best first: [(word, count, level, offset)].

    Words rank by the tag count of their sense.  Words whose sense was
    never tagged are left out unless the category asks to be filled; then
    they follow the counted ones, single words before compounds and words
    of many senses (a sign of an everyday word: trout, cod) before those of
    one (menhaden).
    """
    exclude = set()
    for ref in entry.refs:
        if ref.exclude:
            exclude.add(ref.resolve(wn).offset)
    best = {}
    for ref_num, ref in enumerate(r for r in entry.refs if not r.exclude):
        root = ref.resolve(wn)
        found = [(root, 0)] if ref.with_root else []
        found += wn.below(root, ref.depth, exclude, ref.parts)
        per = entry.per_synset or (1 if root.pos == "n" else 3)
        for order, (ss, level) in enumerate(found):
            ranked = []
            for i, (lemma, _lex_id) in enumerate(ss.words):
                count = wn.sense_count(ss, i)
                word = _strip_marker(lemma).replace("_", " ")
                if count <= 0 and not (entry.fill and word.islower()):
                    continue
                senses = len(wn.index[root.pos].get(_strip_marker(lemma).lower(), ()))
                single = 0 if " " in word else 1
                ranked.append((-count, -single, -senses, i, word))
            ranked.sort()
            for neg, neg_single, neg_senses, _i, word in ranked[:per]:
                key = word if entry.proper else word.lower()
                rank = (-neg, -neg_single, -neg_senses, -level, -ref_num, -order)
                old = best.get(key)
                if old is None or rank > old[0]:
                    best[key] = (rank, word, ss.offset)
    out = sorted(best.values(), key=lambda b: (tuple(-x for x in b[0]), b[1]))
    return [(w, r[0], -r[3], off) for r, w, off in out]


def acceptable(word, proper):
    if len(word) > MAX_WORD_BYTES or not word.isascii():
        return False
    return bool((PROPER_RE if proper else WORD_RE).match(word))


def build_category(wn, entry, global_drop, log=None):
    """Final word list of one category.

    WordNet's words come in rank order; a hand-added word that WordNet also
    offers takes WordNet's place in that order, the other added words
    follow at the end.  A word near one already taken (a spelling variant,
    a plural) is refused.
    """
    drop = {w.lower() for w in entry.drop | global_drop}
    adds = {}
    for w in entry.add:
        k = near_key(w)
        if k in adds:
            raise ValueError("added word %r repeats %r" % (w, adds[k]))
        adds[k] = w
    keys = dict(adds)
    room = max(0, entry.take - len(adds))
    ranked = candidates(wn, entry)
    words = []
    placed = set()
    found = 0
    for word, count, _level, _off in ranked:
        k = near_key(word)
        if k in adds:
            if k not in placed:
                placed.add(k)
                words.append(adds[k])
            continue
        if found >= room:
            continue
        why = None
        if word.lower() in drop:
            why = "dropped"
        elif not acceptable(word, entry.proper):
            why = "form"
        elif k in keys:
            why = "near %s" % keys[k]
        if why:
            if log is not None and count > 0:
                log.append("  - %s (%d) %s" % (word, count, why))
            continue
        keys[k] = word
        words.append(word)
        found += 1
    words += [w for k, w in adds.items() if k not in placed]
    if log is not None:
        spare = [w for w, *_ in ranked if w not in words and w.lower() not in drop
                 and acceptable(w, entry.proper) and near_key(w) not in keys]
        if spare:
            log.append("  ? spare: " + ", ".join(spare[:15]))
        unused = entry.drop - {w.lower() for w, *_ in ranked}
        if unused:
            log.append("  ! drop words not among the candidates: %s"
                       % ", ".join(sorted(unused)))
        log.append("  # %d of %d words from the WordNet walk"
                   % (found + len(placed), len(words)))
    return words


def build_all(wn, global_drop, dirs, log=None, min_categories=MIN_SHIPPED):
    """Word lists of every directory, ALL last: {dir: [(display, words)]}.

    A category that two directories share with the same words appears once
    in ALL; one that shares only its base name needs an 'all' name.
    """
    out = OrderedDict()
    faults = []
    for d, dir_entries in dirs.items():
        cats = []
        for entry in dir_entries:
            where = "%s / %s (line %d)" % (d, entry.display, entry.line)
            if log is not None:
                log.append("%s / %s" % (d, entry.display))
            try:
                words = build_category(wn, entry, global_drop, log)
            except KeyError as e:
                faults.append("%s: no synset %s" % (where, e.args[0]))
                continue
            except ValueError as e:
                faults.append("%s: %s" % (where, e))
                continue
            if len(words) < MIN_WORDS or len(words) > MAX_WORDS:
                faults.append("%s: %d words" % (where, len(words)))
            for w in words:
                if not acceptable(w, True):
                    faults.append("%s: bad word %r" % (where, w))
            if len(entry.display) > MAX_NAME_BYTES or entry.display != entry.display.upper() \
                    or not acceptable(entry.display.lower(), False):
                faults.append("%s: bad display name" % where)
            if log is not None:
                log.append("  = " + ", ".join(words))
            cats.append((entry.display, words, entry))
        if len(cats) < min_categories:
            faults.append("%s: %d categories, the shipped directories want %d or more"
                          % (d, len(cats), min_categories))
        cats.sort(key=lambda c: c[0])
        bases = [base_name(c[0]) for c in cats]
        dup = {b for b in bases if bases.count(b) > 1}
        if dup:
            faults.append("%s: base names used twice: %s" % (d, ", ".join(sorted(dup))))
        out[d] = [(name, words) for name, words, _ in cats]
        out.setdefault(ALL_DIR, [])
        out.move_to_end(ALL_DIR)
        for name, words, entry in cats:
            out[ALL_DIR].append((entry.all_name or name, words, d))
    merged = {}
    for name, words, d in out.get(ALL_DIR, []):
        b = base_name(name)
        if b in merged:
            if merged[b][1] != words:
                faults.append("ALL: %s from %s clashes with %s from %s; give one an "
                              "'all' name" % (name, d, merged[b][0], merged[b][2]))
            continue
        merged[b] = (name, words, d)
    if faults:
        raise ValueError("\n".join(faults))
    out[ALL_DIR] = sorted(((n, w) for n, w, _ in merged.values()), key=lambda c: c[0])
    return out


# ---------------------------------------------------------------------------


def lookup_command(wn, text):
    """Print the senses of a lemma with their words, counts and hyponyms."""
    for pos in ("n", "v", "a"):
        offsets = wn.index[pos].get(text.lower().replace(" ", "_"), [])
        for num, off in enumerate(offsets, 1):
            ss = wn.synsets[pos][off]
            words = ", ".join("%s(%d)" % (w, wn.sense_count(ss, i))
                              for i, (w, _) in enumerate(ss.words))
            below = wn.below(ss, 1)
            print("%s:%s#%d  [%s]  %d below: %s" % (pos, text, num, words, len(below),
                  ", ".join(b.words[0][0] for b, _ in below[:12])))


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--wordnet", default="/usr/share/wordnet",
                    help="WordNet 3.0 dict directory (default %(default)s)")
    ap.add_argument("--list", default=os.path.join(here, "categories.txt"),
                    help="category list (default: categories.txt beside this program)")
    ap.add_argument("--out", default=os.path.join(repo, "data", "categories"),
                    help="where the category directories go (default: data/categories)")
    ap.add_argument("--report", help="write a curation report (kept and refused words) here")
    ap.add_argument("--lookup", metavar="LEMMA", help="show a lemma's senses and stop")
    ap.add_argument("--check-only", action="store_true",
                    help="only check the directories under --out")
    ap.add_argument("--cats", default=shutil.which("tessarin-cats") or
                    os.path.join(repo, "build", "tools", "tessarin-cats"),
                    help="the editor's tessarin-cats, which checks the output as the editor "
                         "reads it (default: on PATH, else build/tools/tessarin-cats)")
    args = ap.parse_args(argv)

    if args.check_only:
        names = sorted(n for n in os.listdir(args.out)
                       if os.path.isfile(os.path.join(args.out, n, "CATEGORY.NDX")))
        return report_checks(args.out, names, args.cats)

    wn = WordNet(args.wordnet)
    if args.lookup:
        lookup_command(wn, args.lookup)
        return 0
    with open(args.list, encoding="ascii") as f:
        global_drop, dirs = parse_categories(f.read())
    log = [] if args.report else None
    try:
        built = build_all(wn, global_drop, dirs, log)
    except (ValueError, KeyError) as e:
        print("catgen: %s" % e, file=sys.stderr)
        return 1
    finally:
        if args.report:
            with open(args.report, "w", encoding="ascii") as f:
                f.write("\n".join(log) + "\n")
    for d, cats in built.items():
        write_dir(os.path.join(args.out, d), cats)
    return report_checks(args.out, list(built), args.cats)


def editor_check(cats, path):
    """The problems `tessarin-cats check` finds in a directory, one per line; none when the
    tool is not built."""
    if not cats or not os.access(cats, os.X_OK):
        return []
    run = subprocess.run([cats, "check", path], capture_output=True, text=True)
    if run.returncode == 0:
        return []
    return ["tessarin-cats: " + line for line in (run.stdout + run.stderr).splitlines()
            if line.strip()] or ["tessarin-cats check exited with %d" % run.returncode]


def report_checks(out, names, cats=None):
    if not cats or not os.access(cats, os.X_OK):
        print("catgen: tessarin-cats not built; only the generator's own checks ran",
              file=sys.stderr)
    bad = 0
    for d in names:
        errors = check_dir(os.path.join(out, d)) + editor_check(cats, os.path.abspath(os.path.join(out, d)))
        for e in errors:
            print("catgen: %s/%s" % (d, e), file=sys.stderr)
        bad += len(errors)
        n = len(_split_bars(open(os.path.join(out, d, "CATEGORY.NDX")).read(), "", []))
        print("%-5s %3d categories %s" % (d, n, "ok" if not errors else "FAULTY"))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

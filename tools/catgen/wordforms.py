"""English word forms from WordNet 3.0: the database, its exception lists
and the regular rules of inflection.

Used by catgen.py to put a category's words in its form (plural nouns, the
past tense, participles ...) and to check that every word of a category is
in the category's form, and by whatever else needs every inflected form of
a word (word_forms).  WordNet comes from Debian's wordnet-base
(/usr/share/wordnet); only the standard library is used.
"""

import os
import re

POS_FILES = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}
SS_TYPE_NUM = {"n": 1, "v": 2, "a": 3, "r": 4, "s": 5}
# Pointers followed downwards from a category's synset.
DOWN_POINTERS = {"n": ("~", "~i"), "v": ("~",), "a": ("&",), "r": ()}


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
        self.exceptions = {p: {} for p in POS_FILES}    # inflected form -> [base]
        for pos, name in POS_FILES.items():
            self._read_data(pos, os.path.join(directory, "data." + name))
            self._read_index(pos, os.path.join(directory, "index." + name))
            exc = os.path.join(directory, name + ".exc")
            if os.path.exists(exc):
                with open(exc, encoding="latin-1") as f:
                    for line in f:
                        fields = line.split()
                        if len(fields) >= 2:
                            self.exceptions[pos].setdefault(fields[0], []).extend(fields[1:])
        self.inflected = {p: {} for p in POS_FILES}     # base -> [inflected form]
        for pos, table in self.exceptions.items():
            for form, bases in sorted(table.items()):
                for b in bases:
                    self.inflected[pos].setdefault(b, []).append(form)
        self.counts = {}
        with open(os.path.join(directory, "cntlist.rev"), encoding="ascii") as f:
            for line in f:
                key, _num, count = line.split()
                self.counts[key] = int(count)

    def _read_data(self, pos, path):
        table = self.synsets[pos]
        if not os.path.exists(path):
            return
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
        if not os.path.exists(path):
            return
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

    def is_lemma(self, pos, word):
        return word.lower().replace(" ", "_") in self.index[pos]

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

    def lemma_counts(self, lemma):
        """(tagged uses of a lemma over all its senses, number of senses), every
        part of speech together."""
        key = lemma.lower().replace(" ", "_")
        total = senses = 0
        for pos in POS_FILES:
            for off in self.index[pos].get(key, ()):
                ss = self.synsets[pos][off]
                senses += 1
                for i, (w, _) in enumerate(ss.words):
                    if _strip_marker(w).lower() == key:
                        total += self.sense_count(ss, i)
        return total, senses

    def pos_counts(self, lemma):
        """Tagged uses of a lemma by part of speech, {pos: count} ('s' counted
        with 'a')."""
        key = lemma.lower().replace(" ", "_")
        out = {}
        for pos in POS_FILES:
            for off in self.index[pos].get(key, ()):
                ss = self.synsets[pos][off]
                for i, (w, _) in enumerate(ss.words):
                    if _strip_marker(w).lower() == key:
                        out[pos] = out.get(pos, 0) + self.sense_count(ss, i)
        return out

    def synset_share(self, lemma, pos, offset):
        """(tagged uses of a lemma in one synset, in all its senses of every
        part of speech)."""
        key = lemma.lower().replace(" ", "_")
        total = sum(self.pos_counts(lemma).values())
        ss = self.synsets[pos].get(offset)
        mine = 0
        if ss is not None:
            for i, (w, _) in enumerate(ss.words):
                if _strip_marker(w).lower() == key:
                    mine += self.sense_count(ss, i)
        return mine, total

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
# Word forms
#
# A category holds one part of speech in one form: nouns as they are or in
# the plural, verbs in the base form, the past, the -ing form or the third
# person (-s), adjectives as they are or compared (-er, -est), adverbs.  WordNet's
# lemmas are base forms; the other forms come from its exception lists and
# the regular rules, and the pinned counts pick among the candidates (the
# doubled consonant of "stopped", "dreamed" over "dreamt").
#
# The past of a verb is one of three forms, so that every word of a category
# fits every place another of its words stands in:
#   past        the past tense that is also the participle, as for most
#               verbs ("walked", "said", "found": he walked / he had walked);
#   preterite   the past tense of a verb whose participle differs ("took",
#               "saw", "went": he took, never he had took);
#   participle  that verb's participle ("taken", "seen", "gone").
# A verb whose past and participle are one form goes only among "past"
# forms; "took" never sits beside "walked", nor "taken" beside "walked".

KINDS = {
    "noun": ("n", ("base", "plural")),
    "verb": ("v", ("base", "past", "preterite", "participle", "ing", "s")),
    "adj": ("a", ("base", "more", "most")),
    "adv": ("r", ("base",)),
}
POS_KIND = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}
MIN_FORM_COUNT = 5      # an inflected form used fewer times is one nobody writes
# Verbs whose past tense is the base form; WordNet's exception list leaves
# them out because nothing changes.
SAME_PAST = frozenset("""beat bet bid burst cast cost cut hit hurt let put quit read
    set shed shut slit split spread thrust upset""".split())
# Verbs whose participle is the base form (he had come, it has become).
SAME_PARTICIPLE = frozenset("come become overcome run outrun rerun".split())
# Plurals that WordNet lists as lemmas of their own and not as a form.
SAME_PLURAL = {"people": "person", "bacteria": "bacterium"}
# Nouns that are plural without a singular of their own in use: they belong
# among plurals (the cattle are, the police were), never among singulars.
PLURAL_ONLY = frozenset("""cattle people police livestock poultry clergy vermin
    militia others""".split())
# Nouns whose plural is the singular (two deer, many fish): WordNet's exception
# list leaves them out because nothing changes.
SAME_FORM_PLURAL = frozenset("""fish deer sheep moose salmon trout bison cod swine
    aircraft spacecraft offspring elk shrimp""".split())
# Singular nouns ending in -s whose stem is another noun (specie, mean).
SINGULAR_S = frozenset("""news series species means gas lens bus chaos kudos
    headquarters whereabouts crossroads measles diabetes herpes rabies mumps
    triceratops""".split())
VOWELS = "aeiou"


def _doubles(base):
    """Whether the regular rules may double the last consonant (stop, plan)."""
    return (len(base) >= 3 and base[-1] not in VOWELS + "wxy"
            and base[-2] in VOWELS and base[-3] not in VOWELS)


def _regular(base, form):
    """Regular inflections of one base word, the plain spelling first."""
    if form == "past":
        if base.endswith("e"):
            return [base + "d"]
        if base.endswith("y") and len(base) > 2 and base[-2] not in VOWELS:
            return [base[:-1] + "ied"]
        out = [base + "ed"]
        if _doubles(base):
            out.append(base + base[-1] + "ed")
        return out
    if form == "ing":
        if base.endswith("ie"):
            return [base[:-2] + "ying"]
        if base.endswith("e") and not base.endswith(("ee", "ye", "oe")) and len(base) > 2:
            return [base[:-1] + "ing"]
        out = [base + "ing"]
        if _doubles(base):
            out.append(base + base[-1] + "ing")
        return out
    if form == "plural" and base.endswith("man"):
        return [base[:-3] + "men", base + "s"]
    if form in ("s", "plural"):
        if base.endswith(("s", "x", "z", "ch", "sh")):
            return [base + "es"]
        if base.endswith("y") and len(base) > 2 and base[-2] not in VOWELS:
            return [base[:-1] + "ies"]
        if base.endswith("o") and form == "s":
            return [base + "es"]
        return [base + "s"]
    if form in ("more", "most"):
        end = "er" if form == "more" else "est"
        if base.endswith("e"):
            return [base + end[1:]]
        if base.endswith("y") and len(base) > 2 and base[-2] not in VOWELS:
            return [base[:-1] + "i" + end]
        out = [base + end]
        if _doubles(base):
            out.append(base + base[-1] + end)
        return out
    return [base]


def _participle(form, others):
    """Whether an irregular verb form is the past participle, where the list
    also holds the past tense (gone beside went, sung beside sang)."""
    if form.endswith(("en", "wn", "rn", "ne", "ain")) and others:
        return True
    return "u" in form and any(o == form.replace("u", "a", 1) for o in others)


def _best(freq, spellings):
    """The most used of some spellings, (word, count), the first on a tie."""
    best = None
    for f in spellings:
        c = freq.get(f, 0)
        if best is None or c > best[1]:
            best = (f, c)
    return best


def verb_pasts(wn, freq, head):
    """(past tense, participle) of a one-word verb, each (word, count).

    The irregular forms of WordNet's exception list are sorted into past
    tenses and participles (taken beside took, sung beside sang); a verb
    with only a participle there (shown, proven) has a regular past, one
    with only a past tense (came, hung) a participle of the same form
    unless the participle is the base (come, run).  A regular spelling
    that is a noun of its own ("seed" from see) never stands for an
    irregular verb.
    """
    if head == "be":
        return ("was", freq.get("was", 0)), ("been", freq.get("been", 0))
    irregular = [f for f in wn.inflected["v"].get(head, [])
                 if "_" not in f and not f.endswith(("ing", "s"))]
    parts = [f for f in irregular if _participle(f, [o for o in irregular if o != f])
             or (len(irregular) == 1 and f.endswith(("en", "wn", "rn")))]
    pasts = [f for f in irregular if f not in parts]
    if head in SAME_PAST:
        pasts = [head]
    regular = [f for f in _regular(head, "past")
               if not (irregular and wn.is_lemma("n", f))]
    past = _best(freq, pasts + regular)
    if parts:
        part = _best(freq, parts)
    elif head in SAME_PARTICIPLE:
        part = (head, freq.get(head, 0))
    else:
        part = past
    return past, part


def inflect(wn, freq, base, form):
    """The form of a base word (the first word of a phrase takes the
    ending), or None if nobody writes it or the verb has no such form (the
    "past" of take, the "participle" of walk).  Returns (word, count)."""
    if form == "base":
        return base, freq.get(base.split(" ")[0], 0)
    head, sep, rest = base.partition(" ")
    if form in ("past", "preterite", "participle"):
        past, part = verb_pasts(wn, freq, head)
        same = past[0] == part[0]
        best = {"past": past if same else None, "preterite": None if same else past,
                "participle": None if same else part}[form]
    else:
        pos = "n" if form == "plural" else "a" if form in ("more", "most") else "v"
        irregular = [f for f in wn.inflected[pos].get(head, []) if "_" not in f and f != head]
        if form == "ing":
            irregular = [f for f in irregular if f.endswith("ing")]
        elif form == "s":
            irregular = [f for f in irregular if f.endswith("s") and not f.endswith("ss")]
        elif form == "more":
            irregular = [f for f in irregular
                         if f.endswith("er") or f in ("worse", "more", "less")]
        elif form == "most":
            irregular = [f for f in irregular if f.endswith("st")]
        if form == "plural" and (head in PLURAL_ONLY or head in SAME_FORM_PLURAL):
            best = (head, freq.get(head, 0))
        else:
            best = _best(freq, irregular + _regular(head, form))
    if best is None or best[1] < MIN_FORM_COUNT:
        return None
    return best[0] + sep + rest, best[1]


def word_forms(wn, freq, word, kind):
    """Every form of a base word of the given kind that someone writes,
    {form: spelling}, the base form included (a verb has either "past" or
    "preterite" and "participle")."""
    out = {}
    for form in KINDS[kind][1]:
        got = inflect(wn, freq, word, form)
        if got is not None:
            out[form] = got[0]
    return out


def is_plural_noun(wn, word):
    """Whether a noun (a phrase by its last word) is a plural: an irregular
    plural of WordNet's exception list (teeth, mice), a regular plural of a
    WordNet noun (stairs, jeans, savings), or a noun used only as a plural
    (cattle, police).  Singulars ending in -s (physics, basis, glass, news)
    are not, nor is a noun WordNet lists of its own that the exception list
    also makes a plural (data, cola); a phrase goes by its head (chest of
    drawers by chest, rubber gloves by gloves), and a name is no plural."""
    if word[:1].isupper():
        return False    # a name (Kansas, Los Angeles)
    w = word.lower().partition(" of ")[0].rpartition(" ")[2]
    if w in PLURAL_ONLY or w in SAME_PLURAL:
        return True
    if w in SINGULAR_S or w.endswith(("ss", "us", "is", "ics", "ous")):
        return False
    if not wn.is_lemma("n", w) and any(b != w and wn.is_lemma("n", b)
                                        for b in wn.exceptions["n"].get(w, [])):
        return True
    if w.endswith("men") and wn.is_lemma("n", w[:-3] + "man"):
        return True     # women, firemen
    if not w.endswith("s") or len(w) < 4:
        return False
    if wn.is_lemma("n", w) and not w.endswith(("as", "os")):
        return True     # a noun WordNet lists in the plural: scissors, earnings
    stems = {w[:-1]}
    if w.endswith("es"):
        stems.add(w[:-2])
    if w.endswith("ies"):
        stems.add(w[:-3] + "y")
    return any(wn.is_lemma("n", s) for s in stems)


# Counts of the words whose most frequent case is lower case (jean, not Jean), for the
# rule of nouns used mostly in the plural; set by main, else by the first build.
_freq_now = {}


def base_forms(wn, word, kind, form):
    """The WordNet lemmas of which word is the given form ([] if none)."""
    pos = KINDS[kind][0]
    if kind == "noun" and " " in word and not wn.is_lemma(pos, word):
        # A compound WordNet does not list (tomato soup) is a noun when its
        # last word is one in the form asked and the others are words.
        first, _, last = word.lower().rpartition(" ")
        if all(any(wn.is_lemma(p, w) for p in POS_FILES) for w in first.replace("-", " ").split()):
            return base_forms(wn, last, kind, form)
        return []
    head, sep, rest = word.lower().partition(" ")
    if form == "base":
        if kind == "noun" and is_plural_noun(wn, word):
            return []
        if wn.is_lemma(pos, word):
            return [word.lower()]
        if kind == "adj":
            # participles are adjectives too (frightened, freezing)
            return (base_forms(wn, word, "verb", "past") + base_forms(wn, word, "verb", "ing")
                    + base_forms(wn, word, "verb", "participle"))
        return []
    if form == "plural" and (head in PLURAL_ONLY or head in SAME_FORM_PLURAL) and not rest:
        return [head]
    heads = set(wn.exceptions[pos].get(head, []))
    if form in ("past", "preterite", "participle") and (head in SAME_PAST
                                                          or head in SAME_PARTICIPLE):
        heads.add(head)
    if form == "plural" and head in SAME_PLURAL:
        return [SAME_PLURAL[head]]
    ends = {"past": ("ed",), "preterite": ("ed",), "participle": ("ed",), "ing": ("ing",),
            "s": ("s", "es"), "plural": ("s", "es"), "more": ("er", "r"),
            "most": ("est", "st")}[form]
    for end in ends:
        if head.endswith(end) and len(head) > len(end) + 1:
            stem = head[:-len(end)]
            heads.update({stem, stem + "e"})
            if stem.endswith("i"):
                heads.add(stem[:-1] + "y")
                heads.add(stem[:-1] + "ie")
            if len(stem) > 2 and stem[-1] == stem[-2]:
                heads.add(stem[:-1])
            if form == "ing" and stem.endswith("y"):
                heads.add(stem[:-1] + "ie")
    if form == "plural" and head.endswith("men"):
        heads.add(head[:-3] + "man")
    out = []
    for h in sorted(heads):
        lemma = h + sep + rest
        if wn.is_lemma(pos, lemma) and any(i[0].lower() == word.lower() for i in
                                           [inflect(wn, {word.lower().split(" ")[0]: 1 << 30},
                                                    lemma, form) or ("",)]):
            out.append(lemma)
    if not out and form in ("plural", "ing", "s", "more", "most"):
        # a form the regular rules do not make but WordNet lists (dreamt)
        for h in sorted(heads):
            if h in wn.exceptions[pos].get(head, []) and wn.is_lemma(pos, h + sep + rest):
                out.append(h + sep + rest)
    if form == "plural" and not out and wn.is_lemma(pos, word) and (
            is_plural_noun(wn, word) or any(wn.is_lemma(pos, b) for b in wn.exceptions[pos].get(
                word.lower(), []))):
        out.append(word.lower())    # a plural WordNet lists as a lemma (glasses, bacteria)
    return out

#!/usr/bin/env python3
"""Write the forms tables of the shipped category directories and the article table.

For every word of every category of each directory under data/categories,
FORMS.TXT in that directory lists its inflected forms, one line a word,
sorted by the word's bytes:

  base<TAB>k:form<TAB>k:form...

with k one of p (plural), s (third person), d (past), n (past participle),
g (-ing), r (comparative), t (superlative).  A word's parts of speech come
from WordNet; its irregular forms from WordNet's exception lists
(noun.exc, verb.exc, adj.exc) and the regular ones from the rules of
wordforms.py, the pinned SUBTLEX-US counts choosing among spellings.  A comparative is
listed only where people write one (bigger, not beautifuller).  A word
with no forms stands alone on its line.

The forms are wordforms.py's, as catgen.py makes the categories' own forms.
substitute/ArticleWords.inc lists the words (of the categories, their
forms, and a few common words) whose first sound does not follow their
first letter, with the article they take, from the CMU Pronouncing
Dictionary as Debian's festlex-cmu ships it.

Run after catgen.py, from the top of the repository:

    apt-get install wordnet-base festlex-cmu
    python3 tools/catgen/forms.py

--verify writes nothing and fails unless the committed files are what it
makes.  Only the standard library is used.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catgen  # noqa: E402
import wordforms  # noqa: E402

CMU = "/usr/share/festival/dicts/cmu/cmudict-0.4.out"
VOWEL_PHONES = {"aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "eh", "er", "ey", "ih",
                "ix", "iy", "ow", "oy", "uh", "uw"}
# Common words whose article the data's words may not show, looked up all the same.
ARTICLE_SEEDS = """hour hours honest honour honor heir heiress herb one once unicorn
    university european euro ewe use user usual unit unique uniform union utensil
    unanimous uranium utopia urine eucalyptus""".split()


# The table's letter of each form of wordforms.KINDS.
LETTERS = {"plural": "p", "s": "s", "past": "dn", "preterite": "d", "participle": "n",
           "ing": "g", "more": "r", "most": "t"}


def forms_of(wn, freq, word):
    """[(kind letter, form)] of one category word (lower case), in the table's order."""
    key = word.replace(" ", "_")
    head, sep, last = word.rpartition(" ")
    found = {}
    if wn.is_lemma("n", key) or (sep and wn.is_lemma("n", last)):
        # A noun phrase takes the plural's ending on its last word (sea lions).
        got = wordforms.inflect(wn, freq, last if sep else word, "plural")
        form = got[0] if got else wordforms._regular(last if sep else word, "plural")[0]
        found["p"] = head + sep + form
    if wn.is_lemma("v", key):
        forms = wordforms.word_forms(wn, freq, word, "verb")
        first, sep2, rest = word.partition(" ")
        for name in ("s", "past", "preterite", "participle", "ing"):
            if name in forms:
                for letter in LETTERS[name]:
                    found.setdefault(letter, forms[name])
        # Forms nobody writes are still made by the rules, so that a verb is always offered
        # in the form asked.
        for name, letters in (("s", "s"), ("past", "dn"), ("ing", "g")):
            for letter in letters:
                if letter not in found:
                    found[letter] = wordforms._regular(first, name)[0] + sep2 + rest
    if wn.is_lemma("a", key) and not sep:
        forms = wordforms.word_forms(wn, freq, word, "adj")
        # Only the compared forms someone writes (bigger, not beautifuller).
        for name in ("more", "most"):
            if name in forms:
                found.setdefault(LETTERS[name], forms[name])
    # A form the same as the word itself is no form, but for a plural (sheep) or a
    # participle (run).
    return [(k, found[k]) for k in "psdngrt" if k in found and (found[k] != word or k in "pn")]


def forms_table(wn, freq, words):
    lines = ["# Inflected forms of this directory's words; made by tools/catgen/forms.py."]
    for w in sorted(words, key=lambda s: s.encode("utf-8")):
        fields = [w] + ["%s:%s" % kf for kf in forms_of(wn, freq, w)]
        lines.append("\t".join(fields))
    return ("\n".join(lines) + "\n").encode("utf-8")


def read_cmu(path):
    first = {}
    pat = re.compile(r'^\("([^"]+)" \S+ \(\(\((\S+)')
    with open(path, encoding="latin-1") as f:
        for line in f:
            m = pat.match(line)
            if m and m.group(1) not in first:
                first[m.group(1)] = m.group(2).strip("()")
    return first


def article_table(words, cmu):
    rows = []
    for w in sorted(set(words)):
        if not re.fullmatch(r"[a-z]+", w) or w not in cmu:
            continue
        an = cmu[w] in VOWEL_PHONES
        if an != (w[0] in "aeiou"):
            rows.append('    {"%s", %s},' % (w, "true" if an else "false"))
    head = ("// Words whose first sound does not follow their first letter, and whether they take "
            "\"an\";\n// made by tools/catgen/forms.py from the CMU Pronouncing Dictionary. "
            "Sorted by bytes.\n")
    return (head + "\n".join(rows) + "\n").encode("ascii")


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--wordnet", default="/usr/share/wordnet")
    ap.add_argument("--cmu", default=CMU, help="CMU dictionary (default %(default)s)")
    ap.add_argument("--frequencies", default=os.path.join(here, "subtlex-us.tsv"))
    ap.add_argument("--out", default=os.path.join(repo, "data", "categories"))
    ap.add_argument("--articles", default=os.path.join(repo, "substitute", "ArticleWords.inc"))
    ap.add_argument("--verify", action="store_true",
                    help="write nothing; fail unless the committed files are what this makes")
    args = ap.parse_args(argv)
    for path, package in ((os.path.join(args.wordnet, "data.noun"), "wordnet-base"),
                          (args.cmu, "festlex-cmu")):
        if not os.path.isfile(path):
            print("forms: %s is missing (Debian package %s)" % (path, package), file=sys.stderr)
            return 1
    wn = wordforms.WordNet(args.wordnet)
    freq = catgen.word_counts(wn, catgen.read_frequencies(args.frequencies))
    outputs = {}
    all_words = set(ARTICLE_SEEDS)
    for d in sorted(os.listdir(args.out)):
        path = os.path.join(args.out, d)
        if not os.path.isfile(os.path.join(path, "CATEGORY.NDX")):
            continue
        words = {w.lower() for _display, ws in catgen.read_dir(path) for w in ws}
        data = forms_table(wn, freq, words)
        outputs[os.path.join(path, "FORMS.TXT")] = data
        for line in data.decode("utf-8").splitlines()[1:]:
            for field in line.split("\t"):
                all_words.add(field.split(":", 1)[-1].split(" ")[0])
    outputs[args.articles] = article_table(all_words, read_cmu(args.cmu))
    faults = 0
    for path, data in sorted(outputs.items()):
        if args.verify:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print("forms: %s differs from what forms.py makes from the shipped categories: "
                      "run python3 tools/catgen/forms.py after catgen.py" % path, file=sys.stderr)
                faults += 1
        else:
            with open(path, "wb") as f:
                f.write(data)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

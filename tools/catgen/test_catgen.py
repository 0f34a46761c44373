"""Tests of catgen: run with `python3 -m unittest` in tools/catgen."""

import os
import tempfile
import unittest

import catgen


def write(path, text):
    with open(path, "w", encoding="ascii") as f:
        f.write(text)


# A tiny WordNet: bird has hyponyms hawk, pen (female swan) and parrot.
# "pen" is a common word through its other sense (writing pen) but its
# bird sense was tagged once; hawk's bird sense was tagged 7 times.
# red is a satellite of the adjective chromatic.  The verbs and the
# exception lists give the inflected forms their irregular spellings.
# Nouns enough for a category of the smallest size.
WORDS = ["w%s" % c for c in "abcdefghijkl"] + ["x%s" % c for c in "abcdefghijkl"]


DATA_NOUN = """\
  1 This software and database is being provided to you, the LICENSEE
00000100 05 n 01 bird 0 003 ~ 00000200 n 0000 ~ 00000300 n 0000 ~ 00000400 n 0000 | a bird
00000200 05 n 02 hawk 0 hawks 1 000 | a hawk
00000300 05 n 01 pen 1 000 | female swan
00000400 05 n 02 parrot 0 Psittacus 0 000 | a parrot
00000500 06 n 01 pen 0 000 | writing tool
"""
INDEX_NOUN = """\
  1 This software and database is being provided to you, the LICENSEE
bird n 1 1 ~ 1 1 00000100
hawk n 1 0 1 1 00000200
parrot n 1 0 1 0 00000400
pen n 2 0 2 2 00000500 00000300
owl n 1 0 1 0 00000200
seed n 1 0 1 0 00000500
colour n 1 0 1 0 00000500
woman n 1 0 1 0 00000500
""" + "".join("%s n 1 0 1 0 00000500\n" % w for w in WORDS)
DATA_ADJ = """\
00000600 00 a 01 chromatic 0 001 & 00000700 a 0000 | having color
00000700 00 s 02 red 1 ruddy(p) 0 001 & 00000600 a 0000 | red
"""
INDEX_ADJ = """\
chromatic a 1 1 & 1 0 00000600
red a 1 1 & 1 1 00000700
"""
DATA_VERB = """\
00000800 32 v 01 say 0 000 | say
"""
INDEX_VERB = "".join("%s v 1 0 1 0 00000800\n" % v for v in
                     ["say", "go", "stop", "dream", "see", "make", "visit"])
VERB_EXC = """\
dreamt dream
gone go
said say
saw see
seen see
went go
"""
CNTLIST = """\
hawk%1:05:00:: 1 7
pen%1:06:00:: 1 90
pen%1:05:01:: 2 1
parrot%1:05:00:: 1 3
red%5:00:01:chromatic:00 1 43
"""


class WordNetFixture(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        d = self.tmp.name
        for name, text in [("data.noun", DATA_NOUN), ("index.noun", INDEX_NOUN),
                           ("data.adj", DATA_ADJ), ("index.adj", INDEX_ADJ),
                           ("data.verb", DATA_VERB), ("index.verb", INDEX_VERB),
                           ("verb.exc", VERB_EXC), ("cntlist.rev", CNTLIST)]:
            write(os.path.join(d, name), text)
        self.wn = catgen.WordNet(d)

    def tearDown(self):
        self.tmp.cleanup()

    def entry(self, text):
        _drop, dirs = catgen.parse_categories("[T]\n" + text)
        return dirs["T"][0]

    def test_words_rank_by_the_count_of_their_own_sense(self):
        # pen's writing sense (90) must not lift it above hawk (7).
        entry = self.entry("cat BIRDS\n  use n:bird#1/1\n")
        self.assertEqual([w for w, *_ in catgen.candidates(self.wn, entry)],
                         ["hawk", "parrot", "pen"])

    def test_satellite_sense_key_names_its_head(self):
        red = self.wn.synset("a", "00000700")
        self.assertEqual(self.wn.sense_key(red, 0), "red%5:00:01:chromatic:00")
        self.assertEqual(self.wn.sense_key(red, 1), "ruddy%5:00:00:chromatic:00")
        entry = self.entry("cat COLORS\n  use a:chromatic#1/1\n")
        self.assertEqual([w for w, *_ in catgen.candidates(self.wn, entry)], ["red"])

    def test_curation(self):
        cases = [
            # (category text, expected words)
            ("cat B\n  use n:bird#1/1\n  drop pen\n  take 2\n", ["hawk", "parrot"]),
            # an added word that WordNet offers keeps WordNet's place
            ("cat B\n  use n:bird#1/1\n  add owl, parrot\n  take 3\n",
             ["hawk", "parrot", "owl"]),
            # pen, tagged 90 times as a writing tool and once as a swan, is no
            # bird: the walk finds it only in a minor sense
            ("cat B\n  use n:bird#1/1\n  take 2\n", ["hawk", "parrot"]),
            ("cat B\n  use n:bird#1/1\n  add pen\n  take 3\n", ["hawk", "parrot", "pen"]),
            # the walk's words in the category's form; "parrots" is too rare to ship
            ("cat B\n  use n:bird#1/1\n  kind noun plural\n  take 1\n", ["hawks"]),
        ]
        for text, want in cases:
            with self.subTest(text=text):
                got = catgen.build_category(self.wn, self.entry(text), set(), freq=FREQ)
                self.assertEqual(got, want)

    def test_plural_of_a_noun_written_mostly_in_the_singular_is_left_out(self):
        # "parrots" is written 20 times, but "parrot" 5000: a mass noun's plural
        entry = self.entry("cat B\n  use n:bird#1/1\n  kind noun plural\n  take 1\n")
        freq = dict(FREQ, parrot=5000, parrots=20)
        self.assertEqual(catgen.build_category(self.wn, entry, set(), freq=freq), ["hawks"])
        freq["parrots"] = 400
        entry.take = 2
        self.assertEqual(sorted(catgen.build_category(self.wn, entry, set(), freq=freq)),
                         ["hawks", "parrots"])

    def test_category_from_another_in_its_own_form(self):
        # SAY takes its verbs by hand; the derived categories put them in their
        # form, each taking only the verbs that have it: "said" and "stopped"
        # are past tense and participle alike, "went" and "saw" past tenses
        # whose participles (gone, seen) differ.  "visited" is written too
        # rarely to ship.
        text = ("[A]\ncat SAY\n  kind verb\n  add say, go, stop, see, visit\n  take 5\n"
                "cat SAID\n  kind verb past\n  from SAY\n  take 2\n"
                "cat WENT\n  kind verb preterite\n  from SAY\n  take 2\n"
                "cat GONE\n  kind verb participle\n  from SAY\n  take 2\n")
        drop, dirs = catgen.parse_categories(text)
        freq = dict(FREQ, visited=2)
        say = catgen.build_category(self.wn, dirs["A"][0], drop, freq=freq)
        for entry, want in zip(dirs["A"][1:], [["said", "stopped"], ["went", "saw"],
                                               ["gone", "seen"]]):
            with self.subTest(entry.display):
                self.assertEqual(catgen.build_category(self.wn, entry, drop, freq=freq,
                                                       source_words=say), want)
        bad = text.replace("from SAY", "from NOTHING")
        with self.assertRaisesRegex(ValueError, "no category NOTHING"):
            catgen.build_all(self.wn, *catgen.parse_categories(bad), min_categories=0, freq=freq)

    def test_refused_categories_name_their_fault(self):
        cases = [
            ("cat B\n  use n:bird#1/1\n  take 5\n", "2 words, wants 5"),
            ("cat B\n  use n:bird#1/1\n  add owl\n  drop owl\n  take 3\n",
             "owl both added and dropped"),
            ("cat B\n  use n:bird#1/1 v:say#1/1\n", "mixes parts of speech"),
            ("cat B\n  kind verb past\n  add said, parrot\n", "'parrot' is not a verb"),
            ("cat B\n  kind verb past\n  add say\n", "'say' is not a verb"),
            ("cat B\n  add owl\n", "no part of speech"),
            ("cat B\n  kind noun\n  add colour\n", "'colour' is British"),
            # one form a category: no plural among singulars, no past tense
            # whose participle differs among the forms that are both
            ("cat B\n  kind noun\n  add owl, hawks\n", "'hawks' is a plural"),
            ("cat B\n  kind verb past\n  add said, went, gone\n",
             "'went' is a preterite form.*'gone' is a participle form"),
            ("cat B\n  kind verb participle\n  add seen, said\n", "'said' is a past form"),
        ]
        for text, fault in cases:
            with self.subTest(text=text):
                with self.assertRaisesRegex(ValueError, fault):
                    catgen.build_category(self.wn, self.entry(text), set(), freq=FREQ)

    def test_inflected_forms(self):
        cases = [
            # (base, form, word or None): exceptions, doubled consonants and
            # spellings chosen by use; the three pasts: "past" for a verb whose
            # past tense is its participle, "preterite" and "participle" for
            # one whose forms differ
            ("say", "past", "said"), ("say", "preterite", None), ("say", "participle", None),
            ("go", "past", None), ("go", "preterite", "went"), ("go", "participle", "gone"),
            ("see", "preterite", "saw"), ("see", "participle", "seen"),
            ("stop", "past", "stopped"), ("visit", "past", "visited"),
            ("dream", "past", "dreamed"), ("make", "ing", "making"),
            ("stop", "ing", "stopping"), ("go", "s", "goes"), ("woman", "plural", "women"),
            ("hawk", "plural", "hawks"), ("parrot", "plural", None),  # too rare
            ("fish", "plural", "fish"),  # "fishes" is written, but two fish
        ]
        for base, form, want in cases:
            with self.subTest(base=base, form=form):
                got = catgen.inflect(self.wn, FREQ, base, form)
                self.assertEqual(got and got[0], want)
        self.assertEqual(catgen.word_forms(self.wn, FREQ, "go", "verb"),
                         {"base": "go", "preterite": "went", "participle": "gone", "s": "goes"})
        self.assertEqual(catgen.base_forms(self.wn, "went", "verb", "preterite"), ["go"])
        self.assertEqual(catgen.base_forms(self.wn, "went", "verb", "past"), [])
        self.assertEqual(catgen.base_forms(self.wn, "going", "verb", "past"), [])

    def test_plural_nouns(self):
        # irregular and regular plurals of WordNet nouns, and the singulars
        # that end in -s
        for word, plural in [("women", True), ("hawks", True), ("cattle", True),
                             ("woman", False), ("news", False), ("glass", False),
                             ("physics", False), ("Kansas", False)]:
            with self.subTest(word):
                self.assertEqual(catgen.is_plural_noun(self.wn, word), plural)

    def test_all_merges_shared_categories(self):
        twelve = "  kind noun\n  add " + ", ".join(WORDS[:12]) + "\n"
        other = "  kind noun\n  add " + ", ".join(WORDS[12:]) + "\n"
        same = "[A]\ncat BIRDS\n" + twelve + "[B]\ncat BIRDS\n" + twelve
        clash = "[A]\ncat BIRDS\n" + twelve + "[B]\ncat BIRDS\n" + other
        renamed = clash + "  all BIRDS TOO\n"

        def build(text):
            drop, dirs = catgen.parse_categories(text)
            return catgen.build_all(self.wn, drop, dirs, min_categories=0)

        self.assertEqual([name for name, _ in build(same)["ALL"]], ["BIRDS"])
        with self.assertRaisesRegex(ValueError, "clashes"):
            build(clash)
        self.assertEqual([name for name, _ in build(renamed)["ALL"]], ["BIRDS", "BIRDS TOO"])
        # names alike in their first eight characters would share one file
        with self.assertRaisesRegex(ValueError, "lead to one file, SEA_BIRD.CAT"):
            build("[A]\ncat SEA BIRDS\n" + twelve + "cat SEA BIRDS TOO\n" + other)
        with self.assertRaisesRegex(ValueError, "clashes"):
            build("[A]\ncat SEA BIRDS\n" + twelve + "[B]\ncat SEA BIRDS TOO\n" + twelve)


    def test_counts_of_capitalised_entries(self):
        # The list writes a word in its most frequent case.  Hawk is the bird's
        # count; Psittacus is a name WordNet knows, so its count is the name's.
        counts = catgen.word_counts(self.wn, {"Hawk": 50, "Psittacus": 9, "pen": 3})
        self.assertEqual(counts, {"hawk": 50, "pen": 3})
        self.assertEqual(catgen.CAPITAL_LED, {"hawk"})

    def test_figures(self):
        freq = {"hawk": 50, "parrot": 40, "the": 900, "zq": 30, "pens": 20}
        cats = [("BIRDS", ["hawk", "owl"])]
        lines, faults, share = catgen.figures(self.wn, freq, cats,
                                              {"BIRDS": ["hawk", "owl", "parrot", "pen"]})
        # "the" is a stop word and "zq" no word; "pens" counts through pen
        self.assertEqual(catgen.common_words(self.wn, freq), ["hawk", "parrot", "pens"])
        self.assertAlmostEqual(share, 1 / 3)
        self.assertIn("recall: 2 of 4 probe words", "\n".join(lines))
        self.assertEqual(faults, [])


# pen is frequent, but in its writing sense: its bird sense ranks low.
FREQ = {"hawk": 50, "parrot": 40, "pen": 900, "said": 900, "went": 800, "gone": 900, "saw": 700, "seen": 800, "seed": 990,
        "stopped": 300, "stoped": 0, "visited": 200, "dreamed": 60, "dreamt": 20,
        "making": 400, "stopping": 50, "goes": 300, "women": 500, "hawks": 40,
        "parrots": 3, "fishes": 40, "fish": 10, "colour": 10, "color": 500}


class Format(unittest.TestCase):
    def test_base_name(self):
        cases = [
            ("SEA BIRDS", "SEA_BIRD"),
            ("COLD -", "COLD_"),
            ("A B C D E F", "A_B_C_D_"),
            ("ABCDEFGHIJ-", "ABCDEFGH"),
            ("ABCDEFG-XYZ", "ABCDEFG-"),
            ("SHIPS AND BOATS", "SHIPS_AN"),
            ("FRUIT", "FRUIT"),
        ]
        for display, base in cases:
            with self.subTest(display=display):
                self.assertEqual(catgen.base_name(display), base)

    def test_writer_bytes(self):
        with tempfile.TemporaryDirectory() as d:
            write(os.path.join(d, "OLD.CAT"), "OLD|x|")  # left from an earlier run
            catgen.write_dir(d, [("SEA BIRDS", ["gull", "sea bird"]), ("FRUIT", ["pear"])])
            files = {}
            for name in os.listdir(d):
                with open(os.path.join(d, name), "rb") as f:
                    files[name] = f.read()
        self.assertEqual(files, {
            "CATEGORY.NDX": b"SEA_BIRD|FRUIT|",
            "SEA_BIRD.CAT": b"SEA BIRDS|gull|sea bird|",
            "FRUIT.CAT": b"FRUIT|pear|",
            "WORD.NDX": b"gull@SEA_BIRD.CAT|pear@FRUIT.CAT|sea bird@SEA_BIRD.CAT|",
        })


class Check(unittest.TestCase):
    WORDS = ["w%02d" % i for i in range(12)]

    def make(self, d):
        catgen.write_dir(d, [("SEA BIRDS", self.WORDS), ("FRUIT", self.WORDS[:12])])

    def edit(self, d, name, change):
        path = os.path.join(d, name)
        with open(path, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:
            f.write(change(data))

    def test_sound_directory_passes(self):
        with tempfile.TemporaryDirectory() as d:
            self.make(d)
            self.assertEqual(catgen.check_dir(d), [])

    def test_faults_are_caught(self):
        def remove(name):
            return lambda d: os.remove(os.path.join(d, name))

        def change(name, fn):
            return lambda d: self.edit(d, name, fn)

        def new_file(name, text):
            return lambda d: write(os.path.join(d, name), text)

        cases = [
            ("line break after the last bar", change("CATEGORY.NDX", lambda b: b + b"\n"), "line break"),
            ("missing category file", remove("FRUIT.CAT"), "FRUIT.CAT"),
            ("last word without its bar", change("FRUIT.CAT", lambda b: b[:-1]), "'|'"),
            ("too few words", change("FRUIT.CAT", lambda b: b.replace(b"w11|", b"")), "11 words"),
            ("too many words", change("FRUIT.CAT", lambda b: b + b"".join(
                b"x%02d|" % i for i in range(12))), "24 words"),
            ("base name not from display name", change("FRUIT.CAT", lambda b: b"FRUITS" + b[5:]), "base name"),
            ("word too long", change("FRUIT.CAT", lambda b: b.replace(b"w00", b"w" * 33)), "longer"),
            ("display name too long", change("FRUIT.CAT", lambda b: b"FRUIT" + b"X" * 35 + b[5:]), "display name"),
            ("word twice", change("FRUIT.CAT", lambda b: b.replace(b"w01", b"w00")), "twice"),
            ("word index lacks an entry", change("WORD.NDX", lambda b: b.replace(b"w03@FRUIT.CAT|", b"")), "WORD.NDX"),
            ("word index points elsewhere", change("WORD.NDX", lambda b: b.replace(b"w03@FRUIT.CAT", b"w03@FRUTI.CAT")), "WORD.NDX"),
            ("category file not listed", new_file("EXTRA.CAT", "EXTRA|" + "a|" * 12), "EXTRA.CAT"),
            ("same base name twice", change("CATEGORY.NDX", lambda b: b + b"FRUIT|"), "twice"),
            ("unsafe base name", change("CATEGORY.NDX", lambda b: b + b"../X|"), "bad base name"),
        ]
        for what, spoil, expect in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                self.make(d)
                spoil(d)
                errors = catgen.check_dir(d)
                self.assertTrue(any(expect in e for e in errors), errors)

    def test_all_must_be_the_union(self):
        with tempfile.TemporaryDirectory() as d:
            catgen.write_dir(os.path.join(d, "A"), [("FRUIT", self.WORDS)])
            catgen.write_dir(os.path.join(d, "B"), [("TREES", self.WORDS)])
            catgen.write_dir(os.path.join(d, "ALL"), [("FRUIT", self.WORDS),
                                                      ("SHIPS", self.WORDS)])
            faults = catgen.union_faults(d, ["A", "B", "ALL"])
        self.assertEqual(faults, ["ALL: lacks TREES as the other directories have it",
                                  "ALL: SHIPS is in no other directory"])


class Prose(unittest.TestCase):
    # Two texts of the tagged corpus's form: fiction (ck) and learned (cj).
    FILES = {
        "ck01": "\n\n\tThe/at dogs/nns ran/vbd home/nr ./.\n\n\tGrand/jj-tl Jury/nn-tl "
                "said/vbd it/pps was/bedz cold/jj ./.\n",
        "cj01": "\n\n\tCells/nns were/bed grown/vbn quickly/rb ./.\n",
        "README": "not a text\n",
    }
    CATS = [("DOGS", ["dogs", "cats"]), ("GROWN", ["grown", "risen"]), ("COLD", ["cold", "hot"])]

    def corpus(self):
        tmp = tempfile.TemporaryDirectory()
        for name, text in self.FILES.items():
            write(os.path.join(tmp.name, name), text)
        return tmp

    def test_coverage_counts_content_tokens_by_register_and_form(self):
        import prose
        with self.corpus() as d:
            _lines, share = prose.coverage(d, {"ALL": self.CATS})
        # fiction: dogs, ran, said, cold (the name parts tagged -tl, "home"
        # and "was" are not content words); learned: cells, grown, quickly
        self.assertAlmostEqual(share["ALL", "fiction"], 2 / 4)
        self.assertAlmostEqual(share["ALL", "learned"], 1 / 3)
        self.assertAlmostEqual(share["ALL", "nns"], 1 / 2)
        self.assertAlmostEqual(share["ALL", "vbn"], 1.0)
        self.assertNotIn(("ALL", "news"), share)

    def test_offers_are_drawn_from_covered_tokens_again_and_again(self):
        import prose
        with self.corpus() as d:
            first = prose.draw_offers(d, self.CATS, 7, 12)
            again = prose.draw_offers(d, self.CATS, 7, 12)
        self.assertEqual(first, again)
        for ref, word, cat, other, _text in first:
            self.assertIn(word.lower(), dict(self.CATS)[cat])
            self.assertNotEqual(other, word.lower())
            self.assertIn(ref.split(":")[0], ("ck01", "cj01"))


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""scripts/check-links on small folders: what resolves passes, and each kind
of broken link is reported at its line, with status 1.

  check_links_test.py [CHECKER]    default: scripts/check-links beside tests/
"""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "..", "scripts", "check-links")

# Links of every kind that resolve: the README and a document linking each
# other, pictures, a folder, headings with code, punctuation, capitals and
# a repeated heading, an HTML id, a reference definition, a title, web
# addresses; and broken links inside code, which do not count.
GOOD = {
    "README.md": """# Project

See [the guide](docs/guide.md), [its start](docs/guide.md#start-here) and
[the `tool` section](docs/guide.md#the-tool-reads-writes).
![A picture](docs/picture.png "The window") in [the folder](docs/),
[![a picture as a link](docs/picture.png)](docs/guide.md).
[Below](#notes), [the second notes](#notes-1), [the mark](#mark).
[Web](https://example.org/missing.md) and [mail](mailto:someone@example.org).
[Encoded](docs/guide.md#%C3%BCber-alles).

## Notes

<a id="mark"></a>
Not a link: `[code](missing.md)`.

```
[fenced](missing.md)
# Not a heading
```

    [indented](missing.md)

## Notes

[ref]: docs/guide.md#start-here
""",
    "docs/guide.md": """# Guide

Back to [the README](../README.md#project) and [its notes](../README.md#notes).

## Start here

- a list item with a link under it to [the picture](picture.png),
    indented under the item, and [the top](#guide)

## The `tool` reads, writes ##

## Über alles
""",
    "docs/picture.png": "",
}

# Each broken case is a README and a guide that link nowhere, with one or
# two files changed.
PLAIN = {"README.md": "# P\n", "docs/guide.md": "# Guide\n\n## Start here\n"}

# name, the files that differ from PLAIN, the lines reported.
BROKEN = [
    ("missing file", {"README.md": "# P\n\nSee [the guide](docs/gide.md).\n"},
     ["README.md:3: docs/gide.md: no such file"]),
    ("missing picture", {"docs/guide.md": "# Guide\n\n![Gone](gone.png)\n"},
     ["docs/guide.md:3: gone.png: no such file"]),
    ("anchor in another document", {"README.md": "# P\n\n[x](docs/guide.md#start)\n"},
     ["README.md:3: docs/guide.md#start: no heading #start in guide.md"]),
    ("anchor in the same document", {"README.md": "# P\n\n## Two words\n\n[x](#two_words)\n"},
     ["README.md:5: #two_words: no heading #two_words in README.md"]),
    # Seen from docs/, README.md is ../README.md: a checker that resolved
    # from the project's folder would pass this.
    ("resolved from the document's folder", {"docs/guide.md": "# Guide\n\n[Back](README.md)\n"},
     ["docs/guide.md:3: README.md: no such file"]),
    ("a heading in code is no anchor", {"README.md": "# P\n\n```\n## Hidden\n```\n[x](#hidden)\n"},
     ["README.md:6: #hidden: no heading #hidden in README.md"]),
    ("a repeated heading's number", {"README.md": "# P\n\n## A\n\n## A\n\n[x](#a-2)\n"},
     ["README.md:7: #a-2: no heading #a-2 in README.md"]),
    ("a list item's indented line is text, not code",
     {"README.md": "# P\n\n- an item\n    more of it [x](gone.md)\n"},
     ["README.md:4: gone.md: no such file"]),
    ("a picture that is a link: both",
     {"README.md": "# P\n\n[![Gone](gone.png)](#none)\n"},
     ["README.md:3: gone.png: no such file", "README.md:3: #none: no heading #none in README.md"]),
    ("reference definition", {"README.md": "# P\n\n[ref]: docs/none.md\n"},
     ["README.md:3: docs/none.md: no such file"]),
    ("two on one line, and in two documents",
     {"README.md": "# P\n\n[a](a.md) and [b](#b)\n", "docs/guide.md": "# G\n\n[c](c.md)\n"},
     ["README.md:3: a.md: no such file",
      "README.md:3: #b: no heading #b in README.md",
      "docs/guide.md:3: c.md: no such file"]),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        result = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
    return result.returncode, result.stdout.splitlines(), result.stderr


class CheckLinksTest(unittest.TestCase):
    def test_links_that_resolve_pass(self):
        status, out, err = run(GOOD)
        self.assertEqual((status, out), (0, []), err)

    def test_each_broken_link_is_reported(self):
        for name, changes, expected in BROKEN:
            with self.subTest(name):
                status, out, _ = run({**PLAIN, **changes})
                self.assertEqual((status, out), (1, expected))

    def test_a_folder_without_readme_fails(self):
        status, _, err = run({"docs/guide.md": "# Guide\n"})
        self.assertEqual(status, 1)
        self.assertIn("no README.md", err)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        CHECKER = sys.argv.pop(1)
    unittest.main()

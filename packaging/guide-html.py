#!/usr/bin/env python3
"""Makes the teachers' guide a web page that a browser opens without the source tree.

    guide-html.py <guide.md> <page.html>

The Markdown is converted by Python-Markdown (tables included) and put in a page of its own,
in French, with a small style sheet; the pictures it names stay beside it, by their file names.
The output depends on the input alone, so that two builds give the same bytes.
"""

import html
import re
import sys

import markdown

STYLE = """
body { font-family: sans-serif; max-width: 56em; margin: 2em auto; padding: 0 1em; line-height: 1.45; }
img { max-width: 100%; height: auto; border: 1px solid #ccc; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbb; padding: 0.25em 0.6em; text-align: left; vertical-align: top; }
th { background: #eee; }
code { font-family: monospace; background: #f4f4f4; padding: 0 0.2em; }
"""


def main(source, target):
    with open(source, encoding="utf-8") as f:
        text = f.read()
    heading = re.search(r"^#\s+(.+)$", text, re.MULTILINE)
    title = heading.group(1).strip() if heading else "Guide de l'enseignant"
    body = markdown.markdown(text, extensions=["tables", "sane_lists"], output_format="html")
    page = (
        "<!DOCTYPE html>\n"
        '<html lang="fr">\n'
        "<head>\n"
        '<meta charset="utf-8">\n'
        '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        f"<title>{html.escape(title)} — Simulateur de multiplexage automobile</title>\n"
        f"<style>{STYLE}</style>\n"
        "</head>\n"
        "<body>\n"
        f"{body}\n"
        "</body>\n"
        "</html>\n"
    )
    with open(target, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: guide-html.py <guide.md> <page.html>")
    main(sys.argv[1], sys.argv[2])

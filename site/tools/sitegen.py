#!/usr/bin/env python3
"""Makes the site's generated pieces at build time (called by site/build).

  sitegen.py worker ENGINE_JS WORKER_JS          the worker's source as a script
  sitegen.py page LAYOUT FRAGMENT ROOT [k=v ...] a page: the fragment in the layout
  sitegen.py protects README                     the README's section as HTML
  sitegen.py manual PAGE_IN DATA_DIR VERSION     a manual page's roff, filled in
"""
import html
import json
import os
import re
import sys

PROTECTS_HEADING = "What Velmora protects, and what it does not"


def worker(engine_js, worker_js):
    with open(engine_js, encoding="utf-8") as f:
        source = f.read()
    with open(worker_js, encoding="utf-8") as f:
        source += "\n" + f.read()
    # A classic script the page loads like any other of its files; the page
    # starts the worker from a blob of this text.
    return "self.velmoraWorkerSource = " + json.dumps(source) + ";\n"


def page(layout, fragment, root, pairs):
    with open(layout, encoding="utf-8") as f:
        text = f.read()
    with open(fragment, encoding="utf-8") as f:
        body = f.read()
    # The fragment's first line is an HTML comment naming its fields:
    # <!-- title: ...; csp: app -->
    head = re.match(r"<!--(.*?)-->\n", body)
    values = {"root": root}
    if head:
        body = body[head.end():]
        for item in head.group(1).split(";"):
            key, _, value = item.partition(":")
            values[key.strip()] = value.strip()
    for pair in pairs:
        key, _, value = pair.partition("=")
        values[key] = value
    values["body"] = body
    values.setdefault("csp", "page")
    values["csp"] = CSP[values["csp"]]
    values["current-" + values.get("nav", "none")] = ' aria-current="page"'
    text = re.sub(r"\{\{(\w[\w-]*)\}\}", lambda m: values.get(m.group(1), ""), text)
    # A second round for fields inside the body ({{version}}, {{root}}).
    return re.sub(r"\{\{(\w[\w-]*)\}\}", lambda m: values.get(m.group(1), ""), text)


# Only the site's own files; nothing may be fetched, framed or sent.
_BASE = ("default-src 'none'; img-src 'self'; style-src 'self'; base-uri 'none'; "
         "form-action 'none'; connect-src 'none'")
CSP = {
    "page": _BASE + "; script-src 'self'",
    # The engine is WebAssembly inlined into the worker, which is started
    # from a blob of the site's own worker-source.js.
    "app": _BASE + "; script-src 'self' 'wasm-unsafe-eval'; worker-src blob:",
}


# A command wider than a phone scrolls sideways in its block, which takes
# the focus so that the keyboard scrolls it too.
CODE_BLOCK = '<pre tabindex="0"><code>%s</code></pre>'


def inline(text):
    out = []
    for i, part in enumerate(re.split(r"(`[^`]*`)", text)):
        if i % 2:
            out.append("<code>" + html.escape(part[1:-1]) + "</code>")
            continue
        part = html.escape(part, quote=False)
        part = re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", part)
        part = re.sub(r"(?<![\w*])\*(?!\s)(.+?)\*", r"<em>\1</em>", part)
        part = re.sub(r"\[([^\]]+)\]\(([^)\s]+)\)", link, part)
        out.append(part)
    return "".join(out)


def link(m):
    target = m.group(2)
    if not re.match(r"https?://|#", target):
        # A link to a file of the project: not part of the site.
        return m.group(1)
    return '<a href="%s">%s</a>' % (html.escape(target), m.group(1))


def section(markdown, heading):
    """The lines under `## heading` up to the next heading of its level."""
    lines = markdown.splitlines()
    for i, line in enumerate(lines):
        m = re.match(r"(#+)\s+(.*?)\s*$", line)
        if m and m.group(2) == heading:
            level = len(m.group(1))
            body = []
            for rest in lines[i + 1:]:
                n = re.match(r"(#+)\s", rest)
                if n and len(n.group(1)) <= level:
                    break
                body.append(rest)
            return level, body
    return None, None


def markdown_to_html(lines, level, heading_text):
    """The little Markdown the README uses: headings, paragraphs, lists,
    code blocks, emphasis, code and links. LEVEL and HEADING_TEXT are the
    section's own heading's."""
    out, para, items, code = [], [], [], None

    def flush():
        if para:
            out.append("<p>" + inline(" ".join(para)) + "</p>")
            para.clear()
        if items:
            out.append("<ul>" + "".join("<li>" + inline(" ".join(i)) + "</li>" for i in items) + "</ul>")
            items.clear()

    table = []
    # The heading a table stands under names the box it scrolls in.
    under = [heading_text]
    region_names = set()

    def flush_table():
        if table:
            rows = [[inline(c.strip()) for c in r.strip().strip("|").split("|")] for r in table
                    if not re.match(r"\s*\|[\s:|-]+\|\s*$", r)]
            head, body = rows[0], rows[1:]
            name, n = under[0], 1
            while name in region_names:
                n += 1
                name = "%s (%d)" % (under[0], n)
            region_names.add(name)
            # A table wider than a phone scrolls sideways in its box: the box
            # takes the focus so that the keyboard scrolls it, and is named.
            out.append('<div class="table" tabindex="0" role="region" aria-label="%s">' % html.escape(name)
                       + "<table><thead><tr>" + "".join("<th>%s</th>" % c for c in head)
                       + "</tr></thead><tbody>"
                       + "".join("<tr>" + "".join("<td>%s</td>" % c for c in r) + "</tr>" for r in body)
                       + "</tbody></table></div>")
            table.clear()

    indented = []

    def flush_indented():
        if indented:
            out.append(CODE_BLOCK % html.escape("\n".join(indented)))
            indented.clear()

    for line in lines:
        if line.startswith("|") and code is None:
            flush()
            table.append(line)
            continue
        flush_table()
        if line.startswith("    ") and code is None and not para and not items:
            indented.append(line[4:])
            continue
        if indented and line.strip() and code is None:
            flush_indented()
        elif indented and not line.strip():
            continue
        if code is not None:
            if line.startswith("```"):
                out.append(CODE_BLOCK % html.escape("\n".join(code)))
                code = None
            else:
                code.append(line)
            continue
        if line.startswith("```"):
            flush()
            code = []
            continue
        heading = re.match(r"(#+)\s+(.*)", line)
        bullet = re.match(r"\s*[-*]\s+(.*)", line)
        if heading:
            flush()
            # The section's own heading is the page's h1: its subsections
            # go one level down from there, with no level skipped.
            depth = min(6, len(heading.group(1)) - level + 1)
            out.append("<h%d>%s</h%d>" % (depth, inline(heading.group(2)), depth))
            under[0] = html.unescape(re.sub(r"<[^>]*>", "", inline(heading.group(2)))).strip()
        elif not line.strip():
            flush()
        elif bullet:
            if para:
                flush()
            items.append([bullet.group(1)])
        elif items and line.startswith("  "):
            items[-1].append(line.strip())
        else:
            if items:
                flush()
            para.append(line.strip())
    flush()
    flush_table()
    flush_indented()
    return "\n".join(out) + "\n"


def protects(readme):
    with open(readme, encoding="utf-8") as f:
        level, body = section(f.read(), PROTECTS_HEADING)
    if body is None:
        # The build goes on: the page says where the text will be.
        return ('<p class="placeholder">This part of the README ("%s") is not written yet.</p>\n'
                % html.escape(PROTECTS_HEADING))
    return markdown_to_html(body, level, PROTECTS_HEADING)


def manual(page_in, data_dir, version):
    """A manual page's roff as the install fills it in: the version, and each
    @VELMORA_NAME@ from data/name.man (READING_RULES: reading-rules.man)."""
    with open(page_in, encoding="utf-8") as f:
        text = f.read()

    def part(m):
        name = os.path.join(data_dir, m.group(1).lower().replace("_", "-") + ".man")
        with open(name, encoding="utf-8") as f:
            return f.read().strip()

    return re.sub(r"@VELMORA_([A-Z_]+)@", part, text.replace("@PROJECT_VERSION@", version))


def main(argv):
    what = argv[1]
    if what == "worker":
        sys.stdout.write(worker(argv[2], argv[3]))
    elif what == "page":
        sys.stdout.write(page(argv[2], argv[3], argv[4], argv[5:]))
    elif what == "protects":
        sys.stdout.write(protects(argv[2]))
    elif what == "manual":
        sys.stdout.write(manual(argv[2], argv[3], argv[4]))
    else:
        sys.exit("sitegen.py: unknown command " + what)


if __name__ == "__main__":
    main(sys.argv)

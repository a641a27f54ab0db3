#!/usr/bin/env python3
"""Writes the page's index.html from its template with what a link preview
shows, taken from the window's stored description: the window's caption as
the title, the question and its answers as the description, and the
preview image's address, absolute when the site's public address is known.
The page's stylesheet (with the rules that draw the window written ahead
of the program, --markup-style), the window's markup (--markup), its
faces (--face FAMILY=FILE, each a data block of the font file in base64),
the script for the time before the program is live (--gap), the program's
script (a data block, which that script runs once the window has been
drawn) and its WebAssembly (--wasm, base64, as a data block that is read,
never run) go inside it, so that one request brings all of it; its
security policy allows each inline script and stylesheet, and the
program's script, by its hash.

usage: page.py --described unit1.json --template index.html --out index.html
               --question Label1 --answers Button1,Button2
               --image preview.png --image-size 1200x630 [--site-url URL]
               --style survey.css --markup window.html --markup-style window.css
               --face "Arial Narrow=narrow.woff2" --gap gap.js
               --script survey.js --wasm survey.js.wasm64

--described is the window's description as survey_describe writes it (JSON),
read by the program's own reader: the captions are what the program shows.
"""

import argparse
import base64
import hashlib
import html
import json
import re
import sys
from pathlib import Path
from urllib.parse import quote, urlsplit

class DescriptionError(Exception):
    pass


def read_captions(path):
    """The window's name, and each object's caption by its name, the
    window's under its own, from survey_describe's JSON."""
    try:
        described = json.loads(path.read_text(encoding="utf-8"))
        window = described["window"]
        objects = [window, *described["controls"]]
        return window["name"], {item["name"]: item["caption"] for item in objects}
    except json.JSONDecodeError as error:
        raise DescriptionError(f"{path.name}:{error.lineno}:{error.colno}: not survey_describe's JSON: "
                               f"{error.msg}") from None
    except (KeyError, TypeError) as error:
        raise DescriptionError(f"{path.name}: not survey_describe's JSON: no {error}") from None


def site_address(url):
    """The site's public address as a folder (ending in /), all of it in
    ASCII (an internationalised host as IDNA writes it, a path's other
    letters percent-encoded); an error for
    anything that is not a plain absolute http(s) address."""
    parts = urlsplit(url)
    if parts.scheme not in ("http", "https") or not parts.netloc:
        raise ValueError(f"SURVEY_SITE_URL={url!r}: not an absolute http or https address")
    if parts.query or parts.fragment or re.search(r"[\s\"'<>\\]", url):
        raise ValueError(f"SURVEY_SITE_URL={url!r}: a site's address has no query, fragment, "
                         "space, quote or angle bracket")
    # Every preview of the link would show it to whoever sees the link.
    if "@" in parts.netloc:
        raise ValueError(f"SURVEY_SITE_URL={url!r}: a site's address carries no user name or password")
    host = parts.hostname or ""
    try:
        ascii_host = host.encode("idna").decode("ascii")
    except UnicodeError as error:
        raise ValueError(f"SURVEY_SITE_URL={url!r}: the host {host!r} is not a name: {error}") from None
    netloc = ascii_host if parts.port is None else f"{ascii_host}:{parts.port}"
    path = quote(parts.path if parts.path.endswith("/") else parts.path + "/", safe="/%!$&()*+,;=:@~")
    return f"{parts.scheme}://{netloc}{path}"


# What would end an inline element early, or make the parser read on past
# its end.
CLOSING = {"script": re.compile(r"</script|<!--", re.IGNORECASE), "style": re.compile(r"</style", re.IGNORECASE)}
INLINE = re.compile(r"<(script|style)>(.*?)</\1>", re.DOTALL)
# The program's script, a data block until the page's own script runs it.
PROGRAM = re.compile(r'<script type="text/plain" id="survey-program">(.*?)</script>', re.DOTALL)
BASE64 = re.compile(r"[A-Za-z0-9+/]+={0,2}")
POLICY = re.compile(r'<meta http-equiv="Content-Security-Policy" content="[^"]*">')


def inline(kind, *paths):
    """The text of files, one after the other, as the content of a <script>
    or <style> element."""
    texts = [(path, Path(path).read_text(encoding="utf-8")) for path in paths]
    whole = "".join(text for _, text in texts)
    for path, text in [*texts, (", ".join(paths), whole)]:
        if found := CLOSING[kind].search(text):
            raise ValueError(f"{path}: holds {found.group(0)!r}, which a <{kind}> element cannot hold")
        if "\0" in text or "\r" in text:
            raise ValueError(f"{path}: holds a NUL or carriage return, which the page's parser would change")
    return whole


def base64_block(path):
    """The text of a file that must be base64 alone, for a data block."""
    text = Path(path).read_text(encoding="ascii", errors="replace").strip()
    if not BASE64.fullmatch(text):
        raise ValueError(f"{path}: not base64 text")
    return text


FONT_TYPES = {".woff2": "font/woff2", ".woff": "font/woff", ".ttf": "font/ttf", ".otf": "font/otf"}


def face_blocks(faces):
    """A data block for each FAMILY=FILE: the font file in base64, its
    family's name in data-face, for the page's own script to make it a
    face."""
    blocks = []
    for face in faces:
        family, sep, path = face.partition("=")
        if not sep or not family or not path:
            raise ValueError(f"--face {face!r}: not FAMILY=FILE")
        kind = FONT_TYPES.get(Path(path).suffix.lower())
        if not kind:
            raise ValueError(f"{path}: not a font file ({', '.join(FONT_TYPES)})")
        data = base64.b64encode(Path(path).read_bytes()).decode("ascii")
        blocks.append(f'<script type="{kind}" data-face="{html.escape(family, quote=True)}">{data}</script>')
    return "".join(blocks)


def allow_inline(page):
    """The page with its security policy allowing each of its inline scripts
    and stylesheets, and the program's script run later from its data
    block, by its SHA-256, which the browser checks against the element's
    text as parsed (or as put in)."""
    hashes = {"script": [], "style": []}
    for kind, text in [*INLINE.findall(page), *(("script", text) for text in PROGRAM.findall(page))]:
        digest = base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii")
        hashes[kind].append(f"'sha256-{digest}'")
    policy = POLICY.search(page)
    if not policy:
        raise ValueError("no Content-Security-Policy meta tag in the template")
    tag = policy.group(0).replace("@SCRIPT_HASHES@", " ".join(hashes["script"]))
    tag = tag.replace("@STYLE_HASHES@", " ".join(hashes["style"]))
    return page[:policy.start()] + tag + page[policy.end():]


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("--described", "--template", "--out", "--question", "--answers", "--image",
                 "--image-size", "--style", "--script", "--wasm", "--markup", "--markup-style", "--gap"):
        parser.add_argument(name, required=True)
    parser.add_argument("--face", action="append", default=[])
    parser.add_argument("--site-url", default="")
    return parser.parse_args()


def main():
    args = parse_arguments()
    description = Path(args.described)
    try:
        window, captions = read_captions(description)
        wanted = [window, args.question, *args.answers.split(",")]
        missing = [name for name in wanted if name not in captions]
        if missing:
            raise DescriptionError(f"{description.name}: no caption for {', '.join(missing)}")
        site = site_address(args.site_url) if args.site_url else ""
        width, height = (int(n) for n in args.image_size.split("x"))
        inserted = {
            "STYLE": inline("style", args.style, args.markup_style),
            "GAP": inline("script", args.gap),
            "SCRIPT": inline("script", args.script),
            "WASM": base64_block(args.wasm),
            "MARKUP": Path(args.markup).read_text(encoding="utf-8"),
            "FACES": face_blocks(args.face),
        }
    except (DescriptionError, ValueError, OSError) as error:
        sys.exit(f"page.py: {error}")

    caption, question = captions[window], captions[args.question]
    answers = [captions[name] for name in args.answers.split(",")]
    quoted = [f"«{answer}»" for answer in answers]
    values = {
        "TITLE": caption,
        "DESCRIPTION": f"«{question}» — {' или '.join(quoted)}",
        "URL": site or "./",
        "IMAGE": site + args.image,
        "IMAGE_WIDTH": str(width),
        "IMAGE_HEIGHT": str(height),
        "IMAGE_ALT": f"Окно «{caption}» с вопросом «{question}» и кнопками {' и '.join(quoted)}",
    }
    values = {key: html.escape(value, quote=True) for key, value in values.items()}
    values.update(inserted)
    # Filled in last, from the page as written.
    values.update(SCRIPT_HASHES="@SCRIPT_HASHES@", STYLE_HASHES="@STYLE_HASHES@")
    template = Path(args.template).read_text(encoding="utf-8")
    # One pass over the template: what is put in is never read for keys.
    unknown = []

    def value(match):
        if match.group(1) not in values:
            unknown.append(match.group(0))
            return match.group(0)
        return values[match.group(1)]

    page = re.sub(r"@([A-Z_]+)@", value, template)
    if unknown:
        sys.exit(f"page.py: {args.template}: nothing to put in for {unknown[0]}")
    try:
        page = allow_inline(page)
    except ValueError as error:
        sys.exit(f"page.py: {args.template}: {error}")
    Path(args.out).write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()

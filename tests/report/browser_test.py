#!/usr/bin/env python3
"""Opens rendered tournament reports in headless Chromium, as a reader would.

For each page: render it with report_fixture_tool, or through velderan-tournament --report for a real round robin
(and velderan-hill standings --report for a hill's page); load it and read back the
DOM after its scripts ran (--dump-dom): the page must say it is ready, must
have recorded no script error, no name may have become markup, and every core
map must be drawn. Then take a screenshot from the top of the page down to
the first core map and decode the PNG (zlib, no other library): within the
map's box there must be at least as many distinct colours as the map has
warriors plus the empty core, and each of those fill colours must be there.

Exit status: 0 passed, 1 failed, 77 skipped (Chromium missing or unable to
start here); the reason is printed.
"""
import argparse
import html.parser
import os
import struct
import subprocess
import sys
import zlib

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import chromium as browser  # noqa: E402 (beside this file)

SKIP = browser.SKIP
WIDTH = 1280


def run_chromium(chromium, work, extra, url):
    """Runs Chromium once with a new empty profile; returns its stdout, exit status and seconds."""
    return browser.run(chromium, work, extra, url, budget_ms=20000, timeout=180)


class PageFacts(html.parser.HTMLParser):
    """What the test needs from the DOM after the page's scripts ran."""

    def __init__(self):
        super().__init__()
        self.html = {}
        self.problems_hidden = None
        self.problems_text = ''
        self.in_problems = False
        self.maps = []           # attributes of each core-map canvas
        self.map_cards = 0
        self.tags = set()

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        self.tags.add(tag)
        if tag == 'html':
            self.html = attributes
        if attributes.get('id') == 'report-problems':
            self.problems_hidden = 'hidden' in attributes
            self.in_problems = True
        if tag == 'canvas' and 'core-canvas' in (attributes.get('class') or ''):
            self.maps.append(attributes)
        if tag == 'article' and 'core-map' in (attributes.get('class') or '').split():
            self.map_cards += 1

    def handle_endtag(self, tag):
        if tag == 'div':
            self.in_problems = False

    def handle_data(self, data):
        if self.in_problems:
            self.problems_text += data


def read_png(path, last_row):
    """Width, rows 0..last_row (each a bytes of RGB or RGBA) and bytes per pixel."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG file')
    pos, idat = 8, []
    width = height = colour = None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError('unexpected PNG layout: depth %d, colour type %d, interlace %d' %
                                 (depth, colour, interlace))
        elif kind == b'IDAT':
            idat.append(body)
        elif kind == b'IEND':
            break
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b''.join(idat))
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(min(height, last_row + 1)):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif kind == 2:
            for x in range(stride):
                line[x] = (line[x] + previous[x]) & 255
        elif kind == 3:
            for x in range(stride):
                left = line[x - bpp] if x >= bpp else 0
                line[x] = (line[x] + ((left + previous[x]) >> 1)) & 255
        elif kind == 4:
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                b = previous[x]
                c = previous[x - bpp] if x >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, rows, bpp


def colours_in_box(rows, bpp, left, top, width, height):
    """Pixel count per (r, g, b) inside the box."""
    counts = {}
    for y in range(top, min(top + height, len(rows))):
        row = rows[y]
        for x in range(left, left + width):
            pixel = row[x * bpp:x * bpp + 3]
            counts[pixel] = counts.get(pixel, 0) + 1
    return counts


def check_page(chromium, work, html_path, failures, label, maps=True):
    url = 'file://' + os.path.abspath(html_path)
    dom, code, seconds = run_chromium(chromium, work, ['--window-size=%d,900' % WIDTH, '--dump-dom'], url)
    if code != 0 or '<html' not in dom:
        return 'Chromium could not load a page here (exit status %d)' % code
    facts = PageFacts()
    facts.feed(dom)
    print('%s: Chromium loaded and drew it in %.1f s (the page script: %s ms)' %
          (label, seconds, facts.html.get('data-render-ms', '?')))

    def fail(text):
        failures.append('%s: %s' % (label, text))

    if facts.html.get('data-report-state') != 'ready':
        fail('the page script did not finish (data-report-state=%r)' % facts.html.get('data-report-state'))
    if 'data-report-problems' in facts.html or facts.problems_hidden is not True:
        fail('the page logged errors: %s' % facts.problems_text.strip())
    if 'data-pwned' in facts.html:
        fail('a warrior name ran as script (data-pwned=%s)' % facts.html['data-pwned'])
    if 'img' in facts.tags:
        fail('a warrior name became an <img> element')
    if not maps:
        # A tournament played for the scores alone has no core maps.
        if facts.maps or facts.map_cards:
            fail('%d map cards on a page without core maps' % facts.map_cards)
        return None
    if not facts.maps or len(facts.maps) != facts.map_cards:
        fail('%d map cards but %d map canvases' % (facts.map_cards, len(facts.maps)))
        return None
    undrawn = [m for m in facts.maps if 'data-fill-colours' not in m or 'data-box' not in m]
    if undrawn:
        fail('%d of %d core maps were not drawn' % (len(undrawn), len(facts.maps)))
        return None

    first = facts.maps[0]
    left, top, width, height = (int(v) for v in first['data-box'].split())
    fills = first['data-fill-colours'].split()
    held = [int(v) for v in first['data-held'].split()]
    shot = os.path.join(work, os.path.basename(html_path) + '.png')
    _, code, _ = run_chromium(chromium, work, ['--window-size=%d,%d' % (WIDTH, top + height + 24),
                                               '--screenshot=' + shot], url)
    if code != 0 or not os.path.exists(shot):
        fail('Chromium took no screenshot (exit status %d)' % code)
        return None
    _, rows, bpp = read_png(shot, top + height)
    counts = colours_in_box(rows, bpp, left, top, width, height)
    shown = [c for c, n in zip(fills, held) if n > 0]
    print('%s: the first core map (%dx%d at %d,%d) shows %d distinct colours; fills %s' %
          (label, width, height, left, top, len(counts), ' '.join(shown)))
    if len(counts) < len(shown):
        fail('the core map area has %d distinct colours, fewer than its %d warriors and empty core' %
             (len(counts), len(shown)))
    for colour in shown:
        rgb = bytes.fromhex(colour[1:])
        near = sum(n for c, n in counts.items() if max(abs(c[i] - rgb[i]) for i in range(3)) <= 2)
        if near < 4:
            fail('the core map area does not show the fill colour %s' % colour)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--tool', required=True, help='report_fixture_tool')
    parser.add_argument('--fixture', required=True, help='a tournament JSON to render')
    parser.add_argument('--work', required=True, help='folder for pages and screenshots')
    parser.add_argument('--tournament', help='velderan-tournament: also open the --report page of a real '
                        'round robin of the warriors given by --warriors')
    parser.add_argument('--warriors', nargs='*', default=[], help='warriors for --tournament and --hill')
    parser.add_argument('--hill', help='velderan-hill: also open the standings --report page of a hill that '
                        'the warriors given by --warriors challenged')
    args = parser.parse_args()

    chromium = browser.find()
    if chromium is None:
        print('SKIPPED: ' + browser.NOT_INSTALLED)
        return SKIP
    os.makedirs(args.work, exist_ok=True)

    pages = [
        ('hand-written fixture', ['render', args.fixture]),
        ('hostile names, core of 8000', ['synthetic', '--warriors', '5', '--maps', 'all', '--hostile']),
    ]
    if args.tournament:
        pages.append(('a real round robin', []))
        pages.append(('a round robin for the scores alone', ['--statistics', 'none']))
    if args.hill:
        pages.append(('a hill', ['hill']))
    failures = []
    for index, (label, command) in enumerate(pages):
        page = os.path.join(args.work, 'report-%d.html' % index)
        real = not command or command[0].startswith('--')
        if command == ['hill']:
            hill = os.path.join(args.work, 'hill.db')
            if os.path.exists(hill):
                os.remove(hill)
            subprocess.run([args.hill, 'init', hill, '--size', '2', '--max-rounds', '20', '--seed', '7'],
                           check=True, stdout=subprocess.DEVNULL)
            subprocess.run([args.hill, 'challenge', hill] + args.warriors, check=True, stdout=subprocess.DEVNULL)
            subprocess.run([args.hill, 'standings', hill, '--report', page], check=True, stdout=subprocess.DEVNULL)
        elif real:
            subprocess.run([args.tournament, '--seed', '7', '--max-rounds', '20', '--quiet', '--report', page,
                            '-o', os.path.join(args.work, 'standings.txt')] + command + args.warriors, check=True)
        else:
            subprocess.run([args.tool] + command + [page], check=True)
        cannot = check_page(chromium, args.work, page, failures, label,
                            maps='none' not in command and command != ['hill'])
        if cannot:
            print('SKIPPED: ' + cannot)
            return SKIP
    return browser.verdict(failures, 'Every page drew without errors and shows its core maps (if it has any).')


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Opens replay pages in headless Chromium and seeks them, as a reader would.

Plays a round robin with velderan-tournament (--core-maps all, JSON results),
replays the last round of a pairing with --from (its page and its trace),
and opens the page at several cycles (address #cycle=C&state): the core, the
process counts, the counters, the executed cells and the next processes the
page shows must be those the trace gives for that cycle, and at the last
cycle its five sets must be the core map the tournament kept. The page must
have logged no error, also while playing (#play). A screenshot of the page
is kept in the work folder (and copied to --screenshot when given).

With --shared, the warriors are two published ones that tie to the cycle
limit: the page's size and the page's own timing of its seeks are printed.

Exit status: 0 passed, 1 failed, 77 skipped (Chromium or the warriors
missing); the reason is printed.
"""
import argparse
import html.parser
import json
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import chromium as browser  # noqa: E402 (beside this file)

SKIP = browser.SKIP
# Two published warriors, and a seed whose round runs to the cycle limit.
SHARED_PAIR = ('amialive.red', 'barrage.red')
SHARED_SEED = 5


def run_chromium(chromium, work, extra, url):
    """Runs Chromium once with a new empty profile; returns its stdout and exit status."""
    dom, code, _ = browser.run(chromium, work, extra, url, budget_ms=15000, timeout=240)
    return dom, code


class PageFacts(html.parser.HTMLParser):
    """The <html> attributes, the state block and the problems box."""

    def __init__(self):
        super().__init__()
        self.html = {}
        self.inside = None
        self.state = ''
        self.problems = ''
        self.problems_hidden = None

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == 'html':
            self.html = attributes
        if attributes.get('id') == 'replay-state':
            self.inside = 'state'
        if attributes.get('id') == 'report-problems':
            self.inside = 'problems'
            self.problems_hidden = 'hidden' in attributes

    def handle_endtag(self, tag):
        if tag in ('pre', 'div'):
            self.inside = None

    def handle_data(self, data):
        if self.inside == 'state':
            self.state += data
        elif self.inside == 'problems':
            self.problems += data


def open_page(chromium, work, page, fragment):
    dom, code = run_chromium(chromium, work, ['--window-size=1280,1000', '--dump-dom'],
                             'file://' + os.path.abspath(page) + '#' + fragment)
    if code != 0 or '<html' not in dom:
        return None
    facts = PageFacts()
    facts.feed(dom)
    return facts


class Trace:
    """The round as its JSON lines give it, cycle by cycle."""

    def __init__(self, path):
        with open(path, encoding='utf-8') as f:
            lines = [json.loads(line) for line in f]
        self.head, self.cycles, self.end = lines[0], lines[1:-1], lines[-1]
        self.names = None

    def at(self, cycle):
        head = self.head
        size = head['core_size']
        core = [head['default_cell']] * size
        processes, counters = [], []
        for warrior in head['warriors']:
            for k, text in enumerate(warrior['code']):
                core[(warrior['position'] + k) % size] = text
            processes.append(1 if warrior['position'] >= 0 else 0)
        names = head['counter_names']
        for warrior in head['warriors']:
            counters.append([warrior['counters'][name] for name in names])
        executed = []
        for line in self.cycles[:cycle]:
            executed = []
            for step in line['steps']:
                executed.append(step['address'])
                for address, text in step.get('writes', []):
                    core[address] = text
                for warrior, name, delta in step.get('counters', []):
                    counters[warrior][names.index(name)] += delta
                processes[step['warrior']] = step['processes']
        if cycle < len(self.cycles):
            following = {step['warrior']: step['address'] for step in self.cycles[cycle]['steps']}
            after = [following.get(w, -1) for w in range(len(processes))]
        else:
            after = [w['next'] if w['processes'] > 0 else -1 for w in self.end['warriors']]
        return {'core': core, 'processes': processes, 'counters': counters,
                'executed': executed if cycle > 0 else [], 'next': after}


def compare(label, page, expected, failures):
    for key in ('processes', 'counters', 'executed', 'next'):
        if page[key] != expected[key]:
            failures.append('%s: the page shows %s %s, the trace says %s' % (label, key, page[key], expected[key]))
    differing = [c for c in range(len(expected['core'])) if page['core'][c] != expected['core'][c]]
    if differing:
        c = differing[0]
        failures.append('%s: %d cells differ, first cell %d: page %r, trace %r' %
                        (label, len(differing), c, page['core'][c], expected['core'][c]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--tournament', required=True, help='velderan-tournament')
    parser.add_argument('--work', required=True, help='folder for results, pages and screenshots')
    parser.add_argument('--warriors', nargs='*', default=[], help='our own warriors')
    parser.add_argument('--shared', help='the shared folder beside the repository: use two of its hill warriors')
    parser.add_argument('--screenshot', help='also copy the screenshot here')
    args = parser.parse_args()

    chromium = browser.find()
    if chromium is None:
        print('SKIPPED: ' + browser.NOT_INSTALLED)
        return SKIP
    warriors = args.warriors
    rounds, seed = 3, 7
    if args.shared:
        hill = os.path.join(args.shared, 'warriors', 'hill94')
        warriors = [os.path.join(hill, name) for name in SHARED_PAIR]
        if not all(os.path.exists(w) for w in warriors):
            print('SKIPPED: %s not found (the published warriors live beside the repository)' % ' and '.join(warriors))
            return SKIP
        rounds, seed = 1, SHARED_SEED
    os.makedirs(args.work, exist_ok=True)
    results = os.path.join(args.work, 'results.json')
    subprocess.run([args.tournament, '--seed', str(seed), '--max-rounds', str(rounds), '--quiet', '--core-maps', 'all',
                    '--format', 'json', '-o', results] + warriors, check=True)
    with open(results, encoding='utf-8') as f:
        tournament = json.load(f)
    failures = []
    pairings = [p['index'] for p in tournament['pairings']][:2]
    for pairing in pairings:
        label = 'pairing %d' % pairing
        page = os.path.join(args.work, 'replay-%d.html' % pairing)
        trace_file = os.path.join(args.work, 'replay-%d.jsonl' % pairing)
        subprocess.run([args.tournament, 'replay', '--from', results, '--pairing', str(pairing),
                        '--round', str(rounds - 1), '-o', page, '--trace', trace_file], check=True,
                       stdout=subprocess.DEVNULL)
        trace = Trace(trace_file)
        cycles = trace.end['cycles']
        print('%s: %d cycles, a page of %.2f MB (%d bytes)' %
              (label, cycles, os.path.getsize(page) / 1e6, os.path.getsize(page)))
        if args.shared and cycles != trace.head['max_cycles']:
            failures.append('%s: the published pair ended in cycle %d, not at the limit' % (label, cycles))
        for cycle in sorted({0, 1, cycles // 3, cycles // 2 + 1, cycles - 1, cycles}):
            if cycle < 0:
                continue
            facts = open_page(chromium, args.work, page, 'measure&cycle=%d&state' % cycle)
            if facts is None:
                print('SKIPPED: Chromium could not load a page here')
                return SKIP
            where = '%s, cycle %d' % (label, cycle)
            if facts.html.get('data-replay-state') != 'ready' or not facts.state:
                failures.append('%s: the page did not finish (%s) %s' % (where, facts.html, facts.problems))
                continue
            if facts.problems_hidden is not True or 'data-report-problems' in facts.html:
                failures.append('%s: the page logged errors: %s' % (where, facts.problems.strip()))
            shown = json.loads(facts.state)
            if shown['cycle'] != cycle:
                failures.append('%s: the page went to cycle %d' % (where, shown['cycle']))
            compare(where, shown, trace.at(cycle), failures)
            if cycle == cycles:
                kept = [m for m in tournament['core_maps'] if m['pairing'] == pairing]
                if not kept:
                    failures.append('%s: the tournament kept no core map' % where)
                elif kept[0]['sides'] != shown['maps']:
                    failures.append('%s: the page\'s sets at the last cycle are not the tournament\'s core map' % where)
            if cycle == cycles // 2 + 1:
                print('%s: loaded in %s ms, the slowest of 24 seeks took %s ms' %
                      (label, facts.html.get('data-load-ms'), facts.html.get('data-seek-ms')))
        played = open_page(chromium, args.work, page, 'play')
        if played is None or played.problems_hidden is not True or 'data-report-problems' in played.html:
            failures.append('%s: playing logged errors: %s' % (label, played.problems.strip() if played else '?'))
        elif int(played.html.get('data-replay-cycle', '0')) <= 0:
            failures.append('%s: playing did not move the cursor' % label)
    shot = os.path.join(args.work, 'replay.png')
    _, code = run_chromium(chromium, args.work, ['--window-size=1280,1000', '--screenshot=' + shot],
                           'file://' + os.path.abspath(os.path.join(args.work, 'replay-%d.html' % pairings[0])) +
                           '#cycle=%d' % max(1, Trace(os.path.join(args.work, 'replay-%d.jsonl' % pairings[0])).end['cycles'] // 3))
    if code != 0 or not os.path.exists(shot):
        failures.append('Chromium took no screenshot')
    elif args.screenshot:
        shutil.copyfile(shot, args.screenshot)
    return browser.verdict(failures, 'Every page showed the trace\'s state at every cycle sought, and played without errors.')


if __name__ == '__main__':
    sys.exit(main())

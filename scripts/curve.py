#!/usr/bin/env python3
"""The figures the level set is tuned to, from one or more sim.csv files (`frostline sim`, any
bots, each file a run of its own):

    scripts/curve.py docs/curve/seed*/sim.csv

For each bot: the share of tries won on levels 1-3, 4-10 and from 11 on; its weakest templates;
the templates it never lost after level 10; what was left to buy (upgrade levels and skins, at
their prices) after levels 30, 60, 100 and 150 and the level by which everything was bought; and
what a level won paid on battle levels against cone levels, by fifty levels at a time. Standard
library only.
"""
import collections
import csv
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, 'content', 'scene.json')
BANDS = (('1-3', 1, 3), ('4-10', 4, 10), ('11+', 11, 10 ** 9))
LEFT_AT = (30, 60, 100, 150)


def battle_templates():
    """The templates whose finish is a battle: they have enemies or a boss."""
    scene = json.load(open(SCENE))
    for o in scene['objects']:
        for c in o.get('components', []):
            if c.get('type') == 'SceneController':
                levels = [a['asset'] for a in c['allLevels']]
    battles = set()
    for t, asset in enumerate(levels):
        text = open(os.path.join(ROOT, 'content', asset + '.json')).read()
        if '"templates/enemy"' in text or '"templates/boss"' in text:
            battles.add(t)
    return battles


def share(rows):
    return sum(r['won'] for r in rows) / len(rows) if rows else float('nan')


def main(files):
    runs = []
    for f in files:
        rows = []
        for r in csv.DictReader(open(f)):
            rows.append({'bot': r['bot'], 'level': int(r['level']), 'template': int(r['template']),
                         'won': r['won'] == '1', 'reward': int(r['reward']),
                         'left': int(r['left_to_buy'])})
        runs.append(rows)
    battles = battle_templates()
    bots = []
    for rows in runs:
        for r in rows:
            if r['bot'] not in bots:
                bots.append(r['bot'])
    for bot in bots:
        mine = [[r for r in rows if r['bot'] == bot] for rows in runs]
        every = [r for rows in mine for r in rows]
        print('%s bot: %d runs, %d tries, %.1f %% won' % (bot, len(files), len(every),
                                                           100 * share(every)))
        print('  tries won: ' + ', '.join(
            'levels %s %.1f %% (%d)' % (name, 100 * share(b), len(b)) for name, lo, hi in BANDS
            for b in [[r for r in every if lo <= r['level'] <= hi]]))
        per = collections.defaultdict(list)
        late = collections.defaultdict(list)
        for r in every:
            per[r['template']].append(r)
            if r['level'] > 10:
                late[r['template']].append(r)
        weakest = sorted(per, key=lambda t: share(per[t]))[:5]
        print('  weakest templates: ' + ', '.join(
            '%d: %.0f %% of %d' % (t, 100 * share(per[t]), len(per[t])) for t in weakest))
        never = sorted(t for t in late if all(r['won'] for r in late[t]))
        print('  never lost after level 10: %s' % (', '.join(map(str, never)) or 'none'))
        for level in LEFT_AT:
            left = [[r['left'] for r in rows if r['level'] == level][-1:] for rows in mine]
            left = [v for run in left for v in run]
            print('  left to buy after level %d: %s' % (level, ', '.join(map(str, left))))
        done = []
        for rows in mine:
            done.append(next((str(r['level']) for r in rows if r['left'] == 0), 'never'))
        print('  everything bought by level: %s' % ', '.join(done))
        pay = []
        for lo in range(1, max(r['level'] for r in every) + 1, 50):
            won = [r for r in every
                   if r['won'] and r['template'] >= 4 and lo <= r['level'] < lo + 50]
            b = [r['reward'] for r in won if r['template'] in battles]
            c = [r['reward'] for r in won if r['template'] not in battles]
            if b and c:
                pay.append('%d-%d: %.0f / %.0f = %.2f' % (
                    lo, lo + 49, sum(b) / len(b), sum(c) / len(c),
                    (sum(b) / len(b)) / (sum(c) / len(c))))
        print('  pay of a level won, battle / cone: ' + ('; '.join(pay) or 'none won'))


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])

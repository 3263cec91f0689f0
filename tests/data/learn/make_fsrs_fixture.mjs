// Makes fsrs_reference.tsv: reference values of the FSRS-6 scheduler for our tests.
// Run once, outside the program:  npm install ts-fsrs@6.0.1 && node make_fsrs_fixture.mjs > fsrs_reference.tsv
// Each line is one review of a card: case, step, rating (1 Again .. 4 Hard, Good, Easy),
// days elapsed since the previous review (0 for the first), then the card's stability,
// difficulty and scheduled interval in days after that review. Fuzz and the short-term
// learning steps are off (the program schedules in whole days); retention is per case.
import { fsrs, generatorParameters, createEmptyCard } from 'ts-fsrs';

let seed = 626;
function rnd() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; }

const cases = [];
// Hand-picked sequences first: every first rating, then the common paths.
const fixed = [[1], [2], [3], [4], [3, 3, 3, 3, 3], [4, 4, 4], [1, 1, 1, 1], [3, 1, 3, 3],
  [2, 2, 2, 2], [3, 3, 1, 1, 3], [4, 1, 4], [1, 3, 4, 2, 3, 3]];
for (const r of fixed) cases.push({ ratings: r, lateness: r.map(() => 1.0), retention: 0.9 });
// Then seeded random sequences, reviewed early, on time or late, at other retentions.
const retentions = [0.9, 0.7, 0.8, 0.97];
for (let i = 0; i < 60; i++) {
  const n = 1 + Math.floor(rnd() * 8);
  const ratings = [], lateness = [];
  for (let k = 0; k < n; k++) {
    const x = rnd();
    ratings.push(x < 0.15 ? 1 : x < 0.3 ? 2 : x < 0.85 ? 3 : 4);
    lateness.push([0.5, 1.0, 1.0, 2.0, 3.0][Math.floor(rnd() * 5)]);
  }
  cases.push({ ratings, lateness, retention: retentions[i % retentions.length] });
}

console.log('# case\tstep\tretention\trating\telapsed_days\tstability\tdifficulty\tinterval_days');
const start = new Date(Date.UTC(2026, 0, 1));
const day = 86400000;
cases.forEach((c, ci) => {
  const f = fsrs(generatorParameters({ enable_fuzz: false, enable_short_term: false, request_retention: c.retention }));
  let card = createEmptyCard(start);
  let now = start;
  let last = null;
  c.ratings.forEach((rating, si) => {
    if (last !== null) {
      const wait = Math.max(1, Math.round(card.scheduled_days * c.lateness[si]));
      now = new Date(last.getTime() + wait * day);
    }
    const elapsed = last === null ? 0 : Math.round((now - last) / day);
    card = f.next(card, now, rating).card;
    console.log([ci, si, c.retention, rating, elapsed, card.stability.toFixed(8),
      card.difficulty.toFixed(8), card.scheduled_days].join('\t'));
    last = now;
  });
});

// Medians and spreads of a handful of timings, and how far a ratio of two
// medians can be trusted.

export function quantile(xs, q) {
  const s = [...xs].sort((a, b) => a - b);
  const at = (s.length - 1) * q;
  const lo = Math.floor(at);
  return s[lo] + (s[Math.min(lo + 1, s.length - 1)] - s[lo]) * (at - lo);
}

export const median = (xs) => quantile(xs, 0.5);

// "53.4 ms (IQR 50.1–59.6, min 44.0, max 69.0)"
export function spread(xs) {
  const f = (x) => x.toFixed(1);
  return `${f(median(xs))} ms (IQR ${f(quantile(xs, 0.25))}–${f(quantile(xs, 0.75))}, ` +
         `min ${f(Math.min(...xs))}, max ${f(Math.max(...xs))})`;
}

// A small generator with a fixed seed, so that a report can be made again
// from the same numbers.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// The ratio of the medians of a and b with a 90 % bootstrap interval:
// both samples drawn again with replacement, 2000 times.
export function ratioOfMedians(a, b, rounds = 2000) {
  const random = generator(0x5eed);
  const resample = (xs) => xs.map(() => xs[Math.floor(random() * xs.length)]);
  const ratios = [];
  for (let i = 0; i < rounds; i++) ratios.push(median(resample(a)) / median(resample(b)));
  return { ratio: median(a) / median(b), low: quantile(ratios, 0.05), high: quantile(ratios, 0.95) };
}

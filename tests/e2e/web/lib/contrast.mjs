// Contrast as WCAG 2 defines it (relative luminance of sRGB colours), and
// just enough of CSS colours and linear gradients, as getComputedStyle gives
// them, to judge text on a gradient: axe-core leaves that to a person.

// 'rgb(r, g, b)', 'rgba(r, g, b, a)' or 'rgb(r g b / a)' -> [r, g, b, a].
export function parseColor(text) {
  const m = /^rgba?\(\s*([^)]*)\)$/.exec(String(text).trim());
  const parts = m ? m[1].split(/\s*[,/]\s*|\s+/).filter(Boolean) : [];
  if (!m || (parts.length !== 3 && parts.length !== 4)) {
    throw new Error(`not a colour as computed styles give it: "${text}"`);
  }
  const numbers = parts.map((part, i) => {
    const percent = part.endsWith('%');
    const value = Number(percent ? part.slice(0, -1) : part);
    if (!Number.isFinite(value)) throw new Error(`"${text}": part ${i + 1} ("${part}") is not a number`);
    if (i === 3) return percent ? value / 100 : value;
    return percent ? (value * 255) / 100 : value;
  });
  if (numbers.length === 3) numbers.push(1);
  return numbers;
}

// The arguments of a CSS function, split at the commas of its own level.
function topLevelArguments(body) {
  const args = [];
  let depth = 0;
  let start = 0;
  for (let i = 0; i < body.length; i++) {
    if (body[i] === '(') depth++;
    else if (body[i] === ')') depth--;
    else if (body[i] === ',' && depth === 0) {
      args.push(body.slice(start, i).trim());
      start = i + 1;
    }
  }
  args.push(body.slice(start).trim());
  return args;
}

// A computed 'linear-gradient(...)' -> its colour stops [{ color, at }],
// `at` from 0 to 1 along the gradient line. The line's direction does not
// matter for the colours it takes; stops without a place are spread evenly
// between their neighbours, as CSS does.
export function parseLinearGradient(text) {
  const m = /^linear-gradient\((.*)\)$/s.exec(String(text).trim());
  if (!m) throw new Error(`not one linear gradient: "${text}"`);
  const args = topLevelArguments(m[1]);
  if (/^(to\s|[-\d.]+(deg|rad|turn|grad)$)/.test(args[0])) args.shift();
  const stops = args.map((arg, i) => {
    const s = /^(rgba?\([^)]*\))(?:\s+([-\d.]+)%)?$/.exec(arg);
    if (!s) throw new Error(`"${text}": stop ${i + 1} ("${arg}") is not a colour with an optional percentage`);
    return { color: parseColor(s[1]), at: s[2] === undefined ? undefined : Number(s[2]) / 100 };
  });
  if (stops.length < 2) throw new Error(`"${text}": a gradient needs two stops, found ${stops.length}`);
  stops[0].at ??= 0;
  stops[stops.length - 1].at ??= 1;
  for (let i = 1; i < stops.length - 1; i++) {
    if (stops[i].at !== undefined) continue;
    let j = i;
    while (stops[j].at === undefined) j++;
    const from = stops[i - 1].at;
    stops[i].at = from + (stops[j].at - from) / (j - i + 1);
  }
  return stops;
}

// Every colour the gradient takes, sampled at `steps` + 1 even places
// (interpolated in sRGB, as CSS does by default).
export function gradientColors(stops, steps = 256) {
  const colors = [];
  for (let k = 0; k <= steps; k++) {
    const t = k / steps;
    let i = 0;
    while (i < stops.length - 2 && t > stops[i + 1].at) i++;
    const a = stops[i];
    const b = stops[i + 1];
    const span = b.at - a.at;
    const f = span > 0 ? Math.min(1, Math.max(0, (t - a.at) / span)) : t < a.at ? 0 : 1;
    colors.push(a.color.map((c, n) => c + (b.color[n] - c) * f));
  }
  return colors;
}

function channel(value) {
  const c = value / 255;
  return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
}

export function luminance([r, g, b]) {
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

export function contrastRatio(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

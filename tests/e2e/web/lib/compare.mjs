// A tolerant screenshot comparison that keeps its evidence: a pixel differs
// when a channel is off by more than `tolerance`; the images match while at
// most `share` of the pixels differ. On a mismatch the actual image, the
// reference and a diff (differing pixels red) are written beside each other.
// With `shift`, a pixel matches when it lies within the range of colours
// the other image takes up to that many pixels around it, both ways (the
// actual's in the reference and the reference's in the actual): an edge
// drawn up to a pixel elsewhere still matches, a stroke missing or added
// does not.
//
// SURVEY_UPDATE_REFERENCES=1 in the environment writes a screenshot that
// does not match (or has no reference yet) as its reference, for those kept
// in the reference folder; one that matches keeps its reference.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { decodePng, encodePng } from './png.mjs';

const REFERENCES = fileURLToPath(new URL('../reference/', import.meta.url));

// Whether pixel i of `a` lies, channel by channel, within `tolerance` of
// the range that `b` takes around the same place.
function near(a, i, b, x, y, shift, tolerance) {
  for (let c = 0; c < 3; c++) {
    let lo = 255;
    let hi = 0;
    for (let ny = Math.max(0, y - shift); ny <= Math.min(b.height - 1, y + shift); ny++) {
      for (let nx = Math.max(0, x - shift); nx <= Math.min(b.width - 1, x + shift); nx++) {
        const v = b.data[(ny * b.width + nx) * 4 + c];
        if (v < lo) lo = v;
        if (v > hi) hi = v;
      }
    }
    const v = a.data[i + c];
    if (v < lo - tolerance || v > hi + tolerance) return false;
  }
  return true;
}

function compare(actual, referencePath, outDir, name, tolerance, share, shift) {
  let reference;
  try {
    reference = decodePng(readFileSync(referencePath), referencePath);
  } catch (error) {
    return { ok: false, message: `${referencePath}: ${error.message}` };
  }
  if (actual.width !== reference.width || actual.height !== reference.height) {
    return {
      ok: false,
      message: `${name}: ${actual.width}x${actual.height}, reference ${reference.width}x${reference.height}`,
    };
  }
  const diff = new Uint8Array(actual.data.length);
  let differing = 0;
  for (let i = 0; i < actual.data.length; i += 4) {
    const x = (i / 4) % actual.width;
    const y = Math.floor(i / 4 / actual.width);
    const off = !near(actual, i, reference, x, y, shift, tolerance) || !near(reference, i, actual, x, y, shift, tolerance);
    if (off) differing++;
    diff.set(off ? [255, 0, 0, 255] : [actual.data[i] >> 2, actual.data[i + 1] >> 2, actual.data[i + 2] >> 2, 255], i);
  }
  const pixels = actual.width * actual.height;
  if (differing <= pixels * share) return { ok: true, differing };
  writeFileSync(join(outDir, `${name}.ref.png`), readFileSync(referencePath));
  writeFileSync(join(outDir, `${name}.diff.png`), encodePng({ width: actual.width, height: actual.height, data: diff }));
  return {
    ok: false,
    message: `${name}: ${differing} of ${pixels} pixels differ from ${referencePath}; see ${outDir}/${name}{,.ref,.diff}.png`,
  };
}

export function compareWithReference(actualPng, referencePath, outDir, name, { tolerance = 48, share = 0.01, shift = 0 } = {}) {
  mkdirSync(outDir, { recursive: true });
  writeFileSync(join(outDir, `${name}.png`), actualPng);
  const actual = decodePng(actualPng, `${name} screenshot`);
  const result = compare(actual, referencePath, outDir, name, tolerance, share, shift);
  if (!result.ok && process.env.SURVEY_UPDATE_REFERENCES === '1' && resolve(referencePath).startsWith(REFERENCES)) {
    mkdirSync(dirname(referencePath), { recursive: true });
    writeFileSync(referencePath, actualPng);
    return { ok: true, updated: true };
  }
  return result;
}

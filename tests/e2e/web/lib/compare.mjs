// A tolerant screenshot comparison that keeps its evidence: a pixel differs
// when a channel is off by more than `tolerance`; the images match while at
// most `share` of the pixels differ. On a mismatch the actual image, the
// reference and a diff (differing pixels red) are written beside each other.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { decodePng, encodePng } from './png.mjs';

export function compareWithReference(actualPng, referencePath, outDir, name, { tolerance = 48, share = 0.01 } = {}) {
  mkdirSync(outDir, { recursive: true });
  writeFileSync(join(outDir, `${name}.png`), actualPng);
  const actual = decodePng(actualPng, `${name} screenshot`);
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
    let off = false;
    for (let c = 0; c < 3; c++) off ||= Math.abs(actual.data[i + c] - reference.data[i + c]) > tolerance;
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

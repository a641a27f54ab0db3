// The web tests' own measures, without a browser: the screenshot
// comparison's tolerance for an edge a pixel away, and WCAG contrast on
// colours and gradients as computed styles give them.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { compareWithReference } from './lib/compare.mjs';
import { contrastRatio, gradientColors, parseColor, parseLinearGradient } from './lib/contrast.mjs';
import { cropImage, decodePng, encodePng } from './lib/png.mjs';

// 40 x 20, light, with dark vertical strokes two pixels wide at each of
// `strokes` (their left edge; a fraction is drawn as a grey edge pixel).
function strokes(xs) {
  const width = 40;
  const height = 20;
  const data = new Uint8Array(width * height * 4).fill(240);
  const paint = (x, y, v) => data.set([v, v, v, 255], (y * width + x) * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) paint(x, y, 240);
    for (const at of xs) {
      const whole = Math.floor(at);
      const part = at - whole;
      paint(whole, y, Math.round(240 - (240 - 30) * (1 - part)));
      paint(whole + 1, y, 30);
      paint(whole + 2, y, Math.round(240 - (240 - 30) * part));
    }
  }
  return encodePng({ width, height, data });
}

describe('the screenshot comparison', () => {
  const dir = mkdtempSync(join(tmpdir(), 'survey-compare-'));
  const reference = join(dir, 'reference.png');

  test('with shift 1 an edge up to a pixel away matches; a stroke missing or added does not; without, nothing moved matches', () => {
    writeFileSync(reference, strokes([10, 25]));
    const cases = [
      ['the same', [10, 25], { shift: 0 }, 0],
      ['half a pixel to the right', [10.5, 25.5], { shift: 1 }, 0],
      ['a whole pixel to the left', [9, 24], { shift: 1 }, 0],
      ['half a pixel to the right, no shift allowed', [10.5, 25.5], { shift: 0 }, 80],
      ['a stroke missing', [10], { shift: 1 }, 40],
      ['a stroke added', [10, 25, 33], { shift: 1 }, 40],
      ['three pixels to the right', [13, 28], { shift: 1 }, 80],
    ];
    for (const [what, at, options, atLeast] of cases) {
      const result = compareWithReference(strokes(at), reference, dir, 'actual', { ...options, share: 0 });
      if (atLeast === 0) assert.ok(result.ok, `${what}: ${result.message}`);
      else {
        assert.ok(!result.ok, `${what}: matched`);
        const differing = Number(/: (\d+) of/.exec(result.message)[1]);
        assert.ok(differing >= atLeast, `${what}: only ${differing} pixels differ`);
      }
    }
  });

  test('asked to update, it leaves a reference outside the reference folder alone and compares', () => {
    const elsewhere = join(dir, 'missing.png');
    process.env.SURVEY_UPDATE_REFERENCES = '1';
    try {
      const result = compareWithReference(strokes([10]), elsewhere, dir, 'actual');
      assert.equal(result.ok, false);
      assert.match(result.message, /ENOENT/);
      assert.equal(existsSync(elsewhere), false);
    } finally {
      delete process.env.SURVEY_UPDATE_REFERENCES;
    }
    rmSync(dir, { recursive: true, force: true });
  });

  test('a crop outside the image is refused, naming both sizes', () => {
    const image = decodePng(strokes([10]));
    assert.deepEqual(cropImage(image, { left: 10, top: 0, width: 2, height: 1 }).data.slice(0, 8),
                     new Uint8Array([30, 30, 30, 255, 30, 30, 30, 255]));
    assert.throws(() => cropImage(image, { left: 30, top: 0, width: 20, height: 5 }, 'shot'),
                  /^Error: shot: 20x5 at 30,0 is not inside its 40x20$/);
  });
});

describe('contrast', () => {
  test('WCAG ratios of known pairs', () => {
    for (const [a, b, ratio] of [
      ['rgb(0, 0, 0)', 'rgb(255, 255, 255)', 21],
      ['rgb(255, 255, 255)', 'rgb(0, 0, 0)', 21],
      ['rgb(119, 119, 119)', 'rgb(255, 255, 255)', 4.48],
      ['rgb(46, 52, 54)', 'rgb(233, 233, 231)', 10.4],
      ['rgb(10 20 30 / 0.5)', 'rgb(10, 20, 30)', 1],
    ]) {
      assert.equal(Math.round(contrastRatio(parseColor(a), parseColor(b)) * 100) / 100, ratio, `${a} on ${b}`);
    }
  });

  test('a computed gradient gives its stops and every colour between them', () => {
    const cases = [
      ['linear-gradient(rgb(246, 246, 245), rgb(233, 233, 231))', [0, 1]],
      ['linear-gradient(180deg, rgba(0, 0, 0, 0.5), rgb(255 255 255))', [0, 1]],
      ['linear-gradient(to right, rgb(0, 0, 0) 20%, rgb(100, 100, 100), rgb(0, 0, 0) 80%)', [0.2, 0.5, 0.8]],
      ['linear-gradient(rgb(0, 0, 0), rgb(1, 1, 1), rgb(2, 2, 2), rgb(3, 3, 3))', [0, 1 / 3, 2 / 3, 1]],
    ];
    for (const [text, places] of cases) {
      assert.deepEqual(parseLinearGradient(text).map((stop) => Math.round(stop.at * 1000) / 1000),
                       places.map((p) => Math.round(p * 1000) / 1000), text);
    }
    const colors = gradientColors(parseLinearGradient(cases[2][0]), 10);
    assert.deepEqual(colors.map((c) => Math.round(c[0])), [0, 0, 0, 33, 67, 100, 67, 33, 0, 0, 0]);
  });

  test('what is not a colour or a linear gradient is refused, naming the part', () => {
    for (const [text, message] of [
      ['red', /not a colour as computed styles give it: "red"/],
      ['rgb(1, x, 3)', /"rgb\(1, x, 3\)": part 2 \("x"\) is not a number/],
      ['radial-gradient(rgb(0, 0, 0), rgb(1, 1, 1))', /not one linear gradient: "radial-gradient/],
      ['linear-gradient(rgb(0, 0, 0), white)', /stop 2 \("white"\) is not a colour with an optional percentage/],
      ['linear-gradient(rgb(0, 0, 0))', /a gradient needs two stops, found 1/],
    ]) {
      assert.throws(() => (text.includes('gradient') ? parseLinearGradient(text) : parseColor(text)), message, text);
    }
  });
});

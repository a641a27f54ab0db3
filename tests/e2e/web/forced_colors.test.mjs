// The page in forced colours (Windows' contrast themes), emulated in the
// system's Chromium: the page and the window get the same background and
// the shadow is gone, yet the window keeps a visible edge on every side, on
// a desktop and on a phone where it is drawn smaller.
//   SURVEY_SITE   the built site folder (build/web/site)
//   SURVEY_OUT    where screenshots are kept
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launch } from './lib/browser.mjs';
import { decodePng } from './lib/png.mjs';
import { serve } from './lib/server.mjs';
import { layout, open } from './lib/survey.mjs';

const SITE = process.env.SURVEY_SITE;
const OUT = process.env.SURVEY_OUT;
assert.ok(SITE && OUT, 'SURVEY_SITE and SURVEY_OUT must be set');

// A pixel of the edge stands out when it is this far from the page's
// background, the largest channel difference counting.
const CONTRAST = 96;

let browser;
let server;

before(async () => {
  browser = await launch();
  server = await serve(SITE);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const pixel = (image, x, y) => {
  const i = (y * image.width + x) * 4;
  return [image.data[i], image.data[i + 1], image.data[i + 2]];
};
const distance = (a, b) => Math.max(...a.map((v, i) => Math.abs(v - b[i])));

// For each side, the share of the device pixels along it that stand out
// from the page's background.
function edges(image, box, ratio, background) {
  const x0 = Math.floor(box.left * ratio);
  const y0 = Math.floor(box.top * ratio);
  const x1 = Math.ceil((box.left + box.width) * ratio) - 1;
  const y1 = Math.ceil((box.top + box.height) * ratio) - 1;
  // The edge lies on the window's outermost pixels: its first two device
  // pixels in from each side, the window drawn smaller or not.
  const strongest = (points) => points.reduce((best, [x, y]) => Math.max(best, distance(pixel(image, x, y), background)), 0);
  const along = (from, to, at) => {
    const values = [];
    for (let i = from + 2; i <= to - 2; i++) values.push(strongest(at(i)));
    return values.filter((v) => v >= CONTRAST).length / values.length;
  };
  return {
    left: along(y0, y1, (y) => [[x0, y], [x0 + 1, y]]),
    right: along(y0, y1, (y) => [[x1, y], [x1 - 1, y]]),
    top: along(x0, x1, (x) => [[x, y0], [x, y0 + 1]]),
    bottom: along(x0, x1, (x) => [[x, y1], [x, y1 - 1]]),
  };
}

const VIEWS = [
  { name: 'desktop', viewport: { width: 1280, height: 1024 }, deviceScaleFactor: 1 },
  { name: 'phone', viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { name: 'phone-1x', viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
];

describe('forced colours', () => {
  for (const view of VIEWS) {
    test(`the window keeps a visible edge (${view.name})`, async () => {
      const { name, ...options } = view;
      const context = await browser.newContext(options);
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
      await open(page, `${server.origin}/`);
      assert.ok(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), 'forced colours are not on');
      const seen = await layout(page);
      const shot = await page.screenshot({ animations: 'disabled', caret: 'hide' });
      writeFileSync(join(OUT, `forced-colors-${name}.png`), shot);
      const image = decodePng(shot, `forced-colors-${name}`);
      const ratio = image.width / seen.viewport.width;
      const background = pixel(image, 2, 2);
      // What makes the edge needed: inside, the window is the page's colour.
      const inside = pixel(image, Math.round((seen.window.left + 4 * seen.scale) * ratio),
        Math.round((seen.window.top + 4 * seen.scale) * ratio));
      assert.ok(distance(inside, background) < 16, `the window's background ${inside} is not the page's ${background}`);
      const found = edges(image, seen.window, ratio, background);
      for (const [side, share] of Object.entries(found)) {
        assert.ok(share >= 0.98, `${name}: ${Math.round(share * 100)}% of the ${side} edge stands out (screenshot: ${OUT}/forced-colors-${name}.png)`);
      }
      await context.close();
    });
  }
});

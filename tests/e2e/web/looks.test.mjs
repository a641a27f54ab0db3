// How the survey looks in one engine: the faces it draws the text in, and
// the question and the verdict compared with that engine's own reference
// (the engines pick different faces for the small text, so each draws the
// window a little differently).
//   SURVEY_ENGINE chromium | firefox | webkit
//   SURVEY_SITE   the built site folder (build/web/site)
//   SURVEY_OUT    where the screenshots, their differences and the faces go
// SURVEY_UPDATE_REFERENCES=1 rewrites the references the screenshots no
// longer match (lib/compare.mjs).
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { compareWithReference } from './lib/compare.mjs';
import { chromiumFaces, facesOf, installedFamilies, pageFonts } from './lib/faces.mjs';
import { cropImage, decodePng, encodePng } from './lib/png.mjs';
import { DESK, engineSession } from './lib/session.mjs';
import { CREDIT, QUESTION, VERDICT, layout, uncoveredPoint } from './lib/survey.mjs';

const { ENGINE, OUT, visit } = engineSession('survey-looks-');

// Chromium's are the ones survey.test.mjs compares its own shots with.
const REFERENCE = fileURLToPath(new URL('./reference/', import.meta.url));
const referenceOf = (name) => (ENGINE === 'chromium' ? join(REFERENCE, `${name}.png`) : join(REFERENCE, ENGINE, `${name}.png`));

const SMALL = ['Да', 'Нет', 'Выход', CREDIT];
const LARGE = [QUESTION, VERDICT];
// The buttons and the credit line ask for the generic sans-serif; with
// Debian's fonts-liberation and fonts-dejavu-core Chromium makes it
// Liberation Sans, Firefox and WebKit DejaVu Sans (fontconfig's first).
const SANS = { chromium: 'Liberation Sans', firefox: 'DejaVu Sans', webkit: 'DejaVu Sans' };
// The captions' "Arial Narrow" is the page's own face, cut from this one
// (Chromium names the face it came from).
const PAGE_FACE = 'Arial Narrow';
const NARROW = 'Liberation Sans Narrow';

describe(`${ENGINE}: the faces`, () => {
  test(`the buttons and the credit line in ${SANS[ENGINE]}; the question and the verdict in the page's own narrow face`, async (t) => {
    const page = await visit();
    const families = installedFamilies();
    for (const face of [SANS[ENGINE], NARROW]) assert.ok(families.includes(face), `${face} is not installed`);
    const small = await facesOf(page, SMALL, families);
    const large = await facesOf(page, LARGE, [PAGE_FACE, ...families], { texts: 'caption' });
    const fonts = await pageFonts(page);
    const chromium = ENGINE === 'chromium' ? await chromiumFaces(page.page, [...SMALL, ...LARGE]) : null;
    writeFileSync(join(OUT, `${ENGINE}-faces.json`), `${JSON.stringify({ small, large, fonts, chromium }, null, 2)}\n`);
    for (const caption of SMALL) {
      const seen = small[caption];
      assert.equal(seen.family, 'sans-serif', caption);
      assert.deepEqual(seen.faces, [SANS[ENGINE]], `${caption}: the installed faces with its widths`);
      assert.ok(Math.abs(seen.width - seen.sameFontWidth) < 0.5, `${caption}: drawn ${seen.width} px wide, ${seen.sameFontWidth} px in its font`);
      t.diagnostic(`${caption}: ${seen.size} ${seen.family} -> ${seen.faces.join(', ')}, ${seen.width.toFixed(2)} px wide`);
    }
    assert.deepEqual(fonts, [{ family: PAGE_FACE, status: 'loaded' }], 'the page\'s own faces');
    for (const caption of LARGE) {
      const seen = large[caption];
      assert.match(seen.family, /^"?Arial Narrow"?, sans-serif$/, caption);
      // Every letter from the page's face: none falls back.
      assert.ok(seen.faces.includes(PAGE_FACE), `${caption}: not all in ${PAGE_FACE}, as wide as ${seen.faces.join(', ') || 'no face'}`);
      t.diagnostic(`${caption}: ${seen.size} ${seen.family} -> the page's own face, ${seen.width.toFixed(2)} px wide`);
    }
    if (chromium) {
      for (const caption of SMALL) assert.deepEqual(chromium[caption], [{ family: SANS.chromium, custom: false }], caption);
      for (const caption of LARGE) assert.deepEqual(chromium[caption], [{ family: NARROW, custom: true }], caption);
    }
    await page.close();
  });
});

// The window alone, out of a screenshot of the viewport.
async function windowShot(page) {
  const box = (await layout(page)).window;
  const image = decodePng(await page.steadyScreenshot(), `${ENGINE} screenshot`);
  assert.deepEqual([image.width, image.height], [DESK.width, DESK.height], 'a screenshot in CSS pixels');
  return encodePng(cropImage(image, {
    left: Math.round(box.left), top: Math.round(box.top), width: Math.round(box.width), height: Math.round(box.height),
  }, `${ENGINE} screenshot`));
}

// Within a pixel of where it was: the window's text moved by half a pixel
// leaves up to some 35 of its 81,366 pixels off, another engine's small
// face about 240 or more.
const SAME = { shift: 1, share: 0.001 };

function assertLooksAsBefore(png, name) {
  const result = compareWithReference(png, referenceOf(name), OUT, `${ENGINE}-${name}`, SAME);
  assert.ok(result.ok, result.message);
}

// The columns from the first to the last with ink (darker than mid grey)
// in rows top .. bottom - 1.
function inkColumns(image, top, bottom) {
  let first = image.width;
  let last = -1;
  for (let y = top; y < bottom; y++) {
    for (let x = 0; x < image.width; x++) {
      const at = (y * image.width + x) * 4;
      if (image.data[at] + image.data[at + 1] + image.data[at + 2] < 3 * 128) {
        first = Math.min(first, x);
        last = Math.max(last, x);
      }
    }
  }
  return { first, last, width: last - first + 1 };
}

// The question's rows (Label1: top 32, 76 high).
const QUESTION_ROWS = [32, 108];
const GTK3_QUESTION = fileURLToPath(new URL('../gtk3/reference/question.png', import.meta.url));

describe(`${ENGINE}: the question as the desktop draws it`, () => {
  // The page's face is cut down to the captions' glyphs; cut without its
  // kerning, "Ты" alone came out some 3 px wider than on the desktop.
  test('is as wide as in GTK3\'s reference, to a pixel', async () => {
    const page = await visit();
    await page.move(0, 0);
    await page.settle();
    const drawn = inkColumns(decodePng(await windowShot(page), `${ENGINE} window`), ...QUESTION_ROWS);
    const desktop = inkColumns(decodePng(readFileSync(GTK3_QUESTION), GTK3_QUESTION), ...QUESTION_ROWS);
    assert.ok(Math.abs(drawn.width - desktop.width) <= 1,
      `the question's ink spans ${drawn.first}..${drawn.last} (${drawn.width} px), in GTK3 ${desktop.first}..${desktop.last} (${desktop.width} px)`);
    await page.close();
  });
});

describe(`${ENGINE}: the focus ring`, () => {
  const ring = (page) => page.evaluate(() => {
    const style = getComputedStyle(document.activeElement);
    return `${document.activeElement.textContent} ${style.outlineStyle}`;
  });

  // As the desktop shows its focus cues: not to a visitor who has not used
  // a key, from the first frame on; then on each button the keys reach.
  test('shows once a key has been used, not before', async () => {
    const page = await visit();
    await page.settle();
    assert.equal(await ring(page), 'Да none', 'before any key');
    await page.press('Tab');
    await page.settle();
    assert.equal(await ring(page), 'Нет solid', 'after Tab');
    await page.close();
  });
});

describe(`${ENGINE}: the window as it was drawn before`, () => {
  test('the question and the verdict match this engine\'s references', async () => {
    const page = await visit();
    await page.move(0, 0);
    await page.settle();
    assertLooksAsBefore(await windowShot(page), 'question');
    const yes = await uncoveredPoint(page, 'Да', 'Да', { whole: true });
    await page.click(yes.x, yes.y);
    await page.move(0, 0);
    await page.settle();
    assert.equal((await layout(page)).controls['Выход'].local.top, 136, 'Yes did not answer');
    assertLooksAsBefore(await windowShot(page), 'verdict');
    await page.close();
  });
});

// What a screen reader is given of the survey in one engine, through the
// engine's own automation and real input: a label on the parking row is
// out of the accessibility tree until it comes into view, and is then
// announced once; the buttons stay exposed wherever they lie. What axe-core
// finds in the question and in the verdict; and the one thing it leaves to
// a person, the buttons' text on their gradient, measured here.
//   SURVEY_ENGINE chromium | firefox | webkit
//   SURVEY_SITE   the built site folder (build/web/site)
//   SURVEY_OUT    where axe's findings and the screenshots go
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { announcements, chromiumTree, readAccess, recordAnnouncements } from './lib/access.mjs';
import { describeFindings, runAxe } from './lib/axe.mjs';
import { contrastRatio, gradientColors, parseColor, parseLinearGradient } from './lib/contrast.mjs';
import { decodePng } from './lib/png.mjs';
import { DESK, engineSession } from './lib/session.mjs';
import { CAPTION, CREDIT, QUESTION, VERDICT, layout, uncoveredPoint } from './lib/survey.mjs';

const { ENGINE, OUT, visit, assertClean } = engineSession('survey-access-');

const BUTTONS = ['Да', 'Нет', 'Выход'];
const LABELS = [QUESTION, CREDIT, VERDICT];
// WCAG 2's AA minimum for text of this size.
const MIN_CONTRAST = 4.5;

async function answerYes(page) {
  const yes = await uncoveredPoint(page, 'Да', 'Да', { whole: true });
  await page.click(yes.x, yes.y);
  await page.settle();
  assert.equal((await layout(page)).controls['Выход'].local.top, 136, 'Yes did not answer');
}

// Every button exposed; a label hidden exactly where it lies outside the
// window, and those are `hidden`; the status region polite, whole, beside
// the window.
function assertExposure(seen, hidden, what) {
  assert.deepEqual(seen.window, { label: CAPTION, hidden: false }, `${what}: the window`);
  for (const caption of [...BUTTONS, ...LABELS]) assert.ok(seen.controls[caption], `${what}: no control "${caption}"`);
  for (const caption of BUTTONS) {
    assert.equal(seen.controls[caption].tag, 'button', `${what}: ${caption}`);
    assert.equal(seen.controls[caption].hidden, false, `${what}: the button ${caption} is aria-hidden`);
  }
  for (const caption of LABELS) {
    const label = seen.controls[caption];
    assert.equal(label.hidden, !label.inView, `${what}: "${caption}" ${label.inView ? 'in view' : 'parked'} yet ${label.hidden ? '' : 'not '}aria-hidden`);
  }
  assert.deepEqual(LABELS.filter((caption) => seen.controls[caption].hidden), hidden, `${what}: the hidden labels`);
  const { text, ...status } = seen.status ?? {};
  assert.deepEqual(status, { live: 'polite', atomic: 'true', insideWindow: false, hidden: false }, `${what}: the status region`);
}

// Chromium's tree: the window with its three buttons, each label that is
// `shown` once in it and each `gone` one nowhere; the status region beside
// the window saying `said` (or nothing).
function assertTree(tree, { shown, gone, said }, what) {
  const inWindow = (node) => node.ancestors.some((up) => up.role === 'dialog' && up.name === CAPTION);
  const inStatus = (node) => node.ancestors.some((up) => up.role === 'status');
  assert.equal(tree.filter((node) => node.role === 'dialog' && node.name === CAPTION).length, 1, `${what}: the window`);
  for (const caption of BUTTONS) {
    assert.equal(tree.filter((node) => node.role === 'button' && node.name === caption && inWindow(node)).length, 1,
                 `${what}: the button ${caption}`);
  }
  for (const caption of shown) {
    assert.equal(tree.filter((node) => node.role === 'StaticText' && node.name === caption && inWindow(node)).length, 1,
                 `${what}: "${caption}" in the window`);
  }
  for (const caption of gone) {
    assert.deepEqual(tree.filter((node) => node.name.includes(caption)), [], `${what}: "${caption}" is in the tree`);
  }
  const status = tree.filter((node) => node.role === 'status');
  assert.equal(status.length, 1, `${what}: the status region`);
  assert.ok(!inWindow(status[0]), `${what}: the status region lies in the window`);
  const spoken = tree.filter((node) => node.role === 'StaticText' && inStatus(node)).map((node) => node.name);
  assert.deepEqual(spoken, said ? [said] : [], `${what}: what the status region says`);
}

describe(`${ENGINE}: what a screen reader is given`, () => {
  test('the question: the parked verdict hidden, the buttons exposed, nothing said; after Yes the verdict exposed and said once, the question hidden', async () => {
    const page = await visit();
    const question = await readAccess(page);
    assertExposure(question, [VERDICT], 'the question');
    assert.equal(question.status.text, '', 'the status region at the start');
    if (ENGINE === 'chromium') {
      assertTree(await chromiumTree(page.page), { shown: [QUESTION, CREDIT], gone: [VERDICT] }, 'the question');
    }

    await recordAnnouncements(page);
    // The focus on the parked Exit and back again brings nothing into view.
    const walk = [];
    for (const key of ['Tab', 'Tab', 'Shift+Tab', 'Shift+Tab']) {
      await page.press(key);
      await page.settle();
      walk.push((await layout(page)).focused);
    }
    assert.deepEqual(walk, ['Нет', 'Выход', 'Нет', 'Да']);
    assertExposure(await readAccess(page), [VERDICT], 'the question after Tab onto the parked Exit');
    assert.deepEqual(await announcements(page), [], 'said while the question stood');

    await answerYes(page);
    // A polite region may be filled a turn late; give it a few frames.
    for (let i = 0; i < 3; i++) await page.settle();
    const verdict = await readAccess(page);
    assertExposure(verdict, [QUESTION], 'the verdict');
    assert.equal(verdict.status.text, VERDICT, 'the status region after Yes');
    assert.deepEqual(await announcements(page), [VERDICT], 'said after Yes');
    if (ENGINE === 'chromium') {
      assertTree(await chromiumTree(page.page), { shown: [VERDICT, CREDIT], gone: [QUESTION], said: VERDICT }, 'the verdict');
    }

    // Walking the buttons, parked ones too, and moving about says nothing more.
    for (const key of ['Tab', 'Tab', 'Tab', 'Shift+Tab']) {
      await page.press(key);
      await page.settle();
    }
    const win = (await layout(page)).window;
    await page.move(win.left + 10, win.top + 10);
    await page.move(win.left + win.width / 2, win.top + win.height / 2);
    await page.settle();
    assertExposure(await readAccess(page), [QUESTION], 'the verdict after walking the buttons');
    assert.deepEqual(await announcements(page), [VERDICT], 'said by the end');
    await assertClean(page);
    await page.close();
  });
});

// What axe asks a person to check must be exactly what the contrast test
// below measures: the text of the buttons in view, on their gradient.
function assertAxe(found, buttons, what) {
  assert.deepEqual(found.violations, [], `${what}: axe-core ${found.version} found\n${describeFindings(found.violations)}`);
  const left = found.incomplete.flatMap((item) => item.nodes.map((node) => ({ id: item.id, text: node.text, reasons: node.reasons })));
  const expected = buttons.map((text) => ({ id: 'color-contrast', text, reasons: ['bgGradient'] }));
  const order = (a, b) => a.text.localeCompare(b.text);
  assert.deepEqual(left.sort(order), expected.sort(order), `${what}: axe-core left to a person\n${describeFindings(found.incomplete)}`);
}

describe(`${ENGINE}: axe-core`, () => {
  test('no violation in the question nor in the verdict; left to a person only the contrast of the buttons in view on their gradient', async (t) => {
    const page = await visit();
    const question = await runAxe(page);
    await answerYes(page);
    const verdict = await runAxe(page);
    writeFileSync(join(OUT, `${ENGINE}-axe.json`), `${JSON.stringify({ question, verdict }, null, 2)}\n`);
    for (const [view, found] of [['question', question], ['verdict', verdict]]) {
      for (const line of describeFindings(found.incomplete).split('\n')) {
        t.diagnostic(`axe-core ${found.version}, ${view}, left to a person: ${line}`);
      }
    }
    assertAxe(question, ['Да', 'Нет'], 'the question');
    assertAxe(verdict, ['Выход'], 'the verdict');
    assert.ok(question.passes.includes('color-contrast') && verdict.passes.includes('color-contrast'),
              'axe-core judged no text on a plain background');
    await assertClean(page);
    await page.close();
  });
});

// The buttons' styles and boxes as the page computed them, in CSS pixels of
// the viewport.
function buttonStyles(page, captions) {
  return page.evaluate((wanted) => wanted.map((caption) => {
    const el = [...document.querySelectorAll('[role="dialog"] > button')].find((e) => e.textContent === caption);
    const style = getComputedStyle(el);
    const r = el.getBoundingClientRect();
    return {
      caption,
      color: style.color,
      image: style.backgroundImage,
      box: { left: r.left, top: r.top, width: r.width, height: r.height },
      border: ['Top', 'Right', 'Bottom', 'Left'].map((side) => parseFloat(style[`border${side}Width`])),
      radius: parseFloat(style.borderTopLeftRadius),
    };
  }), captions);
}

// The text colour of each button made transparent (or given back): what is
// left in a screenshot is the background alone.
function hideButtonText(page, captions, hide) {
  return page.evaluate(([wanted, on]) => {
    for (const el of document.querySelectorAll('[role="dialog"] > button')) {
      if (!wanted.includes(el.textContent)) continue;
      if (on) {
        el.dataset.surveyColor = el.style.color;
        el.style.color = 'transparent';
      } else {
        el.style.color = el.dataset.surveyColor;
        delete el.dataset.surveyColor;
      }
    }
    return true;
  }, [captions, hide]);
}

// Every pixel of a button's background in a screenshot: inside its border,
// less the corners, where the rounded border lies.
function backgroundPixels(image, { box, border, radius }) {
  const left = Math.ceil(box.left + border[3]);
  const right = Math.floor(box.left + box.width - border[1]);
  const top = Math.ceil(box.top + border[0]);
  const bottom = Math.floor(box.top + box.height - border[2]);
  const corner = Math.ceil(radius);
  const pixels = [];
  for (let y = top; y < bottom; y++) {
    for (let x = left; x < right; x++) {
      const inCorner = (x < box.left + corner || x >= box.left + box.width - corner) &&
                       (y < box.top + corner || y >= box.top + box.height - corner);
      if (inCorner) continue;
      const i = (y * image.width + x) * 4;
      pixels.push({ x, y, t: (y + 0.5 - top) / (bottom - top), color: [image.data[i], image.data[i + 1], image.data[i + 2]] });
    }
  }
  return pixels;
}

describe(`${ENGINE}: the buttons' text on their gradient`, () => {
  test(`at least ${MIN_CONTRAST} : 1 against every colour of the gradient and every pixel of the background drawn, in the question and in the verdict`, async (t) => {
    const page = await visit();
    await page.move(0, 0);
    for (const [view, buttons] of [['question', ['Да', 'Нет']], ['verdict', ['Выход']]]) {
      if (view === 'verdict') {
        await answerYes(page);
        await page.move(0, 0);
      }
      const styles = await buttonStyles(page, buttons);
      await hideButtonText(page, buttons, true);
      const shot = await page.steadyScreenshot();
      await hideButtonText(page, buttons, false);
      writeFileSync(join(OUT, `${ENGINE}-${view}-backgrounds.png`), shot);
      const image = decodePng(shot, `${ENGINE} ${view} screenshot`);
      assert.deepEqual([image.width, image.height], [DESK.width, DESK.height], 'a screenshot in CSS pixels');
      for (const style of styles) {
        const what = `${view}: ${style.caption}`;
        const text = parseColor(style.color);
        assert.equal(text[3], 1, `${what}: the text colour ${style.color} is not opaque`);
        const stops = parseLinearGradient(style.image);
        for (const stop of stops) assert.equal(stop.color[3], 1, `${what}: a gradient stop of ${style.image} is not opaque`);
        const colors = gradientColors(stops);
        const computed = Math.min(...colors.map((c) => contrastRatio(text, c)));
        const pixels = backgroundPixels(image, style);
        assert.ok(pixels.length > 0.8 * style.box.width * style.box.height, `${what}: only ${pixels.length} background pixels`);
        let drawn = Infinity;
        for (const { x, y, t: along, color } of pixels) {
          const ratio = contrastRatio(text, color);
          drawn = Math.min(drawn, ratio);
          assert.ok(ratio >= MIN_CONTRAST, `${what}: the pixel at ${x},${y} (rgb ${color}) is only ${ratio.toFixed(2)} : 1 against ${style.color}`);
          // What is drawn is that gradient, not some other background.
          const expected = gradientColors(stops, 1000)[Math.round(along * 1000)];
          const off = Math.max(...color.map((c, n) => Math.abs(c - expected[n])));
          assert.ok(off <= 4, `${what}: the pixel at ${x},${y} is rgb ${color}, the gradient there rgb ${expected.map(Math.round)}`);
        }
        assert.ok(computed >= MIN_CONTRAST, `${what}: ${computed.toFixed(2)} : 1 on ${style.image}`);
        t.diagnostic(`${what}: ${style.color} on ${style.image}: at least ${computed.toFixed(2)} : 1 computed, ` +
                     `${drawn.toFixed(2)} : 1 over ${pixels.length} pixels drawn`);
      }
    }
    await assertClean(page);
    await page.close();
  });
});

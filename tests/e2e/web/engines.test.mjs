// The survey page end to end in one browser engine, through the engine's
// own automation and real input: what a visitor sees, how No gets away,
// what each answer and key does, and a touch-only phone.
//   SURVEY_ENGINE chromium | firefox | webkit
//   SURVEY_SITE   the built site folder (build/web/site)
//   SURVEY_OUT    where the screenshots go (seen, not compared here:
//                 looks.test.mjs compares each engine's with its own)
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { assertFitsPhone, assertQuestionAtDesk, assertVerdict } from './lib/seen.mjs';
import { engineSession } from './lib/session.mjs';
import { VERDICT, ended, layout, uncoveredPoint } from './lib/survey.mjs';

// Firefox and WebKit take pointer places in whole pixels.
const reachable = (page, caption, near = caption) => uncoveredPoint(page, caption, near, { whole: true, clear: true });

// No may land wholly under Yes, out of anyone's reach: then a test starts
// again on a fresh page, as a person would reload it, a few times at most.
const MAX_RESTARTS = 5;
async function reachableNo(page, near) {
  try {
    return await reachable(page, 'Нет', near);
  } catch (error) {
    if (/can be reached/.test(error.message)) return null;
    throw error;
  }
}

// What a test calls in place of a page where No lies out of reach: the
// next fresh page, at the same size.
function restarter(viewport) {
  let restarts = 0;
  return async (page) => {
    assert.ok(++restarts <= MAX_RESTARTS, `No out of reach on ${restarts} fresh pages`);
    await page.close();
    return visit(viewport);
  };
}

const { ENGINE, WITHOUT, OUT, visit, assertClean, requested } = engineSession('survey-engines-');

const PHONE = { width: 360, height: 640, ratio: 2, touch: true };

async function shoot(page, name) {
  // WebKit's first snapshot of a fresh browser can come before its first
  // frame reached the screen (upside down and shrunk): one frame later it
  // is what the screen shows.
  await page.settle();
  writeFileSync(join(OUT, `${ENGINE}-${name}.png`), await page.screenshot());
}

async function assertEndedWithZero(page) {
  assert.deepEqual(await ended(page), { exitCode: '0', dialogs: 0 });
  assert.equal(await page.evaluate(() => document.documentElement.getAttribute('data-close-asked')), '1');
}

async function no(page) {
  return (await layout(page)).controls['Нет'].local;
}

// Until No stands elsewhere than before, for at most 5 s.
function waitForNoToLeave(page, before) {
  return page.waitFor((from) => {
    const el = [...document.querySelectorAll('button')].find((b) => b.textContent === 'Нет');
    return el && el.offsetLeft !== from.left;
  }, before, { timeout: 5000, what: 'No to jump' });
}

// After a move onto No: it is elsewhere, at least its width to the side,
// whole inside the window.
function assertJumped(before, now, what) {
  assert.ok(Math.abs(now.left - before.left) >= before.width,
            `${what}: No did not jump (from ${before.left},${before.top} to ${now.left},${now.top})`);
  assert.ok(now.left >= 0 && now.top >= 0 && now.left + now.width <= 426 && now.top + now.height <= 191,
            `${what}: outside the window at ${now.left},${now.top}`);
  assert.deepEqual([now.width, now.height], [75, 25]);
}

// A press and release where the pointer stands, where No just was.
async function assertClickAnswersNothing(page, what) {
  await page.down();
  await page.up();
  await page.settle();
  const seen = await layout(page);
  assert.equal(seen.exitCode, null, `${what}: a click where No was answered No`);
  assert.equal(seen.controls[VERDICT].local.top, 1000, `${what}: a click where No was answered Yes`);
}

// A browser lacking a feature fetches the file that stands in for it, and
// a modern browser neither.
const STAND_INS = { webassembly: ['/survey-nowasm.js'], decompression: ['/survey.wasm'] };

describe(`${ENGINE}${WITHOUT ? ` without ${WITHOUT}` : ''}: what the page fetches`, () => {
  test('the page, its icon, and a stand-in only for what the browser lacks', async () => {
    const page = await visit();
    await page.settle();
    const fetched = requested().filter((path) => /^\/survey[-.]/.test(path) && !/\.png$/.test(path));
    assert.deepEqual([...new Set(fetched)], STAND_INS[WITHOUT] ?? [], `fetched ${requested().join(', ')}`);
    await assertClean(page);
    await page.close();
  });
});

describe(`${ENGINE}: the question at 1280 x 1024`, () => {
  test('a centred 426 x 191 window with the stored controls, stacked and focused as stored', async () => {
    const page = await visit();
    assertQuestionAtDesk(await layout(page));
    // Below the window, where the parked controls lie, nothing of it is hit.
    assert.equal(await page.evaluate(() => document.elementFromPoint(640, 416 + 191 + 20).tagName), 'BODY');
    await shoot(page, 'question');
    await assertClean(page);
    await page.close();
  });
});

describe(`${ENGINE}: the pointer and No`, () => {
  test('30 entries into No from outside the window: each a jump inside the window; a click where it was answers nothing', async () => {
    const restart = restarter();
    let page = await visit();
    const win = (await layout(page)).window;
    for (let i = 0; i < 30; i++) {
      const before = await no(page);
      const point = await reachableNo(page);
      if (!point) {
        page = await restart(page);
        i--;
        continue;
      }
      await page.move(win.left - 40, win.top - 40);
      await page.move(point.x, point.y);
      await page.settle();
      assertJumped(before, await no(page), `entry ${i}`);
      await assertClickAnswersNothing(page, `entry ${i}`);
    }
    await assertClean(page);
    await page.close();
  });

  // The pointer stays where No was and goes onto its new place in one
  // move: an engine may still count it as on No, yet No is entered anew.
  // A press in between makes the engine look again where the pointer is,
  // so the moves alone come first.
  for (const clicks of ['after the last move', 'after every move']) {
    test(`20 straight moves from where No was onto where it went: a jump every time; a click ${clicks} answers nothing`, async () => {
      const restart = restarter();
      let page = await visit();
      const win = (await layout(page)).window;
      await page.move(win.left - 40, win.top - 40);
      for (let i = 0; i <= 20; i++) {
        const what = i === 0 ? 'the entry from outside' : `straight move ${i} of 20`;
        const before = await no(page);
        const point = await reachableNo(page);
        if (!point) {
          // The moves must follow each other: all of them again.
          page = await restart(page);
          await page.move(win.left - 40, win.top - 40);
          i = -1;
          continue;
        }
        await page.move(point.x, point.y);
        await page.settle();
        assertJumped(before, await no(page), what);
        if (i === 20 || clicks === 'after every move') await assertClickAnswersNothing(page, what);
      }
      await assertClean(page);
      await page.close();
    });
  }
});

describe(`${ENGINE}: answering`, () => {
  test('Yes shows the verdict and Exit at their places; Exit ends with 0 and leaves no window', async () => {
    const page = await visit();
    const yes = await reachable(page, 'Да');
    await page.click(yes.x, yes.y);
    await page.settle();
    assertVerdict(await layout(page));
    await page.move(0, 0);
    await shoot(page, 'verdict');
    const exit = await reachable(page, 'Выход');
    await page.click(exit.x, exit.y);
    await page.settle();
    await assertEndedWithZero(page);
    await assertClean(page);
    await page.close();
  });

  test('the keyboard: Tab and Shift+Tab walk Yes, No, Exit; Space on No ends with 0; Enter on Yes answers', async () => {
    const page = await visit();
    const walk = [];
    for (const key of ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab']) {
      await page.press(key);
      await page.settle();
      walk.push((await layout(page)).focused);
    }
    assert.deepEqual(walk, ['Нет', 'Выход', 'Да', 'Выход', 'Нет']);
    await page.press('Space');
    await page.settle();
    await assertEndedWithZero(page);
    await assertClean(page);
    await page.close();

    const again = await visit();
    await again.press('Enter');
    await again.settle();
    assert.equal((await layout(again)).controls['Выход'].local.top, 136);
    await assertClean(again);
    await again.close();
  });
});

// WebKit's WebDriver turns touch into a mouse; there the taps are a pen's,
// which comes down where it hovered: No may go at the hover already.
describe(`${ENGINE}: a phone upright, 360 x 640 at twice the pixels, taps only`, () => {
  test('the whole window fits, scaled; 60 taps on No make it jump every time and never answer; Yes answers to a tap', async () => {
    const restart = restarter(PHONE);
    let page = await visit(PHONE);
    assertFitsPhone(await layout(page));
    await shoot(page, 'phone');
    for (let i = 0; i < 60; i++) {
      const before = await no(page);
      const point = await reachableNo(page, 'Да');
      if (!point) {
        page = await restart(page);
        i--;
        continue;
      }
      await page.tap(point.x, point.y);
      // The driver may hand the tap over after it returned (WebKit's, on a
      // busy machine); then a late click would come in the next frames.
      await waitForNoToLeave(page, before).catch(() => {});
      await page.settle();
      await page.settle();
      const now = await layout(page);
      assert.equal(now.controls[VERDICT].local.top, 1000, `${page.tapKind} tap ${i} on No answered Yes`);
      assert.equal(now.exitCode, null, `${page.tapKind} tap ${i} on No answered No`);
      assert.ok(Math.abs(now.controls['Нет'].local.left - before.left) >= 75,
                `${page.tapKind} tap ${i} at ${point.x},${point.y} did not make No jump from ${before.left},${before.top}`);
    }
    const yes = await reachable(page, 'Да');
    await page.tap(yes.x, yes.y);
    await page.settle();
    assert.equal((await layout(page)).controls['Выход'].local.top, 136);
    await assertClean(page);
    await page.close();
  });
});

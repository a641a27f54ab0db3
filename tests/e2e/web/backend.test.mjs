// What the page's half of the program reports and carries out, in the
// system's Chromium through real input events: the focus a press gave, the
// window fitted into any viewport, a spent tap that leads to nothing, a
// button that lands under a pointer standing still, and no text left behind
// outside the window.
//   SURVEY_SITE   the built site folder (build/web/site)
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch } from './lib/browser.mjs';
import { serve } from './lib/server.mjs';
import {
  VERDICT, clockAndPlaces, fingerTap, layout, open, pagePoint, penPress, returningStart, stoodAt, twoTapLandings,
  uncoveredPoint, watch,
} from './lib/survey.mjs';

const SITE = process.env.SURVEY_SITE;
assert.ok(SITE, 'SURVEY_SITE must name the built site folder');

const WIDTH = 426;
const HEIGHT = 191;
const NO = { left: 265, top: 136, width: 75, height: 25 };
const YES = { left: 86, top: 136, width: 75, height: 25 };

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

// A fresh tab on the survey; `init` runs in the page before its own script.
async function visit(options = {}, init = null, arg = undefined) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1024 }, ...options });
  const page = await context.newPage();
  const problems = await watch(page);
  if (init) await page.addInitScript(init, arg);
  await open(page, `${server.origin}/`);
  return { context, page, problems };
}

const settle = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 30))));

const holds = (b, x, y) => x >= b.left && x < b.left + b.width && y >= b.top && y < b.top + b.height;

describe('the focus', () => {
  test('a button that took the focus by a press is where Tab goes on from', async () => {
    const { context, page, problems } = await visit();
    await page.keyboard.press('Tab');
    assert.equal((await layout(page)).focused, 'Нет');
    // Pressed on Yes and let go beside it: Yes has the focus, nothing answered.
    const yes = await uncoveredPoint(page, 'Да');
    await page.mouse.move(yes.x, yes.y);
    await page.mouse.down();
    const seen = await layout(page);
    const aside = pagePoint(seen, 10, 10);
    await page.mouse.move(aside.x, aside.y);
    await page.mouse.up();
    const pressed = await layout(page);
    assert.equal(pressed.focused, 'Да');
    assert.equal(pressed.controls['Выход'].local.top, 1000, 'the press answered');
    await page.keyboard.press('Tab');
    assert.equal((await layout(page)).focused, 'Нет');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    assert.equal((await layout(page)).focused, 'Выход');
    assert.deepEqual(problems, []);
    await context.close();
  });

  // No hover came before: the press itself enters No, which jumps, and
  // the press is refused with all it would do.
  test('a pen put down on No without hovering makes it jump and moves no focus', async () => {
    const { context, page, problems } = await visit();
    await penPress(page, await uncoveredPoint(page, 'Нет', 'Нет', { clear: true }));
    await settle(page);
    const seen = await layout(page);
    assert.ok(Math.abs(seen.controls['Нет'].local.left - NO.left) >= NO.width, 'the pen did not make No jump');
    assert.equal(seen.focused, 'Да');
    assert.equal(seen.controls[VERDICT].local.top, 1000, 'the pen answered Yes');
    assert.equal(seen.exitCode, null, 'the pen answered No');
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('the window in a viewport too small for it', () => {
  // Whichever side is too short sets the scale; the window is centred whole.
  const VIEWPORTS = [
    { name: 'a phone on its side', viewport: { width: 800, height: 150 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 },
    { name: 'a short browser window', viewport: { width: 1280, height: 120 } },
    { name: 'a narrow browser window', viewport: { width: 300, height: 700 } },
    { name: 'a window small both ways', viewport: { width: 320, height: 100 } },
  ];

  function assertFitted(seen, { width, height }, label) {
    const w = seen.window;
    const scale = Math.min(1, width / WIDTH, height / HEIGHT);
    const at = `${label}: window at ${JSON.stringify(w)} in ${width} x ${height}`;
    assert.ok(Math.abs(seen.scale - scale) < 0.005, `${at}, scale ${seen.scale}, not ${scale}`);
    assert.ok(w.left >= -0.5 && w.top >= -0.5 && w.left + w.width <= width + 0.5 && w.top + w.height <= height + 0.5,
              `${at}: not all of it visible`);
    assert.ok(Math.abs(w.left - (width - w.width) / 2) <= 1 && Math.abs(w.top - (height - w.height) / 2) <= 1,
              `${at}: not centred`);
    assert.ok(Math.abs(w.width / w.height - WIDTH / HEIGHT) < 0.02, `${at}: scaled unevenly`);
    assert.deepEqual(seen.scroll, seen.viewport, `${label}: the page scrolls`);
  }

  for (const { name, viewport, ...device } of VIEWPORTS) {
    test(`${name}, ${viewport.width} x ${viewport.height}: all of it, centred, also after the viewport changed`, async () => {
      const { context, page, problems } = await visit({ viewport, ...device });
      const start = await layout(page);
      assertFitted(start, viewport, 'at the start');
      assert.deepEqual(start.controls['Нет'].local, NO);
      // The pointer is on No where the drawn No is.
      const no = await uncoveredPoint(page, 'Нет');
      await page.mouse.move(no.x, no.y);
      const jumped = (await layout(page)).controls['Нет'].local;
      assert.ok(Math.abs(jumped.left - NO.left) >= NO.width, `No did not jump from the pointer: at ${jumped.left}`);
      await page.setViewportSize({ width: 1280, height: 1024 });
      await settle(page);
      const large = await layout(page);
      assertFitted(large, { width: 1280, height: 1024 }, 'grown to 1280 x 1024');
      assert.equal(large.scale, 1);
      await page.setViewportSize(viewport);
      await settle(page);
      assertFitted(await layout(page), viewport, 'back again');
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});

describe('a spent tap', () => {
  // What the browser itself does with a tap: the page records, before any of
  // its own code, every click that comes and whether a touch was cancelled.
  function record() {
    window.seen = { clicks: 0, touches: [] };
    window.addEventListener('click', () => window.seen.clicks++, true);
    window.addEventListener('touchstart', (e) => window.seen.touches.push(e.defaultPrevented), { passive: true });
  }

  test('a tap that made No jump brings no click, no focus and no default action of its own', async () => {
    const { context, page, problems } = await visit(
      { viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 }, record);
    // The focus on Exit, so that a move of it to either button shows.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal((await layout(page)).focused, 'Выход');
    for (let i = 0; i < 10; i++) {
      const before = (await layout(page)).controls['Нет'].local;
      await fingerTap(page, await uncoveredPoint(page, 'Нет', 'Да', { clear: true }));
      await settle(page);
      const now = await layout(page);
      assert.ok(Math.abs(now.controls['Нет'].local.left - before.left) >= NO.width, `tap ${i} did not make No jump`);
      assert.equal(now.focused, 'Выход', `tap ${i} moved the focus`);
      assert.equal(now.controls[VERDICT].local.top, 1000, `tap ${i} answered Yes`);
    }
    const seen = await page.evaluate(() => window.seen);
    assert.deepEqual(seen, { clicks: 0, touches: Array(10).fill(true) });
    // A tap on Yes is not spent: its click comes and answers.
    await fingerTap(page, await uncoveredPoint(page, 'Да'));
    await settle(page);
    assert.equal((await layout(page)).controls['Выход'].local.top, 136);
    assert.deepEqual(await page.evaluate(() => window.seen), { clicks: 1, touches: [...Array(10).fill(true), false] });
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('a pointer standing still', () => {
  const middle = (b) => ({ x: b.left + Math.floor(b.width / 2), y: b.top + Math.floor(b.height / 2) });
  const tapDrawnNo = (page, seen) => fingerTap(page, pagePoint(seen, NO.left + NO.width / 2, NO.top + NO.height / 2));

  // Where No lands after one tap on its middle, the program's clock
  // starting at `start`.
  async function landing(start) {
    const { context, page } = await visit({ hasTouch: true }, clockAndPlaces, start);
    await tapDrawnNo(page, await layout(page));
    await settle(page);
    const landed = (await layout(page)).controls['Нет'].local;
    await context.close();
    return landed;
  }

  // A start whose landing has its middle on no button, so the mouse can
  // wait there.
  async function clearLanding() {
    for (let start = 5000; ; start += 1000) {
      const landed = await landing(start);
      const x = landed.left + landed.width / 2;
      const y = landed.top + landed.height / 2;
      if (!holds(YES, x, y) && !holds(NO, x, y)) return { start, landed };
      assert.ok(start < 20000, 'no landing clear of the buttons');
    }
  }

  // A page on that start, the mouse waiting where No will land.
  async function mouseAtLanding() {
    const { start, landed } = await clearLanding();
    const opened = await visit({ hasTouch: true }, clockAndPlaces, start);
    const seen = await layout(opened.page);
    const wait = middle(landed);
    const mouse = pagePoint(seen, wait.x, wait.y);
    await opened.page.mouse.move(mouse.x, mouse.y);
    return { ...opened, seen, landed, wait };
  }


  test('No that lands under the mouse standing still is entered there and jumps on', async () => {
    const { context, page, problems, seen, landed, wait } = await mouseAtLanding();
    assert.deepEqual((await layout(page)).controls['Нет'].local, NO, 'No moved before the tap');
    await tapDrawnNo(page, seen);
    await settle(page);
    const now = (await layout(page)).controls['Нет'].local;
    assert.ok(!holds(now, wait.x, wait.y), `No stays under the mouse at ${JSON.stringify(now)}`);
    // It did land there first: the tap moved it as it did alone.
    const places = await page.evaluate(() => window.places);
    assert.ok(stoodAt(places, landed), `No never stood at ${landed.left},${landed.top}: ${places.join(' | ')}`);
    assert.ok(Math.abs(now.left - landed.left) >= NO.width, `No at ${now.left} is not clear of where it landed (${landed.left})`);
    assert.deepEqual(problems, []);
    await context.close();
  });

  // The mouse that left No, which jumped from it, still stands there;
  // leaving a control inside the window is not leaving the window.
  test('No that a tap brings back under the mouse that entered it is entered again and jumps on', async () => {
    const { start, first, second, point } = await returningStart(async (at) => {
      const { context, page } = await visit({ hasTouch: true }, clockAndPlaces, at);
      const landings = await twoTapLandings(page);
      await context.close();
      return landings;
    });
    const { context, page, problems } = await visit({ hasTouch: true }, clockAndPlaces, start);
    const seen = await layout(page);
    const mouse = pagePoint(seen, point.x, point.y);
    await page.mouse.move(mouse.x, mouse.y);
    await settle(page);
    assert.deepEqual((await layout(page)).controls['Нет'].local, first, 'the mouse did not make No jump as a tap did');
    await fingerTap(page, await uncoveredPoint(page, 'Нет', 'Нет', { clear: true }));
    await settle(page);
    const now = (await layout(page)).controls['Нет'].local;
    assert.ok(!holds(now, point.x, point.y), `No stays under the mouse at ${JSON.stringify(now)}`);
    // It did come back first.
    const places = await page.evaluate(() => window.places);
    assert.ok(stoodAt(places, second), `No never stood at ${second.left},${second.top}: ${places.join(' | ')}`);
    assert.deepEqual(problems, []);
    await context.close();
  });

  // Gone from the window, the mouse is nowhere in it.
  test('No that lands where the mouse left the window stays there', async () => {
    const { context, page, problems, seen, landed } = await mouseAtLanding();
    await page.mouse.move(seen.window.left - 40, seen.window.top - 40);
    await tapDrawnNo(page, seen);
    await settle(page);
    assert.deepEqual((await layout(page)).controls['Нет'].local, landed, 'No did not stay where the mouse had been');
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('the text ruler', () => {
  // Text is measured in an element of the page outside the window; none of
  // it may stay there.
  const textOutside = (page) => page.evaluate(() => {
    const win = document.querySelector('[role="dialog"]');
    return [...document.body.querySelectorAll('*')]
      .filter((el) => !win.contains(el) && !el.contains(win) && !['SCRIPT', 'NOSCRIPT'].includes(el.tagName))
      .map((el) => el.textContent)
      .filter((text) => text !== '');
  });

  test('holds no text once the window is made', async () => {
    const { context, page, problems } = await visit();
    assert.deepEqual(await textOutside(page), []);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

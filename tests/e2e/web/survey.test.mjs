// The survey page end to end in the system's Chromium, through real input
// events: what a visitor sees and what each answer does.
//   SURVEY_SITE   the built site folder (build/web/site)
//   SURVEY_FAULTY folder with malformed/ and missing/: the same page around
//                 a program with a malformed and with no description
//   SURVEY_OUT    where screenshots and failure evidence go
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { launch } from './lib/browser.mjs';
import { compareWithReference } from './lib/compare.mjs';
import { latinOnlyFonts } from './lib/fonts.mjs';
import { assertFitsPhone, assertQuestionAtDesk, assertVerdict } from './lib/seen.mjs';
import { serve } from './lib/server.mjs';
import {
  LIVE_WINDOW, QUESTION, STORED, VERDICT, clockAndPlaces, dialog, ended, fingerTap, layout, open, pagePoint,
  returningStart, twoTapLandings, uncoveredPoint, watch,
} from './lib/survey.mjs';

const SITE = process.env.SURVEY_SITE;
const FAULTY = process.env.SURVEY_FAULTY;
const OUT = process.env.SURVEY_OUT || mkdtempSync(join(tmpdir(), 'survey-web-'));
const REFERENCE = new URL('./reference/', import.meta.url).pathname;
assert.ok(SITE, 'SURVEY_SITE must name the built site folder');

let browser;
let server;
let faulty;

before(async () => {
  browser = await launch();
  server = await serve(SITE);
  if (FAULTY) faulty = await serve(FAULTY);
});

after(async () => {
  await browser?.close();
  await server?.close();
  await faulty?.close();
});

// Until the page has drawn what it did, and a late click would have come.
const settle = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 30))));

// A tab the visitor opened: window.close() is recorded and ignored, as a
// browser does for a tab it did not open by script.
async function newPage(options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1024 }, ...options });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.close = () => document.documentElement.setAttribute('data-close-asked', '1');
  });
  const problems = await watch(page);
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  return { context, page, problems, requests };
}

async function windowShot(page, name) {
  const shot = await dialog(page).screenshot({ animations: 'disabled', caret: 'hide' });
  const result = compareWithReference(shot, join(REFERENCE, `${name}.png`), OUT, name);
  assert.ok(result.ok, result.message);
}

async function assertEndedWithZero(page) {
  assert.deepEqual(await ended(page), { exitCode: '0', dialogs: 0 });
  assert.equal(await page.evaluate(() => document.documentElement.getAttribute('data-close-asked')), '1');
}

function assertClean({ problems, requests }, origin) {
  assert.deepEqual(problems, []);
  for (const url of requests) assert.ok(url.startsWith(`${origin}/`), `request outside the page's origin: ${url}`);
}

// No may land wholly within Yes's box, out of anyone's reach: the page is
// opened again then, as a person would reload it, a few times at most.
async function reachableNo(page, near, reloads) {
  for (;;) {
    try {
      return await uncoveredPoint(page, 'Нет', near, { clear: true });
    } catch (error) {
      if (!/can be reached/.test(error.message) || ++reloads.count > 5) throw error;
      await open(page, `${server.origin}/`);
    }
  }
}

describe('the question at 1280 x 1024', () => {
  test('a centred 426 x 191 dialog with the stored controls, stacked and focused as stored', async () => {
    const visit = await newPage();
    await open(visit.page, `${server.origin}/`);
    const seen = await layout(visit.page);
    assertQuestionAtDesk(seen);
    assert.equal(seen.clip, 'clip');
    // The parked controls are in the document but not seen.
    assert.equal(await visit.page.getByRole('button', { name: 'Выход' }).count(), 1);
    const hit = await visit.page.evaluate(() => document.elementFromPoint(640, 416 + 191 + 20).tagName);
    assert.equal(hit, 'BODY');
    await windowShot(visit.page, 'question');
    assertClean(visit, server.origin);
    await visit.context.close();
  });

  test('opened as a file it starts the same way, loading only its own files', async () => {
    const visit = await newPage();
    await open(visit.page, pathToFileURL(join(SITE, 'index.html')).href);
    const seen = await layout(visit.page);
    assert.deepEqual([seen.window.width, seen.window.height], [426, 191]);
    assert.equal(seen.controls[QUESTION].local.top, 32);
    assert.deepEqual(visit.problems, []);
    const site = pathToFileURL(SITE).href;
    for (const url of visit.requests) assert.ok(url.startsWith(site), `request outside the site: ${url}`);
    await visit.context.close();
  });

  test('the page allows nothing but its own files and WebAssembly', async () => {
    const visit = await newPage();
    const response = await visit.page.goto(`${server.origin}/`);
    const html = await response.text();
    const policy = html.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/);
    assert.ok(policy, 'no Content-Security-Policy meta tag');
    assert.match(policy[1], /default-src 'none'/);
    assert.doesNotMatch(policy[1], /'unsafe-inline'|'unsafe-eval'|'unsafe-hashes'|https?:|data:|\*/);
    // What the page holds inline runs or applies only by its hash, each
    // listed under its own directive; no element carries a style of its own.
    // The program's WebAssembly and the page's face are data blocks: base64,
    // read and never run. The program's script is one too, which the page's
    // own script runs by its hash.
    const data = [...html.matchAll(/<script type="application\/octet-stream" id="survey-wasm">([^<]*)<\/script>/g)];
    assert.equal(data.length, 1, 'the WebAssembly\'s data block');
    const face = [...html.matchAll(/<script type="font\/woff2?" data-face="Arial Narrow">([^<]*)<\/script>/g)];
    assert.equal(face.length, 1, 'the face\'s data block');
    for (const block of [data, face]) assert.match(block[0][1], /^[A-Za-z0-9+/]+={0,2}$/);
    const program = [...html.matchAll(/<script type="text\/plain" id="survey-program">([\s\S]*?)<\/script>/g)];
    assert.equal(program.length, 1, 'the program\'s script as a data block');
    const rest = [data, face, program].reduce((text, block) => text.replace(block[0][0], ''), html);
    assert.doesNotMatch(rest, /\sstyle=|<script\s|<style\s/);
    const directive = (name) => policy[1].split(';').map((d) => d.trim().split(/\s+/)).find((d) => d[0] === name);
    const inline = [...html.matchAll(/<(script|style)>([\s\S]*?)<\/\1>/g)];
    assert.deepEqual([...new Set(inline.map((m) => m[1]))].sort(), ['script', 'style']);
    for (const [, kind, text] of [...inline, [null, 'script', program[0][1]]]) {
      const hash = `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
      assert.ok(directive(`${kind}-src`).includes(hash), `the ${kind} element ${text.slice(0, 40)}... is not in the policy`);
    }
    // Beyond those: scripts of its own folder, and compiling WebAssembly.
    assert.deepEqual(directive('script-src').filter((s) => !s.startsWith("'sha256-")),
                     ['script-src', "'self'", "'wasm-unsafe-eval'"]);
    assert.deepEqual(directive('style-src').filter((s) => !s.startsWith("'sha256-")), ['style-src']);
    // Every directive, whole: default-src covers neither a <base> nor where
    // a form may go. A browser that cannot unpack the page's WebAssembly
    // fetches it from the site.
    const directives = policy[1].split(';').map((d) => d.trim().split(/\s+/).filter((s) => !s.startsWith("'sha256-")));
    assert.deepEqual(directives.map((d) => d.join(' ')).sort(), [
      "base-uri 'none'",
      "connect-src 'self'",
      "default-src 'none'",
      "form-action 'none'",
      "img-src 'self'",
      "script-src 'self' 'wasm-unsafe-eval'",
      'style-src',
    ]);
    await dialog(visit.page).waitFor();
    // The policy holds: an inline script and a foreign image are refused.
    const refused = await visit.page.evaluate(async () => {
      const violations = [];
      document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));
      const script = document.createElement('script');
      script.textContent = 'window.inlineRan = true';
      document.body.append(script);
      const img = new Image();
      img.src = 'http://192.0.2.1/x.png';
      await new Promise((resolve) => setTimeout(resolve, 200));
      return { ran: window.inlineRan === true, violations };
    });
    assert.equal(refused.ran, false);
    assert.ok(refused.violations.some((d) => d.startsWith('script-src')), refused.violations.join());
    const { cookies, storage } = await visit.page.evaluate(() => ({
      cookies: document.cookie,
      storage: localStorage.length + sessionStorage.length,
    }));
    assert.deepEqual({ cookies, storage }, { cookies: '', storage: 0 });
    const icon = await visit.page.evaluate(() => document.querySelector('link[rel="icon"]').href);
    assert.equal(icon, `${server.origin}/survey-32.png`);
    visit.problems.length = 0;  // the two refusals above were provoked
    await visit.context.close();
  });
});

describe('the pointer and No', () => {
  test('30 entries into No: each a jump inside the window clear of its old span; a click where it was ends nothing', async () => {
    const visit = await newPage();
    await open(visit.page, `${server.origin}/`);
    const start = await layout(visit.page);
    const win = start.window;
    const reloads = { count: 0 };
    for (let i = 0; i < 30; i++) {
      const point = await reachableNo(visit.page, 'Нет', reloads);
      const before = (await layout(visit.page)).controls['Нет'].local;
      await visit.page.mouse.move(win.left - 40, win.top - 40);
      await visit.page.mouse.move(point.x, point.y);
      const now = (await layout(visit.page)).controls['Нет'].local;
      assert.ok(Math.abs(now.left - before.left) >= before.width, `entry ${i}: from ${before.left} to ${now.left}`);
      assert.ok(now.left >= 0 && now.top >= 0 && now.left + now.width <= 426 && now.top + now.height <= 191,
                `entry ${i}: outside the window at ${now.left},${now.top}`);
      assert.deepEqual([now.width, now.height], [75, 25]);
      await visit.page.mouse.down();
      await visit.page.mouse.up();
      const after = await layout(visit.page);
      assert.equal(after.exitCode, null, `entry ${i}: a click where No was ended the program`);
      assert.equal(after.controls[VERDICT].local.top, 1000, `entry ${i}: a click where No was answered Yes`);
    }
    assertClean(visit, server.origin);
    await visit.context.close();
  });
});

describe('answering', () => {
  test('Yes shows the verdict and Exit at their places; Exit ends with 0 and leaves no dialog', async () => {
    const visit = await newPage();
    await open(visit.page, `${server.origin}/`);
    const yes = await uncoveredPoint(visit.page, 'Да');
    await visit.page.mouse.click(yes.x, yes.y);
    assertVerdict(await layout(visit.page));
    await visit.page.mouse.move(0, 0);
    await windowShot(visit.page, 'verdict');
    const exit = await uncoveredPoint(visit.page, 'Выход');
    await visit.page.mouse.click(exit.x, exit.y);
    await assertEndedWithZero(visit.page);
    assertClean(visit, server.origin);
    await visit.context.close();
  });

  test('the keyboard: Tab and Shift+Tab walk Yes, No, Exit; Enter on Yes answers; Tab to No and Space ends with 0', async () => {
    const visit = await newPage();
    await open(visit.page, `${server.origin}/`);
    const focused = async () => (await layout(visit.page)).focused;
    const walk = [];
    for (const key of ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab']) {
      await visit.page.keyboard.press(key);
      walk.push(await focused());
    }
    assert.deepEqual(walk, ['Нет', 'Выход', 'Да', 'Выход', 'Нет']);
    await visit.page.keyboard.press('Space');
    await assertEndedWithZero(visit.page);
    assertClean(visit, server.origin);
    await visit.context.close();

    const again = await newPage();
    await open(again.page, `${server.origin}/`);
    await again.page.keyboard.press('Enter');
    assert.equal((await layout(again.page)).controls['Выход'].local.top, 136);
    assertClean(again, server.origin);
    await again.context.close();
  });
});

describe('a phone upright, touch only', () => {
  // Finger-sized taps on the part of No nearest Yes: the browser would give
  // such a tap, or the click after No has jumped, to Yes. Clear of Yes's
  // box: where No lies under Yes's rounded corner, No shows there, but a
  // finger there is on Yes, and No rightly stays.
  test('the whole window fits, scaled; 60 taps on No make it jump every time and never answer Yes', async () => {
    const visit = await newPage({ viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
    await open(visit.page, `${server.origin}/`);
    assertFitsPhone(await layout(visit.page));
    await visit.page.screenshot({ path: join(OUT, 'phone-page.png') });
    await windowShot(visit.page, 'phone');
    const reloads = { count: 0 };
    for (let i = 0; i < 60; i++) {
      const point = await reachableNo(visit.page, 'Да', reloads);
      const before = (await layout(visit.page)).controls['Нет'].local;
      await fingerTap(visit.page, point);
      // A late click would come in the next frames.
      await settle(visit.page);
      const now = await layout(visit.page);
      assert.ok(Math.abs(now.controls['Нет'].local.left - before.left) >= 75, `tap ${i} did not make No jump`);
      assert.equal(now.controls[VERDICT].local.top, 1000, `tap ${i} on No answered Yes`);
      assert.equal(now.exitCode, null, `tap ${i} on No ended the program`);
    }
    // Yes itself still answers to a tap.
    const yes = await uncoveredPoint(visit.page, 'Да');
    await fingerTap(visit.page, yes);
    assert.equal((await layout(visit.page)).controls['Выход'].local.top, 136);
    assertClean(visit, server.origin);
    await visit.context.close();
  });
});

describe('before the program is live, on a phone\'s processor and network', () => {
  // Lighthouse's mobile profile, as the benchmark applies it.
  const MOBILE = { offline: false, latency: 150, downloadThroughput: (1638.4 * 1024) / 8, uploadThroughput: (750 * 1024) / 8 };

  // The site, but the page held back from the middle of the program's
  // WebAssembly on until released, as a slow network holds it: the window
  // the program wrote at build time shows and the program's script may run,
  // but the program is certainly not live yet, and half a WebAssembly is
  // there to be read too soon.
  async function serveHeld() {
    const html = readFileSync(join(SITE, 'index.html'), 'utf8');
    const tag = '<script type="application/octet-stream" id="survey-wasm">';
    const start = html.indexOf(tag) + tag.length;
    assert.ok(start > html.indexOf('<script type="text/plain" id="survey-program">'),
              'the page holds no program script ahead of its WebAssembly');
    const cut = start + Math.floor((html.indexOf('</script>', start) - start) / 2);
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    const held = createServer((req, res) => {
      const path = new URL(req.url, 'http://x').pathname;
      if (path === '/') {
        res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
        res.write(html.slice(0, cut));
        released.then(() => res.end(html.slice(cut)));
        return;
      }
      const file = join(SITE, path.slice(1));
      if (!/^\/[\w.-]+$/.test(path) || !existsSync(file)) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': path.endsWith('.png') ? 'image/png' : 'text/plain' }).end(readFileSync(file));
    });
    await new Promise((resolve) => held.listen(0, '127.0.0.1', resolve));
    return {
      origin: `http://127.0.0.1:${held.address().port}`,
      release,
      close: () => { release(); held.closeAllConnections(); return new Promise((resolve) => held.close(resolve)); },
    };
  }

  // Kept by the page before any of its own code: whether the window was
  // still busy (the program not yet live) when No was first entered or
  // pressed, and every click the browser made.
  function record() {
    window.seen = { busy: null, clicks: 0 };
    const first = (event) => {
      const no = event.target instanceof Element && event.target.closest('button');
      if (no && no.textContent === 'Нет' && window.seen.busy === null) {
        window.seen.busy = document.querySelector('[role="dialog"][aria-busy]') !== null;
      }
    };
    document.addEventListener('pointerenter', first, true);
    document.addEventListener('pointerdown', first, true);
    window.addEventListener('click', () => window.seen.clicks++, true);
  }

  // The page from the held server, once its window is drawn in its faces
  // and busy: the middle of No as drawn, in the page's pixels.
  async function openBusy(page, origin) {
    await page.goto(`${origin}/`, { waitUntil: 'commit' });
    const drawn = await page.waitForFunction(() => {
      const no = [...document.querySelectorAll('[role="dialog"][aria-busy] button')].find((b) => b.textContent === 'Нет');
      const r = no?.getBoundingClientRect();
      return r && r.width > 0 && document.fonts.status === 'loaded' ? { x: r.left + r.width / 2, y: r.top + r.height / 2 } : null;
    }, null, { timeout: 30000 });
    return drawn.jsonValue();
  }

  const isBusy = (page) => page.evaluate(() => document.querySelector('[role="dialog"][aria-busy]') !== null);

  // The rest of the page let come, until the program is live and has drawn
  // what it made of what was kept.
  async function goLive(page, held) {
    assert.ok(await isBusy(page), 'the program was live before the rest of the page came');
    held.release();
    await page.locator(LIVE_WINDOW).waitFor({ timeout: 30000 });
    await settle(page);
  }

  const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 };
  const INPUTS = [
    { name: 'the pointer enters No', device: {}, act: (page, at) => page.mouse.move(at.x, at.y),
      answer: (page, at) => page.mouse.click(at.x, at.y) },
    { name: 'a finger taps No', device: { hasTouch: true, isMobile: true }, act: (page, at) => fingerTap(page, at),
      answer: (page, at) => fingerTap(page, at) },
  ];
  // The window drawn at its size and scaled down into a phone's viewport.
  const VIEWPORTS = [{ name: '1280 x 1024', device: {} }, { name: 'a phone\'s 360 x 640', device: PHONE }];
  const CASES = INPUTS.flatMap((input) => VIEWPORTS.map((viewport) => ({ ...input, viewport })));
  for (const { name, device, act, answer, viewport } of CASES) {
    test(`${name} while the window is still busy, in ${viewport.name}: kept, never an answer, `
         + 'No jumps once the program is live; Yes answers then', async () => {
      const held = await serveHeld();
      const visit = await newPage({ ...device, ...viewport.device });
      try {
        await visit.page.addInitScript(record);
        const cdp = await visit.context.newCDPSession(visit.page);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', MOBILE);
        // The middle of No as the page draws it before the program runs.
        const at = await openBusy(visit.page, held.origin);
        assert.deepEqual(await layout(visit.page).then((seen) => seen.controls['Нет'].local), STORED['Нет']);
        // What was drawn, to be taken over: the window and its controls,
        // none of them to be taken out, not even to be put back.
        await visit.page.evaluate(() => {
          const win = document.querySelector('[role="dialog"]');
          window.drawnElements = [win, ...win.children];
          window.takenOut = 0;
          new MutationObserver((records) => records.forEach((r) => {
            window.takenOut += [...r.removedNodes].filter((node) => node.nodeType === Node.ELEMENT_NODE).length;
          })).observe(win, { childList: true });
        });
        await act(visit.page, at);
        await visit.page.waitForFunction(() => window.seen.busy !== null, null, { timeout: 10000 });
        // The program's script has been taken up meanwhile, and waits for
        // its WebAssembly.
        await visit.page.waitForFunction(() => !document.getElementById('survey-program'), null, { timeout: 10000 });
        // A network that stalls a while in the middle of the WebAssembly:
        // what has come of it must not be read as all of it.
        await new Promise((resolve) => setTimeout(resolve, 500));
        assert.ok(await isBusy(visit.page), 'the program was live without its WebAssembly');
        await goLive(visit.page, held);
        const seen = await visit.page.evaluate(() => window.seen);
        assert.equal(seen.busy, true, 'the input came once the program was live');
        // Taken over, not made again: the same elements in the same order,
        // the focus still on Yes, where it was drawn.
        const kept = await visit.page.evaluate(() => {
          const win = document.querySelector('[role="dialog"]');
          const now = [win, ...win.children];
          return { same: now.length === window.drawnElements.length && now.every((el, i) => el === window.drawnElements[i]),
                   takenOut: window.takenOut, focused: document.activeElement.textContent };
        });
        assert.deepEqual(kept, { same: true, takenOut: 0, focused: 'Да' });
        const now = await layout(visit.page);
        const no = now.controls['Нет'].local;
        assert.ok(Math.abs(no.left - STORED['Нет'].left) >= STORED['Нет'].width,
                  `No did not jump once the program was live: at ${no.left},${no.top}`);
        assert.equal(now.exitCode, null, 'the input ended the program');
        assert.equal(now.controls[VERDICT].local.top, 1000, 'the input answered Yes');
        assert.equal(seen.clicks, 0, 'the browser made a click of it');
        // What the browser did with that input is over: Yes answers to the next.
        await answer(visit.page, await uncoveredPoint(visit.page, 'Да'));
        await settle(visit.page);
        assertVerdict(await layout(visit.page));
        assertClean(visit, held.origin);
      } finally {
        await visit.context.close();
        await held.close();
      }
    });
  }

  // A page held back before the program is live, the focus on Yes, the
  // keys pressed; then `afterwards` with it, and the page closed.
  async function keysWhileBusy(keys, afterwards) {
    const held = await serveHeld();
    const visit = await newPage();
    try {
      await openBusy(visit.page, held.origin);
      await visit.page.waitForFunction(() => document.activeElement?.textContent === 'Да', null, { timeout: 10000 });
      for (const key of keys) await visit.page.keyboard.press(key);
      await afterwards(visit, held);
      assertClean(visit, held.origin);
    } catch (error) {
      error.message = `${keys.join(', ')}: ${error.message}`;
      throw error;
    } finally {
      await visit.context.close();
      await held.close();
    }
  }

  // Each key comes to the program in order, Shift with it.
  const KEYS = [
    { keys: ['Tab'], focused: 'Нет' },
    { keys: ['Shift+Tab'], focused: 'Выход' },
    { keys: ['Tab', 'Tab', 'Shift+Tab'], focused: 'Нет' },
  ];
  test('Tab and Shift+Tab pressed while the window is busy move nothing then, and the focus once the program is live', async () => {
    for (const { keys, focused } of KEYS) {
      await keysWhileBusy(keys, async (visit, held) => {
        assert.equal((await layout(visit.page)).focused, 'Да', 'the focus moved while busy');
        await goLive(visit.page, held);
        assert.equal((await layout(visit.page)).focused, focused);
      });
    }
  });

  // Keys as keys, in order: Space and Enter activate, once the program is
  // live, the button the kept Tabs have focused by then, as on the live page.
  const ANSWERS = [
    { keys: ['Tab', 'Space'], exitCode: '0' },
    { keys: ['Space'], verdict: true },
    { keys: ['Tab', 'Shift+Tab', 'Enter'], verdict: true },
  ];
  test('Space and Enter pressed while the window is busy answer nothing then, and as on the live page once live', async () => {
    for (const { keys, exitCode, verdict } of ANSWERS) {
      await keysWhileBusy(keys, async (visit, held) => {
        const busy = await layout(visit.page);
        assert.equal(busy.exitCode, null, 'the program ended while busy');
        assert.equal(busy.controls[VERDICT].local.top, 1000, 'answered while busy');
        assert.ok(await isBusy(visit.page), 'the program was live before the rest of the page came');
        held.release();
        await visit.page.waitForFunction((live) => document.documentElement.hasAttribute('data-exit-code')
          || document.querySelector(live) !== null, LIVE_WINDOW, { timeout: 30000 });
        await settle(visit.page);
        if (exitCode) {
          await assertEndedWithZero(visit.page);
        } else {
          assert.equal(verdict, true);
          assertVerdict(await layout(visit.page));
        }
      });
    }
  });

  // A finger lifted is nowhere: No that comes back where it was is not
  // entered there.
  test('a finger\'s tap on No kept while busy leaves no finger down once the program is live', async () => {
    const device = { hasTouch: true };
    const { start, first, second, point } = await returningStart(async (at) => {
      const visit = await newPage(device);
      await visit.page.addInitScript(clockAndPlaces, at);
      await open(visit.page, `${server.origin}/`);
      const landings = await twoTapLandings(visit.page);
      await visit.context.close();
      return landings;
    });
    const held = await serveHeld();
    const visit = await newPage(device);
    try {
      await visit.page.addInitScript(clockAndPlaces, start);
      await openBusy(visit.page, held.origin);
      await fingerTap(visit.page, pagePoint(await layout(visit.page), point.x, point.y));
      await goLive(visit.page, held);
      assert.deepEqual((await layout(visit.page)).controls['Нет'].local, first, 'the kept tap did not make No jump as a tap does');
      await fingerTap(visit.page, await uncoveredPoint(visit.page, 'Нет', 'Нет', { clear: true }));
      await settle(visit.page);
      assert.deepEqual((await layout(visit.page)).controls['Нет'].local, second, 'No did not stay where the kept tap had been');
      assertClean(visit, held.origin);
    } finally {
      await visit.context.close();
      await held.close();
    }
  });
});

describe('a browser with no narrow face and no Cyrillic font', () => {
  test("the question still fits its 254-pixel box, drawn in the page's own face", async () => {
    const fonts = latinOnlyFonts();
    const plain = await launch({ env: { FONTCONFIG_FILE: fonts.config } });
    try {
      const context = await plain.newContext({ viewport: { width: 1280, height: 1024 } });
      const page = await context.newPage();
      const problems = await watch(page);
      await open(page, `${server.origin}/`);
      const seen = await layout(page);
      const question = seen.controls[QUESTION];
      assert.ok(question.textWidth <= 254, `question ${question.textWidth} px wide`);
      assert.ok(question.textWidth > 200, `question only ${question.textWidth} px wide: not drawn in the narrow face`);
      const face = await page.evaluate(() => document.fonts.check('64px "Arial Narrow"', 'Ты дурак?'));
      assert.equal(face, true);
      assert.deepEqual(problems, []);
    } finally {
      await plain.close();
      rmSync(fonts.dir, { recursive: true, force: true });
    }
  });
});

describe('a start-up failure', { skip: !FAULTY && 'SURVEY_FAULTY not set' }, () => {
  for (const [variant, expected] of [
    ['malformed', /^unit1\.lfm:\d+:\d+: /],
    ['missing', /^Form resource TForm1 not found\./],
  ]) {
    test(`a ${variant} description: the message in the page, exit code 1, no window`, async () => {
      const visit = await newPage();
      const stderr = [];
      visit.page.on('console', (m) => m.type() === 'error' && stderr.push(m.text()));
      await visit.page.goto(`${faulty.origin}/${variant}/`);
      await visit.page.waitForFunction(() => document.documentElement.hasAttribute('data-exit-code'));
      const box = visit.page.getByRole('alertdialog');
      const message = await box.locator('p').textContent();
      assert.match(message, expected);
      assert.deepEqual(stderr, [message]);
      assert.deepEqual(await ended(visit.page), { exitCode: '1', dialogs: 0 });
      await visit.context.close();
    });
  }
});

describe('a browser or host where the survey cannot start', () => {
  const STATIC = 'Опрос не может начаться: браузер не выполняет его скрипты.';
  // What a visitor sees: the notice's words if it shows, and whether the
  // window does (read from outside the page, which may run no script).
  const seen = async (page) => {
    const notice = page.locator('#survey-notice');
    return {
      notice: await notice.isVisible() ? await notice.textContent() : null,
      window: await page.locator('[role="dialog"]').isVisible(),
    };
  };
  // The WebAssembly's data block with its bytes changed, as a network or a
  // proxy may leave it.
  const damaged = (html) => html.replace(/(id="survey-wasm">)([A-Za-z0-9+/]{4000})/, (m, tag, head) => tag + head.split('').reverse().join(''));
  const CASES = [
    { what: 'a host whose policy blocks inline scripts', serve: { headers: { 'Content-Security-Policy': "script-src 'self'" } },
      notice: STATIC },
    { what: 'a browser with JavaScript off', context: { javaScriptEnabled: false }, notice: STATIC },
    { what: 'no WebAssembly, and no survey-nowasm.js on the site', init: 'delete window.WebAssembly',
      serve: { hide: ['/survey-nowasm.js'] },
      notice: 'Опрос не может начаться: в браузере нет WebAssembly, и не загрузился файл survey-nowasm.js.' },
    { what: 'no DecompressionStream, and no survey.wasm on the site', init: 'delete window.DecompressionStream',
      serve: { hide: ['/survey.wasm'] },
      notice: 'Опрос не может начаться: не загрузился файл survey.wasm.' },
    { what: 'a damaged WebAssembly', serve: { page: damaged },
      notice: 'Опрос не может начаться: программа в странице повреждена.' },
    // The program takes the window drawn ahead over as it starts, and no
    // longer marks it busy; what the page throws back at it stops it.
    { what: 'a program that stops with an error as it starts',
      init: "Element.prototype.removeAttribute = function() { throw new Error('not here'); }",
      notice: 'Опрос не может начаться: программа остановилась из-за ошибки.' },
    { what: 'a module the browser cannot make an instance of',
      init: "WebAssembly.instantiate = () => Promise.reject(new WebAssembly.LinkError('no instance here'))",
      notice: 'Опрос не может начаться: программа остановилась из-за ошибки.' },
  ];
  for (const { what, serve: hosting, context, init, notice } of CASES) {
    test(`${what}: a notice in words, and no window`, async () => {
      const host = await serve(SITE, hosting);
      const visit = await newPage(context);
      try {
        if (init) await visit.page.addInitScript(init);
        await visit.page.goto(`${host.origin}/`);
        await visit.page.locator('#survey-notice', { hasText: notice }).waitFor({ state: 'visible', timeout: 10000 });
        await visit.page.waitForTimeout(300);
        assert.deepEqual(await seen(visit.page), { notice, window: false });
      } finally {
        await visit.context.close();
        await host.close();
      }
    });
  }

  // Neither feature: the program as JavaScript needs neither.
  test('a browser with neither WebAssembly nor DecompressionStream: the survey as JavaScript, and no notice', async () => {
    const visit = await newPage();
    await visit.page.addInitScript('delete window.WebAssembly; delete window.DecompressionStream;');
    await open(visit.page, `${server.origin}/`);
    assert.deepEqual(await seen(visit.page), { notice: null, window: true });
    assertQuestionAtDesk(await layout(visit.page));
    const fetched = visit.requests.map((url) => new URL(url).pathname).filter((path) => /^\/survey[-.]\w+\.(js|wasm)$/.test(path));
    assert.deepEqual(fetched, ['/survey-nowasm.js']);
    await visit.context.close();
  });

  test('a browser with all it needs: no notice, and the window', async () => {
    const visit = await newPage();
    await open(visit.page, `${server.origin}/`);
    assert.deepEqual(await seen(visit.page), { notice: null, window: true });
    assert.equal(await visit.page.evaluate(() => document.getElementById('survey-notice')), null,
                 'the notice stays in the page once the survey has started');
    await visit.context.close();
  });

  test('the survey closed: a quiet line says so, and starts it again', async () => {
    const visit = await newPage();
    await open(visit.page, `${server.origin}/`);
    await visit.page.keyboard.press('Tab');
    await visit.page.keyboard.press('Space');
    await assertEndedWithZero(visit.page);
    const line = visit.page.locator('.closed');
    assert.equal(await line.textContent(), 'Опрос закрыт. Пройти ещё раз');
    await line.getByRole('link').click();
    await open(visit.page, `${server.origin}/`);
    assertQuestionAtDesk(await layout(visit.page));
    await visit.context.close();
  });
});

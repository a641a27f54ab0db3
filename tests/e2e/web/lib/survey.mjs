// The survey page as a person sees it: the dialog and its controls found by
// role and caption, their boxes relative to the window, a point on a
// control that nothing lies above.
export const CAPTION = 'Соц. опрос';
export const QUESTION = 'Ты дурак?';
export const VERDICT = 'Мы и не сомневались!';
export const CREDIT = 'created by Tavrendo';

// The stored description, in window coordinates.
export const STORED = {
  [QUESTION]: { left: 86, top: 32 },
  Да: { left: 86, top: 136, width: 75, height: 25 },
  Нет: { left: 265, top: 136, width: 75, height: 25 },
  Выход: { left: 176, top: 1000, width: 75, height: 25 },
  [CREDIT]: { left: 272, top: 168 },
  [VERDICT]: { left: 8, top: 1000 },
};

// Records what the page must never do: break its own policy or throw.
export async function watch(page) {
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      console.error(`policy violation: ${event.violatedDirective} ${event.blockedURI}`);
    });
  });
  return problems;
}

// The window once the program is live: the page shows it before, drawn from
// the program's own markup, busy until the program has taken it over.
export const LIVE_WINDOW = '[role="dialog"]:not([aria-busy])';

export async function open(page, url) {
  await page.goto(url);
  await page.getByRole('dialog', { name: CAPTION }).waitFor();
  await page.locator(LIVE_WINDOW).waitFor();
}

export function dialog(page) {
  return page.getByRole('dialog', { name: CAPTION });
}

// Boxes in CSS pixels of the page, and of the window's own coordinates
// (unscaled), for the window and each control by its caption.
export async function layout(page) {
  return page.evaluate(() => {
    const win = document.querySelector('[role="dialog"]');
    if (!win) return null;
    const w = win.getBoundingClientRect();
    const scale = w.width / win.offsetWidth;
    const box = (r) => ({ left: r.left, top: r.top, width: r.width, height: r.height });
    const controls = {};
    for (const el of win.children) {
      const r = el.getBoundingClientRect();
      const text = el.querySelector('span') || el;
      controls[el.textContent] = {
        tag: el.tagName.toLowerCase(),
        page: box(r),
        local: {
          left: Math.round((r.left - w.left) / scale),
          top: Math.round((r.top - w.top) / scale),
          width: Math.round(r.width / scale),
          height: Math.round(r.height / scale),
        },
        textWidth: text.getBoundingClientRect().width / scale,
        zIndex: Number(getComputedStyle(el).zIndex),
      };
    }
    return {
      window: box(w),
      scale,
      clip: getComputedStyle(win).overflowX,
      controls,
      focused: document.activeElement ? document.activeElement.textContent : null,
      title: document.title,
      exitCode: document.documentElement.getAttribute('data-exit-code'),
      viewport: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
      scroll: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
    };
  });
}

// The point of a control nearest its centre (or nearest another control's
// centre) where the control itself is what the pointer would hit: another
// may lie above part of it. Points lie at pixel centres; with `whole`, on
// whole pixels (for a driver that rounds what it is given) whose pixel
// around them is all the control's, clear of another's rounded corner; with
// `clear`, also a pixel clear of the box of any control above it, where the
// page and the program, which scales the point into the window's own
// pixels, agree on what lies there.
export async function uncoveredPoint(page, caption, near = caption, { whole = false, clear = false } = {}) {
  const point = await page.evaluate(([wanted, target, onWhole, clearOfAbove]) => {
    const find = (text) => [...document.querySelectorAll('[role="dialog"] > *')].find((e) => e.textContent === text);
    const el = find(wanted);
    const r = el.getBoundingClientRect();
    const t = find(target).getBoundingClientRect();
    // With clearOfAbove, also outside the box of every control stacked
    // above it: a rounded corner shows what lies below, but the program
    // takes a control for its whole box.
    const above = clearOfAbove
      ? [...el.parentElement.children].filter((c) => c !== el && Number(getComputedStyle(c).zIndex) > Number(getComputedStyle(el).zIndex))
        .map((c) => c.getBoundingClientRect())
      : [];
    const on = (x, y) => {
      if (above.some((b) => x >= b.left - 1 && x <= b.right + 1 && y >= b.top - 1 && y <= b.bottom + 1)) return false;
      const hit = document.elementFromPoint(x, y);
      return hit && (hit === el || el.contains(hit));
    };
    const around = onWhole ? [[-0.5, -0.5], [0.5, -0.5], [-0.5, 0.5], [0.5, 0.5]] : [];
    let best = null;
    for (let x = Math.ceil(r.left) + (onWhole ? 1 : 0.5); x < r.right - 0.5; x += 1) {
      for (let y = Math.ceil(r.top) + (onWhole ? 1 : 0.5); y < r.bottom - 0.5; y += 1) {
        if (on(x, y) && around.every(([dx, dy]) => on(x + dx, y + dy))) {
          const d = Math.hypot(x - (t.left + t.width / 2), y - (t.top + t.height / 2));
          if (!best || d < best.d) best = { x, y, d };
        }
      }
    }
    return best;
  }, [caption, near, whole, clear]);
  if (!point) throw new Error(`no part of "${caption}" can be reached: something lies above all of it`);
  return { x: point.x, y: point.y };
}

// A tap with a finger's contact area (about 7 mm across), which the browser
// may give to a button beside the one under its centre.
export async function fingerTap(page, { x, y }) {
  const cdp = await page.context().newCDPSession(page);
  const touch = { x, y, radiusX: 14, radiusY: 14, force: 1, id: 0 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [touch] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

export async function ended(page) {
  return page.evaluate(() => ({
    exitCode: document.documentElement.getAttribute('data-exit-code'),
    dialogs: document.querySelectorAll('[role="dialog"]').length,
  }));
}

// A pen put down and lifted at a point of the page with no hover before:
// the first the page hears of it is its press.
export async function penPress(page, { x, y }) {
  const cdp = await page.context().newCDPSession(page);
  const pen = { x, y, button: 'left', clickCount: 1, pointerType: 'pen' };
  await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...pen });
  await cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...pen });
  await cdp.detach();
}

// Runs in the page before its own script: the page's clock, which seeds
// every jump, counts from `start` one millisecond a reading (the same
// start, the same jumps), and every place No was at is kept in
// window.places as the page moves it.
export function clockAndPlaces(start) {
  let now = start;
  performance.now = () => now++;
  window.places = [];
  new MutationObserver((records) => {
    for (const r of records) {
      if (r.target.textContent === 'Нет' && r.oldValue) window.places.push(r.oldValue);
    }
  }).observe(document, { subtree: true, attributeFilter: ['style'], attributeOldValue: true });
}

// Whether No stood at a place, in the window's own pixels, at some time.
export function stoodAt(places, { left, top }) {
  return places.some((style) => style.includes(`left: ${left}px; top: ${top}px;`));
}

// The point of the page at a place in the window's own pixels, as
// layout() read the window.
export function pagePoint(seen, x, y) {
  return { x: seen.window.left + (x + 0.5) * seen.scale, y: seen.window.top + (y + 0.5) * seen.scale };
}

// Where No lands from a tap on its middle where it is drawn, and then from
// a tap on it where it went.
export async function twoTapLandings(page) {
  const drawn = STORED['Нет'];
  const settle = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 30))));
  await fingerTap(page, pagePoint(await layout(page), drawn.left + drawn.width / 2, drawn.top + drawn.height / 2));
  await settle();
  const first = (await layout(page)).controls['Нет'].local;
  await fingerTap(page, await uncoveredPoint(page, 'Нет', 'Нет', { clear: true }));
  await settle();
  return [first, (await layout(page)).controls['Нет'].local];
}

// A clock start (for clockAndPlaces) at which No, entered where it is
// drawn and then tapped where it went, comes back over part of where it
// was drawn: that start, No's two landings, and a point of that part in
// the window's own pixels (where No is drawn, no other control is).
// `twoTaps(start)` opens a page on that clock and answers its
// twoTapLandings.
export async function returningStart(twoTaps) {
  const drawn = STORED['Нет'];
  for (let start = 5000; start < 60000; start += 1000) {
    const [first, second] = await twoTaps(start);
    const left = Math.max(drawn.left, second.left);
    const right = Math.min(drawn.left + drawn.width, second.left + second.width);
    const top = Math.max(drawn.top, second.top);
    const bottom = Math.min(drawn.top + drawn.height, second.top + second.height);
    // Three pixels at least each way, so that the point is well inside both.
    if (right - left >= 3 && bottom - top >= 3) {
      return { start, first, second, point: { x: Math.floor((left + right) / 2), y: Math.floor((top + bottom) / 2) } };
    }
  }
  throw new Error('No never came back over where it was drawn');
}

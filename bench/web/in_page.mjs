// What the harness runs inside a page, before any of the page's own
// scripts. Each function is handed to the browser as source text, so it uses
// nothing from outside itself.

// Watches a load and keeps in window.surveyBench, in ms from navigation
// start:
//   firstFrame  right after the first frame that shows every control in its
//               font: the question, Yes, No and the credit rendered, the
//               parked verdict and Exit present, every font face loaded;
//   entered     when the pointer first came onto No;
//   firstJump   right after the first frame in which No stands elsewhere
//               than where the pointer met it.
// Found by their captions, so it fits any page with this window. A time is
// taken in a task posted from the frame's animation callback: that task
// runs once the frame has been drawn. Each time found is also said on the
// console ("survey-bench: firstFrame"), for a driver that listens there.
export function watchLoad() {
  const shown = ['Ты дурак?', 'Да', 'Нет', 'created by Tavrendo'];
  const parked = ['Выход', 'Мы и не сомневались!'];
  const found = (window.surveyBench = {});
  const afterFrame = (key) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      found[key] = performance.now();
      console.debug(`survey-bench: ${key}`);
    };
    channel.port2.postMessage(0);
  };
  // The outermost element that holds just this caption: the control itself,
  // not the text inside it. Scripts and style sheets hold no caption, and
  // reading their text every frame would charge a page for its size.
  const control = (caption, from = document.body) => {
    if (!from) return null;
    for (const el of from.querySelectorAll('*:not(script):not(style)')) {
      if (el.textContent === caption && el.parentElement.textContent !== caption) return el;
    }
    return null;
  };
  const rendered = (el) => {
    if (!el || el.getClientRects().length === 0) return false;
    if (el.checkVisibility) return el.checkVisibility({ visibilityProperty: true, opacityProperty: true });
    return getComputedStyle(el).visibility === 'visible';
  };
  const ready = () => {
    if (![...document.fonts].every((face) => face.status === 'loaded')) return false;
    return shown.every((caption) => rendered(control(caption))) && parked.every((caption) => control(caption));
  };
  const frame = () => {
    if (ready()) afterFrame('firstFrame');
    else requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);

  // Where No stands in its window.
  const place = (el) => {
    const r = el.getBoundingClientRect();
    const w = el.parentElement.getBoundingClientRect();
    return `${r.left - w.left},${r.top - w.top}`;
  };
  document.addEventListener('pointerenter', (event) => {
    if (found.entered !== undefined || !(event.target instanceof Element)) return;
    const no = event.target;
    if (no.textContent !== 'Нет' || no.parentElement.textContent === 'Нет') return;
    found.entered = performance.now();
    const start = place(no);
    const moved = () => {
      if (place(no) !== start) afterFrame('firstJump');
      else requestAnimationFrame(moved);
    };
    requestAnimationFrame(moved);
  }, true);
}

// Each pointer arrival on No once the page is up: when it is dispatched to
// the page (this listener, on the document, runs before the page's own on
// No), and the time right after the first frame drawn once No has moved.
// Also kept: how long the event waited before dispatch (Chromium holds
// pointer moves for the next animation frame).
export function watchJumps() {
  window.jumps = [];
  window.waits = [];
  document.addEventListener('pointerenter', (event) => {
    const no = event.target;
    if (!(no instanceof HTMLButtonElement) || no.textContent !== 'Нет') return;
    const before = no.getBoundingClientRect().left;
    const sent = performance.now();
    window.waits.push(sent - event.timeStamp);
    const frame = () => {
      if (no.getBoundingClientRect().left === before) {
        requestAnimationFrame(frame);
        return;
      }
      const channel = new MessageChannel();
      channel.port1.onmessage = () => window.jumps.push(performance.now() - sent);
      channel.port2.postMessage(0);
    };
    requestAnimationFrame(frame);
  }, true);
}

// The middle of No's box, in the viewport, where nothing lies above it.
export function noTarget() {
  for (const el of document.querySelectorAll('button')) {
    if (el.textContent !== 'Нет') continue;
    const r = el.getBoundingClientRect();
    const point = { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };
    const hit = document.elementFromPoint(point.x, point.y);
    return hit && el.contains(hit) ? point : null;
  }
  return null;
}

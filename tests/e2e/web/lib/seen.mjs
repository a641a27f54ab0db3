// What a visitor must see of the survey, checked on what layout() (in
// survey.mjs) read from the page, whatever engine drew it.
import assert from 'node:assert/strict';
import { CAPTION, CREDIT, QUESTION, STORED, VERDICT } from './survey.mjs';

// The question in a 1280 x 1024 viewport: a centred 426 x 191 window with
// the stored controls, stacked and focused as stored.
export function assertQuestionAtDesk(seen) {
  assert.equal(seen.title, CAPTION);
  assert.equal(seen.scale, 1);
  assert.deepEqual(seen.window, { left: (1280 - 426) / 2, top: Math.floor((1024 - 191) / 2), width: 426, height: 191 });
  for (const [caption, stored] of Object.entries(STORED)) {
    const control = seen.controls[caption];
    assert.ok(control, `no control "${caption}"`);
    for (const [key, value] of Object.entries(stored)) assert.equal(control.local[key], value, `${caption} ${key}`);
  }
  for (const caption of ['Да', 'Нет', 'Выход']) assert.equal(seen.controls[caption].tag, 'button');
  // Buttons above labels; the first-created button above the others.
  const z = (caption) => seen.controls[caption].zIndex;
  assert.ok(z('Да') > z('Нет') && z('Нет') > z('Выход') && z('Выход') > z(QUESTION) && z('Выход') > z(CREDIT));
  // The question fits its 254-pixel box in the narrow face.
  assert.ok(seen.controls[QUESTION].textWidth <= 254, `question ${seen.controls[QUESTION].textWidth} px wide`);
  assert.equal(seen.focused, 'Да');
}

// After Yes: the verdict and Exit at their places, the rest parked.
export function assertVerdict(seen) {
  assert.deepEqual(seen.controls['Выход'].local, { left: 176, top: 136, width: 75, height: 25 });
  assert.deepEqual([seen.controls[VERDICT].local.left, seen.controls[VERDICT].local.top], [8, 40]);
  assert.ok(seen.controls[VERDICT].textWidth <= 415, `verdict ${seen.controls[VERDICT].textWidth} px wide`);
  for (const parked of [QUESTION, 'Да', 'Нет']) assert.equal(seen.controls[parked].local.top, 1000, parked);
  assert.equal(seen.controls[CREDIT].local.top, 168);
}

// On an upright 360 x 640 phone: the whole window in view, scaled evenly,
// nothing to scroll, its layout as stored.
export function assertFitsPhone(seen) {
  const w = seen.window;
  assert.ok(w.left >= 0 && w.top >= 0 && w.left + w.width <= 360.5 && w.top + w.height <= 640.5, JSON.stringify(w));
  assert.ok(Math.abs(w.width - 360) < 1, `window ${w.width} px wide`);
  assert.ok(Math.abs(w.width / w.height - 426 / 191) < 0.01, 'scaled unevenly');
  assert.deepEqual(seen.scroll, seen.viewport);
  assert.deepEqual(seen.controls['Нет'].local, STORED['Нет']);
}

// Plays the survey once in headless Chromium and keeps what a visitor saw:
// the question, the verdict and the page on an upright phone.
// Usage: node play.mjs SITE_DIR OUT_DIR
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launch } from './lib/browser.mjs';
import { serve } from './lib/server.mjs';
import { open, uncoveredPoint } from './lib/survey.mjs';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node play.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const server = await serve(site);
const browser = await launch();
try {
  const desk = await browser.newPage({ viewport: { width: 800, height: 450 } });
  await open(desk, `${server.origin}/`);
  for (let i = 0; i < 3; i++) {
    const no = await uncoveredPoint(desk, 'Нет');
    await desk.mouse.move(no.x, no.y);
    await desk.mouse.move(10, 10);
  }
  await desk.screenshot({ path: join(out, 'web-question.png') });
  const yes = await uncoveredPoint(desk, 'Да');
  await desk.mouse.click(yes.x, yes.y);
  await desk.mouse.move(10, 10);
  await desk.screenshot({ path: join(out, 'web-verdict.png') });

  const phone = await browser.newPage({
    viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2,
  });
  await open(phone, `${server.origin}/`);
  await phone.screenshot({ path: join(out, 'web-phone.png') });
} finally {
  await browser.close();
  await server.close();
}
for (const name of ['web-question', 'web-verdict', 'web-phone']) console.log(join(out, `${name}.png`));

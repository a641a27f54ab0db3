// Chromium: Debian's, headless, through playwright-core (lib/browser.mjs).
// A tap is a finger's, with its contact area (lib/survey.mjs).
import { launch as launchChromium } from './browser.mjs';
import { withTimeout } from './processes.mjs';
import { AutomatedPage, WITHOUT_DECOMPRESSION } from './page.mjs';
import { fingerTap } from './survey.mjs';
import { watchPage } from './watch.mjs';

class ChromiumPage extends AutomatedPage {
  constructor(context, page) {
    super('chromium', 'touch', context, page);
  }

  tap(x, y) {
    return fingerTap(this.page, { x, y });
  }

  press(key) {
    return this.page.keyboard.press(key);
  }

  screenshot() {
    return this.page.screenshot();
  }
}

export async function launch({ without } = {}) {
  const browser = await withTimeout(launchChromium({ without }), 60000, 'starting Chromium');
  return {
    name: 'chromium',
    async open(url, { width = 1280, height = 1024, ratio = 1, touch = false } = {}) {
      const context = await browser.newContext({
        viewport: { width, height }, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch,
      });
      try {
        await context.addInitScript(`(${watchPage})(false)`);
        if (without === 'decompression') await context.addInitScript(WITHOUT_DECOMPRESSION);
        const page = new ChromiumPage(context, await context.newPage());
        await page.goto(url);
        return page;
      } catch (error) {
        await context.close().catch(() => {});
        throw error;
      }
    },
    async close() {
      await withTimeout(browser.close(), 15000, 'ending Chromium');
    },
  };
}

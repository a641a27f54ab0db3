// Firefox: Debian's firefox-esr, headless, driven by puppeteer-core over
// WebDriver BiDi (no geckodriver needed). BiDi gives pointer places in whole
// pixels and cuts deep results short, so results come back as JSON text.
import puppeteer from 'puppeteer-core';
import { withTimeout } from './processes.mjs';
import { AutomatedPage, WITHOUT_DECOMPRESSION } from './page.mjs';
import { watchPage } from './watch.mjs';

const FIREFOX = '/usr/bin/firefox-esr';

class FirefoxPage extends AutomatedPage {
  constructor(context, page) {
    super('firefox', 'touch', context, page, { wholePixels: true });
  }

  tap(x, y) {
    return this.page.touchscreen.tap(Math.round(x), Math.round(y));
  }

  async press(key) {
    const keyboard = this.page.keyboard;
    if (key === 'Shift+Tab') {
      await keyboard.down('Shift');
      await keyboard.press('Tab');
      await keyboard.up('Shift');
    } else {
      await keyboard.press({ Space: ' ' }[key] ?? key);
    }
  }

  async screenshot() {
    return Buffer.from(await this.page.screenshot({ type: 'png' }));
  }
}

export async function launch({ without } = {}) {
  const browser = await withTimeout(puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
    defaultViewport: null,
    extraPrefsFirefox: without === 'webassembly' ? { 'javascript.options.wasm': false } : {},
    env: { ...process.env, MOZ_CRASHREPORTER_DISABLE: '1' },
  }), 60000, 'starting Firefox');
  return {
    name: 'firefox',
    async open(url, { width = 1280, height = 1024, ratio = 1, touch = false } = {}) {
      const context = await browser.createBrowserContext();
      try {
        const page = await context.newPage();
        await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch });
        await page.evaluateOnNewDocument(`(${watchPage})(false)`);
        if (without === 'decompression') await page.evaluateOnNewDocument(WITHOUT_DECOMPRESSION);
        const opened = new FirefoxPage(context, page);
        await opened.goto(url);
        return opened;
      } catch (error) {
        await context.close().catch(() => {});
        throw error;
      }
    },
    async close() {
      await withTimeout(browser.close(), 15000, 'ending Firefox').catch(() => browser.process()?.kill('SIGKILL'));
    },
  };
}

// The page in the three browser engines through one small interface (see
// page.mjs): Chromium through playwright-core, Firefox through
// puppeteer-core over WebDriver BiDi, WebKit through selenium-webdriver and
// WebKitWebDriver on an X server of its own.
//   const engine = await launch('firefox');
//   const page = await engine.open(url, { width, height, ratio, touch });
//   ... await page.close(); await engine.close();
export const ENGINES = ['chromium', 'firefox', 'webkit'];

// `without`: what the browser lacks, 'webassembly' or 'decompression'
// (DecompressionStream), where the engine can be set so.
export const WITHOUT = { chromium: ['webassembly', 'decompression'], firefox: ['webassembly', 'decompression'], webkit: [] };

export async function launch(name, { without } = {}) {
  if (!ENGINES.includes(name)) throw new Error(`no engine "${name}"; there are ${ENGINES.join(', ')}`);
  if (without && !WITHOUT[name].includes(without)) throw new Error(`${name} cannot be made to lack ${without}`);
  const driver = await import(`./${name}.mjs`);
  return driver.launch({ without });
}

// Starts the system's Chromium (never a downloaded one) through
// playwright-core, headless, with the sandbox off only where it cannot run
// (as root).
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

export function findChromium() {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const path = join(dir, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {
        // not here
      }
    }
  }
  throw new Error('chromium not found on PATH (scripts/install-deps installs it)');
}

// `without`: 'webassembly' starts it with no JIT, which has no WebAssembly.
export function launch({ env, without } = {}) {
  const args = ['--disable-gpu', '--font-render-hinting=none', '--hide-scrollbars'];
  if (without === 'webassembly') args.push('--js-flags=--jitless');
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    env: { ...process.env, ...env },
  });
}

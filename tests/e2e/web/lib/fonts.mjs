// A fontconfig setup that knows only one face with Latin letters and
// nothing else: no narrow face, no Cyrillic. Made afresh from Liberation
// Sans with pyftsubset, so it depends on nothing but what the build uses.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const SOURCE = '/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf';

export function latinOnlyFonts() {
  const dir = mkdtempSync(join(tmpdir(), 'survey-fonts-'));
  const fonts = join(dir, 'fonts');
  execFileSync('mkdir', ['-p', fonts]);
  execFileSync('pyftsubset', [SOURCE, '--unicodes=U+0020-007E', `--output-file=${join(fonts, 'LatinOnly.ttf')}`,
                              '--name-IDs=*', '--name-languages=*']);
  const config = join(dir, 'fonts.conf');
  writeFileSync(config, `<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>${fonts}</dir>
  <cachedir>${join(dir, 'cache')}</cachedir>
</fontconfig>
`);
  return { dir, config };
}

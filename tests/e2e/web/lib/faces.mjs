// Which face an engine draws a control's text in. No page can ask that of a
// system font, so it is found by text widths: the control's own family and
// each installed family lay out the same texts in a large size, and the
// families whose widths all agree are the face. A family the browser does
// not have falls back to whatever comes after it, so each is tried before
// two different fallbacks and counts only where both give the same widths.
// Chromium also tells the face outright (CDP CSS.getPlatformFontsForNode).
import { execFileSync } from 'node:child_process';

// Latin and Cyrillic, upper and lower case, digits.
export const PROBE = 'Съешь же ещё этих мягких французских булок, да выпей чаю. THE QUICK brown fox 0123456789';

// The families fontconfig knows, each by its first name.
export function installedFamilies() {
  const out = execFileSync('fc-list', [':', 'family'], { encoding: 'utf8' });
  return [...new Set(out.split('\n').map((line) => line.split(',')[0].trim()).filter(Boolean))].sort();
}

// For each caption: the control's computed family and size, its text's
// drawn width, the width of that text in the same font outside the window
// (to show the probe reads what the control draws), and the installed
// families that match it. What is laid out (`texts`): 'probe', the caption
// and PROBE; 'caption', the caption alone, for a face with no more glyphs
// than its caption's.
export function facesOf(page, captions, families, { texts: kind = 'probe' } = {}) {
  return page.evaluate(([wanted, candidates, probe, kind]) => {
    const probeSpan = document.createElement('span');
    probeSpan.style.position = 'fixed';
    probeSpan.style.left = '0';
    probeSpan.style.top = '0';
    probeSpan.style.whiteSpace = 'pre';
    probeSpan.style.visibility = 'hidden';
    document.body.append(probeSpan);
    const widths = (font, texts) => texts.map((text) => {
      probeSpan.style.font = font;
      probeSpan.textContent = text;
      return probeSpan.getBoundingClientRect().width;
    });
    const same = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 0.05);
    const quoted = (family) => `"${family.replace(/["\\]/g, '\\$&')}"`;
    const found = {};
    try {
      for (const caption of wanted) {
        const el = [...document.querySelectorAll('[role="dialog"] > *')].find((e) => e.textContent === caption);
        const style = getComputedStyle(el);
        const text = el.querySelector('span') || el;
        const texts = kind === 'probe' ? [caption, probe] : [caption];
        const own = widths(`100px ${style.fontFamily}`, texts);
        const faces = candidates.filter((family) => {
          const before = widths(`100px ${quoted(family)}, monospace`, texts);
          return same(before, widths(`100px ${quoted(family)}, serif`, texts)) && same(before, own);
        });
        found[caption] = {
          family: style.fontFamily,
          size: style.fontSize,
          width: text.getBoundingClientRect().width,
          sameFontWidth: widths(`${style.fontSize} ${style.fontFamily}`, [caption])[0],
          faces,
        };
      }
    } finally {
      probeSpan.remove();
    }
    return found;
  }, [captions, families, PROBE, kind]);
}

// The page's own faces (@font-face) as document.fonts has them.
export function pageFonts(page) {
  return page.evaluate(() => [...document.fonts].map((face) => ({
    family: face.family.replace(/^["']|["']$/g, ''),
    status: face.status,
  })));
}

// Chromium: the platform faces a control's text is drawn in, by caption.
export async function chromiumFaces(playwrightPage, captions) {
  const cdp = await playwrightPage.context().newCDPSession(playwrightPage);
  try {
    await cdp.send('DOM.enable');
    await cdp.send('CSS.enable');
    const { root } = await cdp.send('DOM.getDocument', { depth: -1 });
    // The faces of the text nodes right inside an element, whatever element
    // of a control holds its text.
    const { nodeIds } = await cdp.send('DOM.querySelectorAll', { nodeId: root.nodeId, selector: '[role="dialog"] *' });
    const found = {};
    for (const nodeId of nodeIds) {
      const { node } = await cdp.send('DOM.describeNode', { nodeId, depth: -1 });
      const text = [];
      const walk = (n) => {
        if (n.nodeType === 3) text.push(n.nodeValue);
        for (const child of n.children ?? []) walk(child);
      };
      walk(node);
      const caption = text.join('');
      if (!captions.includes(caption)) continue;
      const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
      if (fonts.length) found[caption] = fonts.map((font) => ({ family: font.familyName, custom: font.isCustomFont }));
    }
    return found;
  } finally {
    await cdp.detach();
  }
}

// What a screen reader is given of the survey page, in any engine: read from
// the document (aria-hidden, the polite status region beside the window),
// and in Chromium from the accessibility tree itself.

// Each control of the window by its caption: its tag, whether it or an
// ancestor is aria-hidden, and whether any part of it lies inside the
// window; the window and the status region likewise.
export function readAccess(page) {
  return page.evaluate(() => {
    const win = document.querySelector('[role="dialog"]');
    const status = document.querySelector('[role="status"]');
    const hidden = (el) => el.closest('[aria-hidden="true"]') !== null;
    const w = win.getBoundingClientRect();
    const controls = {};
    for (const el of win.children) {
      const r = el.getBoundingClientRect();
      controls[el.textContent] = {
        tag: el.tagName.toLowerCase(),
        hidden: hidden(el),
        inView: r.right > w.left && r.left < w.right && r.bottom > w.top && r.top < w.bottom,
      };
    }
    return {
      window: { label: win.getAttribute('aria-label'), hidden: hidden(win) },
      controls,
      status: status && {
        text: status.textContent,
        live: status.getAttribute('aria-live'),
        atomic: status.getAttribute('aria-atomic'),
        insideWindow: win.contains(status),
        hidden: hidden(status),
      },
    };
  });
}

// From now on keeps every text the status region takes, in
// window.surveyAnnounced; watched from the body, so that a region put in
// anew is followed too.
export function recordAnnouncements(page) {
  return page.evaluate(() => {
    const said = [];
    window.surveyAnnounced = said;
    let last = document.querySelector('[role="status"]')?.textContent ?? '';
    new MutationObserver(() => {
      const now = document.querySelector('[role="status"]')?.textContent ?? '';
      if (now !== last) said.push(now);
      last = now;
    }).observe(document.body, { childList: true, characterData: true, subtree: true });
    return true;
  });
}

export function announcements(page) {
  return page.evaluate(() => window.surveyAnnounced);
}

// Chromium's accessibility tree (CDP Accessibility.getFullAXTree) of a
// playwright page, as the nodes a reader is given: those not ignored, each
// with its role, name and the roles and names of its ancestors.
export async function chromiumTree(playwrightPage) {
  const cdp = await playwrightPage.context().newCDPSession(playwrightPage);
  try {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const describe = (node) => ({ role: node.role?.value ?? '', name: node.name?.value ?? '' });
    return nodes.filter((node) => !node.ignored).map((node) => {
      const ancestors = [];
      for (let up = byId.get(node.parentId); up; up = byId.get(up.parentId)) {
        if (!up.ignored) ancestors.push(describe(up));
      }
      return { ...describe(node), ancestors };
    });
  } finally {
    await cdp.detach();
  }
}

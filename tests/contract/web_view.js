// The contract probe's page half. Facts come from the page as a person
// meets it: the window is the dialog named by its caption, a control the
// outermost element in it showing the control's name, its place the box
// the page draws it in, the pointer's target what elementFromPoint gives,
// the focus document.activeElement. Actions are handed to the driver
// outside the page, which carries them out with real input:
//   window.surveyProbe.poll() -> {lines, asked: {id, kind, x, y} | null}
//   window.surveyProbe.done(id)
// kind is 'move' (x, y in CSS pixels of the viewport), 'press' (a button
// down and up where the pointer is), 'tab', 'shift-tab', 'tap' (a finger at
// x, y) or 'pen-tap' (a pen hovering to x, y and put down there). The probe's
// standard output comes along in lines.
mergeInto(LibraryManager.library, {
  $SurveyProbe__postset: 'SurveyProbe.start();',
  $SurveyProbe: {
    win: null,
    asked: null,
    next: 1,
    lines: [],
    settled: true,
    // Made in start: a library's objects are written out as literals.
    // The window's values (as survey_probe_window gives them) on the first
    // frame that drew it, by its element.
    firstShown: null,
    // The controls' elements read so far, kept while the window is, as a
    // screen reader keeps its nodes.
    kept: null,
    // Every change to a control's aria-hidden or style since the window
    // was attached, in the order the page made them.
    changes: [],

    // The probe's main is started by its runtime (web_view_pre.js), which
    // takes its first sleep for no end.
    start: function() {
      var print = out;
      out = function(text) {
        SurveyProbe.lines.push(text);
        print(text);
      };
      SurveyProbe.watch();
      window.surveyProbe = {
        poll: function() {
          var lines = SurveyProbe.lines;
          SurveyProbe.lines = [];
          return {lines: lines, asked: SurveyProbe.asked};
        },
        // carried: false where the driver could not do what was asked (a
        // tap in an engine with no touch, a pen where it has none).
        done: function(id, carried) {
          if (SurveyProbe.asked && SurveyProbe.asked.id === id) {
            SurveyProbe.asked = null;
            SurveyProbe.carried = carried !== false;
          }
        },
      };
    },

    // The first frame each window is drawn in: a frame's callbacks run
    // before the page draws it, and this one was asked for a frame earlier
    // than anything the program asks for. And every change of the
    // controls' attributes, in order.
    watch: function() {
      SurveyProbe.firstShown = new WeakMap();
      SurveyProbe.kept = new Map();
      var frame = function() {
        document.querySelectorAll('[role="dialog"]').forEach(function(el) {
          if (!SurveyProbe.firstShown.has(el) && el.getClientRects().length > 0) {
            SurveyProbe.firstShown.set(el, SurveyProbe.values(el));
          }
        });
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
      SurveyProbe.observer = new MutationObserver(function(records) {
        SurveyProbe.changes.push.apply(SurveyProbe.changes, records);
      });
      SurveyProbe.observer.observe(document, {
        subtree: true,
        attributes: true,
        attributeOldValue: true,
        attributeFilter: ['aria-hidden', 'style'],
      });
    },

    text: function(ptr, len) {
      return len ? UTF8ToString(ptr, len) : '';
    },

    answer: function(text, buffer, size) {
      stringToUTF8(text, buffer, size);
      return lengthBytesUTF8(text);
    },

    // The accessible name a dialog is announced by.
    nameOf: function(el) {
      var label = el.getAttribute('aria-label');
      if (label !== null) {
        return label;
      }
      var ids = (el.getAttribute('aria-labelledby') || '').split(/\s+/).filter(Boolean);
      return ids.map(function(id) {
        var part = document.getElementById(id);
        return part ? part.textContent : '';
      }).join(' ');
    },

    // The page's box of the window's client area, and how much smaller
    // than its own pixels the page draws it.
    client: function(of) {
      var win = of || SurveyProbe.win;
      var box = win.getBoundingClientRect();
      var scale = win.offsetWidth > 0 ? box.width / win.offsetWidth : 1;
      return {
        left: box.left + win.clientLeft * scale,
        top: box.top + win.clientTop * scale,
        width: win.clientWidth,
        height: win.clientHeight,
        scale: scale,
        box: box,
      };
    },

    controls: function() {
      var win = SurveyProbe.win;
      var found = [];
      win.querySelectorAll('*').forEach(function(el) {
        var text = el.textContent;
        if (text && !found.some(function(outer) {
              return outer.contains(el);
            })) {
          found.push(el);
        }
      });
      return found;
    },

    control: function(name) {
      return SurveyProbe.controls().find(function(el) {
        return el.textContent === name;
      }) || null;
    },

    controlOf: function(node) {
      var controls = SurveyProbe.controls();
      while (node && node !== SurveyProbe.win) {
        if (controls.indexOf(node) >= 0) {
          return node;
        }
        node = node.parentNode;
      }
      return null;
    },

    isButton: function(el) {
      return el.tagName === 'BUTTON' || el.getAttribute('role') === 'button';
    },

    // left, top: the window's outer top-left; then its client width and
    // height; then its outer width and height: all in the window's own
    // pixels, from the viewport's top-left.
    values: function(win) {
      var client = SurveyProbe.client(win);
      var s = client.scale;
      return [client.box.left / s, client.box.top / s, client.width, client.height,
              client.box.width / s, client.box.height / s];
    },

    // Its place as its style gave it, in the window's own pixels. Read by
    // hand: the page's policy allows no style attribute to be written.
    placeIn: function(style) {
      return ['left', 'top', 'width', 'height'].map(function(side) {
        var found = new RegExp('(?:^|;)\\s*' + side + '\\s*:\\s*(-?[0-9.]+)px').exec(style || '');
        return found ? parseFloat(found[1]) : NaN;
      });
    },

    put: function(values, out) {
      values.forEach(function(value, i) {
        HEAP32[(out >> 2) + i] = Math.round(value);
      });
    },

    at: function(x, y) {
      var client = SurveyProbe.client();
      return {x: client.left + x * client.scale, y: client.top + y * client.scale};
    },
  },

  survey_probe_attach__deps: ['$SurveyProbe'],
  survey_probe_attach: function(caption, len) {
    var wanted = SurveyProbe.text(caption, len);
    var found = null;
    document.querySelectorAll('dialog, [role="dialog"]').forEach(function(el) {
      if (SurveyProbe.nameOf(el) === wanted && el.getClientRects().length > 0) {
        found = el;
      }
    });
    if (found !== SurveyProbe.win) {
      SurveyProbe.kept.clear();
      SurveyProbe.changes = [];
      SurveyProbe.observer.takeRecords();
    }
    SurveyProbe.win = found;
    return found ? 1 : 0;
  },

  survey_probe_window__deps: ['$SurveyProbe'],
  survey_probe_window: function(out6) {
    if (!SurveyProbe.win || !SurveyProbe.win.isConnected) {
      return 0;
    }
    SurveyProbe.put(SurveyProbe.values(SurveyProbe.win), out6);
    return 1;
  },

  survey_probe_first_window__deps: ['$SurveyProbe'],
  survey_probe_first_window: function(out6) {
    var first = SurveyProbe.win && SurveyProbe.firstShown.get(SurveyProbe.win);
    if (!first) {
      return 0;
    }
    SurveyProbe.put(first, out6);
    return 1;
  },

  // 1 where a screen reader finds the kept element (nothing above it
  // aria-hidden, still in the page), 0 where not, -1 for no such control.
  survey_probe_exposed__deps: ['$SurveyProbe'],
  survey_probe_exposed: function(name, len) {
    var wanted = SurveyProbe.text(name, len);
    var el = SurveyProbe.kept.get(wanted) || (SurveyProbe.win && SurveyProbe.control(wanted));
    if (!el) {
      return -1;
    }
    SurveyProbe.kept.set(wanted, el);
    return el.isConnected && !el.closest('[aria-hidden="true"]') ? 1 : 0;
  },

  // The control's place, from its style, when its aria-hidden last changed:
  // the style a later change found then, or the one it has now.
  survey_probe_exposure_changed_at__deps: ['$SurveyProbe'],
  survey_probe_exposure_changed_at: function(name, len, out4) {
    var el = SurveyProbe.win && SurveyProbe.control(SurveyProbe.text(name, len));
    if (!el) {
      return 0;
    }
    var changes = SurveyProbe.changes.concat(SurveyProbe.observer.takeRecords());
    SurveyProbe.changes = changes;
    var at = -1;
    changes.forEach(function(record, i) {
      if (record.target === el && record.attributeName === 'aria-hidden') {
        at = i;
      }
    });
    if (at < 0) {
      return 0;
    }
    var style = el.getAttribute('style');
    for (var i = changes.length - 1; i > at; i--) {
      if (changes[i].target === el && changes[i].attributeName === 'style') {
        style = changes[i].oldValue;
      }
    }
    SurveyProbe.put(SurveyProbe.placeIn(style), out4);
    return 1;
  },

  survey_probe_control__deps: ['$SurveyProbe'],
  survey_probe_control: function(name, len, out4) {
    var el = SurveyProbe.win && SurveyProbe.control(SurveyProbe.text(name, len));
    if (!el) {
      return 0;
    }
    var client = SurveyProbe.client();
    var box = el.getBoundingClientRect();
    var s = client.scale;
    var values = [(box.left - client.left) / s, (box.top - client.top) / s, box.width / s, box.height / s];
    values.forEach(function(value, i) {
      HEAP32[(out4 >> 2) + i] = Math.round(value);
    });
    return 1;
  },

  // Names, topmost first, one a line: by z-index, and among equals the
  // later in the document above.
  survey_probe_stacking__deps: ['$SurveyProbe'],
  survey_probe_stacking: function(buffer, size) {
    if (!SurveyProbe.win) {
      return SurveyProbe.answer('', buffer, size);
    }
    var ranked = SurveyProbe.controls().map(function(el, order) {
      var z = parseInt(getComputedStyle(el).zIndex, 10);
      return {name: el.textContent, z: isNaN(z) ? 0 : z, order: order};
    });
    ranked.sort(function(a, b) {
      return b.z - a.z || b.order - a.order;
    });
    return SurveyProbe.answer(ranked.map(function(c) {
      return c.name;
    }).join('\n'), buffer, size);
  },

  survey_probe_button_at__deps: ['$SurveyProbe'],
  survey_probe_button_at: function(x, y, buffer, size) {
    var name = '';
    if (SurveyProbe.win) {
      var client = SurveyProbe.client();
      var at = SurveyProbe.at(x, y);
      var hit = x >= 0 && y >= 0 && x < client.width && y < client.height ?
          SurveyProbe.controlOf(document.elementFromPoint(at.x, at.y)) : null;
      name = hit && SurveyProbe.isButton(hit) ? hit.textContent : '';
    }
    return SurveyProbe.answer(name, buffer, size);
  },

  survey_probe_focused__deps: ['$SurveyProbe'],
  survey_probe_focused: function(buffer, size) {
    var focused = SurveyProbe.win && SurveyProbe.controlOf(document.activeElement);
    return SurveyProbe.answer(focused ? focused.textContent : '', buffer, size);
  },

  // 0 move, 1 press, 2 Tab, 3 Shift+Tab, 4 tap, 5 pen tap; x, y in client
  // pixels.
  survey_probe_ask__deps: ['$SurveyProbe'],
  survey_probe_ask: function(kind, x, y) {
    var asked = {id: SurveyProbe.next++, kind: ['move', 'press', 'tab', 'shift-tab', 'tap', 'pen-tap'][kind]};
    if (kind === 0 || kind >= 4) {
      var at = SurveyProbe.at(x, y);
      asked.x = at.x;
      asked.y = at.y;
    }
    SurveyProbe.asked = asked;
  },

  survey_probe_waiting__deps: ['$SurveyProbe'],
  survey_probe_waiting: function() {
    return SurveyProbe.asked ? 1 : 0;
  },

  survey_probe_carried__deps: ['$SurveyProbe'],
  survey_probe_carried: function() {
    return SurveyProbe.carried ? 1 : 0;
  },

  // Settled once the page has drawn a frame and run what that set off.
  survey_probe_settle__deps: ['$SurveyProbe'],
  survey_probe_settle: function() {
    SurveyProbe.settled = false;
    var done = function() {
      SurveyProbe.settled = true;
    };
    var late = setTimeout(done, 200);
    requestAnimationFrame(function() {
      setTimeout(function() {
        clearTimeout(late);
        done();
      }, 0);
    });
  },

  survey_probe_message__deps: ['$SurveyProbe'],
  survey_probe_message: function(title, titleSize, text, textSize) {
    var boxes = document.querySelectorAll('[role="alertdialog"]');
    var box = boxes.length > 0 ? boxes[boxes.length - 1] : null;
    if (!box || box.getClientRects().length === 0) {
      return 0;
    }
    var parts = Array.prototype.filter.call(box.children, function(el) {
      return !/^H[1-6]$/.test(el.tagName);
    }).map(function(el) {
      return el.textContent;
    });
    SurveyProbe.answer(SurveyProbe.nameOf(box), title, titleSize);
    SurveyProbe.answer(parts.join('\n'), text, textSize);
    box.remove();
    return 1;
  },

  survey_probe_settled__deps: ['$SurveyProbe'],
  survey_probe_settled: function() {
    return SurveyProbe.settled ? 1 : 0;
  },
});

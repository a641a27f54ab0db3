// The DOM half of the web back end: a window is a div in the role of a
// dialog, a control a button or a text element inside it, each made as its
// shape says (web_shape.h). Handles are small integers the C++ half hands
// out. What the visitor does goes to the program as facts (web_gap.js:
// fact), through one entry point per kind of event (web_events.h); what
// the program decides comes back through the functions below.
//
// The page may already hold the program's window, written at build time by
// the program itself (gui/backends/html) and shown before the program is
// live (web_gap.js). The first window the program makes takes it over when
// it has its name: its elements are adopted instead of made again, every
// decision of the layer is applied to them as to new ones, and what the
// layer did not make of it goes. A window of another name replaces it.
mergeInto(LibraryManager.library, {
  $SurveyDom__deps: ['survey_dom_finish'],
  $SurveyDom: {
    windows: [],
    controls: [],
    focusing: false,
    // The window drawn ahead of the program, until the first window made
    // has looked at it.
    ahead: undefined,
    // The viewport's size, until it changes: read while the page is laid
    // out, it costs nothing; read after the controls have been set up, it
    // would lay the page out once more.
    viewport: null,
    watchingViewport: false,

    viewportNow: function() {
      if (!SurveyDom.viewport) {
        var root = document.documentElement;
        SurveyDom.viewport = [root.clientWidth, root.clientHeight];
      }
      if (!SurveyDom.watchingViewport) {
        SurveyDom.watchingViewport = true;
        // Before any window's own listener, which asks for the new size.
        window.addEventListener('resize', function() {
          SurveyDom.viewport = null;
        });
      }
      return SurveyDom.viewport;
    },

    text: function(ptr, len) {
      return len ? UTF8ToString(ptr, len) : '';
    },

    // Set once the program has ended: nothing calls into it any more.
    ended: false,

    // Runs an entry point of the program (main, or the handler of a page
    // event); its answer, or yes once the program has ended. A program
    // that ends unwinds back to here (proc_exit); anything else it throws
    // stops it: its window goes, the notice says so, and its exit code is
    // that of a program that failed.
    call: function(entry) {
      var answer = 1;
      if (!SurveyDom.ended) {
        try {
          answer = entry();
        } catch (error) {
          if (error !== 'unwind') {
            _survey_dom_finish(1);
            if (window.surveyGap) {
              window.surveyGap.fail('программа остановилась из-за ошибки', error);
            }
          }
        }
      }
      return answer !== 0;
    },

    // The control of that name in a window.
    named: function(win, name) {
      return SurveyDom.controls.find(function(c) {
        return c && c.win === win && c.name === name;
      });
    },

    pointer: function(win, entry, fact, more) {
      return SurveyDom.call(function() {
        return entry(win.handle, fact.id, fact.touch, fact.pen, fact.x, fact.y, more);
      });
    },

    // One fact of the visitor's (web_gap.js: fact) to the program, as it
    // happens or as it was kept before the program was live; whether what
    // the page would do with it goes on. A press the program dropped leads
    // to nothing: it gives no focus, its click is stopped, and a finger's
    // touchstart, which comes after it, is cancelled too, so that the
    // browser makes no tap of it.
    deliver: function(win, fact) {
      var control;
      switch (fact.type) {
        case 'move':
          SurveyDom.pointer(win, _survey_web_pointer_move, fact);
          return true;
        case 'leave':
        case 'cancel':
          SurveyDom.call(function() { _survey_web_pointer_leave(win.handle, fact.id); });
          return true;
        case 'down':
          win.dropped.clear();
          control = SurveyDom.named(win, fact.control);
          if (SurveyDom.pointer(win, _survey_web_pointer_down, fact, control ? control.handle : -1)) {
            return true;
          }
          win.dropped.add(fact.id);
          win.touchDropped = fact.touch;
          return false;
        case 'up':
          if (SurveyDom.pointer(win, _survey_web_pointer_up, fact)) {
            return true;
          }
          win.dropped.add(fact.id);
          return false;
        case 'click':
          // Where a click carries no id, one follows a dropped press of any
          // pointer.
          if (typeof fact.id === 'number' ? win.dropped.delete(fact.id) : win.dropped.size > 0) {
            win.dropped.clear();
            return false;
          }
          control = SurveyDom.named(win, fact.control);
          if (control && control.button) {
            SurveyDom.call(function() { _survey_web_click(control.handle); });
          }
          return true;
        case 'tab':
          win.dropped.clear();
          SurveyDom.call(function() { _survey_web_tab(win.handle, fact.back); });
          return false;
        case 'key':
          // A key kept before the program was live: what the focused button
          // does with it once live, activate it.
          win.dropped.clear();
          control = SurveyDom.controlOf(win, document.activeElement);
          if (control && control.button) {
            SurveyDom.call(function() { _survey_web_click(control.handle); });
          }
          return false;
      }
      return true;
    },

    // The window's own listener for an event of the page: Space and Enter
    // on a focused button are the browser's to activate it.
    listen: function(win, type, options) {
      win.el.addEventListener(type, function(event) {
        var fact = window.surveyGap.fact(event, win);
        if (!fact || fact.type === 'key' || SurveyDom.deliver(win, fact)) {
          return;
        }
        event.preventDefault();
        if (fact.type === 'click') {
          event.stopPropagation();
        }
      }, options);
    },

    // The control a node belongs to, in a window (web_gap.js: controlOf).
    controlOf: function(win, node) {
      return SurveyDom.named(win, window.surveyGap.controlOf(node));
    },

    // An element as web_shape.h writes it: its tag and attributes. One
    // drawn ahead (`el`) is taken as it is: of its attributes only those of
    // the shape stay, and those named in `leave`.
    shape: function(text, el, leave) {
      var parts = text.split('|');
      el = el || document.createElement(parts[0]);
      var keep = {style: 1};
      (leave || []).forEach(function(name) {
        keep[name] = 1;
      });
      for (var i = 1; i < parts.length; i += 2) {
        keep[parts[i]] = 1;
        if (el.getAttribute(parts[i]) !== parts[i + 1]) {
          el.setAttribute(parts[i], parts[i + 1]);
        }
      }
      Array.from(el.attributes).forEach(function(attribute) {
        if (!keep[attribute.name]) {
          el.removeAttribute(attribute.name);
        }
      });
      return el;
    },

    // The element of a control drawn ahead of the program in a window that
    // was, by its tag and name.
    adopt: function(win, shape) {
      var parts = shape.split('|');
      var name = parts[parts.indexOf('data-control') + 1];
      for (var el = win.ahead ? win.el.firstElementChild : null; el; el = el.nextElementSibling) {
        if (el.getAttribute('data-control') === name && el.tagName === parts[0].toUpperCase()) {
          return el;
        }
      }
      return null;
    },

    // The window drawn ahead of the program, for the first window made when
    // it has that name; any other goes.
    aheadOf: function(name) {
      var el = SurveyDom.ahead === undefined ? document.querySelector('[data-window]') : null;
      SurveyDom.ahead = null;
      if (el && el.getAttribute('data-window') === name) {
        return el;
      }
      if (el) {
        SurveyDom.discard(el);
      }
      return null;
    },

    // A window drawn ahead that no window of the program took, with its
    // live region and what the page kept of the visitor's input for it.
    discard: function(el) {
      var next = el.nextElementSibling;
      if (next && next.className === 'announce') {
        next.remove();
      }
      el.remove();
      if (window.surveyGap) {
        window.surveyGap.take();
      }
    },
  },

  // Where the program ends (proc_exit below, or a full runtime's quit
  // hook): the window leaves the page and the exit code stays readable on
  // the document.
  // A tab the visitor opened stays open whatever the page asks, so a quiet
  // line says the survey is closed, and how to start it again.
  survey_dom_finish__deps: ['$SurveyDom'],
  survey_dom_finish: function(status) {
    SurveyDom.ended = true;
    document.documentElement.setAttribute('data-exit-code', String(status));
    document.querySelectorAll('[data-window]').forEach(SurveyDom.discard);
    if (status !== 0) {
      return;
    }
    SurveyDom.windows.forEach(function(win) {
      if (win) {
        win.el.remove();
        win.announce.remove();
      }
    });
    var line = document.createElement('p');
    line.className = 'closed';
    var again = document.createElement('a');
    again.href = '';
    again.textContent = 'Пройти ещё раз';
    line.append('Опрос закрыт. ', again);
    document.body.appendChild(line);
    window.close();
  },

  // exit(): the program's end shows in the page, and the program unwinds
  // back to the page (SurveyDom.call), which goes on without it.
  proc_exit__deps: ['survey_dom_finish'],
  proc_exit: function(status) {
    _survey_dom_finish(status);
    throw 'unwind';
  },

  survey_dom_window_create__deps: ['$SurveyDom'],
  survey_dom_window_create: function(handle, name, nameLen, shape, shapeLen, announcer, announcerLen) {
    // Before anything of the window is written.
    SurveyDom.viewportNow();
    var ahead = SurveyDom.aheadOf(SurveyDom.text(name, nameLen));
    var next = ahead && ahead.nextElementSibling;
    // Of the markup drawn ahead, the name it was found by goes once it is
    // shown, and its busy state once the program is live.
    var el = SurveyDom.shape(SurveyDom.text(shape, shapeLen), ahead, ['data-window', 'aria-busy', 'aria-label']);
    var win = {
      handle: handle,
      el: el,
      announce: SurveyDom.shape(SurveyDom.text(announcer, announcerLen),
                                next && next.className === 'announce' ? next : null),
      left: 0,
      top: 0,
      zoom: 1,
      shown: false,
      // Drawn ahead of the program, until shown.
      ahead: ahead !== null,
      // The control element made last.
      last: null,
      // Pointers whose press or release was dropped, until their click.
      dropped: new Set(),
      touchDropped: false,
    };
    SurveyDom.listen(win, 'keydown');
    SurveyDom.listen(win, 'pointermove');
    // Leaving a control inside is no leave of the window: not in capture.
    SurveyDom.listen(win, 'pointerleave');
    SurveyDom.listen(win, 'pointercancel');
    SurveyDom.listen(win, 'pointerdown', true);
    SurveyDom.listen(win, 'pointerup', true);
    SurveyDom.listen(win, 'click', true);
    el.addEventListener('touchstart', function(e) {
      if (win.touchDropped) {
        win.touchDropped = false;
        e.preventDefault();
      }
    }, {capture: true, passive: false});
    el.addEventListener('focusin', function(e) {
      var control = SurveyDom.controlOf(win, e.target);
      if (control && !SurveyDom.focusing) {
        SurveyDom.call(function() { _survey_web_focused(control.handle); });
      }
    });
    win.onResize = function() {
      SurveyDom.call(function() { _survey_web_screen_changed(handle); });
    };
    SurveyDom.windows[handle] = win;
  },

  survey_dom_window_destroy__deps: ['$SurveyDom'],
  survey_dom_window_destroy: function(handle) {
    var win = SurveyDom.windows[handle];
    win.shown = false;
    window.removeEventListener('resize', win.onResize);
    win.el.remove();
    win.announce.remove();
    SurveyDom.windows[handle] = null;
  },

  survey_dom_window_set_bounds__deps: ['$SurveyDom'],
  survey_dom_window_set_bounds: function(handle, left, top, width, height) {
    var win = SurveyDom.windows[handle];
    var style = win.el.style;
    win.left = left;
    win.top = top;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
  },

  survey_dom_window_set_zoom__deps: ['$SurveyDom'],
  survey_dom_window_set_zoom: function(handle, zoom) {
    var win = SurveyDom.windows[handle];
    win.zoom = zoom;
    win.el.style.transform = zoom !== 1 ? 'scale(' + zoom + ')' : '';
  },

  survey_dom_window_set_caption__deps: ['$SurveyDom'],
  survey_dom_window_set_caption: function(handle, ptr, len) {
    var caption = SurveyDom.text(ptr, len);
    SurveyDom.windows[handle].el.setAttribute('aria-label', caption);
    document.title = caption;
  },

  survey_dom_window_show__deps: ['$SurveyDom'],
  survey_dom_window_show: function(handle) {
    var win = SurveyDom.windows[handle];
    // Drawn ahead: the page's rules for it go, with what the layer did not
    // make of it.
    if (win.ahead) {
      win.ahead = false;
      win.el.removeAttribute('data-window');
      Array.from(win.el.children).forEach(function(el) {
        if (!el.surveyControl) {
          el.remove();
        }
      });
    }
    if (!win.shown) {
      win.shown = true;
      if (!win.el.isConnected) {
        document.body.append(win.el, win.announce);
      }
      window.addEventListener('resize', win.onResize);
    }
  },

  survey_dom_window_hide__deps: ['$SurveyDom'],
  survey_dom_window_hide: function(handle) {
    var win = SurveyDom.windows[handle];
    win.shown = false;
    window.removeEventListener('resize', win.onResize);
    win.el.remove();
    win.announce.remove();
  },

  survey_dom_viewport__deps: ['$SurveyDom'],
  survey_dom_viewport: function(width, height) {
    var size = SurveyDom.viewportNow();
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
  },

  // In the order made (an element drawn ahead in place stays: moved, it
  // would lose the focus and be laid out again).
  survey_dom_control_create__deps: ['$SurveyDom'],
  survey_dom_control_create: function(handle, window, stacking, shape, shapeLen, textShape, textShapeLen) {
    var win = SurveyDom.windows[window];
    var text = SurveyDom.text(shape, shapeLen);
    var el = SurveyDom.shape(text, SurveyDom.adopt(win, text));
    el.style.zIndex = String(stacking);
    var inner = el.firstElementChild;
    if (!inner || inner.nextSibling) {
      el.textContent = '';
      inner = null;
    }
    inner = SurveyDom.shape(SurveyDom.text(textShape, textShapeLen), inner);
    if (!inner.parentNode) {
      el.appendChild(inner);
    }
    var control = {
      handle: handle,
      win: win,
      el: el,
      text: inner,
      button: el.tagName === 'BUTTON',
      name: el.getAttribute('data-control'),
    };
    el.surveyControl = control;
    var next = win.last ? win.last.nextElementSibling : win.el.firstElementChild;
    if (next !== el) {
      win.el.insertBefore(el, next);
    }
    win.last = el;
    SurveyDom.controls[handle] = control;
  },

  survey_dom_control_destroy__deps: ['$SurveyDom'],
  survey_dom_control_destroy: function(handle) {
    SurveyDom.controls[handle].el.remove();
    SurveyDom.controls[handle] = null;
  },

  survey_dom_control_set_bounds__deps: ['$SurveyDom'],
  survey_dom_control_set_bounds: function(handle, left, top, width, height) {
    var style = SurveyDom.controls[handle].el.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
  },

  // Out of view the control is out of the accessibility tree too; coming
  // into view it is announced, once for each arrival the layer reports.
  survey_dom_control_set_in_view__deps: ['$SurveyDom'],
  survey_dom_control_set_in_view: function(handle, inView) {
    var control = SurveyDom.controls[handle];
    var announce = control.win.announce;
    if (inView) {
      control.el.removeAttribute('aria-hidden');
      announce.textContent = control.text.textContent;
    } else {
      control.el.setAttribute('aria-hidden', 'true');
      if (announce.textContent === control.text.textContent) {
        announce.textContent = '';
      }
    }
  },

  survey_dom_control_set_text__deps: ['$SurveyDom'],
  survey_dom_control_set_text: function(handle, ptr, len) {
    var text = SurveyDom.controls[handle].text;
    var value = SurveyDom.text(ptr, len);
    // The same text set again (a control drawn ahead) is left to lie as it is.
    if (text.textContent !== value) {
      text.textContent = value;
    }
  },

  survey_dom_control_set_font__deps: ['$SurveyDom'],
  survey_dom_control_set_font: function(handle, family, familyLen, size, squeeze) {
    var control = SurveyDom.controls[handle];
    control.el.style.font = size + 'px ' + SurveyDom.text(family, familyLen);
    control.text.style.transform = squeeze !== 1000 ? 'scaleX(' + squeeze / 1000 + ')' : '';
  },

  survey_dom_control_focus__deps: ['$SurveyDom'],
  // A control that has the focus already (one drawn ahead with it) keeps
  // it: asking again would make the page lay itself out first.
  survey_dom_control_focus: function(handle) {
    var el = SurveyDom.controls[handle].el;
    if (document.activeElement === el) {
      return;
    }
    SurveyDom.focusing = true;
    try {
      el.focus({preventScroll: true});
    } finally {
      SurveyDom.focusing = false;
    }
  },

  // One line of text as a control draws it, in whole pixels (web_gap.js:
  // measure).
  survey_dom_measure_text__deps: ['$SurveyDom'],
  survey_dom_measure_text: function(ptr, len, family, familyLen, size, width, height) {
    var box = window.surveyGap.measure(size + 'px ' + SurveyDom.text(family, familyLen), SurveyDom.text(ptr, len));
    HEAP32[width >> 2] = box[0];
    HEAP32[height >> 2] = box[1];
  },

  // The program is live: what the visitor did to the window drawn ahead of
  // it comes to it now, in the order it was done, and the window is no
  // longer busy.
  survey_dom_live__deps: ['$SurveyDom'],
  survey_dom_live: function() {
    var facts = window.surveyGap ? window.surveyGap.take() : [];
    SurveyDom.windows.forEach(function(win) {
      if (win && win.el.hasAttribute('aria-busy')) {
        facts.forEach(function(fact) {
          SurveyDom.deliver(win, fact);
        });
        facts = [];
        // The browser has dealt with the touches of that time already.
        win.touchDropped = false;
        win.el.removeAttribute('aria-busy');
      }
    });
    // The survey has started: nothing is left to say why it cannot.
    var notice = document.getElementById('survey-notice');
    if (notice) {
      notice.remove();
    }
  },

  survey_dom_error__deps: ['$SurveyDom'],
  survey_dom_error: function(ptr, len) {
    console.error(SurveyDom.text(ptr, len));
  },

  survey_dom_show_error__deps: ['$SurveyDom'],
  survey_dom_show_error: function(title, titleLen, message, messageLen) {
    var box = document.createElement('div');
    box.className = 'error';
    box.setAttribute('role', 'alertdialog');
    var heading = document.createElement('h1');
    heading.textContent = SurveyDom.text(title, titleLen);
    box.setAttribute('aria-label', heading.textContent);
    var text = document.createElement('p');
    text.textContent = SurveyDom.text(message, messageLen);
    box.append(heading, text);
    document.body.appendChild(box);
  },
});

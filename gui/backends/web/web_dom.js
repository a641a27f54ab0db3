// The DOM half of the web back end: a window is a div in the role of a
// dialog, a control a button or a text element inside it. Handles are small
// integers the C++ half hands out. What the visitor does goes to the program
// as facts, through one entry point per kind of event (web_events.h); what
// the program decides comes back through the functions below.
//
// The page may already hold the program's window, written at build time by
// the program itself (gui/backends/html) and shown before the program is
// live (web_gap.js). The first window the program makes takes it over when
// it has its name: its elements are adopted instead of made again, every
// decision of the layer is applied to them as to new ones, and what the
// layer did not make of it goes. A window of another name replaces it.
mergeInto(LibraryManager.library, {
  $SurveyDom__deps: ['$callUserCallback'],
  $SurveyDom: {
    windows: [],
    controls: [],
    focusing: false,
    ruler: null,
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

    // Runs an entry point as the handler of a page event; its answer, or
    // yes once the program has ended.
    call: function(entry) {
      var answer = 1;
      callUserCallback(function() {
        answer = entry();
      });
      return answer !== 0;
    },

    // The pointer of an event as the entry points take it: id, finger, pen,
    // and its place in the window's own (unzoomed) pixels.
    // A fact kept before the program was live carries its place.
    pointer: function(win, entry, event, more) {
      var type = event.pointerType;
      var place = event.place || [Math.floor((event.clientX - win.left) / win.zoom),
                                  Math.floor((event.clientY - win.top) / win.zoom)];
      return SurveyDom.call(function() {
        return entry(win.handle, event.pointerId, type === 'touch', type === 'pen', place[0], place[1], more);
      });
    },

    onLeave: function(win, event) {
      SurveyDom.call(function() { _survey_web_pointer_leave(win.handle, event.pointerId); });
    },

    // A press the program dropped leads to nothing: cancelled, it gives no
    // focus; its click is stopped; and a finger's touchstart, which comes
    // after this, is cancelled too, so that the browser makes no tap of it.
    onPointerDown: function(win, event) {
      win.dropped.clear();
      var control = SurveyDom.controlOf(event.target);
      if (!SurveyDom.pointer(win, _survey_web_pointer_down, event, control ? control.handle : -1)) {
        event.preventDefault();
        win.dropped.add(event.pointerId);
        win.touchDropped = event.pointerType === 'touch';
      }
    },

    onPointerUp: function(win, event) {
      if (!SurveyDom.pointer(win, _survey_web_pointer_up, event)) {
        win.dropped.add(event.pointerId);
      }
    },

    // A click from the keyboard has its own id (-1) and is never dropped;
    // where a click carries no id, one follows a dropped press of any pointer.
    onClick: function(win, event) {
      var id = event.pointerId;
      if (typeof id === 'number' ? win.dropped.delete(id) : win.dropped.size > 0) {
        win.dropped.clear();
        event.preventDefault();
        event.stopPropagation();
        return;
      }
      var control = SurveyDom.controlOf(event.target);
      if (control && control.button) {
        SurveyDom.call(function() { _survey_web_click(control.handle); });
      }
    },

    onKeyDown: function(win, event) {
      win.dropped.clear();
      // WebKitGTK names Shift+Tab's key 'Unidentified'; its code is still Tab.
      var tab = event.key === 'Tab' || event.code === 'Tab';
      if (!tab || event.altKey || event.ctrlKey || event.metaKey) {
        return;
      }
      event.preventDefault();
      SurveyDom.call(function() { _survey_web_tab(win.handle, event.shiftKey); });
    },

    controlOf: function(node) {
      while (node && node !== document) {
        if (node.surveyControl) {
          return node.surveyControl;
        }
        node = node.parentNode;
      }
      return null;
    },

    // The element of a control drawn ahead of the program by that name and
    // kind, in a window that was.
    adopt: function(win, tag, name) {
      for (var el = win.ahead ? win.el.firstElementChild : null; el; el = el.nextElementSibling) {
        if (el.getAttribute('data-control') === name && el.tagName === tag.toUpperCase()) {
          return el;
        }
      }
      return null;
    },

    control: function(handle, window, tag, stacking, tabStop, name) {
      var win = SurveyDom.windows[window];
      var el = SurveyDom.adopt(win, tag, name) || document.createElement(tag);
      el.className = 'control ' + (tag === 'button' ? 'button' : 'label');
      // Of what was drawn ahead, only what the layer decides again stays.
      ['data-control', 'tabindex', 'autofocus', 'aria-hidden'].forEach(function(name) {
        el.removeAttribute(name);
      });
      // A button is a tab stop by itself, a text element only when asked.
      if (tag === 'button' ? !tabStop : tabStop) {
        el.tabIndex = tabStop ? 0 : -1;
      }
      el.style.zIndex = String(stacking);
      var text = el.firstElementChild;
      if (!text || text.className !== 'text') {
        el.textContent = '';
        text = document.createElement('span');
        text.className = 'text';
        el.appendChild(text);
      }
      var control = {handle: handle, win: win, el: el, text: text, button: tag === 'button', name: name};
      el.surveyControl = control;
      // In the order made (an element drawn ahead in place stays: moved, it
      // would lose the focus and be laid out again).
      var next = win.last ? win.last.nextElementSibling : win.el.firstElementChild;
      if (next !== el) {
        win.el.insertBefore(el, next);
      }
      win.last = el;
      SurveyDom.controls[handle] = control;
      return el;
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

    // One fact kept before the program was live, handed to it as the
    // listener below would have handed it then.
    replay: function(win, fact) {
      fact.preventDefault = fact.stopPropagation = function() {};
      if (fact.control !== undefined) {
        var control = SurveyDom.controls.find(function(c) {
          return c && c.win === win && c.name === fact.control;
        });
        fact.target = control ? control.el : win.el;
      }
      switch (fact.type) {
        case 'pointermove':
          SurveyDom.pointer(win, _survey_web_pointer_move, fact);
          break;
        case 'pointerleave':
        case 'pointercancel':
          SurveyDom.onLeave(win, fact);
          break;
        case 'pointerdown':
          SurveyDom.onPointerDown(win, fact);
          break;
        case 'pointerup':
          SurveyDom.onPointerUp(win, fact);
          break;
        case 'click':
          SurveyDom.onClick(win, fact);
          break;
        case 'tab':
          fact.key = 'Tab';
          SurveyDom.onKeyDown(win, fact);
          break;
      }
    },
  },

  // Where the program ends (called by the quit hook of web_pre.js): the
  // window leaves the page and the exit code stays readable on the document.
  survey_dom_finish__deps: ['$SurveyDom'],
  survey_dom_finish: function(status) {
    document.documentElement.setAttribute('data-exit-code', String(status));
    document.querySelectorAll('[data-window]').forEach(SurveyDom.discard);
    if (status !== 0) {
      return;
    }
    SurveyDom.windows.forEach(function(win) {
      if (win) {
        win.el.remove();
      }
    });
    window.close();
  },

  survey_dom_window_create__deps: ['$SurveyDom'],
  survey_dom_window_create: function(handle, name, nameLen) {
    // Before anything of the window is written.
    SurveyDom.viewportNow();
    var ahead = SurveyDom.aheadOf(SurveyDom.text(name, nameLen));
    var el = ahead || document.createElement('div');
    el.className = 'window';
    el.setAttribute('role', 'dialog');
    // A polite live region beside the window (inside it, it would hold a
    // second copy of a caption).
    var next = ahead && ahead.nextElementSibling;
    var announce = next && next.className === 'announce' ? next : document.createElement('div');
    announce.className = 'announce';
    announce.setAttribute('role', 'status');
    announce.setAttribute('aria-live', 'polite');
    announce.setAttribute('aria-atomic', 'true');
    var win = {
      handle: handle,
      el: el,
      announce: announce,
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
    var on = function(type, listener, options) {
      el.addEventListener(type, function(e) { listener(win, e); }, options);
    };
    on('keydown', SurveyDom.onKeyDown);
    on('pointermove', function(win, e) { SurveyDom.pointer(win, _survey_web_pointer_move, e); });
    on('pointerleave', SurveyDom.onLeave);
    // A pointer the browser took over (a finger that began to scroll) is gone.
    on('pointercancel', SurveyDom.onLeave);
    on('pointerdown', SurveyDom.onPointerDown, true);
    on('pointerup', SurveyDom.onPointerUp, true);
    on('click', SurveyDom.onClick, true);
    on('touchstart', function(win, e) {
      if (win.touchDropped) {
        win.touchDropped = false;
        e.preventDefault();
      }
    }, {capture: true, passive: false});
    on('focusin', function(win, e) {
      var control = SurveyDom.controlOf(e.target);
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
      win.el.querySelectorAll('[data-control]').forEach(function(el) {
        el.remove();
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

  survey_dom_button_create__deps: ['$SurveyDom'],
  survey_dom_button_create: function(handle, window, stacking, tabStop, name, nameLen) {
    SurveyDom.control(handle, window, 'button', stacking, tabStop, SurveyDom.text(name, nameLen)).type = 'button';
  },

  survey_dom_label_create__deps: ['$SurveyDom'],
  survey_dom_label_create: function(handle, window, stacking, tabStop, name, nameLen) {
    SurveyDom.control(handle, window, 'div', stacking, tabStop, SurveyDom.text(name, nameLen));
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

  // One line of text as a control draws it, in whole pixels: laid out by
  // the page itself in a text element nobody sees, which keeps no text.
  survey_dom_measure_text__deps: ['$SurveyDom'],
  survey_dom_measure_text: function(ptr, len, family, familyLen, size, width, height) {
    var ruler = SurveyDom.ruler;
    if (!ruler) {
      ruler = SurveyDom.ruler = document.createElement('span');
      ruler.className = 'ruler';
      ruler.setAttribute('aria-hidden', 'true');
      document.body.appendChild(ruler);
    }
    ruler.style.font = size + 'px ' + SurveyDom.text(family, familyLen);
    ruler.textContent = SurveyDom.text(ptr, len);
    var box = ruler.getBoundingClientRect();
    ruler.textContent = '';
    HEAP32[width >> 2] = Math.ceil(box.width);
    HEAP32[height >> 2] = Math.ceil(box.height);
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
          SurveyDom.replay(win, fact);
        });
        facts = [];
        // The browser has dealt with the touches of that time already.
        win.touchDropped = false;
        win.el.removeAttribute('aria-busy');
      }
    });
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

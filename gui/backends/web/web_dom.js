// The DOM half of the web back end: a window is a div in the role of a
// dialog, a control a button or a text element inside it. Handles are small
// integers the C++ half hands out. What the visitor does goes to the program
// as facts, through one entry point per kind of event (web_events.h); what
// the program decides comes back through the functions below.
mergeInto(LibraryManager.library, {
  $SurveyDom__deps: ['$callUserCallback'],
  $SurveyDom: {
    windows: [],
    controls: [],
    focusing: false,
    ruler: null,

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
    pointer: function(win, entry, event, more) {
      var type = event.pointerType;
      return SurveyDom.call(function() {
        return entry(win.handle, event.pointerId, type === 'touch', type === 'pen',
                     Math.floor((event.clientX - win.left) / win.zoom),
                     Math.floor((event.clientY - win.top) / win.zoom), more);
      });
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

    control: function(handle, window, tag, stacking, tabStop) {
      var win = SurveyDom.windows[window];
      var el = document.createElement(tag);
      el.className = 'control ' + (tag === 'button' ? 'button' : 'label');
      // A button is a tab stop by itself, a text element only when asked.
      if (tag === 'button' ? !tabStop : tabStop) {
        el.tabIndex = tabStop ? 0 : -1;
      }
      el.style.zIndex = String(stacking);
      var text = document.createElement('span');
      text.className = 'text';
      el.appendChild(text);
      var control = {handle: handle, win: win, el: el, text: text, button: tag === 'button'};
      el.surveyControl = control;
      win.el.appendChild(el);
      SurveyDom.controls[handle] = control;
      return el;
    },
  },

  // Where the program ends (called by the quit hook of web_pre.js): the
  // window leaves the page and the exit code stays readable on the document.
  survey_dom_finish__deps: ['$SurveyDom'],
  survey_dom_finish: function(status) {
    document.documentElement.setAttribute('data-exit-code', String(status));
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
  survey_dom_window_create: function(handle) {
    var el = document.createElement('div');
    el.className = 'window';
    el.setAttribute('role', 'dialog');
    // A polite live region beside the window (inside it, it would hold a
    // second copy of a caption).
    var announce = document.createElement('div');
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
      // Pointers whose press or release was dropped, until their click.
      dropped: new Set(),
      touchDropped: false,
    };
    var on = function(type, listener, options) {
      el.addEventListener(type, function(e) { listener(win, e); }, options);
    };
    on('keydown', SurveyDom.onKeyDown);
    on('pointermove', function(win, e) { SurveyDom.pointer(win, _survey_web_pointer_move, e); });
    on('pointerleave', function(win, e) {
      SurveyDom.call(function() { _survey_web_pointer_leave(handle, e.pointerId); });
    });
    // A pointer the browser took over (a finger that began to scroll) is gone.
    on('pointercancel', function(win, e) {
      SurveyDom.call(function() { _survey_web_pointer_leave(handle, e.pointerId); });
    });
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
    if (!win.el.isConnected) {
      document.body.append(win.el, win.announce);
      window.addEventListener('resize', win.onResize);
    }
  },

  survey_dom_window_hide__deps: ['$SurveyDom'],
  survey_dom_window_hide: function(handle) {
    var win = SurveyDom.windows[handle];
    window.removeEventListener('resize', win.onResize);
    win.el.remove();
    win.announce.remove();
  },

  survey_dom_viewport: function(width, height) {
    var root = document.documentElement;
    HEAP32[width >> 2] = root.clientWidth;
    HEAP32[height >> 2] = root.clientHeight;
  },

  survey_dom_button_create__deps: ['$SurveyDom'],
  survey_dom_button_create: function(handle, window, stacking, tabStop) {
    SurveyDom.control(handle, window, 'button', stacking, tabStop).type = 'button';
  },

  survey_dom_label_create__deps: ['$SurveyDom'],
  survey_dom_label_create: function(handle, window, stacking, tabStop) {
    SurveyDom.control(handle, window, 'div', stacking, tabStop);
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
    SurveyDom.controls[handle].text.textContent = SurveyDom.text(ptr, len);
  },

  survey_dom_control_set_font__deps: ['$SurveyDom'],
  survey_dom_control_set_font: function(handle, family, familyLen, size, squeeze) {
    var control = SurveyDom.controls[handle];
    control.el.style.font = size + 'px ' + SurveyDom.text(family, familyLen);
    control.text.style.transform = squeeze !== 1000 ? 'scaleX(' + squeeze / 1000 + ')' : '';
  },

  survey_dom_control_focus__deps: ['$SurveyDom'],
  survey_dom_control_focus: function(handle) {
    SurveyDom.focusing = true;
    try {
      SurveyDom.controls[handle].el.focus({preventScroll: true});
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

// The DOM half of the web back end: a window is a dialog element, a control
// a button or a text element inside it. Handles are small integers the C++
// half hands out; events go back through the two exported entry points.
mergeInto(LibraryManager.library, {
  $SurveyDom__deps: ['$callUserCallback'],
  $SurveyDom: {
    windows: [],
    controls: [],
    focusing: false,
    ruler: null,

    // Must match ControlEvent in web_events.h.
    ENTER: 0,
    CLICK: 1,
    FOCUSED: 2,

    text: function(ptr, len) {
      return len ? UTF8ToString(ptr, len) : '';
    },

    report: function(control, event) {
      callUserCallback(function() {
        _survey_web_control_event(control.handle, event);
      });
    },

    viewport: function() {
      var root = document.documentElement;
      return {width: root.clientWidth, height: root.clientHeight};
    },

    // The screen the layer places a window on: the viewport, enlarged where
    // the window does not fit it, and drawn scaled down by the same factor,
    // so a phone shows the whole window with its layout unchanged.
    screen: function(win) {
      var view = SurveyDom.viewport();
      var b = win.bounds;
      var scale = b.width > 0 && b.height > 0 ?
          Math.min(1, view.width / b.width, view.height / b.height) : 1;
      return {
        width: Math.round(view.width / scale),
        height: Math.round(view.height / scale),
        scale: scale,
      };
    },

    // Where the viewport resizes, the window keeps the offset from its
    // centre that the layer chose.
    layout: function(win) {
      var b = win.bounds;
      var screen = SurveyDom.screen(win);
      var left = b.left + Math.round((screen.width - win.placedIn.width) / 2);
      var top = b.top + Math.round((screen.height - win.placedIn.height) / 2);
      var style = win.el.style;
      style.width = b.width + 'px';
      style.height = b.height + 'px';
      style.left = left * screen.scale + 'px';
      style.top = top * screen.scale + 'px';
      style.transform = screen.scale < 1 ? 'scale(' + screen.scale + ')' : '';
    },

    // A pointer that came onto a control. For a touch or a pressed pen the
    // press follows at once: if the control jumped away, that tap is spent.
    enter: function(control, event) {
      control.entered.add(event.pointerId);
      var moves = control.moves;
      SurveyDom.report(control, SurveyDom.ENTER);
      var pressing = event.pointerType === 'touch' ||
                     (event.pointerType === 'pen' && event.buttons !== 0);
      if (control.moves !== moves && pressing) {
        control.win.spent.add(event.pointerId);
      }
      return control.moves !== moves;
    },

    // The browser reports no arrival when a control moves under a pointer
    // that stands still; once the moves of this event are done, the control
    // now under the hovering pointer gets its enter.
    recheck: function(win) {
      if (win.recheckPending || !win.pointer) {
        return;
      }
      win.recheckPending = true;
      setTimeout(function() {
        win.recheckPending = false;
        var pointer = win.pointer;
        var control = pointer && SurveyDom.controlOf(document.elementFromPoint(pointer.clientX, pointer.clientY));
        if (control && control.button && control.win === win && !control.entered.has(pointer.pointerId)) {
          SurveyDom.enter(control, pointer);
        }
      });
    },

    // A press whose control jumped away must activate nothing: the browser
    // would deliver its click to whatever now lies under the pointer.
    consume: function(win, event) {
      event.preventDefault();
      win.guarded.add(event.pointerId);
      if (event.pointerType === 'touch') {
        win.touchGuard = true;
      }
    },

    onPointerDown: function(win, event) {
      var id = event.pointerId;
      win.guarded.forEach(function(other) {
        if (other !== id) {
          win.guarded.delete(other);
        }
      });
      if (win.spent.delete(id)) {
        SurveyDom.consume(win, event);
        return;
      }
      // A finger-sized touch may be given to a button beside the one it
      // landed on; the control under its centre is the one pressed.
      var control = SurveyDom.controlOf(document.elementFromPoint(event.clientX, event.clientY)) ||
                    SurveyDom.controlOf(event.target);
      if (control && control.button && !control.entered.has(id) &&
          SurveyDom.enter(control, event)) {
        win.spent.delete(id);
        SurveyDom.consume(win, event);
      }
    },

    onClickCapture: function(win, event) {
      // A click from the keyboard has its own id (-1) and is never guarded.
      var id = event.pointerId;
      var known = typeof id === 'number';
      if (known ? win.guarded.delete(id) : win.guarded.size > 0) {
        if (!known) {
          win.guarded.clear();
        }
        event.preventDefault();
        event.stopPropagation();
      }
    },

    onKeyDown: function(win, event) {
      if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) {
        return;
      }
      event.preventDefault();
      callUserCallback(function() {
        _survey_web_window_tab(win.handle, event.shiftKey ? 1 : 0);
      });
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

    // Where the program ends: the window leaves the page and the exit code
    // stays readable on the document.
    finish: function(status) {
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
  },

  survey_dom_window_create__deps: ['$SurveyDom'],
  survey_dom_window_create: function(handle) {
    var el = document.createElement('div');
    el.className = 'window';
    el.setAttribute('role', 'dialog');
    var win = {
      handle: handle,
      el: el,
      bounds: {left: 0, top: 0, width: 0, height: 0},
      placedIn: null,
      spent: new Set(),
      guarded: new Set(),
      touchGuard: false,
      pointer: null,
      recheckPending: false,
    };
    el.addEventListener('keydown', function(e) { SurveyDom.onKeyDown(win, e); });
    el.addEventListener('pointermove', function(e) {
      win.pointer = e.pointerType === 'touch' ? null : e;
    });
    el.addEventListener('pointerleave', function() { win.pointer = null; });
    el.addEventListener('pointerdown', function(e) { SurveyDom.onPointerDown(win, e); }, true);
    el.addEventListener('click', function(e) { SurveyDom.onClickCapture(win, e); }, true);
    el.addEventListener('touchstart', function(e) {
      if (win.touchGuard) {
        win.touchGuard = false;
        e.preventDefault();
      }
    }, {capture: true, passive: false});
    win.onResize = function() { SurveyDom.layout(win); };
    SurveyDom.windows[handle] = win;
  },

  survey_dom_window_destroy__deps: ['$SurveyDom'],
  survey_dom_window_destroy: function(handle) {
    var win = SurveyDom.windows[handle];
    window.removeEventListener('resize', win.onResize);
    win.el.remove();
    SurveyDom.windows[handle] = null;
  },

  survey_dom_window_set_bounds__deps: ['$SurveyDom'],
  survey_dom_window_set_bounds: function(handle, left, top, width, height) {
    var win = SurveyDom.windows[handle];
    win.bounds = {left: left, top: top, width: width, height: height};
    if (!win.placedIn) {
      win.placedIn = SurveyDom.screen(win);
    }
    SurveyDom.layout(win);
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
      document.body.appendChild(win.el);
      window.addEventListener('resize', win.onResize);
    }
  },

  survey_dom_window_hide__deps: ['$SurveyDom'],
  survey_dom_window_hide: function(handle) {
    var win = SurveyDom.windows[handle];
    window.removeEventListener('resize', win.onResize);
    win.el.remove();
  },

  survey_dom_screen__deps: ['$SurveyDom'],
  survey_dom_screen: function(handle, width, height) {
    var win = SurveyDom.windows[handle];
    win.placedIn = SurveyDom.screen(win);
    HEAP32[width >> 2] = win.placedIn.width;
    HEAP32[height >> 2] = win.placedIn.height;
  },

  survey_dom_control_create__deps: ['$SurveyDom'],
  survey_dom_control_create: function(handle, window, button, stacking, tabStop) {
    var win = SurveyDom.windows[window];
    var el = document.createElement(button ? 'button' : 'div');
    el.className = 'control ' + (button ? 'button' : 'label');
    if (button) {
      el.type = 'button';
    }
    if (!tabStop) {
      el.tabIndex = -1;
    }
    el.style.zIndex = String(stacking);
    var text = document.createElement('span');
    text.className = 'text';
    el.appendChild(text);
    var control = {
      handle: handle,
      win: win,
      el: el,
      text: text,
      button: button !== 0,
      entered: new Set(),
      moves: 0,
    };
    el.surveyControl = control;
    if (button) {
      el.addEventListener('pointerenter', function(e) {
        if (!control.entered.has(e.pointerId)) {
          SurveyDom.enter(control, e);
        }
      });
      el.addEventListener('pointerleave', function(e) { control.entered.delete(e.pointerId); });
      el.addEventListener('click', function() { SurveyDom.report(control, SurveyDom.CLICK); });
      el.addEventListener('focus', function() {
        if (!SurveyDom.focusing) {
          SurveyDom.report(control, SurveyDom.FOCUSED);
        }
      });
    }
    win.el.appendChild(el);
    SurveyDom.controls[handle] = control;
  },

  survey_dom_control_destroy__deps: ['$SurveyDom'],
  survey_dom_control_destroy: function(handle) {
    SurveyDom.controls[handle].el.remove();
    SurveyDom.controls[handle] = null;
  },

  // A control at a new place has been entered by nobody there yet.
  survey_dom_control_set_bounds__deps: ['$SurveyDom'],
  survey_dom_control_set_bounds: function(handle, left, top, width, height) {
    var control = SurveyDom.controls[handle];
    var style = control.el.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    control.moves++;
    control.entered.clear();
    SurveyDom.recheck(control.win);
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
  // the page itself in a text element nobody sees.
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

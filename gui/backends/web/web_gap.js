// Runs in the page right after the window its program wrote at build time
// (the markup of the HTML back end), before the program's own script: that
// window shows at once, but the program is not live yet. Until it is,
// nothing done to the window is carried out (a press gives no focus, a tap
// and a click do nothing) and no fact of it is lost: each pointer move,
// leave, press, release and click and each Tab is kept in order, with its
// place in the window's own pixels and the control it was given to, for
// the program to take over once it runs (web_dom.js, survey_dom_live).
// The program starts once the page has drawn the window in its fonts, so
// that its start does not hold back that frame.
window.surveyGap = (function() {
  var win = document.querySelector('[data-window]');
  var kept = [];
  var listeners = [];
  var program = null;
  var drawn = !win;
  var framed = false;

  // The control element a node belongs to, by its name.
  function controlOf(node) {
    for (; node && node !== win; node = node.parentNode) {
      if (node.getAttribute && node.hasAttribute('data-control')) {
        return node.getAttribute('data-control');
      }
    }
    return null;
  }

  // Where the window lies, looked up once (and again after the viewport
  // changed): the page does not move it meanwhile, and a pointer may report
  // every few milliseconds.
  var box = null;
  window.addEventListener('resize', function() {
    box = null;
  });

  function keep(event, fact) {
    fact.type = event.type;
    fact.pointerId = event.pointerId;
    fact.pointerType = event.pointerType;
    if (event.clientX !== undefined) {
      if (!box) {
        var r = win.getBoundingClientRect();
        box = {left: r.left, top: r.top, zoom: r.width / win.offsetWidth || 1};
      }
      fact.place = [Math.floor((event.clientX - box.left) / box.zoom),
                    Math.floor((event.clientY - box.top) / box.zoom)];
    }
    kept.push(fact);
  }

  function on(type, listener) {
    var wrapped = function(event) {
      if (kept) {
        listener(event);
      }
    };
    win.addEventListener(type, wrapped, {capture: true, passive: false});
    listeners.push([type, wrapped]);
  }

  if (win) {
    ['pointermove', 'pointerup', 'pointercancel'].forEach(function(type) {
      on(type, function(event) {
        keep(event, {});
      });
    });
    // Leaving a control inside is no leave of the window.
    on('pointerleave', function(event) {
      if (event.target === win) {
        keep(event, {});
      }
    });
    on('pointerdown', function(event) {
      event.preventDefault();
      keep(event, {control: controlOf(event.target)});
    });
    on('click', function(event) {
      event.preventDefault();
      event.stopPropagation();
      keep(event, {control: controlOf(event.target)});
    });
    on('touchstart', function(event) {
      event.preventDefault();
    });
    on('keydown', function(event) {
      var tab = event.key === 'Tab' || event.code === 'Tab';
      if (tab && !event.altKey && !event.ctrlKey && !event.metaKey) {
        event.preventDefault();
        kept.push({type: 'tab', shiftKey: event.shiftKey});
      }
    });
    // Drawn: the page's faces loaded, then a frame, then a task after it.
    // A page that draws no frame (hidden) counts as drawn a little later.
    var faces = [];
    if (document.fonts) {
      document.fonts.forEach(function(face) {
        faces.push(face.load().catch(function() {}));
      });
    }
    var done = function() {
      if (!drawn) {
        drawn = true;
        if (program) {
          program();
        }
      }
    };
    // A task that runs after that frame's animation callbacks runs after the
    // frame, too: a program that comes later starts at once.
    Promise.all(faces).then(function() {
      setTimeout(done, 100);
      requestAnimationFrame(function() {
        framed = true;
        var channel = new MessageChannel();
        channel.port1.onmessage = done;
        channel.port2.postMessage(0);
      });
    });
  }

  return {
    // Runs the program once the window has been drawn: at once if it has.
    run: function(main) {
      if (drawn || framed) {
        main();
      } else {
        program = main;
      }
    },
    // What was kept, in order, once; from then on nothing is kept or held
    // back here.
    take: function() {
      var facts = kept || [];
      kept = null;
      listeners.forEach(function(pair) {
        win.removeEventListener(pair[0], pair[1], true);
      });
      return facts;
    },
  };
})();

// The page's start-up, from its first byte until its program is live, and
// the one translation of the page's events into the facts the program
// takes (the kind, the pointer, its place in the window's own pixels, the
// control by name, the key) and the one way text is measured, both of which
// the program's own driver (web_dom.js) uses too.
//
// The page holds, in this order: the window the build drew (the markup of
// the HTML back end), the page's faces (data blocks), this script, a
// notice, the program's script (a data block) and its WebAssembly (a data
// block, gzip in base64). The timeline:
//  1. This script runs. The page is marked scripted, which hides the
//     notice (where no script runs, it stays and says so); the faces are
//     made from their bytes; the window is busy (aria-busy, a progress
//     cursor): nothing done to it is carried out, and each fact of it is
//     kept in order for the program.
//  2. Drawn: the faces have loaded, the window is laid out in them
//     (faces-loaded), a frame has been drawn and a task after it has come
//     (or 100 ms have passed, for a page that draws no frame). In a later
//     task the window's captions are measured in their fonts, in one
//     layout, for the program's start to find.
//  3. Once drawn and its block read, the WebAssembly is unpacked by the
//     browser's own gzip and compiled away from the main thread. Where
//     there is no DecompressionStream, it is fetched as survey.wasm
//     instead, which the host compresses in transport.
//  4. Once drawn and its block read, the program's script runs in the
//     block's place; where there is no WebAssembly, survey-nowasm.js, the
//     same program built as JavaScript, is loaded instead. The script
//     hands the program over (program below); on a slow network this
//     happens while its WebAssembly is still arriving.
//  5. Once the captions are measured and the module compiled, the program
//     starts (web_pre.js): it makes its window, taking over the one drawn,
//     and goes live: it takes what was kept, and the notice goes
//     (web_dom.js, survey_dom_live).
// A modern browser fetches neither file. Whatever fails on the way (a file
// that does not load, a damaged WebAssembly, a program that stops) puts
// the window away and has the notice say why.
window.surveyGap = (function() {
  var root = document.documentElement;
  root.classList.add('scripted');
  // Focus is shown once a key has been used (survey.css).
  document.addEventListener('keydown', function() {
    root.classList.add('keyed');
  }, true);
  var win = document.querySelector('[data-window]');
  var kept = [];
  var listeners = [];
  var path = !window.WebAssembly ? 'script' : !window.DecompressionStream ? 'file' : 'inline';
  var noop = function() {};

  // The bytes a data block holds in base64, the block taken out.
  function bytesOf(block) {
    var text = block.textContent;
    block.remove();
    if (Uint8Array.fromBase64) {
      return Uint8Array.fromBase64(text);
    }
    var chars = atob(text);
    var bytes = new Uint8Array(chars.length);
    for (var i = 0; i < chars.length; i++) {
      bytes[i] = chars.charCodeAt(i);
    }
    return bytes;
  }

  // The page's own faces travel as data blocks (script[data-face], the
  // family's name in that attribute), made faces here from their bytes:
  // a face given as bytes is ready in this task, where a url() in a style
  // sheet would be fetched and decoded on its own round trip, and the
  // window waits for it.
  if (window.FontFace && document.fonts) {
    document.querySelectorAll('script[data-face]').forEach(function(block) {
      var family = block.getAttribute('data-face');
      document.fonts.add(new FontFace(family, bytesOf(block)));
    });
  }

  // Runs a function in a task of its own, next after those waiting.
  function after(task) {
    var channel = new MessageChannel();
    channel.port1.onmessage = task;
    channel.port2.postMessage(0);
  }

  var faces = [];
  if (document.fonts) {
    document.fonts.forEach(function(face) {
      faces.push(face.load().catch(noop));
    });
  }
  var loaded = Promise.all(faces);
  // A task that runs after a frame's animation callbacks runs after that
  // frame, too.
  var drawn = !win ? loaded : loaded.then(function() {
    root.classList.add('faces-loaded');
    return new Promise(function(done) {
      setTimeout(done, 100);
      requestAnimationFrame(function() {
        after(done);
      });
    });
  });
  // Lines of text as a control draws them, [width, height] in whole
  // pixels each: laid out by the page itself, all in one layout, in
  // elements nobody sees, which are taken away again.
  function measureAll(texts) {
    var rulers = texts.map(function(text) {
      var ruler = document.createElement('span');
      ruler.className = 'ruler';
      ruler.setAttribute('aria-hidden', 'true');
      ruler.style.font = text[0];
      ruler.textContent = text[1];
      return ruler;
    });
    document.body.append.apply(document.body, rulers);
    var boxes = rulers.map(function(ruler) {
      var box = ruler.getBoundingClientRect();
      return [Math.ceil(box.width), Math.ceil(box.height)];
    });
    rulers.forEach(function(ruler) {
      ruler.remove();
    });
    return boxes;
  }

  // The captions of the window drawn ahead, measured in their fonts while
  // the page waits for its program: the program's start asks for these
  // first (measure below), where each would lay out the page it has just
  // changed. Keyed as it asks. In a task of its own, behind whatever the
  // first frame's own tasks are.
  var measures = {};
  var measured = drawn.then(function() {
    return new Promise(after);
  }).then(function() {
    var texts = Array.from(win ? win.querySelectorAll('[data-control]') : [], function(control) {
      var style = getComputedStyle(control);
      return [style.fontSize + ' ' + style.fontFamily, control.textContent];
    });
    measureAll(texts).forEach(function(box, i) {
      measures[texts[i].join('\n')] = box;
    });
  });
  var parsed = new Promise(function(done) {
    if (document.readyState !== 'loading') {
      done();
    } else {
      document.addEventListener('DOMContentLoaded', done);
    }
  });

  // A data block once the window has been drawn and the parser has gone
  // past the block, so that it holds all of its text; null if there is
  // none. The parser adds the page's parts to its body one by one.
  function read(id) {
    return drawn.then(function() {
      return new Promise(function(done) {
        var check = function() {
          var block = document.getElementById(id);
          if (document.readyState !== 'loading' || (block && block.nextSibling)) {
            watcher.disconnect();
            done(block);
          }
        };
        var watcher = new MutationObserver(check);
        watcher.observe(document.body, {childList: true});
        parsed.then(check);
        check();
      });
    });
  }

  // What the survey cannot start for, said once: in the notice, in the
  // survey's language, and on the console with the error itself. The
  // window goes (survey.css), the error dialog of a program that could not
  // make its window stays.
  var failed = false;
  function fail(reason, error) {
    if (failed) {
      return;
    }
    failed = true;
    console.error('The survey cannot start: ' + (error && error.message || error || reason));
    root.classList.add('failed');
    parsed.then(function() {
      var notice = document.getElementById('survey-notice');
      if (!notice) {
        notice = document.body.appendChild(document.createElement('p'));
        notice.className = 'notice';
        notice.setAttribute('role', 'alert');
      }
      notice.textContent = 'Опрос не может начаться: ' + reason + '.';
    });
  }

  // The program's WebAssembly: unpacked by the browser's own gzip, then
  // compiled away from the main thread (compiled as it is unpacked, it
  // would be read on the main thread).
  function unpack(block) {
    var packed = bytesOf(block);
    // Written and read straight, the stream unpacks in microtasks: the
    // compiler has it all before the next task.
    var gzip = new DecompressionStream('gzip');
    var writer = gzip.writable.getWriter();
    // Damaged bytes fail the reading below, which says so.
    writer.write(packed).catch(noop);
    writer.close().catch(noop);
    var reader = gzip.readable.getReader();
    var parts = [];
    var size = 0;
    var more = function(got) {
      if (!got.done) {
        parts.push(got.value);
        size += got.value.length;
        return reader.read().then(more);
      }
      var bytes = new Uint8Array(size);
      for (var i = 0, at = 0; i < parts.length; at += parts[i].length, i++) {
        bytes.set(parts[i], at);
      }
      return WebAssembly.compile(bytes);
    };
    return reader.read().then(more);
  }

  // The WebAssembly as a file of the site, for a browser that cannot unpack
  // the page's own.
  function fetched() {
    return fetch('survey.wasm').then(function(response) {
      if (!response.ok) {
        throw new Error('survey.wasm: ' + response.status);
      }
      return response.arrayBuffer();
    }).then(WebAssembly.compile);
  }

  // The program's script, run in its data block's place: appended to the
  // body, it would stand after a WebAssembly block the parser is still
  // filling, which would then look read to its end.
  function run(block) {
    var script = document.createElement('script');
    script.textContent = block.textContent;
    block.replaceWith(script);
  }

  // The program built as JavaScript, for a browser without WebAssembly.
  function load() {
    return new Promise(function(done, refused) {
      var script = document.createElement('script');
      script.src = 'survey-nowasm.js';
      script.onload = done;
      script.onerror = function() {
        refused('survey-nowasm.js could not be loaded');
      };
      document.body.appendChild(script);
    });
  }

  var module = null;
  if (path === 'inline') {
    module = read('survey-wasm').then(unpack);
    module.catch(function(error) {
      fail('программа в странице повреждена', error);
    });
  } else if (path === 'file') {
    module = drawn.then(fetched);
    module.catch(function(error) {
      fail('не загрузился файл survey.wasm', error);
    });
  }
  (path === 'script' ? drawn.then(load) : read('survey-program').then(run)).catch(function(error) {
    fail(path === 'script' ? 'в браузере нет WebAssembly, и не загрузился файл survey-nowasm.js'
                           : 'в странице нет программы', error);
  });

  // The name of the control a node belongs to.
  function controlOf(node) {
    for (; node && node.getAttribute; node = node.parentNode) {
      if (node.hasAttribute('data-control')) {
        return node.getAttribute('data-control');
      }
    }
    return null;
  }

  // A page event as the fact the program takes, or null for none; `box`
  // is where the window lies in the viewport, and how much it is zoomed.
  function fact(event, box) {
    if (event.type === 'keydown') {
      if (event.altKey || event.ctrlKey || event.metaKey) {
        return null;
      }
      // WebKitGTK names Shift+Tab's key 'Unidentified'; its code is still Tab.
      if (event.key === 'Tab' || event.code === 'Tab') {
        return {type: 'tab', back: event.shiftKey};
      }
      return event.key === ' ' || event.key === 'Enter' ? {type: 'key'} : null;
    }
    var type = event.pointerType;
    var made = {
      // move, leave, cancel (a pointer the browser took over, a finger that
      // began to scroll), down, up, click.
      type: event.type === 'click' ? 'click' : event.type.slice(7),
      // A click from the keyboard has its own id (-1), or none.
      id: event.pointerId,
      touch: type === 'touch',
      pen: type === 'pen',
      control: controlOf(event.target),
    };
    if (event.clientX !== undefined) {
      made.x = Math.floor((event.clientX - box.left) / box.zoom);
      made.y = Math.floor((event.clientY - box.top) / box.zoom);
    }
    return made;
  }

  // Where the window drawn ahead lies, looked up once (and again after the
  // viewport changed): the page does not move it meanwhile, and a pointer
  // may report every few milliseconds.
  var box = null;
  window.addEventListener('resize', function() {
    box = null;
  });

  function keep(event) {
    if (!box) {
      var r = win.getBoundingClientRect();
      box = {left: r.left, top: r.top, zoom: r.width / win.offsetWidth || 1};
    }
    var made = fact(event, box);
    if (made) {
      kept.push(made);
    }
    return made;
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
      on(type, keep);
    });
    // Leaving a control inside is no leave of the window.
    on('pointerleave', function(event) {
      if (event.target === win) {
        keep(event);
      }
    });
    // Nothing is carried out yet: a press gives no focus, a click and a tap
    // do nothing, a key moves nothing; the program has them all once live.
    on('pointerdown', function(event) {
      event.preventDefault();
      keep(event);
    });
    on('click', function(event) {
      event.preventDefault();
      event.stopPropagation();
      keep(event);
    });
    on('touchstart', function(event) {
      event.preventDefault();
    });
    // A key's default prevented as it goes down is no click of a button as
    // it comes up either, in any engine.
    on('keydown', function(event) {
      if (keep(event)) {
        event.preventDefault();
      }
    });
  }

  // What the runtime does not catch on the way (an instance it could not
  // make, a constructor that failed) stops the start as well.
  var unhandled = function(event) {
    fail('программа остановилась из-за ошибки', event.reason);
  };
  window.addEventListener('unhandledrejection', unhandled);

  return {
    // The program's script hands itself over (see web_script.cmake): it
    // starts once the captions are measured, in their loaded faces, and its
    // WebAssembly is compiled; the program built as JavaScript has no
    // module to wait for.
    program: function(start) {
      Promise.all([module, measured]).then(function(ready) {
        start({wasm: ready[0]});
      }).catch(function(error) {
        fail('программа остановилась из-за ошибки', error);
      });
    },
    fact: fact,
    controlOf: controlOf,
    // A line of text in a font (CSS), [width, height]: as measured ahead
    // until the program is live, else now.
    measure: function(font, text) {
      return kept && measures[font + '\n' + text] || measureAll([[font, text]])[0];
    },
    fail: fail,
    // What was kept, in order, once; from then on nothing is kept or held
    // back here.
    take: function() {
      var facts = kept || [];
      kept = null;
      window.removeEventListener('unhandledrejection', unhandled);
      listeners.forEach(function(pair) {
        win.removeEventListener(pair[0], pair[1], true);
      });
      return facts;
    },
  };
})();

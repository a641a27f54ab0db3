// Runs in the page right after the window its program wrote at build time
// (the markup of the HTML back end) and the page's faces, before the
// program's own script: it makes those faces, and that window shows at
// once, but the program is not live yet. Until it is,
// nothing done to the window is carried out (a press gives no focus, a tap
// and a click do nothing) and no fact of it is lost: each pointer move,
// leave, press, release and click and each Tab is kept in order, with its
// place in the window's own pixels and the control it was given to, for
// the program to take over once it runs (web_dom.js, survey_dom_live).
// The program's script starts once the page has drawn the window in its
// fonts and has read that script, so that nothing of it holds back that
// frame: the script (the data block #survey-program) is not even parsed
// before. On a slow network it then runs while its WebAssembly, next in
// the page, is still arriving.
window.surveyGap = (function() {
  var win = document.querySelector('[data-window]');
  var kept = [];
  var listeners = [];
  var drawn = !win;
  var framed = false;
  var read = document.readyState !== 'loading';
  var started = false;
  var unpacked = false;
  var compiled;
  var wasm = new Promise(function(done) {
    compiled = done;
  });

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

  // The program's WebAssembly, gzip-compressed and base64-encoded in the
  // data block #survey-wasm: unpacked by the browser's own gzip, then
  // compiled away from the main thread (compiled as it is unpacked, it
  // would be read on the main thread).
  function compile() {
    var block = document.getElementById('survey-wasm');
    if (!block) {
      throw new Error('the page holds no WebAssembly (#survey-wasm)');
    }
    var packed = bytesOf(block);
    // Written and read straight, the stream unpacks in microtasks: the
    // compiler has it all before the next task.
    var gzip = new DecompressionStream('gzip');
    var writer = gzip.writable.getWriter();
    // Damaged bytes fail the reading below, which says so.
    var quiet = function() {};
    writer.write(packed).catch(quiet);
    writer.close().catch(quiet);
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

  // Whether the parser has gone past a data block, so that it holds all of
  // its text.
  function passed(block) {
    return read || (block && block.nextSibling);
  }

  // The WebAssembly starts unpacking once the window has been drawn and its
  // data block read.
  function unpack() {
    if (unpacked || !(drawn || framed) || !passed(document.getElementById('survey-wasm'))) {
      return;
    }
    unpacked = true;
    try {
      compiled(compile());
    } catch (error) {
      compiled(Promise.reject(error));
    }
  }

  // The program's script runs once the window has been drawn and the
  // parser has gone past its block.
  function start() {
    unpack();
    var block = document.getElementById('survey-program');
    if (started || !(drawn || framed) || !passed(block)) {
      return;
    }
    started = true;
    if (!block) {
      console.error('the page holds no program (#survey-program)');
      return;
    }
    // In the block's place: appended to the body, it would stand after a
    // WebAssembly block the parser is still filling, which would then look
    // read to its end (passed).
    var script = document.createElement('script');
    script.textContent = block.textContent;
    block.replaceWith(script);
  }

  // Runs a function in a task of its own, next after those waiting.
  function after(task) {
    var channel = new MessageChannel();
    channel.port1.onmessage = task;
    channel.port2.postMessage(0);
  }
  if (!read) {
    document.addEventListener('DOMContentLoaded', function() {
      read = true;
      start();
    });
  }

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
    // Drawn: the page's faces loaded (the window is laid out from then on,
    // see survey.css), then a frame, then a task after it.
    // A page that draws no frame (hidden) counts as drawn a little later.
    var faces = [];
    if (document.fonts) {
      document.fonts.forEach(function(face) {
        faces.push(face.load().catch(function() {}));
      });
    }
    var done = function() {
      drawn = true;
      start();
    };
    // A task that runs after that frame's animation callbacks runs after the
    // frame, too: a page read to its end later starts the program at once.
    Promise.all(faces).then(function() {
      document.documentElement.classList.add('faces-loaded');
      setTimeout(done, 100);
      requestAnimationFrame(function() {
        framed = true;
        after(done);
      });
    });
  } else {
    start();
  }

  return {
    // The program's WebAssembly module, once compiled.
    wasm: function() {
      return wasm;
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

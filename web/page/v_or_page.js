// The page around the engine: the canvas, message boxes, the story's files, the slots
// in IndexedDB, the synthesiser and Web Audio, and the reader's input. The engine
// (v_or.js / v_or.wasm) calls the `page` object below; the page calls the engine's
// exported functions and runs its loop once per animation frame.
"use strict";

(function () {
  const CLIENT_WIDTH = 206;
  const CLIENT_HEIGHT = 190;
  const SLOT_SIZE = 2776;
  const MAX_SLOT_FILE = 1024 * 1024;
  const SYNTH_GAIN = 0.5; // the desktop synthesiser's gain
  const AUDIO_FRAMES = 4096;
  const LONG_PRESS_MS = 500;
  const WHEEL_NOTCH_PX = 50;
  const FONT_FAMILY = "IPAPGothic";
  const ACCESS_DENIED = 5; // the engine's code for a refused write

  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("screen");
  const ctx = canvas.getContext("2d", { alpha: false });
  const boxes = document.getElementById("boxes");
  const notice = document.getElementById("notice");
  const figures = { pageStart: performance.timeOrigin, firstFrameMs: null, frames: 0 };
  window.vorFigures = figures;

  let engine = null;
  let scale = 1;
  let manifest = { id: "story", files: {} };
  let folders = new Map(); // folder path -> Set of child names
  const fileCache = new Map();
  const slots = new Map(); // "save0.dat" -> Uint8Array
  const storedSlots = new Map(); // what IndexedDB holds: a refused write falls back to it
  const latestWrites = new Map(); // name -> token of the write that the slot shows
  let slotDb = null; // null: the browser refused storage
  let terminated = false;
  let running = false;
  const openBoxes = [];

  // --- files -------------------------------------------------------------------

  function indexManifest() {
    folders = new Map([["", new Set()]]);
    for (const path of Object.keys(manifest.files)) {
      const parts = path.split("/");
      let folder = "";
      for (let i = 0; i < parts.length; i++) {
        if (!folders.has(folder)) folders.set(folder, new Set());
        folders.get(folder).add(parts[i]);
        folder = folder === "" ? parts[i] : folder + "/" + parts[i];
      }
    }
  }

  function normalise(path) {
    return path.replace(/^(\.\/)+/, "");
  }

  function storyUrl(path) {
    return "story/" + path.split("/").map(encodeURIComponent).join("/");
  }

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  // The engine reads synchronously; a file is fetched once, when first read, so a
  // large story starts at once.
  function fetchNow(path) {
    const xhr = new XMLHttpRequest();
    xhr.open("GET", storyUrl(path), false);
    xhr.overrideMimeType("text/plain; charset=x-user-defined");
    try {
      xhr.send();
    } catch (e) {
      return null;
    }
    if (xhr.status !== 200 && xhr.status !== 0) return null;
    const text = xhr.responseText;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }

  const page = {
    entrySize(path) {
      path = normalise(path);
      if (slots.has(path)) return slots.get(path).length;
      if (Object.prototype.hasOwnProperty.call(manifest.files, path)) return manifest.files[path];
      if (folders.has(path)) return -2;
      return -1;
    },
    listFolder(folder) {
      folder = normalise(folder);
      const names = new Set(folders.get(folder) || []);
      if (folder === "") for (const name of slots.keys()) names.add(name);
      return [...names];
    },
    readFile(path) {
      path = normalise(path);
      if (slots.has(path)) return slots.get(path);
      let bytes = fileCache.get(path);
      if (!bytes) {
        bytes = fetchNow(path);
        if (!bytes || bytes.length !== manifest.files[path]) {
          showNotice("ファイルを読み込めませんでした: " + path);
          return 2;
        }
        fileCache.set(path, bytes);
      }
      return bytes;
    },
    // A browser refuses storage for reasons the reader cannot tell apart (a private
    // window often shows as a quota of nothing), so every refusal is the desktop's
    // refused write, "access denied", rather than a full disk.
    writeSlot(name, bytes) {
      if (!slotDb) return ACCESS_DENIED;
      const token = {};
      latestWrites.set(name, token);
      slots.set(name, bytes);
      putSlot(name, bytes).then(() => {
        storedSlots.set(name, bytes);
      }, () => {
        // Nothing lost: the slot shows again what the storage holds, unless a later
        // write has taken its place meanwhile; writes to one store finish in order.
        if (latestWrites.get(name) === token) {
          if (storedSlots.has(name)) slots.set(name, storedSlots.get(name));
          else slots.delete(name);
          refreshSlotButtons();
        }
        engine._vor_report_io_error(ACCESS_DENIED);
      });
      refreshSlotButtons();
      return 0;
    },

    // --- drawing ---
    beginFrame() {
      ctx.setTransform(scale, 0, 0, scale, 0, 0);
      ctx.imageSmoothingEnabled = false;
    },
    fillRect(x, y, w, h, rgb) {
      ctx.fillStyle = colour(rgb);
      ctx.fillRect(x, y, w, h);
    },
    clip(x, y, w, h) {
      ctx.save();
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
    },
    unclip() {
      ctx.restore();
    },
    textLineHeight(px, bold) {
      return metrics(px, bold).height;
    },
    drawTextLine(x, y, centredWidth, runs, px, bold, rgb) {
      const m = metrics(px, bold);
      ctx.font = fontOf(px, bold);
      ctx.textBaseline = "alphabetic";
      ctx.fillStyle = colour(rgb);
      const pieces = runs.split("\x01");
      const text = pieces.join("");
      let left = x;
      if (centredWidth > 0) left = x + Math.trunc((centredWidth - ctx.measureText(text).width) / 2);
      const baseline = y + m.ascent;
      pieces.forEach((piece, i) => {
        if (piece === "") return;
        ctx.fillText(piece, left, baseline);
        const width = ctx.measureText(piece).width;
        if (i % 2 === 1) ctx.fillRect(left, baseline + 1, width, 1);
        left += width;
      });
    },
    storeImage(id, w, h, rgba) {
      const surface = document.createElement("canvas");
      surface.width = w;
      surface.height = h;
      surface.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba), w, h), 0, 0);
      images.set(id, surface);
      for (const key of images.keys()) if (key < id - 8) images.delete(key);
    },
    drawImage(id, x, y) {
      const surface = images.get(id);
      if (surface) ctx.drawImage(surface, x, y);
    },
    endFrame() {
      figures.frames++;
      if (figures.firstFrameMs === null) figures.firstFrameMs = performance.now();
    },

    // --- the application ---
    showMessage(text, caption, error) {
      showBox(text, caption, error);
    },
    terminate() {
      terminated = true;
    },

    // --- sound ---
    synthSend(status, d1, d2) {
      if (!synth) return;
      const ch = status & 0x0f;
      switch (status & 0xf0) {
        case 0x80: synth.midiNoteOff(ch, d1); break;
        case 0x90: synth.midiNoteOn(ch, d1, d2); break;
        case 0xa0: synth.midiKeyPressure(ch, d1, d2); break;
        case 0xb0: synth.midiControl(ch, d1, d2); break;
        case 0xc0: synth.midiProgramChange(ch, d1); break;
        case 0xd0: synth.midiChannelPressure(ch, d1); break;
        case 0xe0: synth.midiPitchBend(ch, d1 | (d2 << 7)); break;
      }
    },
    synthReset() {
      if (synth) synth.midiSystemReset();
    },
    synthRender(out, frames) {
      if (!synth || !synthReady) return false;
      if (renderLeft.length !== frames) {
        renderLeft = new Float32Array(frames);
        renderRight = new Float32Array(frames);
      }
      synth.render([renderLeft, renderRight]);
      for (let i = 0; i < frames; i++) {
        out[2 * i] = renderLeft[i];
        out[2 * i + 1] = renderRight[i];
      }
      return true;
    },
    soundPlay(bytes, loop) {
      stopEffect();
      if (!audio || bytes.length < 12) return false;
      const tag = String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3], bytes[8], bytes[9], bytes[10], bytes[11]);
      if (tag !== "RIFFWAVE") return false;
      const token = ++effectToken;
      effectSounding = true;
      audio.decodeAudioData(bytes.buffer).then((buffer) => {
        if (token !== effectToken) return;
        const source = audio.createBufferSource();
        source.buffer = buffer;
        source.loop = loop;
        source.connect(audio.destination);
        source.onended = () => {
          if (token === effectToken) effectSounding = false;
        };
        effectSource = source;
        source.start();
      }, () => {
        if (token === effectToken) effectSounding = false;
      });
      return true;
    },
    soundStop() {
      stopEffect();
    },
    soundSounding() {
      return effectSounding;
    },
  };

  const images = new Map();
  const metricCache = new Map();

  function fontOf(px, bold) {
    return (bold ? "bold " : "") + px + "px " + FONT_FAMILY;
  }

  function metrics(px, bold) {
    const key = px + (bold ? "b" : "");
    let m = metricCache.get(key);
    if (!m) {
      ctx.font = fontOf(px, bold);
      const measured = ctx.measureText("国g");
      const ascent = Math.round(measured.fontBoundingBoxAscent);
      const descent = Math.round(measured.fontBoundingBoxDescent);
      m = { ascent, height: ascent + descent };
      metricCache.set(key, m);
    }
    return m;
  }

  function colour(rgb) {
    return "#" + (rgb & 0xffffff).toString(16).padStart(6, "0");
  }

  // --- message boxes: modal, one at a time, in the order they came ---------------

  function showBox(text, caption, error) {
    const box = document.createElement("div");
    box.className = "box";
    box.setAttribute("role", "alertdialog");
    const frame = document.createElement("div");
    frame.className = "box-frame";
    const title = document.createElement("div");
    title.className = "box-caption";
    title.textContent = caption;
    const body = document.createElement("div");
    body.className = "box-body";
    if (error) {
      const icon = document.createElement("span");
      icon.className = "box-icon";
      icon.textContent = "✕";
      body.appendChild(icon);
    }
    const message = document.createElement("span");
    message.className = "box-text";
    message.textContent = text;
    body.appendChild(message);
    const buttons = document.createElement("div");
    buttons.className = "box-buttons";
    const ok = document.createElement("button");
    ok.type = "button";
    ok.textContent = "OK";
    ok.addEventListener("click", closeBox);
    buttons.appendChild(ok);
    frame.append(title, body, buttons);
    box.appendChild(frame);
    box.hidden = openBoxes.length > 0;
    openBoxes.push(box);
    boxes.appendChild(box);
    if (!box.hidden) ok.focus();
  }

  function closeBox() {
    const box = openBoxes.shift();
    if (box) box.remove();
    if (openBoxes.length > 0) {
      openBoxes[0].hidden = false;
      openBoxes[0].querySelector("button").focus();
    } else {
      canvas.focus();
    }
  }

  // --- slots in IndexedDB, keyed by story so that stories on one site stay apart ---

  function openSlotDb() {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open("v_or", 1);
      } catch (e) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore("slots");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    });
  }

  function slotKey(name) {
    return manifest.id + "/" + name;
  }

  function putSlot(name, bytes) {
    return new Promise((resolve, reject) => {
      const tx = slotDb.transaction("slots", "readwrite");
      tx.objectStore("slots").put(bytes, slotKey(name));
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error);
    });
  }

  async function loadSlots() {
    slotDb = await openSlotDb();
    if (!slotDb) return;
    await Promise.all([0, 1, 2].map((slot) => new Promise((resolve) => {
      const name = "save" + slot + ".dat";
      const request = slotDb.transaction("slots").objectStore("slots").get(slotKey(name));
      request.onsuccess = () => {
        if (request.result) {
          slots.set(name, new Uint8Array(request.result));
          storedSlots.set(name, slots.get(name));
        }
        resolve();
      };
      request.onerror = () => resolve();
    })));
  }

  function refreshSlotButtons() {
    for (const button of document.querySelectorAll("[data-download]"))
      button.disabled = !slots.has("save" + button.dataset.download + ".dat");
  }

  function downloadSlot(slot) {
    const name = "save" + slot + ".dat";
    const bytes = slots.get(name);
    if (!bytes) return;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  async function uploadSlot(file, slot) {
    if (file.size > MAX_SLOT_FILE) {
      showBox("ファイルが大きすぎます", "v_or", true);
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const code = page.writeSlot("save" + slot + ".dat", bytes);
    if (code !== 0) engine._vor_report_io_error(code);
  }

  // --- audio: the synthesiser and the effects, started by the reader's gesture ----

  let audio = null;
  let synth = null;
  let synthReady = false;
  let renderLeft = new Float32Array(0);
  let renderRight = new Float32Array(0);
  let renderBuffer = 0;
  let effectToken = 0;
  let effectSource = null;
  let effectSounding = false;

  function stopEffect() {
    effectToken++;
    effectSounding = false;
    if (effectSource) {
      try {
        effectSource.stop();
      } catch (e) { /* not started yet */ }
      effectSource.disconnect();
      effectSource = null;
    }
  }

  async function startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context({ latencyHint: "playback" });
    if (audio.state !== "running") await audio.resume().catch(() => {});
    engine._vor_start_audio(audio.sampleRate);
    const node = audio.createScriptProcessor(AUDIO_FRAMES, 0, 2);
    node.onaudioprocess = (event) => {
      const out = event.outputBuffer;
      const frames = out.length;
      if (!renderBuffer) renderBuffer = engine._malloc(frames * 2 * 4);
      engine._vor_render_audio(renderBuffer, frames);
      const mixed = engine.HEAPF32.subarray(renderBuffer >> 2, (renderBuffer >> 2) + frames * 2);
      const left = out.getChannelData(0);
      const right = out.getChannelData(1);
      for (let i = 0; i < frames; i++) {
        left[i] = mixed[2 * i];
        right[i] = mixed[2 * i + 1];
      }
    };
    node.connect(audio.destination);
    window.vorAudio = { context: audio, node };
    if (!window.JSSynth) return;
    try {
      await JSSynth.waitForReady();
      synth = new JSSynth.Synthesizer();
      synth.init(audio.sampleRate, { initialGain: SYNTH_GAIN, chorusActive: false, polyphony: 64 });
      const response = await fetch("TimGM6mb.sf2");
      if (!response.ok) throw new Error(response.status);
      await synth.loadSFont(await response.arrayBuffer());
      synthReady = true;
    } catch (e) {
      showNotice("SoundFont を読み込めませんでした");
    }
  }

  // --- the canvas and input ------------------------------------------------------

  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min((window.innerWidth - 16) / CLIENT_WIDTH, (window.innerHeight - 64) / CLIENT_HEIGHT);
    // The largest whole factor in device pixels: every pixel of the window becomes a
    // square of whole device pixels, so the pictures stay crisp.
    scale = Math.max(1, Math.floor(room * ratio));
    canvas.width = CLIENT_WIDTH * scale;
    canvas.height = CLIENT_HEIGHT * scale;
    canvas.style.width = canvas.width / ratio + "px";
    canvas.style.height = canvas.height / ratio + "px";
    metricCache.clear();
    if (engine && running) engine._vor_redraw();
  }

  function clientPoint(event) {
    const rect = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - rect.left) * CLIENT_WIDTH / rect.width),
      Math.floor((event.clientY - rect.top) * CLIENT_HEIGHT / rect.height)];
  }

  function accepting() {
    return running && !terminated && openBoxes.length === 0;
  }

  let lastTouch = -Infinity;
  const touchedRecently = () => performance.now() - lastTouch < 1000;

  function wireInput() {
    canvas.tabIndex = 0;
    canvas.addEventListener("mousedown", (e) => {
      if (!accepting() || touchedRecently() || e.button !== 0) return;
      const [x, y] = clientPoint(e);
      engine._vor_mouse_down(x, y, 0, e.detail || 1);
    });
    canvas.addEventListener("mouseup", (e) => {
      if (!accepting() || touchedRecently() || e.button !== 0) return;
      const [x, y] = clientPoint(e);
      engine._vor_mouse_up(x, y, 0);
    });
    canvas.addEventListener("mousemove", (e) => {
      if (!accepting() || touchedRecently()) return;
      const [x, y] = clientPoint(e);
      engine._vor_mouse_move(x, y);
    });
    canvas.addEventListener("contextmenu", (e) => {
      e.preventDefault();
      if (!accepting() || touchedRecently()) return;
      const [x, y] = clientPoint(e);
      engine._vor_context_menu(x, y);
    });

    // Touch: a tap is a click, a long press a right click.
    let press = null;
    canvas.addEventListener("pointerdown", (e) => {
      if (e.pointerType === "mouse") return;
      e.preventDefault();
      lastTouch = performance.now();
      const point = clientPoint(e);
      press = { id: e.pointerId, x: e.clientX, y: e.clientY, point, long: false };
      press.timer = setTimeout(() => {
        if (!press) return;
        press.long = true;
        if (accepting()) engine._vor_context_menu(point[0], point[1]);
      }, LONG_PRESS_MS);
    });
    canvas.addEventListener("pointermove", (e) => {
      if (e.pointerType === "mouse" || !press || press.id !== e.pointerId) return;
      if (Math.hypot(e.clientX - press.x, e.clientY - press.y) > 10) {
        clearTimeout(press.timer);
        press.long = true; // a drag is neither a tap nor a long press
      }
    });
    const endPress = (e, cancelled) => {
      if (e.pointerType === "mouse" || !press || press.id !== e.pointerId) return;
      lastTouch = performance.now();
      clearTimeout(press.timer);
      const done = press;
      press = null;
      if (cancelled || done.long || !accepting()) return;
      engine._vor_mouse_move(done.point[0], done.point[1]);
      engine._vor_mouse_down(done.point[0], done.point[1], 0, 1);
      engine._vor_mouse_up(done.point[0], done.point[1], 0);
    };
    canvas.addEventListener("pointerup", (e) => endPress(e, false));
    canvas.addEventListener("pointercancel", (e) => endPress(e, true));

    let wheel = 0;
    canvas.addEventListener("wheel", (e) => {
      e.preventDefault();
      if (!accepting()) return;
      const unit = e.deltaMode === 1 ? 40 : e.deltaMode === 2 ? 800 : 1;
      const delta = e.deltaY * unit;
      // Only turns towards the reader step, one step an event at most.
      if (delta <= 0) {
        wheel = 0;
        return;
      }
      wheel += delta;
      if (wheel >= WHEEL_NOTCH_PX) {
        wheel = 0;
        engine._vor_wheel_notch();
      }
    }, { passive: false });

    window.addEventListener("keydown", (e) => {
      if (openBoxes.length > 0) {
        if (e.code === "Enter" || e.code === "NumpadEnter" || e.code === "Escape" || e.code === "Space") {
          e.preventDefault();
          closeBox();
        }
        return;
      }
      if (e.ctrlKey || e.altKey || e.metaKey || !accepting()) return;
      if (e.target instanceof HTMLInputElement || e.target instanceof HTMLSelectElement) return;
      // Held down, the data menu would flicker open and shut.
      if (e.repeat && e.code === "Escape") return;
      if (engine.ccall("vor_key", "number", ["string"], [e.code])) e.preventDefault();
    });
    window.addEventListener("resize", fitCanvas);
  }

  function loop() {
    if (openBoxes.length === 0 && !terminated) engine._vor_frame();
    else if (engine) engine._vor_redraw();
    if (terminated && openBoxes.length === 0) {
      end();
      return;
    }
    requestAnimationFrame(loop);
  }

  function end() {
    running = false;
    engine._vor_stop_media();
    if (audio) audio.suspend();
    document.getElementById("ended").hidden = false;
  }

  async function begin() {
    document.getElementById("start").hidden = true;
    await startAudio();
    running = true;
    engine._vor_start();
    document.getElementById("slots").hidden = false;
    canvas.focus();
    requestAnimationFrame(loop);
  }

  async function main() {
    fitCanvas();
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    // The slots are keyed by the story, so they wait for its manifest.
    const [factory] = await Promise.all([
      createVorEngine({ page }),
      fetch("story/manifest.json").then((r) => r.json()).then((loaded) => {
        manifest = loaded;
        return loadSlots();
      }),
      document.fonts.load("13px " + FONT_FAMILY),
      document.fonts.load("bold 13px " + FONT_FAMILY),
    ]);
    indexManifest();
    engine = factory;
    refreshSlotButtons();
    for (const button of document.querySelectorAll("[data-download]"))
      button.addEventListener("click", () => downloadSlot(Number(button.dataset.download)));
    document.getElementById("upload").addEventListener("change", (e) => {
      const file = e.target.files[0];
      if (file) uploadSlot(file, Number(document.getElementById("upload-slot").value));
      e.target.value = "";
    });
    wireInput();
    window.vorPage = { scale: () => scale, slots, controlAt: (x, y) => engine.UTF8ToString(engine._vor_control_at(x, y)),
      boxes: () => openBoxes.map((b) => b.querySelector(".box-text").textContent), closeBox,
      synthReady: () => synthReady, terminated: () => terminated };
    if (params.has("autostart")) {
      begin();
    } else {
      const start = document.getElementById("start");
      start.hidden = false;
      document.getElementById("start-button").addEventListener("click", begin, { once: true });
    }
  }

  main().catch((error) => showNotice("読み込みに失敗しました: " + error));
})();

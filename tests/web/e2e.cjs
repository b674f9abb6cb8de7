// The packed demo in a real browser (Debian's chromium, headless): the start screen,
// clicks, keys and the wheel through a branch, the pictures pixel for pixel against the
// desktop's decoders, the choice highlight, a save read back from IndexedDB and
// downloaded, both byte for byte what the desktop engine saves, a reload and a load, a
// desktop slot uploaded and loaded, storage refused (over quota, and not given at all)
// with the desktop's box and no slot lost, the synthesiser's sound, and a broken picture.
//   node e2e.cjs URL BROKEN_URL REFERENCE_TOOL STORY WORKDIR
"use strict";
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const [url, brokenUrl, reference, story, work] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function desktopSlot(steps) {
  const out = path.join(work, "desktop-" + steps.join("") + ".dat");
  execFileSync(reference, ["slot", story, out, ...steps]);
  return fs.readFileSync(out);
}

// libjpeg-turbo's SSE float IDCT rounds differently from its C one, which is all a
// WebAssembly build has; the page must equal the C path exactly, and how far the x86
// desktop's SIMD path lies from it is printed.
function desktopPicture(name, simd = false) {
  const out = path.join(work, name + (simd ? ".simd" : "") + ".rgba");
  execFileSync(reference, ["picture", story, name, out],
    { env: simd ? process.env : { ...process.env, JSIMD_FORCENONE: "1" } });
  const data = fs.readFileSync(out);
  const newline = data.indexOf(10);
  const [left, top, width, height] = data.subarray(0, newline).toString().split(" ").map(Number);
  return { left, top, width, height, rgba: data.subarray(newline + 1) };
}

async function at(page, x, y) {
  // Client pixel to page coordinates, through the canvas's place and scale.
  return page.evaluate((x, y) => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return [r.left + (x + 0.5) * r.width / 206, r.top + (y + 0.5) * r.height / 190];
  }, x, y);
}
async function click(page, x, y, options) {
  const [px, py] = await at(page, x, y);
  await page.mouse.click(px, py, options);
  await sleep(350); // past the automatic steps (100 ms each)
}
async function controlAt(page, x, y) {
  return page.evaluate((x, y) => vorPage.controlAt(x, y), x, y);
}
// The canvas as client pixels: one sample from the middle of each scaled pixel.
async function clientPixels(page) {
  return Buffer.from(await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const k = vorPage.scale();
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const out = new Array(206 * 190 * 4);
    for (let y = 0; y < 190; y++)
      for (let x = 0; x < 206; x++)
        for (let c = 0; c < 4; c++)
          out[(y * 206 + x) * 4 + c] = data[((y * k + (k >> 1)) * canvas.width + x * k + (k >> 1)) * 4 + c];
    return out;
  }));
}
function pixel(pixels, x, y) {
  return pixels.readUInt32BE((y * 206 + x) * 4) >>> 8;
}
// Every client pixel of the picture area that the picture covers.
function checkPicture(pixels, picture, name, exact = true) {
  let compared = 0, differing = 0, largest = 0, first = null;
  for (let y = 0; y < picture.height; y++)
    for (let x = 0; x < picture.width; x++) {
      const cx = picture.left + x, cy = picture.top + y;
      if (cx < 0 || cy < 0 || cx >= 206 || cy >= 127) continue;
      const want = picture.rgba.readUInt32BE((y * picture.width + x) * 4) >>> 8;
      compared++;
      const got = pixel(pixels, cx, cy);
      if (got !== want) {
        differing++;
        if (!first) first = [cx, cy, got.toString(16), want.toString(16)];
        for (const shift of [0, 8, 16]) largest = Math.max(largest, Math.abs(((got >> shift) & 255) - ((want >> shift) & 255)));
      }
    }
  assert.ok(compared > 10000, name + ": too few pixels compared");
  if (!exact) {
    console.log("  " + name + " against the desktop's SIMD decoder: " + differing + " of " + compared +
      " pixels differ, by up to " + largest);
    return;
  }
  assert.equal(differing, 0, name + ": " + differing + " of " + compared + " pixels differ from the desktop's decoder" +
    " (by up to " + largest + "; first at " + first + ")");
  console.log("  " + name + ": " + compared + " pixels equal the desktop's decoder");
}
async function slotFromDb(page, name) {
  return page.evaluate(async (name) => {
    const manifest = await (await fetch("story/manifest.json")).json();
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open("v_or", 1);
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const value = await new Promise((resolve) => {
      const r = db.transaction("slots").objectStore("slots").get(manifest.id + "/" + name);
      r.onsuccess = () => resolve(r.result);
    });
    db.close();
    return value ? Array.from(new Uint8Array(value)) : null;
  }, name);
}
// The box the desktop shows when a write is refused.
const REFUSED_WRITE = "ファイルへのアクセスが拒否されました.";
async function boxesShown(page) {
  return page.evaluate(() => [...document.querySelectorAll(".box:not([hidden])")].map((b) =>
    [b.querySelector(".box-caption").textContent, b.querySelector(".box-text").textContent,
      !!b.querySelector(".box-icon")]));
}
async function waitFor(page, test, what) {
  for (let i = 0; i < 100; i++) {
    if (await page.evaluate(test)) return;
    await sleep(100);
  }
  throw new Error("timed out waiting for " + what);
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
      "--no-first-run", "--disable-sync", "--autoplay-policy=no-user-gesture-required", "--force-color-profile=srgb"],
  });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.setViewport({ width: 640, height: 560 });

    console.log("start screen, first page");
    await page.goto(url);
    await page.waitForSelector("#start-button", { visible: true });
    await page.click("#start-button");
    await waitFor(page, () => window.vorFigures.firstFrameMs !== null, "the first frame");
    await sleep(500);
    let pixels = await clientPixels(page);
    checkPicture(pixels, desktopPicture("field.jpg"), "field.jpg");
    checkPicture(pixels, desktopPicture("field.jpg", true), "field.jpg", false);

    console.log("through the branch by click, key, wheel");
    await click(page, 100, 160);
    await click(page, 100, 20);
    await page.keyboard.press("Space");
    await sleep(350);
    const [wx, wy] = await at(page, 100, 160);
    await page.mouse.move(wx, wy);
    await page.mouse.wheel({ deltaY: 100 });
    await sleep(350);
    await page.keyboard.press("Enter");
    await sleep(350);
    assert.equal(await controlAt(page, 100, 136), "choiceLabel0", "the choice menu is up");
    pixels = await clientPixels(page);
    const idle = pixel(pixels, 10, 136);
    const [cx, cy] = await at(page, 100, 136);
    await page.mouse.move(cx, cy);
    await sleep(100);
    pixels = await clientPixels(page);
    const highlighted = pixel(pixels, 10, 136);
    assert.notEqual(highlighted, idle, "the choice under the pointer is highlighted");
    console.log("  highlight: #" + idle.toString(16) + " -> #" + highlighted.toString(16));
    await click(page, 100, 136);
    await click(page, 100, 160);
    await click(page, 100, 160);
    checkPicture(await clientPixels(page), desktopPicture("forest.jpg"), "forest.jpg");

    console.log("save to slot 0");
    const beforeSave = await clientPixels(page);
    await click(page, 100, 160, { button: "right" });
    assert.equal(await controlAt(page, 51, 43), "saveButton0", "the data menu is open");
    await click(page, 51, 43);
    await waitFor(page, () => window.vorPage.slots.has("save0.dat"), "the slot");
    const desktop = desktopSlot(["c", "c", "c", "c", "c", "0", "c", "c"]);
    assert.equal(desktop.length, 2776);
    let stored = null;
    for (let i = 0; i < 50 && !stored; i++, await sleep(100)) stored = await slotFromDb(page, "save0.dat");
    assert.ok(stored, "slot 0 is in IndexedDB");
    assert.deepEqual(Buffer.from(stored), desktop, "IndexedDB holds what the desktop saves");
    console.log("  IndexedDB: 2776 bytes, equal to the desktop's save0.dat");

    const downloads = path.join(work, "downloads");
    fs.mkdirSync(downloads, { recursive: true });
    const cdp = await page.createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    await page.click("[data-download='0']");
    const downloaded = path.join(downloads, "save0.dat");
    for (let i = 0; i < 50 && !fs.existsSync(downloaded); i++) await sleep(100);
    assert.deepEqual(fs.readFileSync(downloaded), desktop, "the downloaded slot is the desktop's");
    console.log("  download: save0.dat equal to the desktop's");

    console.log("reload and load slot 0");
    await page.reload();
    await page.waitForSelector("#start-button", { visible: true });
    await page.click("#start-button");
    await waitFor(page, () => window.vorFigures.firstFrameMs !== null, "the first frame");
    await sleep(400);
    console.log("  slots after the reload: " + await page.evaluate(() => [...window.vorPage.slots.keys()].join(",")));
    await click(page, 100, 160, { button: "right" });
    assert.equal(await controlAt(page, 147, 43), "loadButton0", "slot 0 can be loaded");
    await click(page, 147, 43);
    await sleep(300);
    const afterLoad = await clientPixels(page);
    assert.ok(afterLoad.equals(beforeSave), "the load restores the page as saved");
    console.log("  the page after the load equals the page at the save");

    console.log("upload a desktop slot into slot 1 and load it");
    const riverSlot = path.join(work, "upload", "save1.dat");
    fs.mkdirSync(path.dirname(riverSlot), { recursive: true });
    fs.writeFileSync(riverSlot, desktopSlot(["c", "c", "c", "c", "c", "1"]));
    await page.select("#upload-slot", "1");
    const input = await page.$("#upload");
    await input.uploadFile(riverSlot);
    await waitFor(page, () => window.vorPage.slots.has("save1.dat"), "the uploaded slot");
    await click(page, 100, 160, { button: "right" });
    assert.equal(await controlAt(page, 147, 83), "loadButton1", "slot 1 can be loaded");
    await click(page, 147, 83);
    await sleep(300);
    checkPicture(await clientPixels(page), desktopPicture("river.bmp"), "river.bmp");

    console.log("storage over quota: save to slot 0 on another page");
    // As a full quota does: the transaction aborts when it would commit. (Chromium's
    // quota override through the DevTools protocol does not reach IndexedDB here.)
    await page.evaluate(() => {
      const put = IDBObjectStore.prototype.put;
      window.vorRealPut = put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        const tx = this.transaction;
        Object.defineProperty(tx, "error", { get: () => new DOMException("over quota", "QuotaExceededError") });
        tx.abort();
        return request;
      };
    });
    const riverPage = await clientPixels(page);
    await click(page, 100, 160, { button: "right" });
    await click(page, 51, 43);
    await waitFor(page, () => window.vorPage.boxes().length > 0, "the refused write's box");
    await page.evaluate(() => { IDBObjectStore.prototype.put = window.vorRealPut; });
    assert.deepEqual(await boxesShown(page), [["v_or", REFUSED_WRITE, true]], "the desktop's box for a refused write");
    console.log("  box: " + REFUSED_WRITE);
    assert.deepEqual(Buffer.from(await slotFromDb(page, "save0.dat")), desktop, "IndexedDB still holds slot 0");
    assert.deepEqual(Buffer.from(await page.evaluate(() => Array.from(window.vorPage.slots.get("save0.dat")))), desktop,
      "the page shows slot 0 as stored");
    await page.keyboard.press("Enter");
    await sleep(100);
    assert.deepEqual(await page.evaluate(() => window.vorPage.boxes()), []);
    assert.ok((await clientPixels(page)).equals(riverPage), "the page stays where it was");
    await click(page, 100, 160);
    assert.ok(!(await clientPixels(page)).equals(riverPage), "the story goes on");
    await click(page, 100, 160, { button: "right" });
    await click(page, 147, 43);
    await sleep(300);
    assert.ok((await clientPixels(page)).equals(beforeSave), "slot 0 loads the page it was saved at");
    console.log("  slot 0 unchanged in IndexedDB and on loading; the story went on");

    console.log("the synthesiser sounds");
    await waitFor(page, () => window.vorPage.synthReady(), "the SoundFont");
    const level = await page.evaluate(async () => {
      const { context, node } = window.vorAudio;
      const analyser = context.createAnalyser();
      analyser.fftSize = 2048;
      node.connect(analyser);
      const samples = new Float32Array(analyser.fftSize);
      let peak = 0;
      for (let i = 0; i < 20; i++) {
        await new Promise((r) => setTimeout(r, 100));
        analyser.getFloatTimeDomainData(samples);
        for (const s of samples) peak = Math.max(peak, Math.abs(s));
      }
      return peak;
    });
    console.log("  music peak level " + level.toFixed(3));
    assert.ok(level > 0.01, "the music is heard");
    assert.deepEqual(errors, [], "no script errors");

    console.log("storage refused from the start (a private window)");
    const privateWindow = await browser.createBrowserContext();
    const refused = await privateWindow.newPage();
    refused.on("pageerror", (e) => errors.push(e.message));
    await refused.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function () {
        const request = { result: undefined, error: new DOMException("refused", "InvalidStateError") };
        setTimeout(() => request.onerror && request.onerror(new Event("error")));
        return request;
      };
    });
    await refused.setViewport({ width: 640, height: 560 });
    await refused.goto(url + "?autostart=1");
    await waitFor(refused, () => window.vorFigures.firstFrameMs !== null, "the first frame");
    await sleep(300);
    await click(refused, 100, 160);
    await click(refused, 100, 160, { button: "right" });
    await click(refused, 51, 43);
    assert.deepEqual(await boxesShown(refused), [["v_or", REFUSED_WRITE, true]], "the desktop's box for a refused write");
    await refused.keyboard.press("Enter");
    await sleep(100);
    assert.equal(await controlAt(refused, 51, 43), "saveButton0", "the data menu stays open, as on the desktop");
    assert.notEqual(await controlAt(refused, 147, 43), "loadButton0", "no slot to load");
    await refused.keyboard.press("Escape");
    await sleep(350);
    const shown = await clientPixels(refused);
    await click(refused, 100, 160);
    assert.ok(!(await clientPixels(refused)).equals(shown), "the story goes on");
    await refused.select("#upload-slot", "2");
    await (await refused.$("#upload")).uploadFile(riverSlot);
    await waitFor(refused, () => window.vorPage.boxes().length > 0, "the refused upload's box");
    assert.deepEqual(await boxesShown(refused), [["v_or", REFUSED_WRITE, true]], "an upload refused alike");
    await refused.keyboard.press("Enter");
    assert.equal(await refused.evaluate(() => window.vorPage.slots.size), 0, "no slot the storage does not hold");
    assert.ok(await refused.evaluate(() => [...document.querySelectorAll("[data-download]")].every((b) => b.disabled)),
      "nothing to download");
    console.log("  save and upload: the desktop's box; the story went on");
    await privateWindow.close();
    assert.deepEqual(errors, [], "no script errors");

    console.log("a broken picture");
    const broken = await browser.newPage();
    await broken.setViewport({ width: 640, height: 560 });
    await broken.goto(brokenUrl + "?autostart=1");
    await waitFor(broken, () => window.vorPage && window.vorPage.boxes().length > 0, "the picture's box");
    const texts = await broken.evaluate(() => window.vorPage.boxes());
    console.log("  box: " + texts[0]);
    assert.match(texts[0], /JPEG/);
    await broken.click(".box button");
    await sleep(400);
    assert.equal(await broken.evaluate(() => window.vorPage.boxes().length), 0);
    await click(broken, 100, 160);
    assert.deepEqual(await broken.evaluate(() => window.vorPage.boxes()), [], "the story goes on");

    console.log("figures");
    const timing = await browser.newPage();
    await timing.goto(url + "?autostart=1");
    await waitFor(timing, () => window.vorFigures.firstFrameMs !== null, "the first frame");
    const firstFrame = await timing.evaluate(() => window.vorFigures.firstFrameMs);
    console.log("  page load to first page drawn: " + firstFrame.toFixed(0) + " ms");
    const session = await timing.createCDPSession();
    await session.send("Performance.enable");
    const read = async () => Object.fromEntries((await session.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
    const m0 = await read();
    await sleep(3000);
    const m1 = await read();
    const busy = (m1.TaskDuration - m0.TaskDuration) / (m1.Timestamp - m0.Timestamp);
    console.log("  main-thread CPU while waiting with music: " + (busy * 100).toFixed(1) + " %");
    console.log("e2e: all checks passed");
  } finally {
    await browser.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});

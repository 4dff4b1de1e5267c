// The game's web page in Debian's chromium, headless: it loads cleanly and
// offline, shows the native game's very pixels, fits its box, takes the keys
// as a player holds them, starts its sound on the first key and keeps the
// settings on IndexedDB across a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as web from './harness.mjs';
import { readPng } from './png.mjs';

let browser, site, scratch;

before(async () => {
  assert.ok(web.haveBuilds(), `the page's build (${web.pageFolder}) and the native game (${web.nativeGame}) are needed`);
  scratch = mkdtempSync(path.join(tmpdir(), 'dravlens-web-'));
  site = await web.serve();
  browser = await web.launch();
});

after(async () => {
  if (browser) await browser.close();
  if (site) site.server.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// Runs the native game headless in a fresh home folder (or `home`) with a
// script; the script's shots land in the returned folder.
function runNative(name, script, { frames, home } = {}) {
  const folder = path.join(scratch, name);
  execFileSync('mkdir', ['-p', folder]);
  writeFileSync(path.join(folder, 'script.txt'), script);
  const args = ['--headless', '--home', home || path.join(folder, 'home'), '--script', path.join(folder, 'script.txt')];
  if (frames) args.push('--frames', String(frames));
  execFileSync(web.nativeGame, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  return folder;
}

// The pixels (x, y) where two pictures of the same size differ.
function differences(a, b, mask = null) {
  assert.equal(a.width, b.width);
  assert.equal(a.height, b.height);
  const found = [];
  for (let i = 0; i < a.width * a.height; ++i) {
    if (mask && mask[i]) continue;
    const at = i * 4;
    if (a.rgba[at] !== b.rgba[at] || a.rgba[at + 1] !== b.rgba[at + 1] || a.rgba[at + 2] !== b.rgba[at + 2]) {
      found.push([i % a.width, Math.floor(i / a.width)]);
    }
  }
  return found;
}

// Opens the page in a context of its own (its own IndexedDB unless `context` is given).
async function openPage(query = '', context = null) {
  const own = context || await browser.newContext({ viewport: { width: 1000, height: 800 } });
  const opened = await web.open(own, `${site.origin}/index.html${query}`);
  return { context: own, ...opened };
}

test('the page loads with no console error and no request leaving the machine', { timeout: 120000 }, async () => {
  const { context, page, seen } = await openPage();
  await web.waitForFrames(page, 60);
  await web.waitForTitle(page, 'Dravlens');
  assert.deepEqual(seen.outside, []);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a frame of the splash is the native game\'s shot of that frame, pixel for pixel', { timeout: 120000 }, async () => {
  const frame = 100;  // "Presents" halfway through its fade: every splash frame differs from the next
  const folder = runNative('splash', `${frame} shot splash.png\n`, { frames: frame + 1 });
  const shot = readPng(path.join(folder, 'splash.png'));
  const { context, page, seen } = await openPage(`?hold=${frame}`);
  await web.waitForFrames(page, frame + 5);
  const canvas = await web.canvasPixels(page);
  assert.deepEqual(differences(canvas, shot).slice(0, 10), []);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('the picture is enlarged by the largest whole factor that fits and stays centred as the page resizes', { timeout: 120000 }, async () => {
  const { context, page } = await openPage();
  await web.waitForFrames(page, 2);
  for (const [width, height] of [[1000, 800], [500, 400], [1900, 1300], [300, 200]]) {
    await page.setViewportSize({ width, height });
    await page.waitForTimeout(100);
    const fit = await page.evaluate(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      const shown = document.getElementById('canvas').getBoundingClientRect();
      return { box: [box.left, box.top, box.width, box.height], shown: [shown.left, shown.top, shown.width, shown.height],
               rendering: getComputedStyle(document.getElementById('canvas')).imageRendering };
    });
    const [left, top, boxWidth, boxHeight] = fit.box;
    const scale = Math.max(1, Math.floor(Math.min(boxWidth / 176, boxHeight / 220)));
    assert.deepEqual(fit.shown.slice(2), [176 * scale, 220 * scale], `at ${width} x ${height}`);
    assert.ok(Math.abs(fit.shown[0] - (left + (boxWidth - 176 * scale) / 2)) <= 0.5, `centred across at ${width} x ${height}`);
    if (220 * scale <= boxHeight) {
      assert.ok(Math.abs(fit.shown[1] - (top + (boxHeight - 220 * scale) / 2)) <= 0.5, `centred down at ${width} x ${height}`);
    }
    assert.equal(fit.rendering, 'pixelated');
  }
  await context.close();
});

test('the sound starts on the first key, not before', { timeout: 120000 }, async () => {
  const { context, page, seen } = await openPage();
  await web.waitForFrames(page, 30);
  assert.equal(await page.evaluate(() => Module.dravlensSound()), 'waiting');
  assert.equal(await page.isVisible('#sound-note'), true);
  await web.press(page, 'KeyQ');  // a key the game leaves alone
  await page.waitForFunction(() => Module.dravlensSound() === 'running', null, { timeout: 5000 });
  assert.equal(await page.isVisible('#sound-note'), false);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

// The settings screen's cursor box pulses; these are the pixels it touches,
// found from the native game's own shots of that screen over 40 frames.
function pulsingPixels(home) {
  const lines = ['340 tap START'];
  for (let f = 360; f < 400; ++f) lines.push(`${f} shot s${f}.png`);
  const folder = runNative('pulse', lines.join('\n') + '\n', { frames: 401, home });
  const first = readPng(path.join(folder, 's360.png'));
  const mask = new Uint8Array(first.width * first.height);
  for (let f = 361; f < 400; ++f) {
    for (const [x, y] of differences(first, readPng(path.join(folder, `s${f}.png`)))) mask[y * first.width + x] = 1;
  }
  return mask;
}

// The settings file as the page's IndexedDB holds it.
async function keptFile(page, name) {
  return page.evaluate(async (suffix) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('/home/web_user');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const store = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
    const all = (request) => new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const [keys, values] = await Promise.all([all(store.getAllKeys()), all(store.getAll())]);
    const records = keys.map((key, i) => [key, values[i]]);
    db.close();
    const found = records.find(([key]) => key.endsWith(suffix));
    return found && found[1].contents ? Array.from(found[1].contents) : null;
  }, '/' + name);
}

test('keys held walk to the settings and change one, and a reload keeps it', { timeout: 120000 }, async () => {
  // The native game: Wind turned on by the same keys, the game left by EXIT
  // (which writes settings.dat), then its settings screen as the next start shows it.
  const home = path.join(scratch, 'native-home');
  runNative('change', '340 tap START\n350 tap DOWN\n356 tap DOWN\n362 tap DOWN\n368 tap DOWN\n' +
                      '374 tap RIGHT\n380 tap A\n390 tap DOWN\n396 tap DOWN\n402 tap START\n', { frames: 600, home });
  const settings = Array.from(readFileSync(path.join(home, 'settings.dat')));
  const kept = readPng(path.join(runNative('kept', '340 tap START\n360 shot kept.png\n', { frames: 361, home }), 'kept.png'));
  const fresh = readPng(path.join(runNative('fresh', '340 tap START\n360 shot fresh.png\n', { frames: 361 }), 'fresh.png'));
  const mask = pulsingPixels(path.join(scratch, 'pulse-home'));
  assert.ok(differences(kept, fresh, mask).length > 0, 'the changed setting shows outside the cursor box');

  const { context, page, seen } = await openPage();
  await web.waitForTitle(page, 'Dravlens \u2014 Main menu');
  await web.press(page, 'Enter');
  await web.waitForTitle(page, 'Dravlens \u2014 Settings');
  for (let i = 0; i < 4; ++i) await web.press(page, 'ArrowDown');
  await web.press(page, 'ArrowRight');
  // The page is taller than the window: its keys neither scroll it nor move the focus.
  assert.deepEqual(await page.evaluate(() => [scrollY, document.activeElement.tagName]), [0, 'BODY']);
  await web.press(page, 'Backspace');
  await web.waitForTitle(page, 'Dravlens \u2014 Main menu');
  const syncs = await page.evaluate(() => Module.dravlensSyncs || 0);
  await web.press(page, 'ArrowDown');
  await web.press(page, 'ArrowDown');
  await web.press(page, 'Enter');
  await page.waitForFunction((n) => (Module.dravlensSyncs || 0) > n && Module.dravlensSyncIdle(), syncs, { timeout: 20000 });
  assert.deepEqual(await keptFile(page, 'settings.dat'), settings);
  // The game has ended but the page stays: it says how to play again.
  assert.match(await page.evaluate(() => document.getElementById('message').hidden ? '' : document.getElementById('message').textContent), /Reload the page/);

  await page.reload();
  await web.waitForTitle(page, 'Dravlens \u2014 Main menu');
  await web.press(page, 'Enter');
  await web.waitForTitle(page, 'Dravlens \u2014 Settings');
  await page.waitForTimeout(300);
  assert.deepEqual(differences(await web.canvasPixels(page), kept, mask).slice(0, 10), []);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('F12 offers the game\'s own picture as a PNG download, F11 takes the picture into fullscreen and out', { timeout: 120000 }, async () => {
  // The About screen stands still, so the native game's shot of it is the picture whenever F12 comes.
  const folder = runNative('about', '340 tap DOWN\n350 tap START\n400 shot about.png\n400 expect About\n', { frames: 401 });
  const about = readPng(path.join(folder, 'about.png'));
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1000, height: 800 } });
  const { page, seen } = await openPage('', context);
  await web.waitForTitle(page, 'Dravlens \u2014 Main menu');
  await web.press(page, 'ArrowDown');
  await web.press(page, 'Enter');
  await web.waitForTitle(page, 'Dravlens \u2014 About');
  const download = page.waitForEvent('download', { timeout: 10000 });
  await web.press(page, 'F12');
  const file = await download;
  assert.match(file.suggestedFilename(), /^dravlens-\d+\.png$/);
  const png = readPng(await file.path());
  assert.deepEqual(differences(png, about).slice(0, 10), []);
  assert.deepEqual(differences(await web.canvasPixels(page), about).slice(0, 10), []);

  await web.press(page, 'F11');
  await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'stage', null, { timeout: 5000 });
  await web.press(page, 'F11');
  await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 5000 });
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('keys.conf kept on IndexedDB binds the keys by their names: I and K choose in the main menu', { timeout: 120000 }, async () => {
  const { context, page, seen } = await openPage();
  await web.waitForTitle(page, 'Dravlens \u2014 Main menu: \u2191\u2193 choose');
  await page.evaluate(() => new Promise((resolve, reject) => {
    const folder = '/home/web_user/.config/dravlens';
    Module.FS.mkdirTree(folder);
    Module.FS.writeFile(folder + '/keys.conf', 'UP = I\nDOWN = K\n');
    Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
  }));
  await page.reload();
  await web.waitForTitle(page, 'Dravlens \u2014 Main menu: I/K choose');
  await web.press(page, 'KeyK');
  await web.press(page, 'Enter');
  await web.waitForTitle(page, 'Dravlens \u2014 About', 5000);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a gamepad plays through the Gamepad API: its d-pad down and A (south) open About', { timeout: 120000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
  // A standard-mapping pad the test presses: 17 buttons, the d-pad's down the 14th.
  await context.addInitScript(() => {
    const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.testPad = pad;
    navigator.getGamepads = () => [pad];
  });
  const { page, seen } = await openPage('', context);
  await web.waitForTitle(page, 'Dravlens \u2014 Main menu');
  const button = async (index) => {
    for (const pressed of [true, false]) {
      const from = await page.evaluate(() => Module.dravlensFrames);
      await page.evaluate(([i, p]) => { window.testPad.buttons[i] = { pressed: p, value: p ? 1 : 0 }; }, [index, pressed]);
      await page.waitForFunction((n) => Module.dravlensFrames >= n, from + 3, { timeout: 10000 });
    }
  };
  await button(13);
  await button(0);
  await web.waitForTitle(page, 'Dravlens \u2014 About', 5000);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

// What the page's tests share: the page's folder served on 127.0.0.1 at a free
// port, Debian's chromium started headless through playwright-core, and a
// page opened there that notes every console error and every request that
// leaves the machine.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const pageFolder = process.env.DRAVLENS_WEB_PAGE || path.join(root, 'build-web/page');
export const nativeGame = process.env.DRAVLENS_NATIVE || path.join(root, 'build-test/dravlens');

const types = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
};

// Serves `folder` on 127.0.0.1; resolves to {server, origin}.
export function serve(folder = pageFolder) {
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(folder + path.sep)) { response.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ server, origin: `http://127.0.0.1:${server.address().port}` });
  }));
}

// Debian's chromium, as PATH finds it (playwright-core brings no browser).
export function chromiumPath() {
  if (process.env.DRAVLENS_CHROMIUM) return process.env.DRAVLENS_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--autoplay-policy=user-gesture-required'],
  });
}

// Opens `address` in a new page of `context`; `seen.errors` collects console
// errors and uncaught exceptions, `seen.outside` every request not to 127.0.0.1.
export async function open(context, address) {
  const page = await context.newPage();
  const seen = { errors: [], outside: [], messages: [] };
  page.on('console', (message) => {
    seen.messages.push(`${message.type()}: ${message.text()}`);
    if (message.type() === 'error') seen.errors.push(message.text());
  });
  page.on('pageerror', (error) => seen.errors.push(`uncaught: ${error.message}`));
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (url.protocol === 'data:' || url.protocol === 'blob:') return;
    if (url.hostname !== '127.0.0.1') seen.outside.push(request.url());
  });
  page.on('requestfailed', (request) => seen.errors.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) seen.errors.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  await page.goto(address);
  return { page, seen };
}

// Waits until the page has presented at least `count` pictures.
export async function waitForFrames(page, count, timeout = 60000) {
  await page.waitForFunction((n) => (window.Module && window.Module.dravlensFrames || 0) >= n, count, { timeout, polling: 20 });
}

// Waits until document.title begins with `prefix` (the game's screens name themselves there).
export async function waitForTitle(page, prefix, timeout = 60000) {
  await page.waitForFunction((p) => document.title.startsWith(p), prefix, { timeout, polling: 20 });
}

// The canvas's pixels at its own size (176 x 220), RGBA.
export async function canvasPixels(page) {
  const data = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return { width: pixels.width, height: pixels.height, rgba: Array.from(pixels.data) };
  });
  return { width: data.width, height: data.height, rgba: Uint8Array.from(data.rgba) };
}

// A key held as a player holds it: down for `hold` ms and at least two of the
// game's frames (however slow the machine makes them), then up for as long.
export async function press(page, key, hold = 100) {
  const frames = () => page.evaluate(() => (window.Module && Module.dravlensFrames) || 0);
  for (const step of ['down', 'up']) {
    const from = await frames();
    await page.keyboard[step](key);
    await page.waitForTimeout(hold);
    await page.waitForFunction((n) => ((window.Module && Module.dravlensFrames) || 0) >= n, from + 2,
                               { timeout: 10000, polling: 10 });
  }
}

// Whether the page's build and the native game are there to test with.
export function haveBuilds() {
  return existsSync(path.join(pageFolder, 'index.html')) && existsSync(path.join(pageFolder, 'dravlens.js')) &&
         existsSync(nativeGame);
}

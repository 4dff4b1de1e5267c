// Plays a battle against the computer on the web page by keys, to its end, in
// Debian's chromium, and keeps screenshots of the page along the way: the
// splash, the menu, the settings, the map selection, the shop, the battle and
// its end. Not a test: a way to look at the page as a player sees it.
//   node tests/web/play_battle.mjs OUT_FOLDER [PAGE_ADDRESS]
// Without PAGE_ADDRESS it serves build-web/page/ itself. DRAVLENS_HEADFUL=1
// shows the browser's window.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import * as web from './harness.mjs';

const out = process.argv[2];
if (!out) {
  console.error('usage: node tests/web/play_battle.mjs OUT_FOLDER [PAGE_ADDRESS]');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const site = process.argv[3] ? null : await web.serve();
const address = process.argv[3] || `${site.origin}/index.html`;
const browser = await web.launch();
const context = await browser.newContext({ viewport: { width: 960, height: 760 } });
const { page, seen } = await web.open(context, address);
const started = Date.now();
const log = [];
const note = (text) => { const line = `${((Date.now() - started) / 1000).toFixed(1)} s  ${text}`; log.push(line); console.log(line); };

const shot = async (name) => {
  await page.screenshot({ path: path.join(out, `${name}.png`) });
  note(`${name}.png: ${await page.title()}`);
};
const title = () => page.title();

await web.waitForFrames(page, 100);
await shot('01-splash');
await web.waitForTitle(page, 'Dravlens \u2014 Main menu', 60000);
await page.waitForTimeout(500);
await shot('02-main-menu');
await web.press(page, 'Enter');
await web.waitForTitle(page, 'Dravlens \u2014 Settings');
await web.press(page, 'ArrowDown');
await web.press(page, 'ArrowDown');
await web.press(page, 'ArrowLeft');   // three soldiers a team to two
await web.press(page, 'ArrowLeft');   // and to one: a shorter battle
await shot('03-settings');
await web.press(page, 'KeyX');        // B: done
await web.waitForTitle(page, 'Dravlens \u2014 Map selection');
await page.waitForTimeout(500);
await shot('04-map-selection');
await web.press(page, 'Enter');
await web.waitForTitle(page, 'Dravlens \u2014 Shop');
await shot('05-shop');
for (let i = 0; i < 4; ++i) await web.press(page, 'ArrowDown');  // past Clear, Auto Buy, Rocket and Shot gun
await web.press(page, 'ArrowRight');  // a grenade for Red
await shot('05-shop-a-grenade');
await web.press(page, 'KeyX');        // done
await web.waitForTitle(page, 'Dravlens \u2014 Battle', 30000);
await page.waitForTimeout(1500);
await shot('06-battle');

const battleStart = await page.evaluate(() => [performance.now(), Module.dravlensFrames]);
// Each of Red's turns: a charged shot, held about a second; the computer plays Blue.
let shots = 0, lastTitle = '';  // Space held on every fire tab: in Blue's turns the game ignores it
const deadline = Date.now() + 15 * 60 * 1000;
while (Date.now() < deadline) {
  const now = await title();
  if (!now.startsWith('Dravlens \u2014 Battle') && now !== 'Dravlens') break;
  if (now !== lastTitle) { note(`title: ${now}`); lastTitle = now; }
  if (now.startsWith('Dravlens \u2014 Battle, fire tab')) {
    await page.keyboard.down('Space');
    await page.waitForTimeout(700 + 150 * (shots % 4));
    await page.keyboard.up('Space');
    ++shots;
    if (shots <= 2) {
      await page.waitForTimeout(900);
      await shot(`07-shot-${shots}`);
    }
  }
  await page.waitForTimeout(1000);
  if (shots > 0 && shots % 6 === 0) await shot(`08-battle-after-${shots}-shots`);
  // The last picture of the battle: its end, once the loop sees the menu.
  if ((await title()).startsWith('Dravlens \u2014 Battle')) await page.screenshot({ path: path.join(out, '09-battle-end.png') });
}
const battleEnd = await page.evaluate(() => [performance.now(), Module.dravlensFrames]);
const rate = (battleEnd[1] - battleStart[1]) / ((battleEnd[0] - battleStart[0]) / 1000);
note(`battle over after ${shots} presses of Space; ${rate.toFixed(2)} frames a second in the battle`);
await page.waitForTimeout(300);
await shot('10-after-the-battle');
await web.waitForTitle(page, 'Dravlens \u2014 Main menu', 60000).catch(() => note('no main menu after the battle'));
await shot('11-main-menu-again');
note(`frames run: ${await page.evaluate(() => Module.dravlensFrames)}`);
note(`console errors: ${JSON.stringify(seen.errors)}; requests off the machine: ${JSON.stringify(seen.outside)}`);
writeFileSync(path.join(out, 'log.txt'), log.join('\n') + '\n');
await browser.close();
if (site) site.server.close();
